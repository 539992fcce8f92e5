// The lowest point of a month for every balance series (FPC, VP, VPK, BUC,
// HC and every account and cash desk) over a large imported demo agenda:
// one query per series over the summary rows (FindLowestPoints), against the
// obvious way of asking GetSeriesValue for every day of the month. Both must
// give the same points; the benchmark says so, and prints the times and
// their ratio, for one month and for the four months of a monthly table.
//
// The database is built once from a demo agenda written for a fixed day and
// imported, and kept in the build folder for the next run.
//
//   lowest_bench [DOCUMENTS]        (default 1 000 000)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "db/Database.h"
#include "demo/DemoAgenda.h"
#include "graph/LowestPoint.h"
#include "graph/PeriodModel.h"
#include "graph/SeriesValues.h"
#include "series/GraphItem.h"
#include "series/SeriesCatalogue.h"
#include "store/DataStore.h"

namespace {

namespace fs = std::filesystem;
using brisvale::Database;
using brisvale::Date;
using brisvale::LowestPoint;
using brisvale::PeriodEntry;

// The demo's day: fixed, so the cached database is the same on every run.
const Date kToday = Date::FromYmd(2026, 6, 15);
constexpr int kRepeats = 5;

// The lowest point of a period the obvious way: the value of every day.
LowestPoint LowestByDays(Database& db, brisvale::UserInterface& ui, const brisvale::SeriesCatalogue& catalogue,
                         int index, const PeriodEntry& period) {
    LowestPoint lowest;
    for (Date day = period.start; !(period.end < day); day = day.AddDays(1)) {
        const brisvale::SeriesValue value = brisvale::GetSeriesValue(db, ui, catalogue, index, day, day);
        if (!value.found || !value.amount.IsValid()) continue;
        if (!lowest.found || value.amount.value < lowest.amount.value) lowest = LowestPoint{true, value.amount, day};
    }
    return lowest;
}

struct Timing {
    double bySeries = 1e9;  // the best of the repeats, seconds
    double byDays = 1e9;
    bool same = true;
};

Timing Measure(Database& db, brisvale::UserInterface& ui, const brisvale::SeriesCatalogue& catalogue,
               const std::vector<int>& balances, const std::vector<PeriodEntry>& periods) {
    Timing timing;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        std::vector<std::vector<LowestPoint>> bySeries, byDays;
        brisvale::bench::Stopwatch seriesClock;
        for (const int index : balances) bySeries.push_back(LowestPointsOf(db, ui, catalogue, index, periods));
        timing.bySeries = std::min(timing.bySeries, seriesClock.Seconds());

        brisvale::bench::Stopwatch daysClock;
        for (const int index : balances) {
            std::vector<LowestPoint> points;
            for (const PeriodEntry& period : periods) points.push_back(LowestByDays(db, ui, catalogue, index, period));
            byDays.push_back(std::move(points));
        }
        timing.byDays = std::min(timing.byDays, daysClock.Seconds());
        timing.same = timing.same && bySeries == byDays;
    }
    return timing;
}

void Report(const char* what, std::size_t series, const std::vector<PeriodEntry>& periods, const Timing& timing) {
    const Date first = periods.front().start;
    const Date last = periods.back().end;
    const int days = last.Serial() - first.Serial() + 1;
    std::printf("%s (%s - %s, %d days), %zu balance series:\n", what, brisvale::FormatDate(first).c_str(),
                brisvale::FormatDate(last).c_str(), days, series);
    std::printf("  one query per series:       %9.3f ms (%zu queries)\n", timing.bySeries * 1000, series);
    std::printf("  GetSeriesValue day by day:  %9.3f ms (%zu queries)\n", timing.byDays * 1000,
                series * static_cast<std::size_t>(days));
    std::printf("  day by day / one query:     %9.1f   same points: %s\n", timing.byDays / timing.bySeries,
                timing.same ? "yes" : "NO");
}

}  // namespace

int main(int argc, char* argv[]) {
    const int documents = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
    const fs::path path = brisvale::bench::CachedDemoDatabase(BRISVALE_BENCH_CACHE, documents, kToday);
    if (path.empty()) {
        std::fprintf(stderr, "the demo database could not be built\n");
        return 1;
    }
    Database db(path);
    brisvale::bench::QuietUserInterface ui;
    brisvale::SeriesCatalogue catalogue;
    catalogue.RebuildAccountSeries(db, ui);
    std::vector<int> balances;
    for (int i = 0; i < catalogue.Count(); ++i) {
        if (brisvale::IsBalanceType(catalogue.At(i).type)) balances.push_back(i);
    }
    const auto rows = [&](const char* table) {
        return std::get<std::int64_t>(db.QueryValue(std::string("SELECT count(*) FROM ") + table));
    };
    std::printf("%lld summary rows (SumTotal %lld, SumBank %lld, SumCash %lld)\n",
                static_cast<long long>(rows("SumTotal") + rows("SumBank") + rows("SumCash") + rows("SumOther")),
                static_cast<long long>(rows("SumTotal")), static_cast<long long>(rows("SumBank")),
                static_cast<long long>(rows("SumCash")));

    brisvale::PeriodModel months;
    months.Layout(brisvale::PeriodKind::Monthly, kToday);
    const std::vector<PeriodEntry> oneMonth = {months.Entries().front()};
    Report("one month", balances.size(), oneMonth, Measure(db, ui, catalogue, balances, oneMonth));
    Report("a monthly table of four months", balances.size(), months.Entries(),
           Measure(db, ui, catalogue, balances, months.Entries()));
    if (ui.messages > 0) std::printf("%d messages\n", ui.messages);
    return 0;
}
