/*
 * Parses the arguments, lets WriteDemoAgenda fill the folder behind a progress window and turns
 * the outcome into an exit status. All argument checks come before the window opens, so a wrong
 * argument ends with the usage line and no folder is touched. A failure while writing arrives as
 * an exception and leaves as a message through ui and status 1.
 */
#include "cli/DemoCommand.h"

#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include "cli/Arguments.h"
#include "common/UserInterface.h"
#include "demo/DemoAgenda.h"

namespace brisvale {

namespace {

int Usage() {
    std::cerr << DemoUsage() << '\n';
    return 2;
}

}  // namespace

const char* DemoUsage() {
    return "usage: brisvale-cli demo AGENDA [--years N] [--documents N] [--seed N] [--today YYYY-MM-DD]";
}

int RunDemoCommand(const std::vector<std::string>& args, UserInterface& ui, Date today) {
    const std::optional<Arguments> parsed = Arguments::Parse(args, {"years", "documents", "seed", "today"});
    // An empty AGENDA counts as wrong arguments, so no empty path gets as far as the writer.
    if (!parsed || parsed->positional.size() != 1 || parsed->positional[0].empty()) return Usage();
    const std::optional<int> years = parsed->Number("years", kDemoDefaultYears, kDemoMinYears, kDemoMaxYears);
    const std::optional<int> documents =
        parsed->Number("documents", kDemoDefaultDocuments, kDemoMinDocuments, kDemoMaxDocuments);
    const std::optional<int> seed = parsed->Number("seed", kDemoDefaultSeed, 0, std::numeric_limits<int>::max());
    if (!years || !documents || !seed) return Usage();
    if (parsed->options.contains("today")) {
        // A fixed day makes the whole agenda reproducible, for golden files.
        const std::optional<Date> fixed = ParseIsoDay(parsed->options.at("today"));
        if (!fixed) return Usage();
        // today is a by-value parameter, so the named day replaces the caller's day for this run
        // only.
        today = *fixed;
    }
    const DemoOptions options{*years, *documents, *seed, today};
    const std::filesystem::path folder = parsed->positional[0];
    try {
        std::unique_ptr<ProgressWindow> progress = ui.OpenProgress("Zápis demo agendy", false);
        const DemoAgendaSummary summary = WriteDemoAgenda(folder, options, progress.get());
        // The window goes before the summary line is printed. If WriteDemoAgenda throws, unwinding
        // destroys it before a handler shows its message.
        progress.reset();
        // front and back need at least one year in summary.years.
        std::cout << "Demo agenda \"" << kDemoAgendaName << "\": " << summary.documents << " dokladů v letech "
                  << summary.years.front() << "–" << summary.years.back() << ", adresář " << folder.string() << "\n";
        return 0;
    } catch (const DemoAgendaError& error) {
        ui.ShowMessage(error.what(), MessageIcon::Stop);
        return 1;
    } catch (const std::invalid_argument&) {
        // Only today can be out of range here: a clock far outside the calendar.
        ui.ShowMessage("Dnešní datum je mimo rozsah, který demo agenda umí zapsat.", MessageIcon::Stop);
        return 1;
    }
}

}  // namespace brisvale
