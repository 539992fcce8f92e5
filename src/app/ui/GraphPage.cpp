/*
 * Draws a graph view's last-read data as a one-page report and writes that page as PNG, PDF or
 * SVG. PaintPage works in fixed logical pixels: heading and table are laid from the top down,
 * footer and legend from the bottom up, and the chart gets what is left between them.
 * RenderGraphPage maps those pixels onto a rectangle of the caller's painter, so the three formats
 * share one layout. ExportGraphPage builds the document in memory and only then hands the finished
 * bytes to SaveWholeFile.
 */
#include "app/ui/GraphPage.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSvgGenerator>
#include <algorithm>

#include "app/ui/SaveFile.h"
#include "graph/ChartGeometry.h"
#include "graph/ChartReadout.h"
#include "graph/PeriodTable.h"
#include "graph/ui/ChartPainter.h"
#include "graph/ui/GraphView.h"
#include "series/SeriesCatalogue.h"
#include "series/ui/Colours.h"

namespace brisvale {

namespace {

// The page in logical pixels (A4 landscape at 96 dots per inch) and its parts.
constexpr int kPageWidth = 1123;
constexpr int kPageHeight = 794;
// Text and rules keep inside this margin on all four sides, which leaves 1123 - 2 * 36 = 1051
// pixels across for the table, the chart and the legend.
constexpr int kMargin = 36;
constexpr int kGap = 12;
constexpr int kTitlePixels = 20;
constexpr int kTextPixels = 12;
constexpr int kSmallPixels = 11;
constexpr int kCellPadding = 4;
constexpr int kSwatch = 10;
constexpr int kLegendSample = 28;
// The name column never takes more than this share of the table's width.
constexpr double kMostNameShare = 0.36;
// Below this the chart is not worth drawing; the table keeps its rows.
constexpr int kSmallestChart = 80;

const QColor kInk(0, 0, 0);
const QColor kMuted(90, 90, 90);
const QColor kRule(160, 160, 160);
const QColor kHeaderFill(232, 232, 232);
const QColor kGridLine(208, 208, 208);
// The reserve's warning, as the window's table marks it.
const QColor kWarningFill(255, 214, 214);

// Fonts sized in pixels, so that the page keeps its proportions on every
// device (a printer's points are many more pixels than a screen's).
QFont PageFont(int pixels, bool bold = false) {
    // The families are tried in order, so the measured widths, and with them the column widths and
    // legend rows, depend on which font is installed.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Passes a width and a height because QRect's own right edge is inclusive (left + width - 1).
QRect ToQRect(const PixelRect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}

// An invalid amount and zero both mean that no reserve line is drawn.
bool IsReserveSet(const Amount& reserve) {
    return reserve.IsValid() && reserve.value != 0;
}

// "VPK – Volné peníze s koeficientem 100 %"; the code alone without a caption.
QString SeriesName(const PeriodTable& table, const SeriesCatalogue& catalogue, int row) {
    // A row whose series index lies outside the catalogue still gets a name, its bare code. The
    // two-argument arg fills both places in one pass, so a "%2" inside a code would not be
    // replaced by the caption.
    const QString code = QString::fromStdString(table.CodeOfRow(row));
    const int index = table.SeriesOfRow(row);
    if (index < 0 || index >= catalogue.Count() || catalogue.At(index).caption.empty()) return code;
    return QStringLiteral("%1 – %2").arg(code, QString::fromStdString(catalogue.At(index).caption));
}

// Null when the row has no series in the catalogue; callers then leave out the swatch or the line
// sample but still write the name. The pointer is borrowed from the catalogue.
const GraphItem* ItemOfRow(const PeriodTable& table, const SeriesCatalogue& catalogue, int row) {
    const int index = table.SeriesOfRow(row);
    return index >= 0 && index < catalogue.Count() ? &catalogue.At(index) : nullptr;
}

// The heading: the title, the subtitle under it; returns the bottom.
int PaintHeading(QPainter& painter, const GraphPageHeading& heading) {
    // Both heights come from the font metrics, so the rule and everything below it move with the
    // font in use.
    const QFont title = PageFont(kTitlePixels, true);
    const QFont text = PageFont(kTextPixels);
    const int titleHeight = QFontMetrics(title).height();
    const int textHeight = QFontMetrics(text).height();
    int y = kMargin;
    painter.setPen(kInk);
    painter.setFont(title);
    painter.drawText(QRect(kMargin, y, kPageWidth - 2 * kMargin, titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, GraphPageTitle(heading));
    y += titleHeight + 2;
    painter.setFont(text);
    painter.setPen(kMuted);
    painter.drawText(QRect(kMargin, y, kPageWidth - 2 * kMargin, textHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, GraphPageSubtitle(heading));
    y += textHeight + 4;
    painter.setPen(QPen(kRule, 1));
    painter.drawLine(kMargin, y, kPageWidth - kMargin, y);
    // One pixel below the rule, the first row that is still free.
    return y + 1;
}

// The period table from top: a header row of period labels, then one row
// per shown series with a swatch of its colour, its code and full name and
// the values as the window shows them, warned cells pale red. Returns the
// bottom.
int PaintTable(QPainter& painter, int top, const PeriodTable& table, const SeriesCatalogue& catalogue, Amount reserve) {
    // Columns are measured before anything is painted, because the header, the fills and the rules
    // all take their positions from nameWidth and periodWidth.
    const QFont text = PageFont(kSmallPixels);
    const QFont bold = PageFont(kSmallPixels, true);
    const QFontMetrics metrics(text);
    const int rowHeight = metrics.height() + 2 * kCellPadding - 2;
    const int width = kPageWidth - 2 * kMargin;
    const int periods = table.PeriodCount();

    // The names take what they need, up to their share; the periods share the rest.
    int nameWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("Řada"));
    for (int row = 0; row < table.RowCount(); ++row) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(SeriesName(table, catalogue, row)));
    }
    // Adds the 10-pixel swatch and three paddings, 22 pixels, which the name's rectangle below
    // takes off again. A longest name of 200 pixels gives a column of 222 and fits exactly; the
    // cap is 378 of 1051 pixels, which leaves 356 for text.
    nameWidth = std::min(nameWidth + kSwatch + 3 * kCellPadding, static_cast<int>(width * kMostNameShare));
    // Without periods the names take the whole width, and the test for zero in the next line
    // avoids a division by zero.
    if (periods == 0) nameWidth = width;
    const int periodWidth = periods > 0 ? (width - nameWidth) / periods : 0;
    // Also valid for period == periods, where it gives the right edge of the last column.
    const auto columnLeft = [&](int period) { return kMargin + nameWidth + period * periodWidth; };
    // The integer division may leave a few pixels over, so the table ends at its last column and
    // not at the margin. With a name column of 378 and 10 periods each gets 67, and the right edge
    // is 36 + 378 + 670 = 1084 instead of 1087.
    const int right = periods > 0 ? columnLeft(periods) : kMargin + width;

    int y = top;
    painter.fillRect(QRect(kMargin, y, right - kMargin, rowHeight), kHeaderFill);
    painter.setPen(kInk);
    painter.setFont(bold);
    painter.drawText(QRect(kMargin + kCellPadding, y, nameWidth - 2 * kCellPadding, rowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("Řada"));
    // Labels are right-aligned in the same rectangles as the values, so that they stand over their
    // numbers.
    for (int period = 0; period < periods; ++period) {
        const QString label = QString::fromStdString(PeriodLabel(table.Periods()[static_cast<std::size_t>(period)]));
        painter.drawText(QRect(columnLeft(period) + kCellPadding, y, periodWidth - 2 * kCellPadding, rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, label);
    }
    y += rowHeight;

    painter.setFont(text);
    for (int row = 0; row < table.RowCount(); ++row) {
        const GraphItem* item = ItemOfRow(table, catalogue, row);
        // The fills come first in each row; painted later they would cover the values.
        for (int period = 0; period < periods; ++period) {
            if (table.BelowReserve(row, period, catalogue, reserve)) {
                painter.fillRect(QRect(columnLeft(period), y, periodWidth, rowHeight), kWarningFill);
            }
        }
        if (item != nullptr) {
            painter.fillRect(QRect(kMargin + kCellPadding, y + (rowHeight - kSwatch) / 2, kSwatch, kSwatch),
                             ToQColor(item->colour));
        }
        // Needed in each row, since the row before left the grid line's pen in the painter.
        painter.setPen(kInk);
        const QRect name(kMargin + 2 * kCellPadding + kSwatch, y, nameWidth - 3 * kCellPadding - kSwatch, rowHeight);
        // Names beyond the column's share end in an ellipsis here; the legend writes them in full.
        painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(SeriesName(table, catalogue, row), Qt::ElideRight, name.width()));
        for (int period = 0; period < periods; ++period) {
            painter.drawText(QRect(columnLeft(period) + kCellPadding, y, periodWidth - 2 * kCellPadding, rowHeight),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromStdString(table.CellText(row, period)));
        }
        y += rowHeight;
        painter.setPen(QPen(kGridLine, 1));
        // The line takes the row's last pixel row, so it adds nothing to the table's height.
        painter.drawLine(kMargin, y - 1, right - 1, y - 1);
    }
    painter.setPen(QPen(kRule, 1));
    painter.setBrush(Qt::NoBrush);
    // An outline drawn one pixel wide covers one pixel more than its rectangle's size, hence the
    // -1: the frame lands on the table's own last column and row. It comes after the rows so that
    // their fills and grid lines do not cover it.
    painter.drawRect(QRect(kMargin, top, right - kMargin - 1, y - top - 1));
    // One rule at the left edge of each period, the first of them closing the name column; the
    // frame already serves as the last right edge.
    for (int period = 0; period < periods; ++period)
        painter.drawLine(columnLeft(period), top, columnLeft(period), y - 1);
    return y;
}

// One legend entry's width: a sample of the line, a gap and the name.
int LegendEntryWidth(const QFontMetrics& metrics, const QString& name) {
    // The three paddings at the end keep neighbouring entries apart. A name of 100 pixels takes 28
    // + 4 + 100 + 12 = 144.
    return kLegendSample + kCellPadding + metrics.horizontalAdvance(name) + 3 * kCellPadding;
}

// The legend's entries flow in rows across the page, each a sample of the
// series' line and its name. The height they need at the page's width.
int LegendHeight(const PeriodTable& table, const SeriesCatalogue& catalogue) {
    // A dry run of PaintLegend: both must measure with the same font and wrap by the same rule, or
    // the space kept free would not match the rows drawn.
    const QFontMetrics metrics(PageFont(kSmallPixels));
    int x = 0;
    // An empty table needs no legend row and gives a height of 0.
    int rows = table.RowCount() > 0 ? 1 : 0;
    for (int row = 0; row < table.RowCount(); ++row) {
        const int entry = LegendEntryWidth(metrics, SeriesName(table, catalogue, row));
        // With x > 0 an entry wider than the page stays on its own row and does not leave an empty
        // one before it. Three entries of 400 pixels wrap at the third, as 800 + 400 exceeds 1051,
        // and give two rows.
        if (x > 0 && x + entry > kPageWidth - 2 * kMargin) {
            ++rows;
            x = 0;
        }
        x += entry;
    }
    return rows * (metrics.height() + 2);
}

// Draws the rows LegendHeight has counted. Here x starts at the margin instead of 0, so both sides
// of the wrapping test are shifted by kMargin and the breaks fall in the same places.
void PaintLegend(QPainter& painter, int top, const PeriodTable& table, const SeriesCatalogue& catalogue) {
    const QFont font = PageFont(kSmallPixels);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height() + 2;
    painter.setFont(font);
    int x = kMargin;
    int y = top;
    for (int row = 0; row < table.RowCount(); ++row) {
        const QString name = SeriesName(table, catalogue, row);
        const int entry = LegendEntryWidth(metrics, name);
        if (x > kMargin && x + entry > kPageWidth - kMargin) {
            x = kMargin;
            y += lineHeight;
        }
        if (const GraphItem* item = ItemOfRow(table, catalogue, row)) {
            // At least 1, because a Qt pen of width 0 is always one device pixel wide and would be
            // a hairline on a fine printer. Flat caps end the sample exactly at its 28 pixels.
            painter.setPen(
                QPen(ToQColor(item->colour), std::max(item->lineWidth, 1), PenStyleOf(item->lineStyle), Qt::FlatCap));
            painter.drawLine(x, y + lineHeight / 2, x + kLegendSample, y + lineHeight / 2);
        }
        painter.setPen(kInk);
        painter.drawText(QRect(x + kLegendSample + kCellPadding, y, entry - kLegendSample - kCellPadding, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        x += entry;
    }
}

// The chart in area: white, framed, its grid with the values, the series,
// the dates under it and the reserve line, all from what the table read.
void PaintChart(QPainter& painter, const PixelRect& whole, const PeriodTable& table, const SeriesCatalogue& catalogue,
                PeriodKind kind, Amount reserve) {
    // The same font gives the height of the date strip, the spacing of the scale's steps and the
    // labels, so the space reserved matches what is written.
    const QFont font = PageFont(kSmallPixels);
    const int strip = DateStripHeight(font);
    // The dates take their strip from the bottom of the area. The lower bound keeps the chart's
    // height from going negative when the area is lower than the strip.
    const PixelRect chart{whole.left, whole.top, whole.right, std::max(whole.top, whole.bottom - strip)};
    const PixelRect dates{chart.left, chart.bottom, chart.right, whole.bottom};
    // The number of intervals follows from the chart's height, so the scale has to be computed
    // after the date strip is taken off.
    const ChartScale scale = ComputeScale(table.Range(), ScaleIntervalsFor(chart.Height(), ScaleStepSpacing(font)));
    // Both end days count, hence the + 1: periods from the 1st to the 5th cover 5 days. It stays 0
    // without periods, and the division below is then skipped.
    std::int32_t days = 0;
    if (table.PeriodCount() > 0)
        days = table.Periods().back().end.Serial() - table.Periods().front().start.Serial() + 1;
    const ChartGeometry geometry(chart, scale, days);

    painter.fillRect(ToQRect(whole), Qt::white);
    // The period boundaries as the grid's vertical lines.
    std::vector<PixelRect> boxes;
    for (const AxisDateLabel& label : AxisDateLabels(table.Periods())) {
        // The product is formed in 64 bits so that a long span of days cannot overflow. Day 3 of
        // 10 on a chart 1051 pixels wide lies 3153 / 10 = 315 pixels from its left edge.
        const int left =
            days > 0 ? chart.left + static_cast<int>(std::int64_t{label.day} * chart.Width() / days) : chart.left;
        // Each box has neither width nor height: only its left edge carries a position for the
        // grid.
        boxes.push_back({left, chart.top, left, chart.top});
    }
    PaintChartGrid(painter, geometry, scale, boxes, QPen(kGridLine, 1, Qt::DotLine), font);
    PaintChartSeries(painter, geometry, table, catalogue, kind != PeriodKind::Monthly);
    // A reserve outside the scale would fall outside the chart, so its line is left out.
    if (IsReserveSet(reserve) && reserve.value >= scale.min.value && reserve.value <= scale.max.value) {
        PaintReserveLine(painter, chart, geometry.Y(reserve), reserve, font);
    }
    PaintChartDates(painter, geometry, dates, AxisDateLabels(table.Periods()), font);
    painter.setPen(QPen(kRule, 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn one pixel outside the area, so the frame covers nothing of the chart.
    painter.drawRect(QRect(whole.left - 1, whole.top - 1, whole.Width() + 1, whole.Height() + 1));
}

// The whole page in its logical pixels.
void PaintPage(QPainter& painter, const GraphView& view, const GraphPageHeading& heading) {
    // Both references belong to the view or what it holds; nothing is copied or read anew while
    // the page is painted.
    const PeriodTable& table = view.TableData();
    const SeriesCatalogue& catalogue = view.Catalogue();
    // Covers every pixel of the page, which matters for the PNG, whose image starts with undefined
    // contents.
    painter.fillRect(QRect(0, 0, kPageWidth, kPageHeight), Qt::white);

    int y = PaintHeading(painter, heading) + kGap;
    y = PaintTable(painter, y, table, catalogue, view.Reserve()) + kGap;

    const QFont small = PageFont(kSmallPixels);
    const int footerHeight = QFontMetrics(small).height();
    const int footerTop = kPageHeight - kMargin - footerHeight;
    // The legend is measured before it is drawn, since the chart above it needs to know where it
    // begins.
    const int legendHeight = LegendHeight(table, catalogue);
    const int legendTop = footerTop - kGap - legendHeight;
    const int chartBottom = legendTop - kGap;
    // Each table row takes height from the chart. Once fewer than 80 pixels remain, the chart is
    // dropped.
    if (chartBottom - y >= kSmallestChart) {
        PaintChart(painter, {kMargin, y, kPageWidth - kMargin, chartBottom}, table, catalogue, view.Periods().Kind(),
                   view.Reserve());
    }
    // The maximum keeps the legend from being drawn over a tall table.
    PaintLegend(painter, std::max(legendTop, y), table, catalogue);

    painter.setFont(small);
    painter.setPen(kMuted);
    painter.drawText(QRect(kMargin, footerTop, kPageWidth - 2 * kMargin, footerHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, GraphPageFooter(heading));
}

}  // namespace

QString GraphPageTitle(const GraphPageHeading& heading) {
    // An agenda of blanks alone counts as none.
    const QString agenda = heading.agenda.trimmed();
    return agenda.isEmpty() ? QStringLiteral("Brisvale") : QStringLiteral("Brisvale – %1").arg(agenda);
}

QString GraphPageSubtitle(const GraphPageHeading& heading) {
    QStringList parts;
    parts << heading.periodKind;
    parts << QStringLiteral("ke dni %1").arg(heading.referenceDate);
    // Only "%1" is a placeholder; the percent sign at the end has no digit after it and stays as
    // it is.
    parts << QStringLiteral("koeficient %1 %").arg(heading.coefficient);
    parts << (heading.reserve.isEmpty() ? QStringLiteral("bez minimální rezervy")
                                        : QStringLiteral("minimální rezerva %1").arg(heading.reserve));
    return parts.join(QStringLiteral(" · "));
}

QString GraphPageFooter(const GraphPageHeading& heading) {
    if (heading.lastImport.isEmpty()) return QStringLiteral("Datum posledního importu není známo.");
    return QStringLiteral("Poslední import: %1").arg(heading.lastImport);
}

QString GraphPageHeadingText(const GraphPageHeading& heading) {
    return GraphPageTitle(heading) + QStringLiteral(" · ") + GraphPageSubtitle(heading);
}

QSize GraphPageSize() {
    return {kPageWidth, kPageHeight};
}

void RenderGraphPage(QPainter& painter, const QRectF& page, const GraphView& view, const GraphPageHeading& heading) {
    // An empty rectangle would give a scale of zero or less.
    if (page.isEmpty()) return;
    // The smaller ratio makes the whole page fit without distortion. A rectangle of 1400 by 794
    // gives scale 1 and a left offset of (1400 - 1123) / 2 = 138.5; height left over stays at the
    // bottom.
    const qreal scale = std::min(page.width() / kPageWidth, page.height() / kPageHeight);
    // The caller gets its painter back with its transformation, pen and font unchanged.
    painter.save();
    painter.translate(page.left() + (page.width() - kPageWidth * scale) / 2, page.top());
    painter.scale(scale, scale);
    PaintPage(painter, view, heading);
    painter.restore();
}

QString ExportGraphPage(const QString& path, const GraphView& view, const GraphPageHeading& heading) {
    // The extension alone chooses the format; one it does not know returns before anything at path
    // is touched.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (suffix == QStringLiteral("png")) {
        QImage image(GraphPageSize(), QImage::Format_RGB32);
        {
            // The painter's block ends before the image is saved, so that painting is finished by
            // then.
            QPainter painter(&image);
            RenderGraphPage(painter, QRectF(QPointF(0, 0), GraphPageSize()), view, heading);
        }
        if (!image.save(&buffer, "PNG")) return QStringLiteral("Obrázek se nepodařilo vytvořit.");
    } else if (suffix == QStringLiteral("pdf")) {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Brisvale"));
        pdf.setTitle(GraphPageHeadingText(heading));
        // Set before the painter is created, because the viewport taken from it below depends on
        // the layout. Zero margins make that viewport the whole sheet.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
        QPainter painter(&pdf);
        // The page itself is white too, where the report leaves a strip.
        painter.fillRect(painter.viewport(), Qt::white);
        RenderGraphPage(painter, QRectF(painter.viewport()), view, heading);
    } else if (suffix == QStringLiteral("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(GraphPageSize());
        // The view box equals the size, so one logical pixel is one SVG unit. The painter is
        // declared after the generator and thus ends first, which completes the document in the
        // buffer.
        svg.setViewBox(QRect(QPoint(0, 0), GraphPageSize()));
        svg.setTitle(GraphPageHeadingText(heading));
        QPainter painter(&svg);
        RenderGraphPage(painter, QRectF(QPointF(0, 0), GraphPageSize()), view, heading);
    } else {
        return QString::fromUtf8(kUnknownGraphFormat);
    }
    buffer.close();
    // Reached only with a complete document; the text returned by the save is passed on as the
    // result.
    return SaveWholeFile(path, bytes);
}

QString ExportedMessage(const QString& path) {
    // The path is shown as the platform writes it, with backslashes on Windows.
    return QStringLiteral("Uloženo do souboru %1").arg(QDir::toNativeSeparators(path));
}

void MakePreviewReadable(QPrintPreviewDialog& preview, const QRect& screen) {
    // An empty rectangle leaves the dialog's size and place alone. A screen of 1920 by 1040 at the
    // origin gives 1728 by 936, placed at (95, 51).
    if (!screen.isEmpty()) {
        const QSize size(screen.width() * 9 / 10, screen.height() * 9 / 10);
        preview.resize(size);
        preview.move(screen.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    // Through the dialog's own button where it has one, so that its toolbar
    // shows the fitting in force.
    if (auto* fitWidth = preview.findChild<QAction*>(QStringLiteral("fitWidthAction"))) {
        fitWidth->trigger();
    } else if (auto* widget = preview.findChild<QPrintPreviewWidget*>()) {
        widget->fitToWidth();
    }
}

}  // namespace brisvale
