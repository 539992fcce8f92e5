// The graph view as a printed report: on a white page a heading (agenda,
// period kind, reference date, coefficient, reserve), the period table with
// the series' codes and full names, the chart without the window's chrome
// (no arrows, no side band) with its value axis and dates, a legend of the
// shown series in their colours and lines, and the day of the last import.
// It is drawn from what the view last read (its PeriodTable), never from
// the database. One rendering serves "Export grafu...", "Tisk..." and
// brisvale --export.
#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;
class QPrintPreviewDialog;

namespace brisvale {

class GraphView;

// What the heading and the footer say.
struct GraphPageHeading {
    QString agenda;         // the company name (may be empty)
    QString periodKind;     // "denní zobrazení", as the settings bar names it
    QString referenceDate;  // "05.03.2003"
    int coefficient = 100;  // percent
    QString reserve;        // "920 000,00"; empty: no reserve
    QString lastImport;     // "18.12.2026"; empty: not known
};

// The report's title: "Brisvale – <agenda>", or "Brisvale" without one.
QString GraphPageTitle(const GraphPageHeading& heading);

// The line under the title: "denní zobrazení · ke dni 05.03.2003 ·
// koeficient 100 % · minimální rezerva 920 000,00" (without a reserve:
// "bez minimální rezervy").
QString GraphPageSubtitle(const GraphPageHeading& heading);

// The footer: "Poslední import: 18.12.2026", or "Datum posledního importu
// není známo."
QString GraphPageFooter(const GraphPageHeading& heading);

// The title and the subtitle on one line, as the PDF's title holds them.
QString GraphPageHeadingText(const GraphPageHeading& heading);

// The report's own size in its logical pixels: an A4 landscape page at 96
// dots per inch. A PNG or SVG is written at this size.
QSize GraphPageSize();

// Draws the report into page (in the painter's coordinates), scaled evenly
// from GraphPageSize to fit and centred across, on white. The view must be
// created (OnInitialUpdate); its size plays no role.
void RenderGraphPage(QPainter& painter, const QRectF& page, const GraphView& view, const GraphPageHeading& heading);

// Writes the report into path by its extension (letter case ignored):
// ".png" and ".svg" at GraphPageSize, ".pdf" as one landscape A4 page whose
// texts stay text. An empty text when it was saved, otherwise the reason in
// Czech; a failed save leaves no file behind.
QString ExportGraphPage(const QString& path, const GraphView& view, const GraphPageHeading& heading);

// The reason ExportGraphPage gives for an extension it does not know.
inline constexpr char kUnknownGraphFormat[] = "Graf lze uložit jen jako PNG, PDF nebo SVG (podle přípony souboru).";

// The status bar's word after a successful export into path.
QString ExportedMessage(const QString& path);

// Makes a print preview readable at once: nine tenths of screen (the
// available geometry of the screen it opens on) in both directions, centred
// on it, the page fitted to the width.
void MakePreviewReadable(QPrintPreviewDialog& preview, const QRect& screen);

}  // namespace brisvale
