// A series of own items over a large imported demo agenda: adding 120 items
// at once (AddOwnSeriesWithSums) and changing all of them as "this one and
// every following one" (SaveOwnItemsWithSums), each one transaction with the
// own items' rebuild, beside the change of one own item
// (SaveOwnItemWithSums) as the baseline: the ratio says what the series
// costs over the rebuild every change already pays.
//
// The database is the one lowest_bench builds and keeps in the build
// folder (a demo agenda for a fixed day, imported); each run works on a
// copy of it.
//
//   own_series_bench [DOCUMENTS]        (default 1 000 000)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "db/Database.h"
#include "demo/DemoAgenda.h"
#include "detail/OwnItems.h"
#include "store/DataStore.h"

namespace {

namespace fs = std::filesystem;
using brisvale::Database;
using brisvale::Date;
using brisvale::OwnItem;

const Date kToday = Date::FromYmd(2026, 6, 15);
constexpr int kRepeats = 3;
constexpr int kCoefficient = 100;

OwnItem Wages() {
    OwnItem item;
    item.income = false;
    item.amount = brisvale::Amount::FromTenThousandths(-450'000 * brisvale::Amount::kScale);
    item.date = Date::FromYmd(2026, 7, 15);
    item.description = "Mzdy";
    return item;
}

struct Times {
    double clock = 1e9;      // the best of the repeats, seconds
    double processor = 1e9;  // its processor time
};

template <typename Work>
void Measure(Times& times, Work work) {
    const double processor = brisvale::bench::ProcessorSeconds();
    brisvale::bench::Stopwatch clock;
    work();
    times.clock = std::min(times.clock, clock.Seconds());
    times.processor = std::min(times.processor, brisvale::bench::ProcessorSeconds() - processor);
}

void Report(const char* what, const Times& times, const Times& baseline) {
    std::printf("  %-44s %8.1f ms clock %8.1f ms processor   %5.2f x one item\n", what, times.clock * 1000,
                times.processor * 1000, times.processor / baseline.processor);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int documents = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
    const fs::path cached = brisvale::bench::CachedDemoDatabase(BRISVALE_BENCH_CACHE, documents, kToday);
    if (cached.empty()) {
        std::fprintf(stderr, "the demo database could not be built\n");
        return 1;
    }
    const fs::path path = cached.parent_path() / "own-series-work.mdb";
    Times single, series, following, removal;
    bool right = true;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        fs::remove(path);
        fs::copy_file(cached, path);
        Database db(path);
        brisvale::bench::QuietUserInterface ui;
        // The first change after opening reads the pages into SQLite's cache;
        // it is not measured, so the baseline is a change as the others are.
        right = right && brisvale::SaveOwnItemWithSums(db, ui, Wages(), kCoefficient);
        Measure(single, [&] { right = right && brisvale::SaveOwnItemWithSums(db, ui, Wages(), kCoefficient); });
        std::vector<std::int64_t> ids;
        Measure(series, [&] {
            const auto added =
                brisvale::AddOwnSeriesWithSums(db, ui, Wages(), 1, Date::FromYmd(2036, 6, 15), kCoefficient);
            if (added) ids = *added;
        });
        right = right && ids.size() == 120;
        Measure(following, [&] {
            const OwnItem before = *brisvale::LoadOwnItem(db, ids.front());
            OwnItem after = before;
            after.amount = brisvale::Amount::FromTenThousandths(-470'000 * brisvale::Amount::kScale);
            std::vector<OwnItem> items;
            for (const std::int64_t id : brisvale::FollowingOwnItems(db, ids.front())) {
                OwnItem item = *brisvale::LoadOwnItem(db, id);
                brisvale::CarryOverChanges(before, after, item);
                items.push_back(item);
            }
            right = right && items.size() == 120 && brisvale::SaveOwnItemsWithSums(db, ui, items, kCoefficient);
        });
        Measure(removal, [&] {
            right = right && brisvale::DeleteOwnItemsWithSums(db, ui, brisvale::FollowingOwnItems(db, ids.front()),
                                                              kCoefficient);
        });
        right = right && ui.messages == 0;
    }
    fs::remove(path);
    std::printf("own items over %d documents, the best of %d runs, each change one transaction with its rebuild:\n",
                documents, kRepeats);
    Report("one item added (the baseline)", single, single);
    Report("a series of 120 items added", series, single);
    Report("its 120 items edited as following", following, single);
    Report("its 120 items deleted as following", removal, single);
    std::printf("  all done as asked: %s\n", right ? "yes" : "NO");
    return right ? 0 : 1;
}
