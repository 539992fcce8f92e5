/*
 * Generates a demo accounting agenda as a folder tree, one subfolder per year, from a seed and a
 * wanted number of documents. WriteDemoAgenda checks options and folder before it writes, then
 * runs BookWriter and finishes with Agenda.ini. BookWriter's constructor divides the wanted number
 * into documents, payments and fillers. Its Write then walks the days, passing due payments from
 * the document book to the payment book, while both post into the same year books.
 */
#include "demo/DemoAgenda.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "common/ProgressStepper.h"
#include "common/TextCase.h"
#include "common/UserInterface.h"
#include "demo/DemoDocuments.h"
#include "demo/DemoPartners.h"
#include "demo/DemoPayments.h"
#include "demo/DemoRandom.h"
#include "demo/DemoTables.h"
#include "demo/MoneyLayouts.h"

namespace brisvale {
namespace {

namespace fs = std::filesystem;
using namespace demo;

// Writes the books day by day from 1 January of the first year to today: the
// documents of the day, the payments that fall on it, and on a workday the
// other bank and cash documents of its share; each year in a folder of its
// own, which opens with the balances the year before left.
class BookWriter {
public:
    // The first year is today's year less the number of years plus 1, so 3 years up to 2024 begin
    // with 2022.
    BookWriter(const fs::path& folder, const DemoOptions& options, ProgressWindow* progress)
        : folder_(folder),
          options_(options),
          progress_(progress),
          calendar_(options.today.Year() - options.years + 1, options.today),
          partners_(MakePartners(options.seed)),
          books_(progress, options.documents) {
        Random setup = StreamOf(options.seed, Stream::Setup);
        const int banks = setup.Chance(0.6) ? 3 : 2;
        const int desks = setup.Chance(0.5) ? 2 : 1;
        const DocumentCounts counts = SplitDocuments(options.documents, calendar_);
        documents_.emplace(options.seed, calendar_, partners_, counts, banks, desks);
        // What is left after the documents and their payments by today.
        std::uint64_t fillers = static_cast<std::uint64_t>(options.documents) - documents_->PaymentsByToday();
        // With 1000 wanted, 300 payments by today and counts adding up to 600, 100 fillers remain.
        // The arithmetic is unsigned, so payments and counts together must not exceed
        // options.documents.
        for (const std::uint64_t count : counts) fillers -= count;
        payments_.emplace(options.seed, banks, desks, calendar_, counts, fillers);
        fillers_ = fillers;
    }

    DemoAgendaSummary Write() {
        WriteAddressBook(folder_, partners_, options_.today);
        summary_.records[money_layout::kAddressBook.name] = partners_.size();

        std::size_t workday = 0;
        // Written with the one comparison "less than", the condition still includes today itself.
        for (Date day = calendar_.start; !(options_.today < day); day = day.AddDays(1)) {
            // The year is switched before anything of the day is posted, so 1 January already goes
            // into the new folder.
            if (day.Year() != books_.Year()) OpenYear(day.Year());
            documents_->Issue(day, books_);
            while (const std::optional<Plan> plan = documents_->TakePaymentDue(day)) {
                payments_->Settle(*plan, day, partners_, books_);
            }
            // The index moves on only when its workday is met, so the workdays must be in
            // ascending order and none may lie before calendar_.start.
            if (workday < calendar_.workdays.size() && calendar_.workdays[workday] == day) {
                // The count passed includes the current workday: 1 on the first, the number of all
                // workdays on the last.
                payments_->PostFillers(day, ItemsBefore(workday + 1, fillers_, calendar_.workdays.size()), books_);
                ++workday;
            }
        }
        // OpenYear closes a year only when the next one begins, so the last year is closed here,
        // before the total is read.
        books_.Close(summary_);
        summary_.documents = books_.Written();
        return summary_;
    }

private:
    // The former year is closed first, and the new folder must exist before the profile and
    // accounts are written into it. The account count is added up over the years, since each
    // folder gets its own accounts, while the address book is written and counted once.
    void OpenYear(int year) {
        books_.Close(summary_);
        const fs::path folder = folder_ / Format("Rok.%04d", year);
        fs::create_directories(folder);
        WriteProfile(folder / "Rok.ini", {{"Global", "Účetní rok", std::to_string(year)}});
        summary_.records[money_layout::kAccounts.name] += payments_->WriteAccounts(folder, options_.today);
        summary_.years.push_back(year);
        books_.Open(folder, year, options_.today);
        documents_->StartYear();
        payments_->StartYear();
        if (progress_) progress_->SetFirstLine(Format("Zapisuji rok %i", year));
    }

    const fs::path folder_;
    const DemoOptions options_;
    ProgressWindow* progress_;
    const Calendar calendar_;
    const std::vector<Partner> partners_;
    YearBooks books_;
    // Both books are optional because their arguments are worked out in the constructor's body; it
    // fills both, so the other methods use them without a check.
    std::optional<DocumentBook> documents_;
    std::optional<PaymentBook> payments_;
    std::uint64_t fillers_ = 0;
    DemoAgendaSummary summary_;
};

std::string FolderText(const fs::path& folder) {
    return folder.string();
}

// A violation throws std::invalid_argument, which WriteDemoAgenda lets through unchanged. The
// first year is checked as well as the last: 2 years ending in 1900 would begin in 1899 and are
// refused.
void CheckOptions(const DemoOptions& options) {
    if (options.years < kDemoMinYears || options.years > kDemoMaxYears) {
        throw std::invalid_argument("demo agenda: years out of range");
    }
    if (options.documents < kDemoMinDocuments || options.documents > kDemoMaxDocuments) {
        throw std::invalid_argument("demo agenda: documents out of range");
    }
    if (options.seed < 0) throw std::invalid_argument("demo agenda: negative seed");
    if (!options.today.IsValid() || options.today.Year() - options.years + 1 < 1900 || options.today.Year() > 2155) {
        throw std::invalid_argument("demo agenda: today out of range");
    }
}

// Refuses a folder that already holds an agenda, or is no folder.
void CheckFolder(const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    // A folder that does not exist yet is accepted, as WriteDemoAgenda creates it.
    if (!fs::exists(status)) return;
    if (!fs::is_directory(status)) {
        throw DemoAgendaError("\"" + FolderText(folder) + "\" není adresář, demo agendu do něj nelze zapsat.");
    }
    // Only the folder's direct entries are compared. A read error also ends the loop and is
    // reported after it, so a partly read folder does not pass as free.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (EqualsIgnoringCase(it->path().filename().string(), "Agenda.ini")) {
            throw DemoAgendaError("Adresář \"" + FolderText(folder) + "\" už obsahuje agendu Money (" +
                                  it->path().filename().string() +
                                  "). Demo agendu zapisuji jen do nového nebo prázdného adresáře.");
        }
    }
    if (error) {
        throw DemoAgendaError("Adresář \"" + FolderText(folder) + "\" nelze přečíst: " + error.message());
    }
}

}  // namespace

DemoAgendaSummary WriteDemoAgenda(const std::filesystem::path& folder, const DemoOptions& options,
                                  ProgressWindow* progress) {
    CheckOptions(options);
    CheckFolder(folder);
    try {
        fs::create_directories(folder);
        if (progress) {
            progress->SetRange(0, kProgressRange);
            progress->SetPosition(0);
        }
        BookWriter books(folder, options, progress);
        DemoAgendaSummary summary = books.Write();
        // Written last, so a run that failed earlier leaves no Agenda.ini and CheckFolder accepts
        // the same folder for another try.
        WriteProfile(folder / "Agenda.ini", {{"Údaje o firmě", "Název", kDemoAgendaName},
                                             {"Údaje o firmě", "IČO", "27184521"},
                                             {"Údaje o firmě", "Obec", "Brno"}});
        return summary;
    } catch (const std::system_error& error) {
        // File system exceptions derive from std::system_error, so a failure to create a folder
        // also reaches the caller as DemoAgendaError.
        throw DemoAgendaError("Demo agendu do adresáře \"" + FolderText(folder) + "\" nelze zapsat: " + error.what());
    }
}

}  // namespace brisvale
