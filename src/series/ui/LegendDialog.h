// "Legenda & parametry zobrazení": a small floating window that lists every
// series with a swatch of its colour. The swatch works as a button that
// opens the series' display parameters; so does a double-click on a row.
#pragma once

#include <QDialog>
#include <QPointer>

#include "series/ui/LegendList.h"

namespace brisvale {

class DataStore;

class LegendDialog : public QDialog {
    Q_OBJECT
public:
    // A modeless tool window owned by mainWindow, listing store's catalogue
    // as it is now; store must outlive it. The window deletes itself when it
    // is closed (Escape, its close box, close()), so the owner keeps it in a
    // QPointer; the caller shows it.
    LegendDialog(DataStore& store, QWidget* mainWindow);

    // Edits the series of row in the display parameters dialog. After a
    // change the row is repainted, CoefficientChanged is emitted when k
    // changed, then SeriesChanged. Nothing happens for a row outside the
    // catalogue.
    void EditRow(int row);

    // The most rows the list shows before it scrolls.
    static constexpr int kMaxVisibleRows = 20;
    // How many rows the list shows for count series.
    static int VisibleRows(int count);

    LegendList* List() const { return list_; }

signals:
    // The display settings of a series changed: the chart must be repainted.
    void SeriesChanged();
    // k changed and the free money with the coefficient was rebuilt: the
    // views must be told.
    void CoefficientChanged();

protected:
    // Escape closes the legend; Enter edits the selected series (EditRow),
    // or without one hands the keyboard to the owner.
    void keyPressEvent(QKeyEvent* event) override;

private:
    DataStore& store_;
    QPointer<QWidget> mainWindow_;
    LegendList* list_ = nullptr;
};

}  // namespace brisvale
