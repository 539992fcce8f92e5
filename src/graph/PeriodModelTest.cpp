// The period model: layouts of the three kinds, the arrows at and away from
// the edges, the selection across layouts, labels, and the calendar's ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/PeriodModel.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::D;

// "start..end" of every period, ISO days, for compact expectations.
std::vector<std::string> Spans(const PeriodModel& model) {
    std::vector<std::string> spans;
    for (const PeriodEntry& entry : model.Entries()) {
        // The SQL text begins with the ISO day, so its first ten characters are enough; anything
        // behind them stays out of the comparison.
        spans.push_back(entry.start.ToSqlText().substr(0, 10) + ".." + entry.end.ToSqlText().substr(0, 10));
    }
    return spans;
}

// One layout and what it must give: spans lists the periods in column order, so a period too many
// or too few fails as well as a shifted one. visibleDays counts from the first start to the last
// end, both days included.
struct LayoutCase {
    const char* name;
    PeriodKind kind;
    const char* reference;
    std::vector<std::string> spans;
    std::int32_t visibleDays;
};

class PeriodLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(PeriodLayoutTest, LaysOutThePeriodsFromTheReferenceDay) {
    const LayoutCase& c = GetParam();
    PeriodModel model;
    ASSERT_TRUE(model.Layout(c.kind, D(c.reference)));
    EXPECT_EQ(Spans(model), c.spans);
    EXPECT_EQ(model.Count(), PeriodModel::CountFor(c.kind));
    EXPECT_EQ(model.VisibleDays(), c.visibleDays);
    EXPECT_EQ(model.Kind(), c.kind);
    for (const PeriodEntry& entry : model.Entries()) EXPECT_EQ(entry.kind, c.kind);
}

// Days are laid out from the reference day itself, weeks from the Monday on or before it, months
// from the first of its month. Sunday is the week's last day: 2003-03-09 goes six days back to
// 2003-03-03, not one day forward. The day counts of months follow their lengths: November 2003 to
// February 2004 gives 30 + 31 + 31 + 29 = 121, January to April 2003 gives 31 + 28 + 31 + 30 =
// 120.
const LayoutCase kLayoutCases[] = {
    {"DailyFromTheDayItself",
     PeriodKind::Daily,
     "2003-03-05",
     {"2003-03-05..2003-03-05", "2003-03-06..2003-03-06", "2003-03-07..2003-03-07", "2003-03-08..2003-03-08",
      "2003-03-09..2003-03-09", "2003-03-10..2003-03-10", "2003-03-11..2003-03-11"},
     7},
    {"DailyAcrossTheYearEnd",
     PeriodKind::Daily,
     "2003-12-29",
     {"2003-12-29..2003-12-29", "2003-12-30..2003-12-30", "2003-12-31..2003-12-31", "2004-01-01..2004-01-01",
      "2004-01-02..2004-01-02", "2004-01-03..2004-01-03", "2004-01-04..2004-01-04"},
     7},
    {"WeeklyFromAWednesdayBackToMonday",
     PeriodKind::Weekly,
     "2003-03-05",
     {"2003-03-03..2003-03-09", "2003-03-10..2003-03-16", "2003-03-17..2003-03-23", "2003-03-24..2003-03-30"},
     28},
    {"WeeklyFromASundaySixDaysBack",
     PeriodKind::Weekly,
     "2003-03-09",
     {"2003-03-03..2003-03-09", "2003-03-10..2003-03-16", "2003-03-17..2003-03-23", "2003-03-24..2003-03-30"},
     28},
    {"WeeklyFromAMondayStays",
     PeriodKind::Weekly,
     "2003-03-03",
     {"2003-03-03..2003-03-09", "2003-03-10..2003-03-16", "2003-03-17..2003-03-23", "2003-03-24..2003-03-30"},
     28},
    {"WeeklyFromASaturdayFiveDaysBack",
     PeriodKind::Weekly,
     "2003-03-08",
     {"2003-03-03..2003-03-09", "2003-03-10..2003-03-16", "2003-03-17..2003-03-23", "2003-03-24..2003-03-30"},
     28},
    {"WeeklyBackIntoThePreviousYear",
     PeriodKind::Weekly,
     "2004-01-01",
     {"2003-12-29..2004-01-04", "2004-01-05..2004-01-11", "2004-01-12..2004-01-18", "2004-01-19..2004-01-25"},
     28},
    {"MonthlyIntoALeapFebruary",
     PeriodKind::Monthly,
     "2003-11-20",
     {"2003-11-01..2003-11-30", "2003-12-01..2003-12-31", "2004-01-01..2004-01-31", "2004-02-01..2004-02-29"},
     121},
    {"MonthlyFromTheLastDayOfAMonth",
     PeriodKind::Monthly,
     "2003-01-31",
     {"2003-01-01..2003-01-31", "2003-02-01..2003-02-28", "2003-03-01..2003-03-31", "2003-04-01..2003-04-30"},
     120},
    {"MonthlyCenturyYearIsNoLeapYear",
     PeriodKind::Monthly,
     "1899-12-15",
     {"1899-12-01..1899-12-31", "1900-01-01..1900-01-31", "1900-02-01..1900-02-28", "1900-03-01..1900-03-31"},
     121},
    {"MonthlyUpToTheCalendarsLastDay",
     PeriodKind::Monthly,
     "9999-09-30",
     {"9999-09-01..9999-09-30", "9999-10-01..9999-10-31", "9999-11-01..9999-11-30", "9999-12-01..9999-12-31"},
     122},
};

// The name of each case becomes part of the test's name. GoogleTest accepts only letters, digits
// and underscores there and refuses duplicates, which is why the names are written as one word.
INSTANTIATE_TEST_SUITE_P(Cases, PeriodLayoutTest, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& layout) {
                             return std::string(layout.param.name);
                         });

enum class Arrow { Previous, Next };

// One press of an arrow. Before it the model is laid out from reference and selectedBefore is
// selected; the last three fields give the outcome. When the window slides, newReference and
// firstStart name the same day in these cases, because the new reference is already the start of a
// period.
struct MoveCase {
    const char* name;
    PeriodKind kind;
    const char* reference;
    // May lie outside the columns, such as 6 among four weeks or -1 among seven days.
    int selectedBefore;
    Arrow arrow;
    int selectedAfter;
    const char* newReference;  // nullptr: the window of periods stays
    const char* firstStart;    // the first period's start afterwards
};

class PeriodMoveTest : public testing::TestWithParam<MoveCase> {};

// An arrow either moves the selection by one column and returns nothing, or slides the window by
// one period and returns the new reference. After a slide the selection sits on the edge column
// the arrow points to: 0 for Previous, the last index for Next.
TEST_P(PeriodMoveTest, MovesTheSelectionOrSlidesTheWindow) {
    const MoveCase& c = GetParam();
    PeriodModel model;
    ASSERT_TRUE(model.Layout(c.kind, D(c.reference)));
    // Select stores the index without clamping it to the columns. Were 6 cut down to 3 for four
    // weeks, Previous would move to 2 instead of sliding.
    model.Select(c.selectedBefore);
    const std::optional<Date> reference = c.arrow == Arrow::Previous ? model.Previous() : model.Next();
    EXPECT_EQ(model.SelectedIndex(), c.selectedAfter);
    if (c.newReference) {
        ASSERT_TRUE(reference.has_value());
        EXPECT_EQ(*reference, D(c.newReference));
    } else {
        EXPECT_FALSE(reference.has_value());
    }
    // No Layout call comes in between: when the arrow returns a reference, it has already replaced
    // the entries itself.
    EXPECT_EQ(model.Entry(0).start, D(c.firstStart));
    EXPECT_EQ(model.Count(), PeriodModel::CountFor(c.kind));
    EXPECT_EQ(model.Kind(), c.kind);
}

// Worked through for weeks: 2003-03-05 lays out from Monday 2003-03-03, and Next on the last
// column, 3, starts the window at 2003-03-10 with 3 still selected. Where the slide would leave
// the calendar, the model keeps its window and returns nothing: one month on from September 9999,
// the four months would end in January 10000. Moves inside the window still work there.
const MoveCase kMoveCases[] = {
    {"DailyPreviousInsideMovesLeft", PeriodKind::Daily, "2003-03-05", 3, Arrow::Previous, 2, nullptr, "2003-03-05"},
    {"DailyPreviousAtFirstSlidesOneDay", PeriodKind::Daily, "2003-03-05", 0, Arrow::Previous, 0, "2003-03-04",
     "2003-03-04"},
    {"DailyNextInsideMovesRight", PeriodKind::Daily, "2003-03-05", 5, Arrow::Next, 6, nullptr, "2003-03-05"},
    {"DailyNextAtLastSlidesOneDay", PeriodKind::Daily, "2003-03-05", 6, Arrow::Next, 6, "2003-03-06", "2003-03-06"},
    {"DailyPreviousAcrossTheYear", PeriodKind::Daily, "2003-01-01", 0, Arrow::Previous, 0, "2002-12-31", "2002-12-31"},
    {"WeeklyNextAtLastSlidesSevenDays", PeriodKind::Weekly, "2003-03-05", 3, Arrow::Next, 3, "2003-03-10",
     "2003-03-10"},
    {"WeeklyPreviousAtFirstSlidesFromTheMonday", PeriodKind::Weekly, "2003-03-05", 0, Arrow::Previous, 0, "2003-02-24",
     "2003-02-24"},
    {"WeeklyNextInsideMovesRight", PeriodKind::Weekly, "2003-03-05", 1, Arrow::Next, 2, nullptr, "2003-03-03"},
    {"MonthlyPreviousFromJanuaryToDecember", PeriodKind::Monthly, "2003-01-15", 0, Arrow::Previous, 0, "2002-12-01",
     "2002-12-01"},
    {"MonthlyNextAtLastSlidesOneMonth", PeriodKind::Monthly, "2003-11-20", 3, Arrow::Next, 3, "2003-12-01",
     "2003-12-01"},
    {"MonthlyNextFromDecemberToJanuary", PeriodKind::Monthly, "2003-12-10", 3, Arrow::Next, 3, "2004-01-01",
     "2004-01-01"},
    // After a change from daily to fewer periods the selection can lie
    // beyond the last column: both arrows then slide as at an edge.
    {"SelectionBeyondTheLastColumnPreviousSlides", PeriodKind::Weekly, "2003-03-05", 6, Arrow::Previous, 0,
     "2003-02-24", "2003-02-24"},
    {"SelectionBeyondTheLastColumnNextSlides", PeriodKind::Monthly, "2003-03-05", 5, Arrow::Next, 3, "2003-04-01",
     "2003-04-01"},
    {"SelectionAtTheLastColumnPreviousMovesLeft", PeriodKind::Monthly, "2003-03-05", 3, Arrow::Previous, 2, nullptr,
     "2003-03-01"},
    {"NegativeSelectionNextSlides", PeriodKind::Daily, "2003-03-05", -1, Arrow::Next, 6, "2003-03-06", "2003-03-06"},
    {"DailyPreviousInsideAtTheCalendarsFirstDay", PeriodKind::Daily, "0001-01-01", 2, Arrow::Previous, 1, nullptr,
     "0001-01-01"},
    {"DailyPreviousBeyondTheCalendarsFirstDaySelectsOnly", PeriodKind::Daily, "0001-01-01", 0, Arrow::Previous, 0,
     nullptr, "0001-01-01"},
    {"MonthlyNextInsideAtTheCalendarsLastMonths", PeriodKind::Monthly, "9999-09-01", 1, Arrow::Next, 2, nullptr,
     "9999-09-01"},
    {"MonthlyNextAtTheCalendarsLastMonthKeepsTheWindow", PeriodKind::Monthly, "9999-09-01", 3, Arrow::Next, 3, nullptr,
     "9999-09-01"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PeriodMoveTest, testing::ValuesIn(kMoveCases),
                         [](const testing::TestParamInfo<MoveCase>& move) { return std::string(move.param.name); });

TEST(PeriodModelTest, StartsEmptyWithTheFirstPeriodSelectedAndArrowsDoNothing) {
    PeriodModel model;
    EXPECT_EQ(model.Count(), 0);
    EXPECT_EQ(model.SelectedIndex(), 0);
    // Index 0 is selected though no entry exists, so the index alone does not tell whether a
    // period stands behind it; SelectionVisible does.
    EXPECT_FALSE(model.SelectionVisible());
    EXPECT_EQ(model.VisibleDays(), 0);
    EXPECT_FALSE(model.Previous().has_value());
    EXPECT_FALSE(model.Next().has_value());
    EXPECT_EQ(model.Count(), 0);
    EXPECT_EQ(model.SelectedIndex(), 0);
}

TEST(PeriodModelTest, SelectionSurvivesLayoutsAndKindChanges) {
    PeriodModel model;
    ASSERT_TRUE(model.Layout(PeriodKind::Daily, D("2003-03-05")));
    // Select returns the index that was selected before, here the initial 0.
    EXPECT_EQ(model.Select(5), 0);
    ASSERT_TRUE(model.Layout(PeriodKind::Daily, D("2003-04-01")));
    EXPECT_EQ(model.SelectedIndex(), 5);
    EXPECT_TRUE(model.SelectionVisible());

    // Four weeks have the indexes 0 to 3, so 5 is out of sight, yet the model keeps it rather than
    // pulling it in.
    ASSERT_TRUE(model.Layout(PeriodKind::Weekly, D("2003-04-01")));
    EXPECT_EQ(model.SelectedIndex(), 5);
    EXPECT_FALSE(model.SelectionVisible());

    EXPECT_EQ(model.Select(2), 5);
    EXPECT_TRUE(model.SelectionVisible());
    ASSERT_TRUE(model.Layout(PeriodKind::Monthly, D("2003-04-01")));
    EXPECT_EQ(model.SelectedIndex(), 2);
}

TEST(PeriodModelTest, RefusedLayoutsLeaveTheModelAsItWas) {
    PeriodModel model;
    ASSERT_TRUE(model.Layout(PeriodKind::Weekly, D("2003-03-05")));
    // A copy, so that it cannot change along with the model.
    const std::vector<PeriodEntry> before = model.Entries();

    struct Refused {
        PeriodKind kind;
        Date reference;
    };
    // From 9999-12-26 six days are still valid before the seventh falls on 1 January 10000; a
    // layout that wrote its entries as it went would leave those six in the model.
    const Refused refused[] = {
        {PeriodKind::Daily, Date()},             // invalid reference
        {PeriodKind::Monthly, D("9999-10-15")},  // January 10000
        {PeriodKind::Daily, D("9999-12-26")},    // the 7th day is past the calendar
        {PeriodKind::Weekly, D("9999-12-20")},   // the last week ends in 10000
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(model.Layout(r.kind, r.reference));
        EXPECT_EQ(model.Entries(), before);
        EXPECT_EQ(model.Kind(), PeriodKind::Weekly);
    }
    // One day earlier the seventh day is 31 December, the last that fits: 25 + 6 = 31. It also
    // shows that the refusals left the model usable.
    EXPECT_TRUE(model.Layout(PeriodKind::Daily, D("9999-12-25")));
    EXPECT_EQ(model.Entry(6).end, D("9999-12-31"));
}

// PeriodLabel writes a day as one date and a week or month as start and end, day first. A month's
// label takes the real last day, so February 2004 ends on 29.02.2004.
TEST(PeriodModelTest, LabelsShowTheStartDayOrTheSpan) {
    struct Case {
        PeriodKind kind;
        const char* reference;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {PeriodKind::Daily,
         "2003-03-05",
         {"05.03.2003", "06.03.2003", "07.03.2003", "08.03.2003", "09.03.2003", "10.03.2003", "11.03.2003"}},
        {PeriodKind::Weekly,
         "2003-03-05",
         {"03.03.2003 - 09.03.2003", "10.03.2003 - 16.03.2003", "17.03.2003 - 23.03.2003", "24.03.2003 - 30.03.2003"}},
        {PeriodKind::Monthly,
         "2003-11-20",
         {"01.11.2003 - 30.11.2003", "01.12.2003 - 31.12.2003", "01.01.2004 - 31.01.2004", "01.02.2004 - 29.02.2004"}},
    };
    for (const Case& c : cases) {
        PeriodModel model;
        ASSERT_TRUE(model.Layout(c.kind, D(c.reference)));
        std::vector<std::string> labels;
        for (const PeriodEntry& entry : model.Entries()) labels.push_back(PeriodLabel(entry));
        // A scoped enum has no stream output of its own, so the kind is printed as its number.
        EXPECT_EQ(labels, c.labels) << static_cast<int>(c.kind);
    }
}

// In these cases every number but 0 and 1 gives Monthly, -1 and 100 included; the conversion
// reports no error for them.
TEST(PeriodModelTest, ItemDataOtherThanDailyOrWeeklyCountsAsMonthly) {
    const std::pair<int, PeriodKind> cases[] = {
        {0, PeriodKind::Daily},   {1, PeriodKind::Weekly},   {2, PeriodKind::Monthly},
        {3, PeriodKind::Monthly}, {-1, PeriodKind::Monthly}, {100, PeriodKind::Monthly},
    };
    for (const auto& [data, kind] : cases) EXPECT_EQ(PeriodKindFromItemData(data), kind) << data;
    EXPECT_EQ(PeriodModel::CountFor(PeriodKind::Daily), 7);
    EXPECT_EQ(PeriodModel::CountFor(PeriodKind::Weekly), 4);
    EXPECT_EQ(PeriodModel::CountFor(PeriodKind::Monthly), 4);
}

}  // namespace
}  // namespace brisvale
