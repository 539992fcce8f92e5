// The import of a large demo agenda, against the physical limit of this
// design: the time SQLite alone needs to insert the same number of rows of
// the same width into the same tables, with nothing else to do.
//
//   import_bench [DOCUMENTS]        (default 1 000 000)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "common/System.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "demo/DemoAgenda.h"
#include "import/TableImport.h"
#include "store/DataStore.h"

namespace {

namespace fs = std::filesystem;
using brisvale::Database;

std::int64_t Count(Database& db, const std::string& table) {
    return std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM " + table));
}

// Inserts, into the tables of an empty database, as many rows as source holds,
// cycling through a sample of source's own rows: the same count, the same
// widths, the same spread of days for the indexes. Returns the seconds taken.
double InsertLikeRows(Database& source, Database& target) {
    double seconds = 0;
    for (const char* table : {"VFaktury", "PFaktury", "KnihZav", "KnihPohl", "BankKnih", "PoklKnih"}) {
        const std::int64_t rows = Count(source, table);
        if (rows == 0) continue;
        brisvale::Statement sample = source.Prepare(std::string("SELECT * FROM ") + table + " LIMIT 4096");
        std::vector<std::vector<brisvale::Variant>> values;
        const int columns = sqlite3_column_count(sample.Handle());
        while (sample.Step()) {
            std::vector<brisvale::Variant> row;
            for (int c = 1; c < columns; ++c) {  // every column but the ID
                row.push_back(brisvale::ValueFromColumn(sample.Handle(), c, brisvale::ColumnKind::Untyped));
            }
            values.push_back(std::move(row));
        }
        std::string names, marks;
        for (int c = 1; c < columns; ++c) {
            names += std::string(names.empty() ? "" : ", ") + sqlite3_column_name(sample.Handle(), c);
            marks += marks.empty() ? "?" : ", ?";
        }
        brisvale::bench::Stopwatch clock;
        brisvale::Transaction transaction(target);
        brisvale::Statement insert =
            target.Prepare(std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")");
        for (std::int64_t i = 0; i < rows; ++i) {
            const auto& row = values[static_cast<std::size_t>(i) % values.size()];
            insert.Reset();
            for (std::size_t c = 0; c < row.size(); ++c) insert.Bind(static_cast<int>(c + 1), row[c]);
            insert.Step();
        }
        transaction.Commit();
        seconds += clock.Seconds();
    }
    return seconds;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int documents = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
    const fs::path work = fs::temp_directory_path() / "brisvale-import-bench";
    fs::remove_all(work);
    fs::create_directories(work);

    brisvale::DemoOptions options;
    options.documents = documents;
    options.years = 10;
    options.today = brisvale::LocalToday();
    brisvale::bench::Stopwatch demoClock;
    const brisvale::DemoAgendaSummary summary = brisvale::WriteDemoAgenda(work / "Agenda.001", options);
    std::printf("demo agenda: %llu documents in %zu years written in %.2f s\n",
                static_cast<unsigned long long>(summary.documents), summary.years.size(), demoClock.Seconds());

    Database::Create(work / "import.mdb");
    brisvale::bench::QuietUserInterface ui;
    brisvale::DataStore store = brisvale::DataStore::ForDatabaseFile(work / "import.mdb", ui);
    if (!store.OpenDatabase()) return 1;
    const double memoryBefore = brisvale::bench::CurrentMemoryMiB();
    brisvale::bench::Stopwatch importClock;
    store.ImportData((work / "Agenda.001").string());
    const double importSeconds = importClock.Seconds();
    const double peak = brisvale::bench::PeakMemoryMiB();

    Database& imported = store.GetDatabase();
    std::int64_t rows = 0;
    for (const char* table : brisvale::kImportTables) rows += Count(imported, table);
    brisvale::bench::Stopwatch rebuildClock;
    store.RebuildSummaries();
    const double rebuildSeconds = rebuildClock.Seconds();

    Database::Create(work / "limit.mdb");
    Database limit(work / "limit.mdb");
    const double limitSeconds = InsertLikeRows(imported, limit);

    const double importOnly = importSeconds - rebuildSeconds;
    std::printf(
        "import run: %.2f s for %llu records read, %lld rows stored (%.0f records/s), of which the "
        "full rebuild %.2f s; %d messages\n",
        importSeconds, static_cast<unsigned long long>(summary.documents), static_cast<long long>(rows),
        static_cast<double>(summary.documents) / importSeconds, rebuildSeconds, ui.messages);
    std::printf("memory: %.1f MiB before the import, peak %.1f MiB\n", memoryBefore, peak);
    std::printf("SQLite alone inserting %lld rows of the same width: %.2f s (%.0f rows/s)\n",
                static_cast<long long>(rows), limitSeconds, static_cast<double>(rows) / limitSeconds);
    std::printf("import without the rebuild / SQLite alone: %.2f\n", importOnly / limitSeconds);
    fs::remove_all(work);
    return 0;
}
