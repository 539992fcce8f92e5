// The full rebuild of the summary tables over a large book, in processor
// time, beside a baseline run on the same file in the same run: the grouped
// queries of the earlier rebuild (by substr(day, 1, 10), which no index
// serves) read to their end and nothing else, the least the earlier rebuild
// could cost. Also the rebuild's own grouped queries alone, which show how
// much of the rebuild is the passes' own work.
//
//   rebuild_bench [DOCUMENTS]      documents spread over the six document tables and ten years
//                                  (default 1 000 000; a tenth of it runs first, so growth shows)
//   rebuild_bench --database FILE [RUNS]
//                                  a copy of an imported database instead (FILE is not changed),
//                                  the best of RUNS runs (default 5)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "db/Database.h"
#include "summary/Rebuilds.h"

namespace {

namespace fs = std::filesystem;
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

// The grouped queries of a full rebuild: the earlier one's, by dayOf's
// expression of the day and with a second read of each payment table for its
// totals, or (dayOf empty) today's, by the stored day, each table read once.
std::vector<std::string> GroupedQueries(const std::string& dayOf) {
    const auto query = [&](const char* table, const char* amount, const char* dayColumn, const char* key) {
        const std::string day = dayOf.empty() ? dayColumn : dayOf + "(" + dayColumn + ", 1, 10)";
        const std::string keyPart = key ? std::string(key) + ", " : "";
        return "SELECT SUM(" + std::string(amount) + ") AS SumCelkem, " + keyPart + day + " AS SumDate FROM " + table +
               " GROUP BY " + keyPart + day + " ORDER BY " + keyPart + day;
    };
    std::vector<std::string> queries = {
        query("VFaktury", "Proplatit", "Splatno", nullptr), query("KnihPohl", "UhZbyva", "DatSpl", nullptr),
        query("PFaktury", "Proplatit", "Splatno", nullptr), query("KnihZav", "UhZbyva", "DatSpl", nullptr),
        query("BankKnih", "Celkem", "DatPlat", "Ucet"),     query("PoklKnih", "Celkem", "DatPlat", "Pokl")};
    if (!dayOf.empty()) {
        queries.push_back(query("BankKnih", "Celkem", "DatPlat", nullptr));
        queries.push_back(query("PoklKnih", "Celkem", "DatPlat", nullptr));
    }
    return queries;
}

// Reads every row of every query; the rows read.
long ReadAll(Database& db, const std::vector<std::string>& queries) {
    long rows = 0;
    for (const std::string& sql : queries) {
        brisvale::Statement statement = db.Prepare(sql);
        while (statement.Step()) ++rows;
    }
    return rows;
}

struct Timing {
    double processor = 1e9;
    double clock = 1e9;
};

// The best of runs runs of task.
template <typename Task>
Timing Best(int runs, const Task& task) {
    Timing best;
    for (int run = 0; run < runs; ++run) {
        const double processorStart = brisvale::bench::ProcessorSeconds();
        brisvale::bench::Stopwatch clock;
        task();
        best.clock = std::min(best.clock, clock.Seconds());
        best.processor = std::min(best.processor, brisvale::bench::ProcessorSeconds() - processorStart);
    }
    return best;
}

void Measure(const fs::path& path, const std::string& what, int runs) {
    Database db(path);
    brisvale::bench::QuietUserInterface ui;
    const std::int64_t documents = [&] {
        std::int64_t n = 0;
        for (const char* table : {"VFaktury", "PFaktury", "KnihPohl", "KnihZav", "BankKnih", "PoklKnih"}) {
            n += std::get<std::int64_t>(db.QueryValue(std::string("SELECT count(*) FROM ") + table));
        }
        return n;
    }();
    const double before = brisvale::bench::CurrentMemoryMiB();
    brisvale::RebuildSummaries(db, ui, 100);  // also warms the page cache for everything below
    const Timing rebuild = Best(runs, [&] { brisvale::RebuildSummaries(db, ui, 100); });
    const double peak = brisvale::bench::PeakMemoryMiB();
    long earlierRows = 0, ownRows = 0;
    const Timing earlier = Best(runs, [&] { earlierRows = ReadAll(db, GroupedQueries("substr")); });
    const Timing own = Best(runs, [&] { ownRows = ReadAll(db, GroupedQueries("")); });
    const auto rows = [&](const char* table) {
        return std::get<std::int64_t>(db.QueryValue(std::string("SELECT count(*) FROM ") + table));
    };
    std::printf("%s: %lld documents, %lld summary rows; best of %d, processor / clock seconds\n", what.c_str(),
                static_cast<long long>(documents),
                static_cast<long long>(rows("SumOther") + rows("SumBank") + rows("SumCash") + rows("SumTotal")), runs);
    std::printf("  full rebuild                          %.3f / %.3f s  (%.0f documents per processor second)\n",
                rebuild.processor, rebuild.clock, static_cast<double>(documents) / rebuild.processor);
    std::printf("  baseline: the earlier grouped queries %.3f / %.3f s  (%ld rows)  rebuild / baseline %.2f\n",
                earlier.processor, earlier.clock, earlierRows, rebuild.processor / earlier.processor);
    std::printf("  the rebuild's own grouped queries     %.3f / %.3f s  (%ld rows)  rebuild / them %.2f\n",
                own.processor, own.clock, ownRows, rebuild.processor / own.processor);
    std::printf("  memory %.1f MiB before, peak %.1f MiB; %d messages\n", before, peak, ui.messages);
}

void RunFilled(long documents) {
    const auto path = fs::temp_directory_path() / ("brisvale-rebuild-bench-" + std::to_string(documents) + ".mdb");
    fs::remove(path);
    Database::Create(path);
    {
        Database db(path);
        Fill(db, documents);
    }
    Measure(path, std::to_string(documents) + " random documents", 5);
    fs::remove(path);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 2 && std::string(argv[1]) == "--database") {
        const auto path = fs::temp_directory_path() / "brisvale-rebuild-bench-copy.mdb";
        fs::remove(path);
        fs::copy_file(argv[2], path);
        Measure(path, argv[2], argc > 3 ? std::max(1, std::stoi(argv[3])) : 5);
        fs::remove(path);
        return 0;
    }
    const long documents = argc > 1 ? std::stol(argv[1]) : 1'000'000;
    RunFilled(documents / 10);
    RunFilled(documents);
    return 0;
}
