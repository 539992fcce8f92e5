/*
 * Turns the chart back into words: the dates along its axis and the value under the pointer.
 * ReadChartAt maps the pointer's column to a day, asks SeriesPointAt for each charted series'
 * point on that day and keeps the nearest one; ChartReadingText then formats that reading. The
 * points follow the same draw modes as SeriesDrawOps, so a change to the drawing rules there must
 * be matched here.
 */
#include "graph/ChartReadout.h"

#include <cmath>
#include <cstdlib>

#include "graph/PeriodTable.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

std::vector<AxisDateLabel> AxisDateLabels(const std::vector<PeriodEntry>& periods) {
    std::vector<AxisDateLabel> labels;
    if (periods.empty() || !periods.front().start.IsValid()) return labels;
    const Date& first = periods.front().start;
    int lastYear = 0;
    for (const PeriodEntry& period : periods) {
        if (!period.start.IsValid()) continue;
        std::string text = std::to_string(period.start.Day()) + "." + std::to_string(period.start.Month()) + ".";
        // The year is written only where it changes, and on the first label. Starts on 1 December
        // 2023, 1 January and 1 February 2024 give "1.12.2023" at day 0, "1.1.2024" at 31 and
        // "1.2." at 62.
        if (period.start.Year() != lastYear) text += std::to_string(period.start.Year());
        lastYear = period.start.Year();
        labels.push_back({period.start.Serial() - first.Serial(), std::move(text)});
    }
    return labels;
}

// The reverse of ChartGeometry::X: with 30 days on 300 pixels from x 100, x 115 is 15 / 300 * 30 =
// 1.5, so day 1. Gives -1 outside the area's columns or without visible days.
std::int32_t DayAtX(const ChartGeometry& geometry, int x) {
    const PixelRect& area = geometry.Area();
    if (geometry.VisibleDays() <= 0 || area.Width() <= 0 || x < area.left || x >= area.right) return -1;
    const double share = static_cast<double>(x - area.left) / static_cast<double>(area.Width());
    const auto day = static_cast<std::int32_t>(std::floor(share * geometry.VisibleDays()));
    return std::min(day, geometry.VisibleDays() - 1);
}

std::optional<ChartPoint> SeriesPointAt(const ChartGeometry& geometry, const Date& firstDay, SeriesDrawMode mode,
                                        const std::vector<ChartRow>& rows, std::int32_t day) {
    if (day < 0 || day >= geometry.VisibleDays() || !firstDay.IsValid()) return std::nullopt;
    const Amount zero = Amount::FromTenThousandths(0);
    // The level at the end of each day: the last amount of the rows up to
    // it, rows before the first day included; a row without an amount keeps
    // the level.
    const auto levelAtEndOf = [&](std::int32_t last) {
        Amount level = zero;
        for (const ChartRow& row : rows) {
            // Relies on rows sorted by day. A last of -1 yields the level from before the first
            // visible day.
            if (row.day.IsValid() && row.day.Serial() - firstDay.Serial() > last) break;
            if (row.amount.IsValid()) level = row.amount;
        }
        return level;
    };
    switch (mode) {
        case SeriesDrawMode::Plain: {
            const Amount level = levelAtEndOf(day);
            return ChartPoint{level, geometry.Y(level)};
        }
        case SeriesDrawMode::Shifted: {
            // With 100 from day 2 and 40 from day 5, a shifted series still reads 100 on day 5 and
            // 40 from day 6.
            const Amount level = levelAtEndOf(day - 1);
            return ChartPoint{level, geometry.Y(level)};
        }
        case SeriesDrawMode::Spikes: break;
    }
    bool spike = false;
    for (const ChartRow& row : rows) {
        if (row.day.IsValid() && row.day.Serial() - firstDay.Serial() == day) spike = true;
    }
    if (!spike) return std::nullopt;
    // A spike's value is the day's change, not its level: from 100 to 40 reads -60.
    const Amount before = levelAtEndOf(day - 1);
    const Amount after = levelAtEndOf(day);
    const std::optional<Amount> change = AddAmounts(after, Amount::FromTenThousandths(-before.value));
    if (!change) return std::nullopt;
    const int zeroY = geometry.Y(zero);
    // Combines whole pixel rows as SeriesDrawOps does for the apex; Y of the change itself could
    // round to another row.
    return ChartPoint{*change, zeroY + geometry.Y(after) - geometry.Y(before)};
}

std::optional<ChartReading> ReadChartAt(const ChartGeometry& geometry, const PeriodTable& table,
                                        const SeriesCatalogue& catalogue, int x, int y, int reach) {
    if (table.PeriodCount() == 0 || !geometry.Area().Contains(x, y)) return std::nullopt;
    const std::int32_t day = DayAtX(geometry, x);
    if (day < 0) return std::nullopt;
    const Date& first = table.Periods().front().start;
    std::optional<ChartReading> nearest;
    // One more than reach, so a point exactly reach pixels away still counts. The strict
    // comparison below leaves a tie to the earlier series.
    int nearestDistance = reach + 1;
    for (const ChartedSeries& series : table.Charted(catalogue)) {
        const std::optional<ChartPoint> point =
            SeriesPointAt(geometry, first, DrawModeOf(*series.item), *series.chartRows, day);
        if (!point) continue;
        const int distance = std::abs(point->y - y);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = ChartReading{series.row, first.AddDays(day), point->value};
        }
    }
    return nearest;
}

std::string ChartReadingText(const ChartReading& reading, const PeriodTable& table, const SeriesCatalogue& catalogue) {
    if (reading.row < 0 || reading.row >= table.RowCount()) return {};
    const std::string code = table.CodeOfRow(reading.row);
    const int index = table.SeriesOfRow(reading.row);
    // An index outside the catalogue is treated like an empty caption, and the code then stands
    // alone.
    const std::string caption = index >= 0 && index < catalogue.Count() ? catalogue.At(index).caption : std::string();
    const std::string name = caption.empty() ? code : code + " – " + caption;
    return name + "\n" + FormatDate(reading.day) + ": " + FormatAmount(reading.value, kUnitHundredth);
}

}  // namespace brisvale
