// The graph view's chart painted from what the last refresh read: the grid
// of the scale, every shown series from its chart rows (PeriodTable) and the
// reserve line. Painting never reads the database, so a repaint works also
// while another program holds it locked.
#pragma once

#include <QFont>
#include <QPen>
#include <vector>

#include "common/Amount.h"
#include "graph/ChartGeometry.h"
#include "graph/ChartReadout.h"

class QPainter;

namespace brisvale {

class PeriodTable;
class SeriesCatalogue;

// The height of the strip of dates under the chart, for its font.
int DateStripHeight(const QFont& font);
// The fewest pixels between two grid lines, so that their values never
// crowd each other: two lines of the grid's font.
int ScaleStepSpacing(const QFont& font);

// The grid: a dotted line (gridPen) at the left edge of every box but the
// first and at every step of the scale (GridValues), each step's value in
// whole crowns just above its line (below it where there is no room above,
// as for a line near the top), in font.
void PaintChartGrid(QPainter& painter, const ChartGeometry& geometry, const ChartScale& scale,
                    const std::vector<PixelRect>& boxes, const QPen& gridPen, const QFont& font);

// Every row of table whose series lies inside catalogue and has chart rows,
// in row order, as SeriesDrawOps lays it out from the first period's start
// in the series' colour, line style and width, clipped to the chart area;
// markers: a square on each day's value (days and weeks, not months).
// Nothing without periods.
void PaintChartSeries(QPainter& painter, const ChartGeometry& geometry, const PeriodTable& table,
                      const SeriesCatalogue& catalogue, bool markers);

// The dates under the chart in strip: a short tick under the centre of each
// label's day and the label centred under it, kept inside the strip's
// width, in font and the grid's grey. Nothing in a strip without height.
void PaintChartDates(QPainter& painter, const ChartGeometry& geometry, const PixelRect& strip,
                     const std::vector<AxisDateLabel>& labels, const QFont& font);

// The reserve as a dashed red line at pixel row y across the chart, with
// "Rezerva <whole crowns>" at its right end, above it, or below it where
// the line runs along the top.
void PaintReserveLine(QPainter& painter, const PixelRect& chart, int y, Amount reserve, const QFont& font);

}  // namespace brisvale
