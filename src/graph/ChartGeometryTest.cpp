// The chart's arithmetic as tables of cases: the scale and its grid, values
// and days in pixels, the view's layout, hit-testing, and the drawing of
// plain, shifted and spikes series written out as operations.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "graph/ChartGeometry.h"
#include "series/GraphItem.h"
#include "support/CaseName.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::CaseName;

using test::A;
using test::D;

// Expected amounts pass through A and then through this same formatting, so the spacing of a
// number in the table does not affect the comparison.
std::string Text(const Amount& a) {
    return FormatAmount(a, 1);
}

// ---------------------------------------------------------------- scale

struct ScaleCase {
    // The amounts stay text here and are parsed by A inside the test body. intervals is passed on
    // as it stands, so a row may go outside 2 .. 10 to exercise the clamping.
    const char* name;
    const char* min;
    const char* max;
    int intervals;
    const char* step;
    const char* firstGrid;
    const char* scaleMin;
    const char* scaleMax;
    // These strings are compared directly with the formatted grid values, so they must match the
    // formatter's output to the character, grouping spaces included, unlike the amounts above.
    std::vector<std::string> grid;
};

// The fixture holds no state: a row of the table is all that reaches the body, so rows can be
// added or reordered without affecting each other.
class ScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTest, BuildsTheScaleAndItsGridFromTheRange) {
    const ScaleCase& c = GetParam();
    const ChartScale scale = ComputeScale({A(c.min), A(c.max)}, c.intervals);
    EXPECT_EQ(Text(scale.step), Text(A(c.step)));
    EXPECT_EQ(Text(scale.firstGrid), Text(A(c.firstGrid)));
    EXPECT_EQ(Text(scale.min), Text(A(c.scaleMin)));
    EXPECT_EQ(Text(scale.max), Text(A(c.scaleMax)));
    std::vector<std::string> grid;
    // The grid is rebuilt from the scale that was just checked, so a wrong step, firstGrid or max
    // shows up here as a wrong list too. The line at the upper multiple is listed because max lies
    // a tenth of a step beyond it.
    for (const Amount& v : GridValues(scale)) grid.push_back(FormatAmount(v, kUnitWhole));
    EXPECT_EQ(grid, c.grid);
}

// For 0 .. 10 000,0001 and ten intervals, a step of 1 000 would have to reach 11 000, which is
// eleven intervals, so the step becomes 2 000: six intervals up to 12 000, with the edges a tenth
// of a step out at -200 and 12 200. The same happens for -0,0001 .. 1 000, where a step of 100
// would run from -100 to 1 000. In the inverted range both ends count as 3 000, which leaves a
// single grid line and the smallest step of 1.
const ScaleCase kScaleCases[] = {
    {"TheStartingRangeInTenSteps",
     "0",
     "1 000",
     10,
     "100",
     "0",
     "-10",
     "1 010",
     {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1 000"}},
    {"TenIntervalsExactlyKeepTheFinerStep",
     "0",
     "10 000",
     10,
     "1 000",
     "0",
     "-100",
     "10 100",
     {"0", "1 000", "2 000", "3 000", "4 000", "5 000", "6 000", "7 000", "8 000", "9 000", "10 000"}},
    {"APartOfAStepAboveTakesTheNextStep",
     "0",
     "10 000,0001",
     10,
     "2 000",
     "0",
     "-200",
     "12 200",
     {"0", "2 000", "4 000", "6 000", "8 000", "10 000", "12 000"}},
    {"WeeksUpToAMillionAndAHalfStepByTwoHundredThousand",
     "0",
     "1 040 000",
     10,
     "200 000",
     "0",
     "-20 000",
     "1 220 000",
     {"0", "200 000", "400 000", "600 000", "800 000", "1 000 000", "1 200 000"}},
    {"ASlightlyNegativeValueCostsOneStepBelowZero",
     "-5 000",
     "1 040 000",
     10,
     "200 000",
     "-200 000",
     "-220 000",
     "1 220 000",
     {"-200 000", "0", "200 000", "400 000", "600 000", "800 000", "1 000 000", "1 200 000"}},
    {"ATinyNegativeValue",
     "-0,0001",
     "1 000",
     10,
     "200",
     "-200",
     "-220",
     "1 020",
     {"-200", "0", "200", "400", "600", "800", "1 000"}},
    {"AHalfNegativeRangeIsSplitEvenly",
     "-3 500 000",
     "3 200 000",
     10,
     "1 000 000",
     "-4 000 000",
     "-4 100 000",
     "4 100 000",
     {"-4 000 000", "-3 000 000", "-2 000 000", "-1 000 000", "0", "1 000 000", "2 000 000", "3 000 000", "4 000 000"}},
    {"AStepOfFive",
     "0",
     "4 100",
     10,
     "500",
     "0",
     "-50",
     "4 550",
     {"0", "500", "1 000", "1 500", "2 000", "2 500", "3 000", "3 500", "4 000", "4 500"}},
    {"ALowChartTakesFewerSteps",
     "0",
     "1 040 000",
     4,
     "500 000",
     "0",
     "-50 000",
     "1 550 000",
     {"0", "500 000", "1 000 000", "1 500 000"}},
    {"FewerThanTwoIntervalsAreTwo", "0", "1 000", 1, "500", "0", "-50", "1 050", {"0", "500", "1 000"}},
    {"MoreThanTenIntervalsAreTen",
     "0",
     "2 000",
     50,
     "200",
     "0",
     "-20",
     "2 020",
     {"0", "200", "400", "600", "800", "1 000", "1 200", "1 400", "1 600", "1 800", "2 000"}},
    {"ARangeOfOneCrownStepsByOne", "0", "1", 10, "1", "0", "-0,1", "1,1", {"0", "1"}},
    {"AnInvertedRangeIsTakenAtItsMinimum", "3 000", "1 000", 10, "1", "3 000", "2 999,9", "3 000,1", {"3 000"}},
};

// Registers one test per row of the table; without it the body above would run for no row at all.
INSTANTIATE_TEST_SUITE_P(Scale, ScaleTest, testing::ValuesIn(kScaleCases), CaseName());

// Whatever the top of a range from 0, the data reach beyond n ÷ (n + 2,5) of
// the grid's span, and the grid covers the data.
TEST(ScaleFill, TheDataFillMostOfTheGrid) {
    // Where the bound comes from: the next finer step s was rejected, so top exceeds n × s. The
    // chosen step is at most 2,5 × s (the jump from 2 to 5), and the grid ends less than one such
    // step above top. The filled share is therefore above n ÷ (n + 2,5). Close to the worst case,
    // 2 001 with ten intervals skips a step of 200, takes 500 and ends at 2 500, a share of
    // 0,8004.
    for (int intervals : {4, 6, 10}) {
        // Each top is about 5 % above the one before, and the added 1 moves it off round numbers:
        // 1 000, 1 051, 1 104 and so on. The largest, times 10 000, is below 10^12 and fits easily
        // into 64 bits.
        for (std::int64_t top = 1'000; top < 100'000'000; top = top * 21 / 20 + 1) {
            const ChartScale scale = ComputeScale({A("0"), Amount::FromTenThousandths(top * 10'000)}, intervals);
            const std::vector<Amount> grid = GridValues(scale);
            // This has to be an ASSERT, which leaves the test at once: back() and front() of an
            // empty vector are undefined.
            ASSERT_FALSE(grid.empty());
            const double span = static_cast<double>(grid.back().value - grid.front().value);
            EXPECT_GE(grid.back().value, top * 10'000) << top;
            EXPECT_LE(grid.front().value, 0) << top;
            // A grid of k lines encloses k - 1 intervals, hence the subtraction before comparing
            // with the limit.
            EXPECT_LE(static_cast<int>(grid.size()) - 1, intervals) << top;
            // Both sides of the share are in ten-thousandths, so the unit cancels. The 2.5 makes
            // the division on the right a floating-point one; in integers the bound would be 0.
            // The comparison is strict because a finer step is rejected only when top lies
            // strictly beyond its n intervals.
            EXPECT_GT(static_cast<double>(top) * 10'000 / span, intervals / (intervals + 2.5)) << top;
        }
    }
}

// The quotient is cut and then clamped: 500 ÷ 30 gives 16 and becomes 10, 40 ÷ 30 gives 1 and
// becomes 2. A spacing of 0 has to be handled before the division and gives the most intervals.
TEST(ScaleIntervals, FollowTheChartsHeight) {
    EXPECT_EQ(ScaleIntervalsFor(300, 30), 10);
    EXPECT_EQ(ScaleIntervalsFor(500, 30), 10);
    EXPECT_EQ(ScaleIntervalsFor(150, 30), 5);
    EXPECT_EQ(ScaleIntervalsFor(40, 30), 2);
    EXPECT_EQ(ScaleIntervalsFor(150, 0), 10);
}

// The difference of these two ends does not fit into 64 bits, so both must be pulled in to ±10^17
// before any arithmetic. By the scale's rule that range takes a step of 2 × 10^16 ten-thousandths:
// ten intervals, eleven lines. The limit of 30 lines is therefore loose and mainly catches a grid
// that runs away.
TEST(ScaleLimits, HugeCountsAreBoundedInsteadOfOverflowing) {
    const ChartScale scale =
        ComputeScale({Amount::FromTenThousandths(INT64_MIN), Amount::FromTenThousandths(INT64_MAX)});
    EXPECT_LT(scale.min.value, 0);
    EXPECT_GT(scale.max.value, 0);
    EXPECT_GT(scale.step.value, 0);
    EXPECT_LE(scale.firstGrid.value, -100'000'000'000'000'000);
    EXPECT_LE(GridValues(scale).size(), 30u);
}

TEST(ScaleLimits, AScaleWithoutAStepHasNoGrid) {
    // Only max is filled in and the step keeps its default. Adding a step of zero again and again
    // would never reach max, so GridValues has to refuse such a scale before it starts counting.
    ChartScale scale;
    scale.max = A("1 000");
    EXPECT_TRUE(GridValues(scale).empty());
}

// ---------------------------------------------------------------- pixels

// A scale of −100 .. 3 333,3333, as the chart's scale was once built for
// values from 0 to 2 345; the pixel rules hold for any scale.
const ChartScale kExampleScale{A("-100"), A("3 333,3333"), A("1 000"), A("0")};

// y is a row of a 400 pixel high area whose top is at 0, so rows grow downwards and larger values
// have smaller rows.
struct ValueCase {
    const char* name;
    const char* value;
    int y;
};

class ValueToYTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueToYTest, PlacesTheValueBetweenBottomAndTop) {
    const ValueCase& c = GetParam();
    const ChartGeometry geometry({0, 0, 700, 400}, kExampleScale, 7);
    EXPECT_EQ(geometry.Y(A(c.value)), c.y);
}

// The cases pin down where the cut happens. For 0 the distance from the bottom is 11,65 pixels:
// cutting it first would give 400 - 11 = 389, but the finished row 388,35 is cut, giving 388.
// -194,17 becomes -194 and not -195, so the cut goes toward zero and not downwards, and 737,86
// becomes 737, so nothing is rounded.
const ValueCase kValueCases[] = {
    {"TheBottomIsMin", "-100", 400},
    {"TheTopIsMax", "3 333,3333", 0},
    {"ZeroLine", "0", 388},                       // 400 − 100 ÷ 3 433,3333 × 400 = 388,35
    {"AGridLine", "1 000", 271},                  // 400 − 1 100 ÷ 3 433,3333 × 400 = 271,84
    {"AboveTheTopCutTowardZero", "5 000", -194},  // −194,17
    {"BelowTheBottom", "-3 000", 737},            // 737,86
};

INSTANTIATE_TEST_SUITE_P(Pixels, ValueToYTest, testing::ValuesIn(kValueCases), CaseName());

// The area starts at row 10, so its bottom, 410, differs from its height, 400, and confusing the
// two would fail. The flat scale has min equal to max, which would otherwise mean dividing by
// zero.
TEST(ValueToY, AMissingValueAndAFlatScaleLieOnTheBottom) {
    const ChartGeometry geometry({0, 10, 700, 410}, kExampleScale, 7);
    EXPECT_EQ(geometry.Y(Amount::Null()), 410);
    EXPECT_EQ(geometry.Y(Amount::Invalid()), 410);
    ChartScale flat;
    flat.min = A("5");
    flat.max = A("5");
    EXPECT_EQ(ChartGeometry({0, 10, 700, 410}, flat, 7).Y(A("5")), 410);
}

// Unbounded, the largest amount would land about 10^14 pixels above the area, far outside int. The
// limit is counted from the nearer edge: 2^24 above the top, which is 0 here, and 2^24 below the
// bottom at 400.
TEST(ValueToY, AnEnormousValueStaysWithinReachOfTheArea) {
    const ChartGeometry geometry({0, 0, 700, 400}, kExampleScale, 7);
    EXPECT_EQ(geometry.Y(Amount::FromTenThousandths(INT64_MAX)), -16'777'216);
    EXPECT_EQ(geometry.Y(Amount::FromTenThousandths(INT64_MIN)), 400 + 16'777'216);
}

struct DayCase {
    const char* name;
    PixelRect area;
    std::int32_t days;
    // The expected columns for day 0, day 1 and so on. The list may be shorter than the number of
    // days; the body asks for as many days as are listed.
    std::vector<int> centres;
    int halfDay;
};

class DayToXTest : public testing::TestWithParam<DayCase> {};

TEST_P(DayToXTest, PlacesTheDayCentresAcrossTheArea) {
    const DayCase& c = GetParam();
    const ChartGeometry geometry(c.area, kExampleScale, c.days);
    std::vector<int> centres;
    for (std::size_t d = 0; d < c.centres.size(); ++d) centres.push_back(geometry.X(static_cast<std::int32_t>(d)));
    EXPECT_EQ(centres, c.centres);
    EXPECT_EQ(geometry.HalfDay(), c.halfDay);
}

// With 28 days over 700 pixels a day is 25 wide, so its centre is 12,5 in: 112,5 is cut to 112 and
// the half day to 12. With 122 days over 516 pixels a day is about 4,23 wide, and day 2 lies at
// 85,57, which gives 85; rounding would give 86. With no days there is nothing to divide by, so
// every day falls on the left edge.
const DayCase kDayCases[] = {
    {"SevenDaysIn700PixelsFrom100", {100, 0, 800, 400}, 7, {150, 250, 350, 450, 550, 650, 750}, 50},
    {"FourWeeksCutTowardZero", {100, 0, 800, 400}, 28, {112, 137, 162, 187}, 12},
    {"FourMonthsOf122Days", {75, 0, 591, 400}, 122, {77, 81, 85, 89}, 2},
    {"NoDaysStayOnTheLeftEdge", {75, 0, 591, 400}, 0, {75, 75}, 0},
};

INSTANTIATE_TEST_SUITE_P(Pixels, DayToXTest, testing::ValuesIn(kDayCases), CaseName());

// ---------------------------------------------------------------- layout

struct LayoutCase {
    const char* name;
    // Filled by position in the order of ViewLayoutInput's fields, and a new field in the middle
    // would shift every row. Values left off the end take their defaults, so most rows have no
    // date strip, and all of them leave 75 pixels for the codes.
    ViewLayoutInput input;
    ViewLayout expected;
};

class ViewLayoutTest : public testing::TestWithParam<LayoutCase> {};

// The parts are compared one at a time although ViewLayout has an equality operator, so a failure
// names the part that moved. A field added to ViewLayout needs its own line here, or it goes
// unchecked.
TEST_P(ViewLayoutTest, PlacesTableButtonsBoxesAndChart) {
    const LayoutCase& c = GetParam();
    const ViewLayout layout = ComputeViewLayout(c.input);
    EXPECT_EQ(layout.table, c.expected.table);
    EXPECT_EQ(layout.firstColumnWidth, c.expected.firstColumnWidth);
    EXPECT_EQ(layout.periodColumnWidth, c.expected.periodColumnWidth);
    EXPECT_EQ(layout.lastColumnWidth, c.expected.lastColumnWidth);
    EXPECT_EQ(layout.previousButton, c.expected.previousButton);
    EXPECT_EQ(layout.nextButton, c.expected.nextButton);
    EXPECT_EQ(layout.boxes, c.expected.boxes);
    EXPECT_EQ(layout.chart, c.expected.chart);
    EXPECT_EQ(layout.dates, c.expected.dates);
}

// Pixels lost in dividing the period columns go to the codes: 916 ÷ 7 is cut to 130, so the codes
// get 72 and the chart starts at 9 + 72 = 81. The boxes are placed from the table's right edge,
// and the first starts one pixel left of the chart. In the tiny client that extra pixel remains,
// giving a first box from 8 to 9. The too tall strip keeps its full height: it starts at the
// chart's top, 209, and ends at 269, beyond the margin at 251.
const LayoutCase kLayoutCases[] = {
    // 600 pixels, Lx 9, four periods: the table ends at 591, the period
    // columns are (591 − 75) ÷ 4 = 129 wide, the codes 582 − 516 = 66, and
    // each button 32.
    {"FourPeriodsIn600Pixels",
     {600, 450, 9, 38, 170, 10, 4, 0},
     {{9, 38, 591, 208},
      66,
      129,
      129,
      {9, 10, 41, 38},
      {41, 10, 73, 38},
      {{74, 10, 204, 38}, {204, 10, 333, 38}, {333, 10, 462, 38}, {462, 10, 591, 38}},
      {75, 209, 591, 441},
      {75, 441, 591, 441}}},
    // A vertical scroll bar narrows the client area, and with it the last
    // column; the last box still reaches the table's edge.
    {"AScrollBarNarrowsTheLastColumn",
     {600, 450, 9, 38, 170, 10, 4, 17},
     {{9, 38, 591, 208},
      66,
      129,
      112,
      {9, 10, 41, 38},
      {41, 10, 73, 38},
      {{74, 10, 204, 38}, {204, 10, 333, 38}, {333, 10, 462, 38}, {462, 10, 591, 38}},
      {75, 209, 591, 441},
      {75, 441, 591, 441}}},
    // Seven days in 1000 pixels: (991 − 75) ÷ 7 = 130, the codes 982 − 910 = 72.
    {"SevenDaysIn1000Pixels",
     {1000, 700, 9, 38, 170, 10, 7, 0},
     {{9, 38, 991, 208},
      72,
      130,
      130,
      {9, 10, 44, 38},
      {44, 10, 79, 38},
      {{80, 10, 211, 38},
       {211, 10, 341, 38},
       {341, 10, 471, 38},
       {471, 10, 601, 38},
       {601, 10, 731, 38},
       {731, 10, 861, 38},
       {861, 10, 991, 38}},
      {81, 209, 991, 691},
      {81, 691, 991, 691}}},
    {"NoPeriodsGiveTheCodesTheWholeTable",
     {600, 450, 9, 38, 170, 10, 0, 0},
     {{9, 38, 591, 208},
      582,
      0,
      0,
      {9, 10, 299, 38},
      {299, 10, 589, 38},
      {},
      {591, 209, 591, 441},
      {591, 441, 591, 441}}},
    {"ATinyClientGivesEmptyPartsNotNegativeOnes",
     {10, 20, 9, 38, 170, 10, 4, 0},
     {{9, 38, 9, 208},
      0,
      0,
      0,
      {9, 10, 9, 38},
      {9, 10, 9, 38},
      {{8, 10, 9, 38}, {9, 10, 9, 38}, {9, 10, 9, 38}, {9, 10, 9, 38}},
      {9, 209, 9, 209},
      {9, 209, 9, 209}}},
    // The strip of dates takes its height from the chart's bottom.
    {"ADateStripUnderTheChart",
     {600, 450, 9, 38, 170, 10, 4, 0, 20},
     {{9, 38, 591, 208},
      66,
      129,
      129,
      {9, 10, 41, 38},
      {41, 10, 73, 38},
      {{74, 10, 204, 38}, {204, 10, 333, 38}, {333, 10, 462, 38}, {462, 10, 591, 38}},
      {75, 209, 591, 421},
      {75, 421, 591, 441}}},
    {"AStripTallerThanTheRoomLeavesTheChartEmpty",
     {600, 260, 9, 38, 170, 10, 4, 0, 60},
     {{9, 38, 591, 208},
      66,
      129,
      129,
      {9, 10, 41, 38},
      {41, 10, 73, 38},
      {{74, 10, 204, 38}, {204, 10, 333, 38}, {333, 10, 462, 38}, {462, 10, 591, 38}},
      {75, 209, 591, 209},
      {75, 209, 591, 269}}},
};

INSTANTIATE_TEST_SUITE_P(Layout, ViewLayoutTest, testing::ValuesIn(kLayoutCases), CaseName());

// ---------------------------------------------------------------- hit-testing

const std::vector<PixelRect> kBoxes = {{74, 10, 204, 38}, {204, 10, 333, 38}, {333, 10, 462, 38}, {462, 10, 591, 38}};
// This and the boxes above are those of the four-period layout in 600 pixels, so the hit tests use
// the geometry that layout really produces.
constexpr int kChartBottom = 441;

struct HitCase {
    const char* name;
    int x;
    int y;
    // The index into kBoxes, or -1 when the point belongs to no period.
    int period;
};

class HitTestTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitTestTest, FindsThePeriodUnderThePoint) {
    const HitCase& c = GetParam();
    EXPECT_EQ(HitTestPeriod(kBoxes, kChartBottom, c.x, c.y), c.period);
}

// Each box counts as reaching from its own top, row 10, down to the chart's bottom, so the table
// and the chart below it hit the same period. The edges are half open: column 204 belongs to
// period 1 alone, row 440 is still inside and row 441 is not.
const HitCase kHitCases[] = {
    {"InsideAPeriodBox", 100, 20, 0},
    {"TheLeftEdgeIsInside", 74, 20, 0},
    {"TheTopEdgeIsInside", 200, 10, 0},
    {"TheRightEdgeBelongsToTheNextBox", 204, 20, 1},
    {"InTheTableBelowTheBox", 300, 100, 1},
    {"InTheChartBelowTheBox", 400, 300, 2},
    {"JustAboveTheChartBottom", 500, 440, 3},
    {"TheChartBottomIsOutside", 500, 441, -1},
    {"AboveTheBoxes", 300, 9, -1},
    {"LeftOfTheFirstBox", 73, 100, -1},
    {"RightOfTheLastBox", 591, 100, -1},
};

INSTANTIATE_TEST_SUITE_P(HitTesting, HitTestTest, testing::ValuesIn(kHitCases), CaseName());

struct ColumnCase {
    const char* name;
    int x;
    int period;
};

class PeriodAtColumnTest : public testing::TestWithParam<ColumnCase> {};

TEST_P(PeriodAtColumnTest, FindsThePeriodWhoseBoxSpansTheColumn) {
    const ColumnCase& c = GetParam();
    EXPECT_EQ(PeriodAtColumn(kBoxes, c.x), c.period);
}

// Here both edges count, unlike in HitTestPeriod. Column 204 lies in boxes 0 and 1 and the first
// wins, and 591 still finds the last period where the point test gives -1. The search order is
// therefore part of the result.
const ColumnCase kColumnCases[] = {
    {"InsideTheFirst", 100, 0},      {"BothEdgesAreInsideSoASharedEdgeGoesToTheFirst", 204, 0},
    {"JustPastASharedEdge", 205, 1}, {"TheLastBoxsRightEdge", 591, 3},
    {"TheCodeColumn", 50, -1},       {"PastTheTable", 592, -1},
};

INSTANTIATE_TEST_SUITE_P(HitTesting, PeriodAtColumnTest, testing::ValuesIn(kColumnCases), CaseName());

// Before any period exists the list of boxes is empty, and both searches must report that nothing
// was hit, not an index.
TEST(HitTesting, NoBoxesNoPeriod) {
    EXPECT_EQ(HitTestPeriod({}, kChartBottom, 100, 100), -1);
    EXPECT_EQ(PeriodAtColumn({}, 100), -1);
}

// ---------------------------------------------------------------- draw mode

struct ModeCase {
    const char* name;  // the series' code
    int type;
    int kind;
    SeriesDrawMode mode;
};

class DrawModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(DrawModeTest, ChoosesTheDrawingModeByTypeAndKind) {
    const ModeCase& c = GetParam();
    // Only type and kind are set; the other members keep their defaults, so the mode must follow
    // from these two.
    GraphItem item;
    item.type = c.type;
    item.kind = c.kind;
    EXPECT_EQ(DrawModeOf(item), c.mode);
}

// Kind 1 gives spikes and kind 0 shifted, while -1 and 2 give plain. Kind alone is not enough,
// though: types 11 and 12 stay plain even with kinds 1 and 0, so the type has to be checked as
// well.
const ModeCase kModeCases[] = {
    {"P", 0, -1, SeriesDrawMode::Plain},          {"VF", 1, 2, SeriesDrawMode::Plain},
    {"VFOS", 1, 1, SeriesDrawMode::Spikes},       {"VFPS", 1, 0, SeriesDrawMode::Shifted},
    {"OPOS", 2, 1, SeriesDrawMode::Spikes},       {"DOPMO", 3, 0, SeriesDrawMode::Shifted},
    {"V", 4, -1, SeriesDrawMode::Plain},          {"PFOS", 5, 1, SeriesDrawMode::Spikes},
    {"OZPS", 6, 0, SeriesDrawMode::Shifted},      {"DOV", 7, 2, SeriesDrawMode::Plain},
    {"FPC", 8, -1, SeriesDrawMode::Plain},        {"VPK", 10, -1, SeriesDrawMode::Plain},
    {"OneAccount", 11, 1, SeriesDrawMode::Plain}, {"OneCashDesk", 12, 0, SeriesDrawMode::Plain},
};

INSTANTIATE_TEST_SUITE_P(DrawMode, DrawModeTest, testing::ValuesIn(kModeCases), CaseName());

// ---------------------------------------------------------------- series drawing

// Operations written compactly: "M x,y" move, "L x,y" line, "S x,y" square.
std::string Ops(const std::vector<DrawOp>& ops) {
    std::string text;
    for (const DrawOp& op : ops) {
        // The space goes in front of every operation but the first, so the text has no trailing
        // space and the expected strings must not have one either.
        if (!text.empty()) text += ' ';
        text += op.kind == DrawOpKind::MoveTo ? 'M' : op.kind == DrawOpKind::LineTo ? 'L' : 'S';
        text += std::to_string(op.x) + ',' + std::to_string(op.y);
    }
    return text;
}

struct RowSpec {
    const char* day;     // ISO day, nullptr for a missing day
    const char* amount;  // nullptr for a missing amount
};

struct SeriesCase {
    const char* name;
    SeriesDrawMode mode;
    bool markers;
    std::vector<RowSpec> rows;
    // The complete list of operations in order, in the notation of Ops. A change in the drawing
    // order fails the case even if the picture would look the same.
    std::string ops;
};

class SeriesDrawTest : public testing::TestWithParam<SeriesCase> {};

// Seven days from 5 March 2003 over x = 100 .. 800 (centres 150, 250 ...
// 750, half a day 50) and a scale on which y(v) = 1000 − v.
TEST_P(SeriesDrawTest, DrawsTheSeriesAsTheChartAlwaysHas) {
    const SeriesCase& c = GetParam();
    // A range of 1 000 over an area 1 000 pixels high makes one unit one pixel, so an amount can
    // be read straight off the expected row: 100 lies at 900.
    ChartScale scale;
    scale.min = A("0");
    scale.max = A("1 000");
    scale.step = A("100");
    const ChartGeometry geometry({100, 0, 800, 1000}, scale, 7);
    std::vector<ChartRow> rows;
    for (const RowSpec& row : c.rows) {
        // A null pointer is replaced before D or A sees it: a default Date stands for the missing
        // day, a null amount for the missing amount.
        rows.push_back({row.day ? D(row.day) : Date(), row.amount ? A(row.amount) : Amount::Null()});
    }
    // 5 March is day 0, so a row of 8 March is day 3 and belongs at x = 450. Earlier rows can only
    // set the starting level.
    EXPECT_EQ(Ops(SeriesDrawOps(geometry, D("2003-03-05"), c.mode, c.markers, rows)), c.ops);
}

// Every drawing begins with a move to the zero line at the left edge; a line then moves again to
// the carried level. A marker's corner is two pixels up and left of its point, which centres the 5
// pixel square: 148,898 for 150,900. Lines put the square before the stretch that reaches it,
// spikes after the triangle. A shifted line has no point on day 0 and goes straight to day 1 at
// 250. Spikes use the change between rows: 30 and then 100 peak at 970 and 930.
const SeriesCase kSeriesCases[] = {
    // Carried in at 50, 100 on day 0, 400 on day 3: from the left edge at 50
    // up to day 0 at 100, along through days 1 and 2, up to 400 on day 3 and
    // on to the right edge, a square on every day centre.
    {"PlainBalanceWithACarriedLevel",
     SeriesDrawMode::Plain,
     true,
     {{"2003-03-01", "50"}, {"2003-03-05", "100"}, {"2003-03-08", "400"}},
     "M100,1000 M100,950 S148,898 L150,900 S248,898 L250,900 S348,898 L350,900 "
     "S448,598 L450,600 S548,598 L550,600 S648,598 L650,600 S748,598 L750,600 L800,600"},
    {"MonthlyPeriodsDrawTheSameLineWithoutSquares",
     SeriesDrawMode::Plain,
     false,
     {{"2003-03-01", "50"}, {"2003-03-05", "100"}, {"2003-03-08", "400"}},
     "M100,1000 M100,950 L150,900 L250,900 L350,900 L450,600 L550,600 L650,600 L750,600 L800,600"},
    {"AFirstRowLaterInTheRangeComesInFromTheCarriedLevel",
     SeriesDrawMode::Plain,
     false,
     {{"2003-02-20", "300"}, {"2003-03-07", "500"}},
     "M100,1000 M100,700 L150,700 L250,700 L350,500 L450,500 L550,500 L650,500 L750,500 L800,500"},
    {"ASeriesWithoutRowsIsAFlatLineAtZero",
     SeriesDrawMode::Plain,
     true,
     {},
     "M100,1000 M100,1000 S148,998 L150,1000 S248,998 L250,1000 S348,998 L350,1000 S448,998 L450,1000 "
     "S548,998 L550,1000 S648,998 L650,1000 S748,998 L750,1000 L800,1000"},
    {"OnlyARowBeforeTheRangeCarriesItsLevelThrough",
     SeriesDrawMode::Plain,
     false,
     {{"2003-03-04", "250"}},
     "M100,1000 M100,750 L150,750 L250,750 L350,750 L450,750 L550,750 L650,750 L750,750 L800,750"},
    {"ARowWithoutAnAmountKeepsTheLevel",
     SeriesDrawMode::Plain,
     false,
     {{"2003-03-05", "100"}, {"2003-03-07", nullptr}, {"2003-03-09", "300"}},
     "M100,1000 M100,1000 L150,900 L250,900 L350,900 L450,900 L550,700 L650,700 L750,700 L800,700"},
    // The level is taken before the day is looked at: a row without a day
    // draws nothing of its own but the next stretch continues from it.
    {"ARowWithoutADaySetsTheLevelButIsNotDrawn",
     SeriesDrawMode::Plain,
     false,
     {{"2003-03-05", "100"}, {nullptr, "200"}, {"2003-03-07", "300"}},
     "M100,1000 M100,1000 L150,800 L250,800 L350,700 L450,700 L550,700 L650,700 L750,700 L800,700"},
    {"ValuesAboveTheTopAreDrawnBeyondIt",
     SeriesDrawMode::Plain,
     false,
     {{"2003-03-06", "1 500"}},
     "M100,1000 M100,1000 L150,1000 L250,-500 L350,-500 L450,-500 L550,-500 L650,-500 L750,-500 L800,-500"},
    // Overdue 100 on day 0 and 250 on day 3: it stands at 100 on days 1 to 3
    // and at 250 from day 4.
    {"ShiftedShowsTheDayBefore",
     SeriesDrawMode::Shifted,
     true,
     {{"2003-03-05", "100"}, {"2003-03-08", "250"}},
     "M100,1000 M100,1000 S248,898 L250,900 S348,898 L350,900 S448,898 L450,900 "
     "S548,748 L550,750 S648,748 L650,750 S748,748 L750,750 L800,750"},
    {"ShiftedWithoutRowsInTheRange",
     SeriesDrawMode::Shifted,
     false,
     {{"2003-03-01", "100"}},
     "M100,1000 M100,900 L250,900 L350,900 L450,900 L550,900 L650,900 L750,900 L800,900"},
    // Due in the period: 100 before the range and 150 on day 2 make one
    // triangle on day 2, 50 above the zero line, half a day wide each side.
    {"SpikesRiseByTheDaysChange",
     SeriesDrawMode::Spikes,
     true,
     {{"2003-03-01", "100"}, {"2003-03-07", "150"}},
     "M100,1000 M300,1000 L350,950 L400,1000 S348,948"},
    {"SpikesWithoutSquaresInMonthlyPeriods",
     SeriesDrawMode::Spikes,
     false,
     {{"2003-03-05", "30"}, {"2003-03-11", "100"}},
     "M100,1000 M100,1000 L150,970 L200,1000 M700,1000 L750,930 L800,1000"},
    {"SpikesWithoutRowsDrawNothing", SeriesDrawMode::Spikes, true, {}, "M100,1000"},
};

INSTANTIATE_TEST_SUITE_P(Series, SeriesDrawTest, testing::ValuesIn(kSeriesCases), CaseName());

}  // namespace
}  // namespace brisvale
