// The detail view's list of a node with a hundred thousand documents, from
// the database of a million-document demo agenda: the time to fill the list
// (the statement read once, every cell kept as its value) and the memory it
// takes, and the time the tool needs to write the same list, every cell as
// text. detail_list_bench measures the list on its way to the screen.
//
//   detail_bench [DOCUMENTS] [ROWS]        (default 1 000 000 and 100 000)
//
// The agenda is written and imported by a child process, so that the peak
// memory this process reports is that of the list alone.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "cli/DetailCommand.h"
#include "common/System.h"
#include "db/Database.h"
#include "demo/DemoAgenda.h"
#include "detail/DocumentList.h"
#include "series/SeriesCatalogue.h"
#include "store/DataStore.h"

namespace {

namespace fs = std::filesystem;
using brisvale::Database;

// Writes the demo agenda and imports it into database; the exit status of
// the child that does it.
int PrepareDatabase(const fs::path& work, const fs::path& database, int documents) {
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        brisvale::DemoOptions options;
        options.documents = documents;
        options.years = 10;
        options.today = brisvale::LocalToday();
        brisvale::bench::Stopwatch clock;
        const brisvale::DemoAgendaSummary summary = brisvale::WriteDemoAgenda(work / "Agenda.001", options);
        Database::Create(database);
        brisvale::bench::QuietUserInterface ui;
        brisvale::DataStore store = brisvale::DataStore::ForDatabaseFile(database, ui);
        if (!store.OpenDatabase()) _exit(1);
        store.ImportData((work / "Agenda.001").string());
        std::printf("demo agenda of %llu documents written and imported in %.1f s (%d messages)\n",
                    static_cast<unsigned long long>(summary.documents), clock.Seconds(), ui.messages);
        std::fflush(stdout);
        _exit(ui.messages == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int documents = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
    const std::int64_t wanted = argc > 2 ? std::stoll(argv[2]) : 100'000;
    const fs::path work = fs::temp_directory_path() / "brisvale-detail-bench";
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path database = work / "detail.mdb";
    if (PrepareDatabase(work, database, documents) != 0) {
        std::fprintf(stderr, "the demo agenda could not be prepared\n");
        return 1;
    }

    const double memoryBefore = brisvale::bench::CurrentMemoryMiB();
    brisvale::bench::QuietUserInterface ui;
    Database db(database);
    brisvale::SeriesCatalogue catalogue;
    catalogue.RebuildAccountSeries(db, ui);

    // The bank documents of all accounts (node "Stav na běžných účtech"),
    // over the period from the first payment day to the day on which the
    // wanted number of payments is reached.
    const std::int64_t bankRows = std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM BankKnih"));
    const std::int64_t offset = std::min(wanted, bankRows) - 1;
    const brisvale::Date from = brisvale::Date::FromIsoText(
        std::get<std::string>(db.QueryValue("SELECT DatPlat FROM BankKnih ORDER BY DatPlat LIMIT 1")));
    const brisvale::Date to = brisvale::Date::FromIsoText(std::get<std::string>(
        db.QueryValue("SELECT DatPlat FROM BankKnih ORDER BY DatPlat LIMIT 1 OFFSET ?", {offset})));
    const int index = catalogue.FindSeries(11, -1);

    // Each fill on the clock and in processor time: on a shared machine the
    // clock also counts the time other processes ran.
    struct Timing {
        double clock;
        double processor;
    };
    const auto measure = [](const auto& task) {
        const double processorStart = brisvale::bench::ProcessorSeconds();
        brisvale::bench::Stopwatch clock;
        task();
        return Timing{clock.Seconds(), brisvale::bench::ProcessorSeconds() - processorStart};
    };
    std::vector<Timing> fills;
    std::size_t rows = 0;
    for (int run = 0; run < 5; ++run) {
        fills.push_back(measure([&] {
            const brisvale::DocumentList list = brisvale::FillDocumentList(db, ui, catalogue, index, from, to);
            rows = list.RowCount();
        }));
    }
    const double peak = brisvale::bench::PeakMemoryMiB();

    std::ofstream devNull("/dev/null");
    std::ostringstream err;
    int status = 0;
    const Timing tool = measure([&] {
        status = brisvale::RunDetailCommand({database.string(), "--from", from.ToSqlText().substr(0, 10), "--to",
                                             to.ToSqlText().substr(0, 10), "--series", "BUC"},
                                            ui, devNull, err);
    });

    std::printf("list of node BUC, %s .. %s: %zu rows of %lld bank documents\n", brisvale::FormatDate(from).c_str(),
                brisvale::FormatDate(to).c_str(), rows, static_cast<long long>(bankRows));
    double best = fills.front().processor;
    std::printf("fill (clock / processor seconds):");
    for (const Timing& t : fills) {
        std::printf(" %.3f/%.3f", t.clock, t.processor);
        best = std::min(best, t.processor);
    }
    std::printf("\n      best %.0f rows per processor second, %.2f microseconds a row\n",
                static_cast<double>(rows) / best, best * 1e6 / static_cast<double>(rows));
    std::printf("memory: %.1f MiB before the fills, peak %.1f MiB with one list of %zu rows held\n", memoryBefore, peak,
                rows);
    std::printf(
        "detail command writing the list to /dev/null: %.3f s clock, %.3f s processor, exit status %d; "
        "%d messages\n",
        tool.clock, tool.processor, status, ui.messages);
    fs::remove_all(work);
    return 0;
}
