// The full rebuild of the summary tables over a large book: documents spread
// over the six document tables and ten years. Prints the rows read per second
// and the memory the rebuild needed, for two sizes, so growth with the number
// of documents shows.
//
//   rebuild_bench [DOCUMENTS]        (default 1 000 000; a tenth of it runs first)
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "db/Database.h"
#include "summary/Rebuilds.h"

namespace {

using brisvale::Amount;
using brisvale::Database;
using brisvale::Date;

// Fills db with documents: 30 % bank, 20 % cash, 15 % each kind of invoice,
// 10 % each of receivables and liabilities, over ten years.
void Fill(Database& db, long documents) {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<int> day(0, 3652);
    std::uniform_int_distribution<std::int64_t> amount(-50'000'000, 100'000'000);
    const Date first = Date::FromYmd(2017, 1, 1);
    const auto share = [&](double part) { return static_cast<long>(static_cast<double>(documents) * part); };

    brisvale::Transaction transaction(db);
    const auto fill = [&](const std::string& sql, long rows, const char* const* accounts, int accountCount) {
        brisvale::Statement insert = db.Prepare(sql);
        for (long i = 0; i < rows; ++i) {
            insert.Reset();
            int p = 1;
            if (accountCount > 0) insert.BindText(p++, accounts[i % accountCount]);
            insert.BindText(p++, first.AddDays(day(random)).ToSqlText());
            insert.BindInt64(p, amount(random));
            insert.Step();
        }
    };
    static const char* const kBanks[] = {"KB", "CSOB", "FIO", "RB", "UCB"};
    static const char* const kDesks[] = {"HP", "P2", "EUR"};
    fill("INSERT INTO BankKnih (Ucet, DatPlat, Celkem) VALUES (?, ?, ?)", share(0.30), kBanks, 5);
    fill("INSERT INTO PoklKnih (Pokl, DatPlat, Celkem) VALUES (?, ?, ?)", share(0.20), kDesks, 3);
    fill("INSERT INTO VFaktury (Splatno, Proplatit) VALUES (?, ?)", share(0.15), nullptr, 0);
    fill("INSERT INTO PFaktury (Splatno, Proplatit) VALUES (?, ?)", share(0.15), nullptr, 0);
    fill("INSERT INTO KnihPohl (DatSpl, UhZbyva) VALUES (?, ?)", share(0.10), nullptr, 0);
    fill("INSERT INTO KnihZav (DatSpl, UhZbyva) VALUES (?, ?)", share(0.10), nullptr, 0);
    transaction.Commit();
}

void Run(long documents) {
    const auto path =
        std::filesystem::temp_directory_path() / ("brisvale-rebuild-bench-" + std::to_string(documents) + ".mdb");
    std::filesystem::remove(path);
    Database::Create(path);
    {
        Database db(path);
        brisvale::bench::Stopwatch fillClock;
        Fill(db, documents);
        std::printf("%9ld documents written in %.2f s\n", documents, fillClock.Seconds());
    }
    Database db(path);
    brisvale::bench::QuietUserInterface ui;
    const double before = brisvale::bench::CurrentMemoryMiB();
    brisvale::bench::Stopwatch clock;
    brisvale::RebuildSummaries(db, ui, 100);
    const double seconds = clock.Seconds();
    const auto rows = [&](const char* table) {
        return std::get<std::int64_t>(db.QueryValue(std::string("SELECT count(*) FROM ") + table));
    };
    std::printf(
        "%9ld documents: full rebuild %.2f s, %.0f documents/s, %lld summary rows, "
        "memory %.1f MiB before, peak %.1f MiB, %d messages\n",
        documents, seconds, static_cast<double>(documents) / seconds,
        static_cast<long long>(rows("SumOther") + rows("SumBank") + rows("SumCash") + rows("SumTotal")), before,
        brisvale::bench::PeakMemoryMiB(), ui.messages);
    std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char* argv[]) {
    const long documents = argc > 1 ? std::stol(argv[1]) : 1'000'000;
    Run(documents / 10);
    Run(documents);
    return 0;
}
