// The import of a large demo agenda (without the rebuild of the sums, which
// rebuild_bench measures: an import run rebuilds as its last part, so the
// import is the run less a full rebuild timed after it on the same rows)
// beside the least SQLite itself needs to store the
// same rows, run in the same run on the rows the import stored: a plain
// program that binds every row into one prepared INSERT per table, all in
// one transaction, (A) into the schema's tables with their indexes in place,
// and (B) into the tables without indexes, which it builds after the rows
// are in, in the same transaction. Processor seconds unless said; the ratio
// is the import's over the baseline's.
//
//   import_bench [DOCUMENTS]            (default 1 000 000; the agenda is written first)
//   import_bench --agenda FOLDER        an agenda written before (by brisvale-cli demo)
//
// The agenda is written in a child process, so that the peak memory this
// process reports is that of the import alone.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "common/System.h"
#include "db/Database.h"
#include "demo/DemoAgenda.h"
#include "import/ImportRun.h"
#include "import/TableImport.h"
#include "summary/Rebuilds.h"

namespace {

namespace fs = std::filesystem;
using brisvale::Database;

constexpr std::size_t kBatch = 50'000;

std::int64_t Count(Database& db, const std::string& table) {
    return std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM " + table));
}

struct Timing {
    double processor = 0;
    double clock = 0;
};

template <typename Task>
void Measure(Timing& timing, const Task& task) {
    const double processorStart = brisvale::bench::ProcessorSeconds();
    brisvale::bench::Stopwatch clock;
    task();
    timing.processor += brisvale::bench::ProcessorSeconds() - processorStart;
    timing.clock += clock.Seconds();
}

bool WriteAgenda(const fs::path& folder, int documents) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        brisvale::DemoOptions options;
        options.documents = documents;
        options.years = 10;
        options.today = brisvale::LocalToday();
        brisvale::WriteDemoAgenda(folder, options);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The baseline: every row of the import tables of source stored into
// target through one bound INSERT per table in one transaction; with
// indexesAfter the target's indexes are dropped first and built after the
// rows. Only the work on target is timed: the rows are read from source in
// batches between the timed parts.
Timing InsertSameRows(Database& source, Database& target, bool indexesAfter) {
    Timing timing;
    std::vector<std::string> indexes;
    {
        brisvale::Statement list =
            target.Prepare("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        while (list.Step()) indexes.emplace_back(list.TextAt(1));
    }
    Measure(timing, [&] {
        target.Execute("BEGIN");
        if (indexesAfter) {
            brisvale::Statement names =
                target.Prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
            std::vector<std::string> drop;
            while (names.Step()) drop.emplace_back(names.TextAt(0));
            for (const std::string& name : drop) target.Execute("DROP INDEX " + name);
        }
    });
    std::vector<const char*> tables(std::begin(brisvale::kImportTables), std::end(brisvale::kImportTables));
    tables.push_back("SzUcPokl");
    for (const char* table : tables) {
        brisvale::Statement read = source.Prepare(std::string("SELECT * FROM ") + table + " ORDER BY ID");
        const int columns = read.ColumnCount();
        std::string names, marks;
        for (int c = 1; c < columns; ++c) {  // every column but the ID, which SQLite gives
            names += std::string(names.empty() ? "" : ", ") + sqlite3_column_name(read.Handle(), c);
            marks += marks.empty() ? "?" : ", ?";
        }
        brisvale::Statement insert =
            target.Prepare(std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")");
        std::vector<sqlite3_value*> batch;
        bool more = true;
        while (more) {
            batch.clear();
            while (batch.size() < kBatch * static_cast<std::size_t>(columns - 1) && (more = read.Step())) {
                for (int c = 1; c < columns; ++c)
                    batch.push_back(sqlite3_value_dup(sqlite3_column_value(read.Handle(), c)));
            }
            Measure(timing, [&] {
                for (std::size_t row = 0; row < batch.size(); row += static_cast<std::size_t>(columns - 1)) {
                    insert.Reset();
                    for (int c = 1; c < columns; ++c) {
                        sqlite3_bind_value(insert.Handle(), c, batch[row + static_cast<std::size_t>(c - 1)]);
                    }
                    insert.Step();
                }
            });
            for (sqlite3_value* value : batch) sqlite3_value_free(value);
        }
    }
    Measure(timing, [&] {
        if (indexesAfter) {
            for (const std::string& sql : indexes) target.Execute(sql);
        }
        target.Execute("COMMIT");
    });
    return timing;
}

}  // namespace

int main(int argc, char* argv[]) {
    const fs::path work = fs::temp_directory_path() / "brisvale-import-bench";
    fs::remove_all(work);
    fs::create_directories(work);
    fs::path agenda = work / "Agenda.001";
    if (argc > 2 && std::string(argv[1]) == "--agenda") {
        agenda = argv[2];
    } else {
        const int documents = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
        brisvale::bench::Stopwatch clock;
        if (!WriteAgenda(agenda, documents)) return 1;
        std::printf("demo agenda of %d documents written in %.1f s\n", documents, clock.Seconds());
    }

    Database::Create(work / "import.mdb");
    Database imported(work / "import.mdb");
    brisvale::bench::QuietUserInterface ui;
    const double memoryBefore = brisvale::bench::CurrentMemoryMiB();
    Timing run;
    bool committed = false;
    Measure(run, [&] { committed = brisvale::RunImport(imported, ui, agenda.string(), 100); });
    const double peak = brisvale::bench::PeakMemoryMiB();
    if (!committed) {
        std::fprintf(stderr, "the import run did not commit (%d messages)\n", ui.messages);
        return 1;
    }
    std::int64_t rows = Count(imported, "SzUcPokl");
    for (const char* table : brisvale::kImportTables) rows += Count(imported, table);
    Timing rebuild;
    Measure(rebuild, [&] { brisvale::RebuildSummaries(imported, ui, 100); });
    const Timing import{run.processor - rebuild.processor, run.clock - rebuild.clock};

    Database::Create(work / "indexed.mdb");
    Database indexed(work / "indexed.mdb");
    const Timing withIndexes = InsertSameRows(imported, indexed, false);
    Database::Create(work / "indexes-after.mdb");
    Database indexesAfter(work / "indexes-after.mdb");
    const Timing withIndexesAfter = InsertSameRows(imported, indexesAfter, true);

    std::printf("import run: %.2f s processor, %.2f s clock; %lld rows stored; %d messages\n", run.processor, run.clock,
                static_cast<long long>(rows), ui.messages);
    std::printf("import without the rebuild (the run less the rebuild below): %.2f s processor, %.2f s clock\n",
                import.processor, import.clock);
    std::printf("  memory %.1f MiB before, peak %.1f MiB\n", memoryBefore, peak);
    std::printf("  the full rebuild after it: %.2f s processor, %.2f s clock\n", rebuild.processor, rebuild.clock);
    std::printf("baseline A, the same rows bound into one INSERT per table, indexes in place: %.2f s (%.2f s clock)\n",
                withIndexes.processor, withIndexes.clock);
    std::printf("baseline B, the same, indexes built after the rows:                        %.2f s (%.2f s clock)\n",
                withIndexesAfter.processor, withIndexesAfter.clock);
    std::printf("import / baseline A: %.2f processor, %.2f clock\n", import.processor / withIndexes.processor,
                import.clock / withIndexes.clock);
    std::printf("import / baseline B: %.2f processor, %.2f clock\n", import.processor / withIndexesAfter.processor,
                import.clock / withIndexesAfter.clock);
    fs::remove_all(work);
    return 0;
}
