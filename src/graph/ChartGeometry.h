// The arithmetic of the graph view's chart: the scale built on the range of
// values, where a value and a day land in pixels, where the table, the arrow
// buttons, the period boxes and the chart area sit for a client size, which
// period a point hits, and each series turned into a list of drawing
// operations. No painting happens here, so every rule can be checked
// without a screen; the view replays the operations with its painter.
//
// Rectangles are in the view's pixel coordinates with the right and bottom
// edges outside, as window rectangles have always been.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Amount.h"
#include "common/Date.h"
#include "graph/SeriesValues.h"

namespace brisvale {

struct GraphItem;

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Left and top edges inside, right and bottom edges outside.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The chart's scale: the values at the bottom and the top of the chart
// area, the distance between grid lines, and the value of the lowest grid
// line.
struct ChartScale {
    Amount min;
    Amount max;
    Amount step;
    Amount firstGrid;

    friend bool operator==(const ChartScale&, const ChartScale&) = default;
};

// The most grid intervals a scale gets, and the fewest it is allowed to
// want: a chart that has room for fewer steps still gets two.
inline constexpr int kMostScaleIntervals = 10;
inline constexpr int kFewestScaleIntervals = 2;

// The scale for the range of values the shown series take (min ≤ max; the
// refreshes give min ≤ 0 and max ≥ 1000): the step is the smallest of 1, 2
// and 5 times a power of ten, at least 1, for which the multiples of step
// from the one at or below min to the one at or above max make at most
// maxIntervals intervals (clamped to kFewestScaleIntervals ..
// kMostScaleIntervals); the lowest grid line is that lower multiple and the
// highest the upper one; the chart's bottom and top lie a tenth of a step
// beyond them, so a line along the lowest or highest grid line stays
// visible. So the data fill most of the height: a range from 0 up reaches
// beyond n ÷ (n + 2,5) of the grid's span for n = maxIntervals (four
// fifths for ten). Counts beyond ±10^17 ten-thousandths are taken as that
// bound, so the arithmetic cannot overflow.
ChartScale ComputeScale(const ScaleRange& range, int maxIntervals = kMostScaleIntervals);

// How many grid intervals fit into a chart height pixels high when each
// needs at least spacing pixels: height ÷ spacing, clamped to
// kFewestScaleIntervals .. kMostScaleIntervals (the most for a spacing
// that is not positive).
int ScaleIntervalsFor(int height, int spacing);

// The values of the horizontal grid lines: firstGrid, firstGrid + step, ...
// while below max. Empty for a scale whose step is not positive.
std::vector<Amount> GridValues(const ChartScale& scale);

// Where values and days land in the chart area. visibleDays counts the days
// from the first period's start to the last period's end, both included.
class ChartGeometry {
public:
    ChartGeometry(const PixelRect& area, const ChartScale& scale, std::int32_t visibleDays);

    const PixelRect& Area() const { return area_; }
    std::int32_t VisibleDays() const { return days_; }

    // The pixel row of value v: the area's bottom for min, its top for max,
    // proportionally between (and beyond, for values outside the scale),
    // cut toward zero. The bottom for a null or invalid v, and for a scale
    // without height. Never further than 2^24 pixels from the area, so that
    // sums and differences of rows stay well inside int.
    int Y(const Amount& v) const;

    // The pixel column of the centre of day d (0 for the first visible
    // day), cut toward zero; the area's left edge when no day is visible.
    int X(std::int32_t day) const;

    // Half a day's width in pixels, cut toward zero; 0 when no day is visible.
    int HalfDay() const;

private:
    PixelRect area_;
    ChartScale scale_;
    std::int32_t days_;
};

// What the view needs to place its parts: the client size, the table's left
// edge, top and height and the arrow buttons' top (all from the form, in
// pixels), how many periods there are, and how much narrower the table's
// client area is than the table itself (its frame and a vertical scroll bar),
// and how high the strip of dates under the chart is (0: none).
struct ViewLayoutInput {
    int clientWidth = 0;
    int clientHeight = 0;
    int tableLeft = 0;
    int tableTop = 0;
    int tableHeight = 0;
    int buttonTop = 0;
    int periodCount = 0;
    int tableClientInset = 0;
    int dateStripHeight = 0;
    int codeColumnWidth = 75;  // what the period columns leave to the codes at least
};

// Where everything of the graph view goes for one client size.
struct ViewLayout {
    PixelRect table;            // right margin equal to the left one
    int firstColumnWidth = 0;   // the series codes
    int periodColumnWidth = 0;  // every period column but the last
    int lastColumnWidth = 0;    // the last period column, to the client edge
    PixelRect previousButton;
    PixelRect nextButton;
    std::vector<PixelRect> boxes;  // one label box per period, above its column
    PixelRect chart;               // the chart area below the table
    PixelRect dates;               // the strip of dates under the chart, as wide as it

    friend bool operator==(const ViewLayout&, const ViewLayout&) = default;
};

// The layout of the graph view: the table keeps its left edge, top and
// height and ends as far from the right edge as it starts from the left;
// each period column is (table right − 75) ÷ count wide and the code column
// takes the rest; the two buttons share the code column's width less two
// pixels and reach down to the table; the boxes stand above the period
// columns (the first one pixel wider to the left, the last reaching the
// table's right edge); the chart runs from the code column's right edge to
// the table's right edge and from just below the table to the left margin
// above the client bottom, less the strip of dates, which lies between the
// chart and that margin. Widths and heights that would be negative in a
// tiny client are 0.
ViewLayout ComputeViewLayout(const ViewLayoutInput& input);

// The period whose box, extended down to chartBottom, holds the point;
// the first such period, or -1.
int HitTestPeriod(const std::vector<PixelRect>& boxes, int chartBottom, int x, int y);

// The period whose box spans column x, edges included (a click in the
// table); the first such period, or -1.
int PeriodAtColumn(const std::vector<PixelRect>& boxes, int x);

// How a series' cumulative rows become a line.
enum class SeriesDrawMode {
    Plain,    // the value at the end of each day
    Shifted,  // what fell due before the period: the value at the end of the day before
    Spikes,   // what falls due within the period: a triangle per change
};

// Spikes for the expected payments due within the period (kind 1), shifted
// for those due before it (kind 0), plain for everything else.
SeriesDrawMode DrawModeOf(const GraphItem& item);

// One summary row as the chart reads it. An invalid day or a null amount
// stands for a missing value.
struct ChartRow {
    Date day;
    Amount amount;

    friend bool operator==(const ChartRow&, const ChartRow&) = default;
};

enum class DrawOpKind {
    MoveTo,  // start a new stretch of line at (x, y)
    LineTo,  // a line from the current point to (x, y)
    Square,  // a filled marker of kMarkerSize pixels with its top left corner at (x, y)
};

inline constexpr int kMarkerSize = 5;

struct DrawOp {
    DrawOpKind kind = DrawOpKind::MoveTo;
    int x = 0;
    int y = 0;

    friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

// The drawing of one series from its rows (the last row before firstDay
// first, then the rows from firstDay on, by day), as the chart has always
// drawn it: a plain or shifted series is a line through the day centres
// from the left edge of the area to its right edge, a spikes series a
// triangle from the zero line on each day with a row. markers adds a square
// at every day centre the line passes (left out for monthly periods). A row
// before firstDay only sets the level the line starts from; a row without an
// amount keeps the level; a row without a day sets the level but draws
// nothing. The operations are not clipped: the caller restricts them to the
// chart area.
std::vector<DrawOp> SeriesDrawOps(const ChartGeometry& geometry, const Date& firstDay, SeriesDrawMode mode,
                                  bool markers, const std::vector<ChartRow>& rows);

}  // namespace brisvale
