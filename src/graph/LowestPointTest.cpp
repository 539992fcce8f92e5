// The lowest point of a period over hand-written summary rows: a dip in the
// middle, on the first and on the last day, equal lows, no values, a value
// carried in from before; and, over a larger book, the same answer as asking
// GetSeriesValue for every day.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "db/Database.h"
#include "graph/BalanceRowsFixture.h"
#include "graph/DayValues.h"
#include "graph/LowestPoint.h"
#include "graph/SeriesValues.h"
#include "series/GraphItem.h"
#include "series/SeriesCatalogue.h"
#include "support/RecordingUserInterface.h"
#include "support/Values.h"

namespace brisvale {

// Readable failures: the amount and the day, not the bytes.
void PrintTo(const LowestPoint& point, std::ostream* out) {
    *out << (point.found ? FormatAmount(point.amount, 1) + "@" + FormatDate(point.day) : std::string("not found"));
}
// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of DayStep. That lookup
// does not reach into an unnamed namespace, so both overloads have to stay outside the one below.
void PrintTo(const DayStep& step, std::ostream* out) {
    *out << FormatDate(step.day) << ":" << FormatAmount(step.amount, 1);
}

namespace {

using test::A;
using test::D;
using test::kBankSeries;
using test::kCashSeries;
using test::kVpkSeries;

using LowestPointTest = test::BalanceRowsFixture;

// Sets found, so an expectation of no value is written as LowestPoint{} instead.
LowestPoint Low(const char* amount, const char* day) {
    return LowestPoint{true, A(amount), D(day)};
}

// The week of Monday 4 January 2027 to Sunday 10 January 2027.
const PeriodEntry kWeek{PeriodKind::Weekly, D("2027-01-04"), D("2027-01-10")};

// The cases share one database and run one after the other, so each counts on SetRows leaving the
// item with just the rows of that case.
TEST_F(LowestPointTest, LowestDayValueOfAWeekAndItsFirstDay) {
    struct Case {
        const char* name;
        std::vector<test::SummaryRow> rows;
        LowestPoint expected;
    };
    // In the first case the steps are 5000 on the 4th, carried from 20 December, then 1000 on the
    // 6th and 4000 on the 8th. The 1000 wins with the 6th, although the week ends at 4000.
    const Case cases[] = {
        {"a dip in the middle, hidden by the week's end value",
         {{"2026-12-20", "5000"}, {"2027-01-06", "1000"}, {"2027-01-08", "4000"}},
         Low("1000", "2027-01-06")},
        {"a dip on the first day", {{"2027-01-04", "800"}, {"2027-01-05", "3000"}}, Low("800", "2027-01-04")},
        {"a dip on the last day", {{"2026-12-20", "5000"}, {"2027-01-10", "-200"}}, Low("-200", "2027-01-10")},
        {"equal lows on two days: the first of them",
         {{"2026-12-20", "5000"}, {"2027-01-05", "700"}, {"2027-01-06", "900"}, {"2027-01-08", "700"}},
         Low("700", "2027-01-05")},
        {"no values at all", {}, LowestPoint{}},
        {"values only after the period", {{"2027-01-11", "1"}}, LowestPoint{}},
        {"a low carried in from before the period is low on its first day",
         {{"2026-12-20", "300"}, {"2027-01-07", "5000"}},
         Low("300", "2027-01-04")},
        {"a carried low that comes back later keeps the first day",
         {{"2026-12-20", "300"}, {"2027-01-05", "900"}, {"2027-01-09", "300"}},
         Low("300", "2027-01-04")},
        {"a balance unchanged through the whole week", {{"2026-11-02", "42,5"}}, Low("42,5", "2027-01-04")},
        {"the first row inside the period: the days before it have no value",
         {{"2027-01-07", "2000"}, {"2027-01-09", "2500"}},
         Low("2000", "2027-01-07")},
        {"a row on the first day replaces the carried value",
         {{"2026-12-20", "100"}, {"2027-01-04", "5000"}},
         Low("5000", "2027-01-04")},
        {"a row the day after the period does not count",
         {{"2026-12-20", "5000"}, {"2027-01-11", "-1"}},
         Low("5000", "2027-01-04")},
        {"a time of day on the last day still belongs to it",
         {{"2026-12-20", "5000"}, {"2027-01-10 13:45:00", "-5"}},
         Low("-5", "2027-01-10")},
        {"a row without a value leaves its days without one",
         {{"2026-12-20", std::nullopt}, {"2027-01-08", "3000"}},
         Low("3000", "2027-01-08")},
        {"a negative balance all week",
         {{"2026-12-31", "-10"}, {"2027-01-05", "-30"}, {"2027-01-06", "-20"}},
         Low("-30", "2027-01-05")},
    };
    // SummaryRowsOf picks the table, filter and key from the item, so the same cases run through
    // the query of each of the three series.
    for (const GraphItem& item : {kVpkSeries, kBankSeries, kCashSeries}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(item.code + ": " + c.name);
            SetRows(item, c.rows);
            EXPECT_EQ(FindLowestPoints(Db(), item, {kWeek}), std::vector<LowestPoint>{c.expected});
        }
    }
}

TEST_F(LowestPointTest, RowsOfOneDayCountWithTheirLastRowOnly) {
    // The stored rows keep one per day; should two share a day, the value of
    // the day is the one GetSeriesValue takes, the last written.
    SetRows(kVpkSeries, {{"2026-12-20", "5000"}, {"2027-01-06", "-900"}, {"2027-01-06", "2000"}});
    // ReadDaySteps overwrites the -900 with the 2000 read after it, so -900 never enters the
    // comparison and 2000 wins against the carried 5000.
    EXPECT_EQ(FindLowestPoints(Db(), kVpkSeries, {kWeek}), std::vector<LowestPoint>{Low("2000", "2027-01-06")});
    // The row of 20 December appears as a step on the 4th, because a carried row is moved to the
    // first day asked for.
    EXPECT_EQ(ReadDaySteps(Db(), kVpkSeries, D("2027-01-04"), D("2027-01-10")),
              (std::vector<DayStep>{{D("2027-01-04"), A("5000")}, {D("2027-01-06"), A("2000")}}));
}

TEST_F(LowestPointTest, EveryPeriodOfAMonthlyTableFromOneRead) {
    // The rows put a low inside January, a row on the first day of February, a fall in March after
    // a carried value, and nothing in April.
    SetRows(kBankSeries, {{"2026-12-31", "100"},
                          {"2027-01-15", "-50"},
                          {"2027-01-31", "400"},
                          {"2027-02-01", "400"},
                          {"2027-03-10", "90"},
                          {"2027-03-11", "95"}});
    PeriodModel periods;
    ASSERT_TRUE(periods.Layout(PeriodKind::Monthly, D("2027-01-20")));
    // January compares the carried 100 with -50 and 400. February begins with its own row of 400
    // and has no other. March starts at the carried 400 and falls to 90 on the 10th, before the 95
    // of the 11th. April has no row, so the carried 95 counts from the 1st.
    EXPECT_EQ(FindLowestPoints(Db(), kBankSeries, periods.Entries()),
              (std::vector<LowestPoint>{Low("-50", "2027-01-15"), Low("400", "2027-02-01"), Low("90", "2027-03-10"),
                                        Low("95", "2027-04-01")}));
    // Account codes compare without regard to case, as in the books.
    EXPECT_EQ(FindLowestPoints(Db(), GraphItem{sum_type::kBankAccounts, 1, "kb", "", 0, 0, 1, 1}, {kWeek}),
              std::vector<LowestPoint>{Low("100", "2027-01-04")});
    EXPECT_TRUE(FindLowestPoints(Db(), kBankSeries, {}).empty());
}

TEST_F(LowestPointTest, SameAnswerAsAskingForEveryDay) {
    // Two accounts, a cash desk and the totals with rows on random days,
    // some days without rows and some years without any; then every daily,
    // weekly and monthly table is checked against GetSeriesValue day by day.
    Db().Execute("INSERT INTO SzUcPokl (ID, Zkrat, UcPokl) VALUES (1, 'KB', 'U'), (2, 'FIO', 'U'), (3, 'HP', 'P')");
    // Collects the messages of both ways of asking, so the check at the end covers LowestPointsOf
    // and GetSeriesValue alike.
    test::RecordingUserInterface ui;
    SeriesCatalogue catalogue;
    // Has to follow the insert above, since the series of KB, FIO and HP come from those rows.
    catalogue.RebuildAccountSeries(Db(), ui);
    // The fixed seed repeats the same rows on each run with one standard library. The
    // distributions may draw other numbers with another library, so the expected values are
    // computed below and not written down.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> gap(1, 9);
    std::uniform_int_distribution<std::int64_t> amount(-3'000'000, 9'000'000);
    std::vector<int> balances;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const GraphItem& item = catalogue.At(i);
        if (!IsBalanceType(item.type)) continue;
        balances.push_back(i);
        // Gaps of 1 to 9 days leave days without rows but never put two rows of a series on one
        // day. The rows start after the first reference of 10 November and end before 10 May, so
        // some periods begin before the first row and the last monthly table runs on to 31 July.
        for (Date day = D("2026-11-20"); day < D("2027-05-10"); day = day.AddDays(gap(random))) {
            // The factor 100 turns the drawn number into whole hundredths: -3 000 000 becomes -30
            // 000,00 and 9 000 000 becomes 90 000,00.
            AddRow(item, day.ToSqlText(), Amount::FromTenThousandths(amount(random) * 100));
        }
    }
    // Without this count the loops below could run over too few series, or none, and still pass.
    ASSERT_EQ(balances.size(), 8u);  // FPC, VP, VPK, BUC, KB, FIO, HC, HP

    for (const PeriodKind kind : {PeriodKind::Daily, PeriodKind::Weekly, PeriodKind::Monthly}) {
        for (const Date reference : {D("2026-11-10"), D("2026-12-30"), D("2027-02-14"), D("2027-04-28")}) {
            PeriodModel periods;
            ASSERT_TRUE(periods.Layout(kind, reference));
            for (const int index : balances) {
                SCOPED_TRACE(catalogue.At(index).code + " " + FormatDate(reference));
                const std::vector<LowestPoint> found = LowestPointsOf(Db(), ui, catalogue, index, periods.Entries());
                // Stops the test here on a wrong size, because found[p] and Entries()[p] are
                // paired by index below.
                ASSERT_EQ(found.size(), periods.Entries().size());
                for (std::size_t p = 0; p < found.size(); ++p) {
                    const PeriodEntry& period = periods.Entries()[p];
                    LowestPoint expected;
                    // The plain way to the same answer: each day of the period, its last day
                    // included, is asked for as a period of its own.
                    for (Date day = period.start; !(period.end < day); day = day.AddDays(1)) {
                        const SeriesValue value = GetSeriesValue(Db(), ui, catalogue, index, day, day);
                        if (!value.found || !value.amount.IsValid()) continue;
                        // Strictly lower, the same rule for ties as in LowestPointIn; with <= the
                        // later of two equal days would be expected.
                        if (!expected.found || value.amount.value < expected.amount.value) {
                            expected = LowestPoint{true, value.amount, day};
                        }
                    }
                    EXPECT_EQ(found[p], expected) << PeriodLabel(period);
                }
            }
        }
    }
    // A failed read would come back as not found for the whole table; the message it leaves tells
    // that apart from a series without values.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LowestPointTest, OnlyBalancesOfTheCatalogueHaveALowestPoint) {
    SetRows(kVpkSeries, {{"2026-12-20", "5000"}});
    test::RecordingUserInterface ui;
    const SeriesCatalogue catalogue;
    const int vpk = catalogue.FindSeries(sum_type::kFreeMoneyWithCoefficient, series_kind::kWhole);
    const int vf = catalogue.FindSeries(sum_type::kIssuedInvoices, series_kind::kDueUpToEnd);
    const std::vector<PeriodEntry> periods = {kWeek, kWeek};
    // The same week given twice yields two equal entries, so the result follows the list of
    // periods and does not merge duplicates.
    EXPECT_EQ(LowestPointsOf(Db(), ui, catalogue, vpk, periods),
              (std::vector<LowestPoint>{Low("5000", "2027-01-04"), Low("5000", "2027-01-04")}));
    // One series that is not a balance, and the indexes just below and just above the valid range.
    for (const int index : {vf, -1, catalogue.Count()}) {
        SCOPED_TRACE(index);
        // The vector holds two default points, and the comparison covers amount and day as well as
        // found.
        EXPECT_EQ(LowestPointsOf(Db(), ui, catalogue, index, periods), std::vector<LowestPoint>(2));
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LowestPointTest, DatabaseErrorIsShownAndGivesNoValues) {
    SetRows(kVpkSeries, {{"2026-12-20", "5000"}});
    // Takes away the table the query reads, so the read itself fails after the index and type
    // checks have passed.
    Db().Execute("DROP TABLE SumTotal");
    EXPECT_THROW(FindLowestPoints(Db(), kVpkSeries, {kWeek}), Error);
    test::RecordingUserInterface ui;
    const SeriesCatalogue catalogue;
    const int vpk = catalogue.FindSeries(sum_type::kFreeMoneyWithCoefficient, series_kind::kWhole);
    EXPECT_EQ(LowestPointsOf(Db(), ui, catalogue, vpk, {kWeek, kWeek}), std::vector<LowestPoint>(2));
    // An ASSERT, because messages[0] is read next and must exist.
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests the prefix and leaves
    // the rest of the error text open.
    EXPECT_EQ(ui.messages[0].text.rfind("Došlo k chybě", 0), 0u) << ui.messages[0].text;
}

TEST(LowestPointTextTest, SaysTheAmountAndTheDay) {
    EXPECT_EQ(LowestPointText(Low("12345", "2027-01-08")), "Nejnižší stav 12 345,00 dne 08.01.2027");
    // Half a hundredth is rounded away from zero, so -0,005 shows as -0,01.
    EXPECT_EQ(LowestPointText(Low("-0,005", "2027-12-31")), "Nejnižší stav -0,01 dne 31.12.2027");
    EXPECT_EQ(LowestPointText(LowestPoint{}), "");
}

TEST(DayValueOnTest, TheLastStepOnOrBeforeTheDay) {
    // The null step in the middle ends the 10 of the 4th without giving a new value, until the -3
    // of the 8th.
    const std::vector<DayStep> steps = {
        {D("2027-01-04"), A("10")}, {D("2027-01-06"), Amount::Null()}, {D("2027-01-08"), A("-3")}};
    EXPECT_EQ(DayValueOn(steps, D("2027-01-03")), std::nullopt);
    EXPECT_EQ(DayValueOn(steps, D("2027-01-04")), A("10"));
    EXPECT_EQ(DayValueOn(steps, D("2027-01-05")), A("10"));
    // The step of the 6th covers this day, and its null amount gives nullopt; the search does not
    // go back to the 10 before it.
    EXPECT_EQ(DayValueOn(steps, D("2027-01-07")), std::nullopt);
    EXPECT_EQ(DayValueOn(steps, D("2027-01-08")), A("-3"));
    // The last step has no end, so it holds for any later day.
    EXPECT_EQ(DayValueOn(steps, D("2099-01-01")), A("-3"));
    EXPECT_EQ(DayValueOn({}, D("2027-01-08")), std::nullopt);
}

}  // namespace
}  // namespace brisvale
