#include "app/ui/GraphPage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>

#include "app/ui/SaveFile.h"
#include "graph/ui/GraphView.h"

namespace brisvale {

namespace {

// Sized in pixels, so that it keeps its size against the view on every
// device (a printer's points are many more pixels than a screen's).
QFont HeadingFont(const GraphView& view) {
    QFont font = view.font();
    font.setPixelSize(QFontInfo(view.font()).pixelSize());
    font.setBold(true);
    return font;
}

constexpr int kHeadingIndent = 6;

// Renders the page into a device of the page's own size in pixels.
void RenderAtViewScale(QPaintDevice& device, GraphView& view, const QString& heading) {
    QPainter painter(&device);
    painter.fillRect(QRect(QPoint(0, 0), GraphPageSize(view)), Qt::white);
    RenderGraphPage(painter, QRectF(QPointF(0, 0), GraphPageSize(view)), view, heading);
}

}  // namespace

QString GraphPageHeadingText(const GraphPageHeading& heading) {
    QStringList parts;
    parts << (heading.agenda.trimmed().isEmpty() ? QStringLiteral("Brisvale")
                                                 : QStringLiteral("Brisvale – %1").arg(heading.agenda.trimmed()));
    parts << heading.periodKind;
    parts << QStringLiteral("ke dni %1").arg(heading.referenceDate);
    parts << QStringLiteral("koeficient %1 %").arg(heading.coefficient);
    return parts.join(QStringLiteral(" · "));
}

int GraphPageHeadingHeight(const GraphView& view) {
    return QFontMetrics(HeadingFont(view)).height() * 2;
}

QSize GraphPageSize(const GraphView& view) {
    return {view.width(), view.height() + GraphPageHeadingHeight(view)};
}

void RenderGraphPage(QPainter& painter, const QRectF& page, GraphView& view, const QString& heading) {
    const QSize size = GraphPageSize(view);
    if (size.width() <= 0 || size.height() <= 0 || page.isEmpty()) return;
    const qreal scale = std::min(page.width() / size.width(), page.height() / size.height());
    painter.save();
    painter.translate(page.left() + (page.width() - size.width() * scale) / 2, page.top());
    painter.scale(scale, scale);

    const int headingHeight = GraphPageHeadingHeight(view);
    painter.setFont(HeadingFont(view));
    painter.setPen(Qt::black);
    painter.drawText(QRect(kHeadingIndent, 0, size.width() - 2 * kHeadingIndent, headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, heading);
    // The view paints itself (with its table) through the painter, so a PDF
    // or an SVG keeps its texts as text.
    view.render(&painter, QPoint(0, headingHeight), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    painter.restore();
}

QString ExportGraphPage(const QString& path, GraphView& view, const QString& heading) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (suffix == QStringLiteral("png")) {
        QImage image(GraphPageSize(view), QImage::Format_RGB32);
        RenderAtViewScale(image, view, heading);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) return QStringLiteral("Obrázek se nepodařilo vytvořit.");
    } else if (suffix == QStringLiteral("pdf")) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Brisvale"));
        pdf.setTitle(heading);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        QPainter painter(&pdf);
        RenderGraphPage(painter, QRectF(painter.viewport()), view, heading);
    } else if (suffix == QStringLiteral("svg")) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(GraphPageSize(view));
        svg.setViewBox(QRect(QPoint(0, 0), GraphPageSize(view)));
        svg.setTitle(heading);
        RenderAtViewScale(svg, view, heading);
    } else {
        return QString::fromUtf8(kUnknownGraphFormat);
    }
    return SaveWholeFile(path, bytes);
}

}  // namespace brisvale
