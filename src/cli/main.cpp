// brisvale-cli: the program's work without its windows, for scripts, checks
// and benchmarks. Messages go to standard error in the program's words; the
// exit status is 0 when the work was done without an error message, 1 when
// one was shown, 2 for wrong arguments.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Arguments.h"
#include "cli/CommandHelp.h"
#include "cli/DemoCommand.h"
#include "cli/DetailCommand.h"
#include "cli/LowestCommand.h"
#include "cli/OwnCommand.h"
#include "cli/ReserveCommand.h"
#include "cli/StopSignals.h"
#include "cli/TableCommand.h"
#include "cli/TerminalUserInterface.h"
#include "common/Error.h"
#include "common/Files.h"
#include "common/System.h"
#include "db/Database.h"
#include "store/DataStore.h"
#include "summary/OwnSumCheck.h"
#include "summary/Rebuilds.h"

namespace {

// Runs one command per call: main answers the general help and version requests first, looks the
// command up, checks its options against the command's help entry, and then creates the one
// TerminalUserInterface that every command is given. Init, Rebuild and Import parse their
// arguments again for the number of positionals and the coefficient, and work through Database or
// DataStore. Errors travel to the exit status through that shared object: messages leave their
// mark in it, and ExitStatus reads the mark once the work is over.
constexpr int kExitOk = 0;
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

// Writes the usage to usageSink (standard error for a wrong call); kExitUsage.
int Usage(std::ostream& usageSink = std::cerr) {
    usageSink
        << "usage: brisvale-cli init DB\n"
           "       brisvale-cli import DB AGENDA [--coefficient K]\n"
           "       brisvale-cli rebuild DB [--coefficient K]\n"
           "       brisvale-cli table DB --date YYYY-MM-DD [--period day|week|month] [--series CODE,CODE...] [--csv]\n"
           "       brisvale-cli lowest DB --date YYYY-MM-DD [--period day|week|month] [--series CODE,CODE...]\n"
           "       brisvale-cli reserve DB --amount AMOUNT [--from YYYY-MM-DD] [--days N] [--series CODE]\n"
           "       brisvale-cli demo AGENDA [--years N] [--documents N] [--seed N] [--today YYYY-MM-DD]\n"
           "       brisvale-cli detail DB --from YYYY-MM-DD --to YYYY-MM-DD --series CODE\n"
           "       brisvale-cli own DB list [--with-series]\n"
           "       brisvale-cli own DB add (--income | --expense) --amount AMOUNT --date YYYY-MM-DD\n"
           "                               [--every N --until YYYY-MM-DD]\n"
           "                               [--customer T] [--centre T] [--job T] [--activity T]\n"
           "                               [--description T] [--coefficient K]\n"
           "       brisvale-cli own DB edit ID [volby příkazu add, každá nepovinná] [--coefficient K]\n"
           "       brisvale-cli own DB edit ID [volby příkazu add kromě --date, --every, --until] --following\n"
           "       brisvale-cli own DB delete ID [--following] [--coefficient K]\n";
    // Returned so that a caller can write the usage and leave in one statement; main drops the
    // value for --help, which counts as success.
    return kExitUsage;
}

// Call it last: it reads what the messages shown so far left in ui, so a status taken earlier
// would miss later errors.
int ExitStatus(const brisvale::TerminalUserInterface& ui) {
    return ui.ErrorShown() ? kExitError : kExitOk;
}

int Init(const std::vector<std::string>& args, brisvale::TerminalUserInterface& ui) {
    const auto parsed = brisvale::Arguments::Parse(args, {});
    if (!parsed || parsed->positional.size() != 1) return Usage();
    // SQLite would only say that it cannot open the file; the folder is what
    // the user has to mend.
    const std::filesystem::path path = parsed->positional[0];
    // A bare name such as data.db has an empty parent path, which is no directory to the check
    // below, so the current folder stands in for it.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    // The error_code form returns false instead of throwing, so a folder that cannot be examined
    // gets the same message as a missing one.
    if (!std::filesystem::is_directory(folder, ec)) {
        ui.ShowMessage("Složka '" + folder.string() +
                           "' pro databázi neexistuje. Vytvořte ji, nebo zadejte databázi v existující složce.",
                       brisvale::MessageIcon::Stop, brisvale::MessageButtons::Ok);
        return ExitStatus(ui);
    }
    // symlink_status does not follow links, so a dangling link counts as something that exists.
    // The write check applies when nothing is found at the path; whatever already stands there is
    // left to Database::Create.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)) && !brisvale::CanWriteFolder(folder)) {
        ui.ShowMessage("Do složky '" + folder.string() +
                           "' nelze zapisovat, a proto v ní nelze vytvořit databázi. Povolte si v ní zápis, nebo "
                           "zadejte databázi v jiné složce.",
                       brisvale::MessageIcon::Stop, brisvale::MessageButtons::Ok);
        return ExitStatus(ui);
    }
    try {
        brisvale::Database::Create(path);
    } catch (const brisvale::Error& error) {
        brisvale::ReportError(ui, error);
    }
    return ExitStatus(ui);
}

int Rebuild(const std::vector<std::string>& args, brisvale::TerminalUserInterface& ui) {
    const auto parsed = brisvale::Arguments::Parse(args, {"coefficient"});
    if (!parsed || parsed->positional.size() != 1) return Usage();
    // An empty result means the value was not accepted; the usage answers it before the database
    // is touched.
    const std::optional<int> coefficient = parsed->Number("coefficient", 100, 0, 100);
    if (!coefficient) return Usage();
    // Has to live through the whole rebuild, because progress reports Storno for a signal that
    // came during its lifetime. Declared before the try block, it also outlives db.
    const brisvale::StopSignals stop;
    try {
        // Opened inside the try block, so that an Error from the opening is reported like one from
        // the rebuild.
        brisvale::Database db(parsed->positional[0]);
        // The full rebuild keeps the own items' sums; ones an earlier version
        // left behind OwnCash are rebuilt first, so the totals take them in.
        brisvale::RepairOwnItemSums(db, ui, *coefficient);
        // Cancelling comes back as an outcome, not as an Error, so the catch below does not see it
        // and the message has to be shown here, before ExitStatus reads ui.
        if (brisvale::RebuildSummaries(db, ui, *coefficient) == brisvale::RebuildOutcome::Cancelled) {
            ui.ShowMessage(brisvale::kRebuildCancelledMessage, brisvale::MessageIcon::Exclamation,
                           brisvale::MessageButtons::Ok);
        }
    } catch (const brisvale::Error& error) {
        brisvale::ReportError(ui, error);
    }
    return ExitStatus(ui);
}

int Import(const std::vector<std::string>& args, brisvale::TerminalUserInterface& ui) {
    const auto parsed = brisvale::Arguments::Parse(args, {"coefficient"});
    // Two positionals, in this order: the database, then the agenda to import.
    if (!parsed || parsed->positional.size() != 2) return Usage();
    const std::optional<int> coefficient = parsed->Number("coefficient", 100, 0, 100);
    if (!coefficient) return Usage();
    const brisvale::StopSignals stop;
    brisvale::DataStore store = brisvale::DataStore::ForDatabaseFile(parsed->positional[0], ui);
    // Before the opening, which repairs the own items' sums with it.
    store.SetCoefficient(*coefficient);
    // Returns the error status directly, so a failed opening gives 1 whatever was shown in ui, and
    // the import is not started.
    if (!store.OpenDatabase()) return kExitError;
    store.ImportData(parsed->positional[1]);
    return ExitStatus(ui);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Asked for, the usage is the answer: standard output and success.
    if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        Usage(std::cout);
        return kExitOk;
    }
    if (argc >= 2 && std::string_view(argv[1]) == "--version") {
        std::cout << brisvale::ToolVersionLine() << '\n';
        return kExitOk;
    }
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    // At least one argument is certain here, so argv + 2 is at most argv + argc; for a command
    // alone the two are equal and args is empty.
    const std::vector<std::string> args(argv + 2, argv + argc);
    const brisvale::CommandHelp* help = brisvale::FindCommand(command);
    if (!help) {
        std::cerr << "brisvale-cli: neznámý příkaz '" << command << "'\n";
        return Usage();
    }
    // Runs before any command code, so a help request or an unknown option ends the call without
    // opening a database. Help is tested first and wins if both are reported.
    const brisvale::ArgumentCheck check = brisvale::CheckArguments(*help, args);
    if (check.help) {
        brisvale::WriteCommandHelp(*help, std::cout);
        return kExitOk;
    }
    // Shows the usage line of this one command, not the full list that an unknown command gets.
    if (check.unknownOption) {
        std::cerr << "brisvale-cli: příkaz " << command << " nezná volbu '" << *check.unknownOption << "'\n"
                  << help->usage << '\n';
        return kExitUsage;
    }
    brisvale::TerminalUserInterface ui;
    if (command == "init") return Init(args, ui);
    if (command == "import") return Import(args, ui);
    if (command == "rebuild") return Rebuild(args, ui);
    // The streams and the terminal test are handed in, so the command itself need not know that
    // its output is the process's standard output.
    if (command == "table") {
        return brisvale::RunTableCommand(args, ui, std::cout, std::cerr, brisvale::StandardOutputIsTerminal());
    }
    if (command == "lowest") {
        return brisvale::RunLowestCommand(args, ui, std::cout, std::cerr, brisvale::StandardOutputIsTerminal());
    }
    // Today's date is read here and passed on as a value, as it is for demo.
    if (command == "reserve")
        return brisvale::RunReserveCommand(args, ui, std::cout, std::cerr, brisvale::LocalToday());
    if (command == "demo") return brisvale::RunDemoCommand(args, ui, brisvale::LocalToday());
    if (command == "detail") return brisvale::RunDetailCommand(args, ui, std::cout, std::cerr);
    if (command == "own") return brisvale::RunOwnCommand(args, ui, std::cout, std::cerr);
    // Reached when FindCommand knows a name that no branch above handles, so a new command needs
    // both its help entry and a branch here.
    return Usage();
}
