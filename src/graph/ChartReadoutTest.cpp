// What the chart says in words, as tables of cases: the dates under the
// periods, the day under a pixel column, and the value each kind of series
// shows on a day, checked against the rows the chart draws from.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "graph/ChartReadout.h"
#include "support/CaseName.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::CaseName;

using test::A;
using test::D;

// ---------------------------------------------------------------- dates

struct DatesCase {
    const char* name;
    PeriodKind kind;
    // The day handed to Layout, which need not start a period: 16 December 2026 is a Wednesday,
    // and its week is expected from Monday the 14th.
    const char* reference;
    std::vector<AxisDateLabel> labels;
};

class AxisDatesTest : public testing::TestWithParam<DatesCase> {};

TEST_P(AxisDatesTest, OneLabelUnderEachPeriodsFirstDay) {
    const DatesCase& c = GetParam();
    PeriodModel model;
    // An ASSERT, because the labels mean nothing when the layout itself has failed.
    ASSERT_TRUE(model.Layout(c.kind, D(c.reference)));
    EXPECT_EQ(AxisDateLabels(model.Entries()), c.labels);
}

// The numbers are days since the first period's start: for the months, 31 days of March, then 31 +
// 30 = 61 and 61 + 31 = 92.
const DatesCase kDatesCases[] = {
    {"DaysWithTheYearOnTheFirst",
     PeriodKind::Daily,
     "2003-03-05",
     {{0, "5.3.2003"}, {1, "6.3."}, {2, "7.3."}, {3, "8.3."}, {4, "9.3."}, {5, "10.3."}, {6, "11.3."}}},
    {"WeeksFromMondayWithTheYearWhereItChanges",
     PeriodKind::Weekly,
     "2026-12-16",
     {{0, "14.12.2026"}, {7, "21.12."}, {14, "28.12."}, {21, "4.1.2027"}}},
    {"MonthsFromTheirFirstDay",
     PeriodKind::Monthly,
     "2003-03-05",
     {{0, "1.3.2003"}, {31, "1.4."}, {61, "1.5."}, {92, "1.6."}}},
};

INSTANTIATE_TEST_SUITE_P(Readout, AxisDatesTest, testing::ValuesIn(kDatesCases), CaseName());

// The function has to return before it looks at the first period, which an empty list does not
// have.
TEST(AxisDates, NoPeriodsNoLabels) {
    EXPECT_TRUE(AxisDateLabels({}).empty());
}

// ---------------------------------------------------------------- day under x

// Seven days over 700 pixels from x = 100: each day 100 pixels wide.
const ChartScale kScale{A("-100"), A("900"), A("100"), A("0")};
// The series tests below use this geometry too, with 10 March 2003 as day 0, so day 6 is the 16th
// and day 7 is the first one out of range.
const ChartGeometry kWeek({100, 0, 800, 1000}, kScale, 7);

struct DayCase {
    const char* name;
    int x;
    std::int32_t day;
};

class DayAtXTest : public testing::TestWithParam<DayCase> {};

TEST_P(DayAtXTest, SplitsTheWidthEvenly) {
    EXPECT_EQ(DayAtX(kWeek, GetParam().x), GetParam().day);
}

// Column 199 gives 99 / 700 * 7 = 0.99, still day 0, and column 799 gives 6.99, day 6. The left
// edge belongs to the area and the right edge does not.
const DayCase kDayCases[] = {
    {"TheLeftEdgeIsTheFirstDay", 100, 0},     {"TheLastColumnOfTheFirstDay", 199, 0},
    {"TheSecondDayStartsAtItsShare", 200, 1}, {"TheLastColumnIsTheLastDay", 799, 6},
    {"TheRightEdgeIsOutside", 800, -1},       {"LeftOfTheAreaIsOutside", 99, -1},
};

INSTANTIATE_TEST_SUITE_P(Readout, DayAtXTest, testing::ValuesIn(kDayCases), CaseName());

// Column 300 lies inside the area, so only the missing days can lead to -1.
TEST(DayAtX, NoVisibleDaysNoDay) {
    EXPECT_EQ(DayAtX(ChartGeometry({100, 0, 800, 1000}, kScale, 0), 300), -1);
}

// ---------------------------------------------------------------- a series on a day

// The rows of the chart's own examples, from 10 March 2003 (day 0).
const std::vector<ChartRow> kBalance = {
    {D("2003-03-01"), A("50")}, {D("2003-03-10"), A("100")}, {D("2003-03-13"), A("400")}};
// Has no row before day 0, so the shifted line starts at 0 there. The row of 13 March is day 3 and
// shows in the shifted line from day 4.
const std::vector<ChartRow> kOverdue = {{D("2003-03-10"), A("100")}, {D("2003-03-13"), A("250")}};
// The row of 1 March lies before day 0 and gives the level the spike of 12 March, day 2, is
// measured from: 150 - 100 = 50.
const std::vector<ChartRow> kDueWithin = {{D("2003-03-01"), A("100")}, {D("2003-03-12"), A("150")}};

struct PointCase {
    const char* name;
    SeriesDrawMode mode;
    // Only a pointer is kept, so the rows must be objects that outlive the cases, as the constants
    // of this namespace do.
    const std::vector<ChartRow>* rows;
    std::int32_t day;
    std::optional<const char*> value;  // nothing: the series draws nothing that day
};

class SeriesPointTest : public testing::TestWithParam<PointCase> {};

TEST_P(SeriesPointTest, ReadsWhatTheLineShows) {
    const PointCase& c = GetParam();
    const std::optional<ChartPoint> point = SeriesPointAt(kWeek, D("2003-03-10"), c.mode, *c.rows, c.day);
    // Once both sides agree, a missing point ends the case as passed; past that, both optionals
    // hold a value and may be dereferenced.
    ASSERT_EQ(point.has_value(), c.value.has_value());
    if (!point) return;
    EXPECT_EQ(FormatAmount(point->value, kUnitHundredth), FormatAmount(A(*c.value), kUnitHundredth));
    // The levels 150 and 100 are written into the expected apex, so it fits only the kDueWithin
    // case on day 2. Another spike case that yields a point needs the levels of its own rows here.
    if (c.mode == SeriesDrawMode::Spikes) {
        // The apex rises from the zero line by the change.
        EXPECT_EQ(point->y, kWeek.Y(A("0")) + kWeek.Y(A("150")) - kWeek.Y(A("100")));
    } else {
        EXPECT_EQ(point->y, kWeek.Y(point->value));
    }
}

const std::vector<ChartRow> kNoRows;

// In kBalance 10 March is day 0 and 13 March day 3, so day 2 still shows 100 and day 3 already
// 400. Day -1 and day 7 lie just outside the seven visible days and must give no point.
const PointCase kPointCases[] = {
    {"PlainOnItsFirstRow", SeriesDrawMode::Plain, &kBalance, 0, "100"},
    {"PlainCarriesTheLevelOn", SeriesDrawMode::Plain, &kBalance, 2, "100"},
    {"PlainOnTheDayOfTheChange", SeriesDrawMode::Plain, &kBalance, 3, "400"},
    {"PlainToTheLastDay", SeriesDrawMode::Plain, &kBalance, 6, "400"},
    {"ShiftedShowsTheDayBefore", SeriesDrawMode::Shifted, &kOverdue, 3, "100"},
    {"ShiftedTakesTheChangeNextDay", SeriesDrawMode::Shifted, &kOverdue, 4, "250"},
    {"ShiftedStartsFromBeforeTheRange", SeriesDrawMode::Shifted, &kOverdue, 0, "0"},
    {"ASpikeIsTheDaysChange", SeriesDrawMode::Spikes, &kDueWithin, 2, "50"},
    {"NoSpikeOnADayWithoutARow", SeriesDrawMode::Spikes, &kDueWithin, 1, std::nullopt},
    {"NoRowsStandAtZero", SeriesDrawMode::Plain, &kNoRows, 4, "0"},
    {"BeyondTheLastDayNothing", SeriesDrawMode::Plain, &kBalance, 7, std::nullopt},
    {"BeforeTheFirstDayNothing", SeriesDrawMode::Plain, &kBalance, -1, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Readout, SeriesPointTest, testing::ValuesIn(kPointCases), CaseName());

}  // namespace
}  // namespace brisvale
