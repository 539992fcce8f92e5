/*
 * Paints the parts of the period chart with QPainter: grid with values, series lines and squares,
 * date strip and reserve line. Pixel positions come from a ChartGeometry or from the caller, so
 * the code keeps no state between calls. The two height helpers tell the layout how much room the
 * same fonts will need here. Each painting function that changes the painter saves it first and
 * restores it before returning, so the parts can be painted one after another.
 */
#include "graph/ui/ChartPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>

#include "graph/PeriodTable.h"
#include "series/SeriesCatalogue.h"
#include "series/ui/Colours.h"

namespace brisvale {

namespace {

const QColor kGridLabel = ToQColor(0x808080);
const QColor kReserveLine(204, 0, 0);
// The ticks of the dates under the chart, in pixels.
constexpr int kDateTick = 3;

QRect ToQRect(const PixelRect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}

// Works in three passes: the operations are sorted into polylines and squares, the polylines are
// joined into a single path, and path and squares are then drawn in the order the mode asks for.
void DrawSeries(QPainter& painter, const GraphItem& item, SeriesDrawMode mode, const std::vector<DrawOp>& ops) {
    // Level stretches run through many day centres; one segment per stretch
    // strokes evenly, where joins between level pieces would leave faint
    // marks on a smooth line.
    std::vector<QPolygon> lines;
    std::vector<QRect> squares;
    for (const DrawOp& op : ops) {
        switch (op.kind) {
            case DrawOpKind::MoveTo: lines.emplace_back(QPolygon{QPoint(op.x, op.y)}); break;
            case DrawOpKind::LineTo: {
                // A LineTo with no MoveTo before it opens a line of its own, and its point becomes
                // that line's first point.
                if (lines.empty()) lines.emplace_back();
                QPolygon& line = lines.back();
                const qsizetype n = line.size();
                // Moves the last point instead of adding one when three points are level and run
                // the same way. After (0,5) and (10,5), a point (20,5) gives 10 * 10 >= 0, so the
                // end moves to 20; a point (4,5) gives 10 * -6 < 0 and is added, so a line that
                // turns back keeps its full reach.
                if (n >= 2 && line[n - 1].y() == op.y && line[n - 2].y() == op.y &&
                    (line[n - 1].x() - line[n - 2].x()) * (op.x - line[n - 1].x()) >= 0) {
                    line[n - 1].setX(op.x);
                } else {
                    line << QPoint(op.x, op.y);
                }
                break;
            }
            case DrawOpKind::Square: squares.emplace_back(op.x, op.y, kMarkerSize, kMarkerSize); break;
        }
    }
    QPainterPath path;
    for (const QPolygon& line : lines) {
        // A line of a single point has nothing to stroke; such a day shows only through its
        // square, if it has one.
        if (line.size() < 2) continue;
        path.moveTo(line.front());
        for (qsizetype i = 1; i < line.size(); ++i) path.lineTo(line[i]);
    }
    const QColor colour = ToQColor(item.colour);
    const int width = std::max(item.lineWidth, 1);
    const Qt::PenStyle style = PenStyleOf(item.lineStyle);

    const auto strokeLine = [&] {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A line of odd width is centred on the pixel row, so that its level
        // stretches stay sharp while its slopes are smooth.
        if (width % 2 == 1) painter.translate(0.5, 0.5);
        // Caps are applied to every dash as well as to the line's ends. Round ones would lengthen
        // the dashes and close the gaps of a broken line, so only a solid line gets them.
        QPen pen(colour, width, style, style == Qt::SolidLine ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin);
        painter.setPen(pen);
        // Without this the painter's current brush would fill the area enclosed by the path.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
    };
    const auto markSquares = [&] {
        for (const QRect& square : squares) painter.fillRect(square, colour);
    };
    // A line passes over its day squares; a spike's square sits on its apex.
    if (mode == SeriesDrawMode::Spikes) {
        strokeLine();
        markSquares();
    } else {
        markSquares();
        strokeLine();
    }
}

}  // namespace

// Text height plus the tick plus one row for the axis line: a font 14 pixels high gives 14 + 3 + 1
// = 18. PaintChartDates takes the same 3 + 1 off again for its text, so the two must change
// together.
int DateStripHeight(const QFont& font) {
    return QFontMetrics(font).height() + kDateTick + 1;
}

int ScaleStepSpacing(const QFont& font) {
    return 2 * QFontMetrics(font).height();
}

void PaintChartGrid(QPainter& painter, const ChartGeometry& geometry, const ChartScale& scale,
                    const std::vector<PixelRect>& boxes, const QPen& gridPen, const QFont& font) {
    const PixelRect& chart = geometry.Area();
    painter.save();
    painter.setPen(gridPen);
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        const int x = boxes[i].left;
        if (chart.bottom > chart.top) painter.drawLine(x, chart.bottom, x, chart.top + 1);
    }
    painter.setFont(font);
    const int textHeight = QFontMetrics(font).height();
    for (const Amount& value : GridValues(scale)) {
        const int y = geometry.Y(value);
        painter.setPen(gridPen);
        if (chart.right > chart.left) painter.drawLine(chart.left, y, chart.right - 1, y);
        QRect label(chart.left + 2, chart.top, chart.Width() - 2, y - 1 - chart.top);
        int flags = Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine;
        // The room above the line is too low for the text. With the chart's top at 100, a line at
        // 110 and text 14 high, only 9 pixels are free, so the label starts at 111 instead, cut to
        // what is left above the chart's bottom.
        if (label.height() < textHeight) {
            label = QRect(chart.left + 2, y + 1, chart.Width() - 2, std::min(textHeight, chart.bottom - y - 1));
            flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        }
        if (label.width() <= 0 || label.height() <= 0) continue;
        painter.save();
        painter.setClipRect(label, Qt::IntersectClip);
        painter.setPen(kGridLabel);
        painter.drawText(label, flags, QString::fromStdString(FormatAmount(value, kUnitWhole)));
        painter.restore();
    }
    painter.restore();
}

void PaintChartSeries(QPainter& painter, const ChartGeometry& geometry, const PeriodTable& table,
                      const SeriesCatalogue& catalogue, bool markers) {
    // The first period's start is day zero of the horizontal axis, and front() on an empty list
    // would be undefined.
    if (table.PeriodCount() == 0) return;
    const Date& first = table.Periods().front().start;
    painter.save();
    // Squares and thick lines reach past the pixel of their value, so those near an edge would
    // otherwise spill over the frame.
    painter.setClipRect(ToQRect(geometry.Area()), Qt::IntersectClip);
    for (const ChartedSeries& series : table.Charted(catalogue)) {
        const SeriesDrawMode mode = DrawModeOf(*series.item);
        DrawSeries(painter, *series.item, mode, SeriesDrawOps(geometry, first, mode, markers, *series.chartRows));
    }
    painter.restore();
}

void PaintChartDates(QPainter& painter, const ChartGeometry& geometry, const PixelRect& strip,
                     const std::vector<AxisDateLabel>& labels, const QFont& font) {
    if (strip.Height() <= 0 || strip.Width() <= 0) return;
    painter.save();
    painter.setClipRect(ToQRect(strip), Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(kGridLabel);
    const QFontMetrics metrics(font);
    constexpr int kTick = kDateTick;
    // The axis along the chart's bottom, the ticks hanging from it.
    painter.drawLine(strip.left, strip.top, strip.right - 1, strip.top);
    for (const AxisDateLabel& label : labels) {
        const int x = geometry.X(label.day);
        painter.drawLine(x, strip.top, x, strip.top + kTick);
        const QString text = QString::fromStdString(label.text);
        const int width = metrics.horizontalAdvance(text) + 2;
        // Centres the label, then pushes it inside the strip. In a strip from 100 to 400 a label
        // 60 wide centred at 110 moves from 80 to 100, and one centred at 395 moves from 365 to
        // 340. The inner max keeps the upper bound from falling below the lower one when the label
        // is wider than the strip, which std::clamp does not allow.
        const int left = std::clamp(x - width / 2, strip.left, std::max(strip.left, strip.right - width));
        painter.drawText(QRect(left, strip.top + kTick + 1, width, strip.Height() - kTick - 1),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter.restore();
}

void PaintReserveLine(QPainter& painter, const PixelRect& chart, int y, Amount reserve, const QFont& font) {
    if (chart.right <= chart.left) return;
    painter.save();
    painter.setClipRect(ToQRect(chart), Qt::IntersectClip);
    painter.setPen(QPen(kReserveLine, 1, Qt::DashLine));
    painter.drawLine(chart.left, y, chart.right - 1, y);
    // The label sits above the line at the right end, away from the grid's
    // values at the left; below it when the line runs along the top.
    painter.setFont(font);
    const QString label = QStringLiteral("Rezerva %1").arg(QString::fromStdString(FormatAmount(reserve, kUnitWhole)));
    const int textHeight = QFontMetrics(font).height();
    // With the chart's top at 100 and text 14 high, a line at 115 still has its label above, from
    // 100 to 113, while a line at 110 gets it below, from 112.
    const bool above = y - textHeight - 1 >= chart.top;
    const QRect box(chart.left, above ? y - textHeight - 1 : y + 2, chart.Width() - 4, textHeight);
    painter.setPen(kReserveLine);
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, label);
    painter.restore();
}

}  // namespace brisvale
