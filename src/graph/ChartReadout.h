// What the chart says in words: the dates written under the periods, and
// for the tooltip the series whose line passes nearest a point, with its
// day and value there, taken from the rows the chart is drawn from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Amount.h"
#include "common/Date.h"
#include "graph/ChartGeometry.h"
#include "graph/PeriodModel.h"

namespace brisvale {

class PeriodTable;
class SeriesCatalogue;

// A date written under the chart, centred under the day's centre (day 0 is
// the first period's start).
struct AxisDateLabel {
    std::int32_t day = 0;
    std::string text;

    friend bool operator==(const AxisDateLabel&, const AxisDateLabel&) = default;
};

// One label per period, under its first day: "5.3." with the year added
// ("5.3.2003") on the first label and where the year changes from the
// label before. Empty without periods; a period with an invalid start is
// left out.
std::vector<AxisDateLabel> AxisDateLabels(const std::vector<PeriodEntry>& periods);

// The visible day whose share of the area's width holds column x (the days
// split the width evenly, as X places their centres), or -1 for a column
// outside the area or when no day is visible.
std::int32_t DayAtX(const ChartGeometry& geometry, int x);

// A series as the chart shows it on one day: the value and the pixel row
// where its line (a spike: the apex) lies.
struct ChartPoint {
    Amount value;
    int y = 0;

    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// The point a series draws on day (0 = firstDay), from the rows it is drawn
// from (SeriesDrawOps): plain, the value valid at the end of that day;
// shifted, at the end of the day before; spikes, the change on that day,
// nothing on a day without a row. A series without rows stands at 0.
// Nothing for a day outside the visible days.
std::optional<ChartPoint> SeriesPointAt(const ChartGeometry& geometry, const Date& firstDay, SeriesDrawMode mode,
                                        const std::vector<ChartRow>& rows, std::int32_t day);

// What the pointer reads: the table row of the series, the day and value.
struct ChartReading {
    int row = -1;
    Date day;
    Amount value;
};

// The series of table (whose index lies in catalogue and which has chart
// rows) whose point on the day under x lies nearest to row y, when that is
// at most reach pixels away; the first such row on a tie. Nothing outside
// the area, without periods or when no line is near enough.
std::optional<ChartReading> ReadChartAt(const ChartGeometry& geometry, const PeriodTable& table,
                                        const SeriesCatalogue& catalogue, int x, int y, int reach);

// The tooltip of a reading: "<code> – <caption>" (the code alone without a
// caption), then on a second line the day and the value in two decimals:
// "05.03.2003: 1 234,50". Empty for a row the table does not have.
std::string ChartReadingText(const ChartReading& reading, const PeriodTable& table, const SeriesCatalogue& catalogue);

}  // namespace brisvale
