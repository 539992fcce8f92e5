// "Parametry zobrazení": the colour, line style and line width of one series
// and, for the free money with the coefficient, the coefficient k. The
// dialog edits copies; EditSeries puts the result into the catalogue and
// rebuilds what a new k changes.
#pragma once

#include <QDialog>

#include "series/GraphItem.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace brisvale {

class DataStore;
class UserInterface;

// What the graph view says when its display parameters command finds no
// series row selected.
inline constexpr char kSelectSeriesMessage[] = "Klikněte na položce, kterou chcete změnit!";
// What the dialog says on OK when no line style is chosen and the width is 1.
inline constexpr char kSelectLineStyleMessage[] = "Vyberte typ čáry!";
// The caption the dialog shows for the free money with the coefficient,
// without the percentage, which the dialog itself edits.
inline constexpr char kCoefficientSeriesCaption[] = "Volné peníze s koeficientem";

class SeriesParamsDialog : public QDialog {
    Q_OBJECT
public:
    // Edits a copy of series and of coefficient (k, whole percent). The
    // controls for k show only when the series' type is 10. Messages go to
    // ui, which must outlive the dialog.
    SeriesParamsDialog(const GraphItem& series, int coefficient, UserInterface& ui, QWidget* parent);

    // OK: reads k (0..100) and the width (1..5) and takes the chosen line
    // style. An invalid number, or no line style at width 1, is told to the
    // user and keeps the dialog open; with no style chosen and a width of 2
    // or more the line is solid.
    void accept() override;

    // The edited copy. While the dialog is open it holds the current colour
    // and the last valid width; after OK also the line style and width read.
    const GraphItem& Series() const { return series_; }
    // k as read on OK (the value given until then).
    int Coefficient() const { return coefficient_; }

    // Opens the colour chooser with the current colour; a different colour
    // chosen with OK becomes the current one and the samples are repainted.
    void ChooseColour();

    // The controls, for the tests that drive the dialog.
    QLabel* CaptionBox() const { return caption_; }
    QLineEdit* CoefficientEdit() const { return coefficientEdit_; }
    QWidget* CoefficientSpin() const { return coefficientSpin_; }
    QLabel* PercentLabel() const { return percent_; }
    QWidget* Swatch() const { return swatch_; }
    QPushButton* ColourButton() const { return colourButton_; }
    QListWidget* LineStyleList() const { return styles_; }
    QLineEdit* WidthEdit() const { return widthEdit_; }
    QWidget* WidthSpin() const { return widthSpin_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    // Reads a whole number low..high from edit, or tells the user what is
    // wrong, gives the edit the focus and returns false.
    bool ReadWholeNumber(QLineEdit* edit, int low, int high, int& value);
    // The samples follow every valid width as it is typed.
    void OnWidthTextChanged();

    UserInterface& ui_;
    GraphItem series_;
    int coefficient_;
    QLabel* caption_ = nullptr;
    QLineEdit* coefficientEdit_ = nullptr;
    QWidget* coefficientSpin_ = nullptr;
    QLabel* percent_ = nullptr;
    QWidget* swatch_ = nullptr;
    QPushButton* colourButton_ = nullptr;
    QListWidget* styles_ = nullptr;
    QLineEdit* widthEdit_ = nullptr;
    QWidget* widthSpin_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// What one editing of a series came to.
struct EditSeriesResult {
    bool accepted = false;            // the user pressed OK
    bool coefficientChanged = false;  // k changed: type 10 was rebuilt, views must be told
    bool changed = false;             // the series or k changed: the chart must be repainted
};

// Edits the series at seriesIndex of store's catalogue in the dialog, modal
// over parent. On OK with a new colour, line style, width or k, the series
// takes them (ApplySeriesParams). Nothing happens for an index outside the
// catalogue. The caller repaints and, when k changed, tells the views.
EditSeriesResult EditSeries(DataStore& store, int seriesIndex, QWidget* parent);

// The graph view's editing of its selected row: with no row selected
// (seriesIndex -1) tells the user to pick one and returns nothing accepted;
// otherwise EditSeries.
EditSeriesResult EditSelectedSeries(DataStore& store, int seriesIndex, QWidget* parent);

// Puts the result of the dialog into store: when k differs from store's it
// is stored, the free money with the coefficient (type 10) is rebuilt when
// the database is open, and the first series of type 10 is renamed with the
// new k; the series at seriesIndex takes colour, line style and width from
// edited. Returns accepted, and what changed; when nothing differs nothing
// is written or rebuilt. An index outside the catalogue changes nothing.
EditSeriesResult ApplySeriesParams(DataStore& store, int seriesIndex, const GraphItem& edited, int coefficient);

}  // namespace brisvale
