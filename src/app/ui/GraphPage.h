// The graph view as a page: a heading (agenda, period kind, reference date,
// coefficient) above the table and the chart exactly as the view shows them.
// One rendering serves "Export grafu...", "Tisk..." and brisvale --export.
#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace brisvale {

class GraphView;

// What the heading says.
struct GraphPageHeading {
    QString agenda;         // the company name (may be empty)
    QString periodKind;     // "denní zobrazení", as the settings bar names it
    QString referenceDate;  // "05.03.2003"
    int coefficient = 100;  // percent
};

// "Brisvale – <agenda> · denní zobrazení · ke dni 05.03.2003 · koeficient 100 %"
// (the agenda part left out when it is empty).
QString GraphPageHeadingText(const GraphPageHeading& heading);

// The heading's height in the view's pixels.
int GraphPageHeadingHeight(const GraphView& view);

// The page at the view's own scale: its width and the heading's height
// above its height.
QSize GraphPageSize(const GraphView& view);

// Draws the heading and the view into page (in the painter's coordinates),
// scaled evenly to fit and centred across. The view must be created
// (OnInitialUpdate) and laid out at the size it is to be shown at.
void RenderGraphPage(QPainter& painter, const QRectF& page, GraphView& view, const QString& heading);

// Writes the page into path by its extension (letter case ignored): ".png"
// at the view's own size (GraphPageSize), ".pdf" as one landscape A4 page,
// ".svg" at the view's own size. An empty text when it was saved,
// otherwise the reason in Czech; a failed save leaves no file behind.
QString ExportGraphPage(const QString& path, GraphView& view, const QString& heading);

// The reason ExportGraphPage gives for an extension it does not know.
inline constexpr char kUnknownGraphFormat[] = "Graf lze uložit jen jako PNG, PDF nebo SVG (podle přípony souboru).";

}  // namespace brisvale
