// The legend's list of every series with a swatch of its colour, which
// works as a button.
#pragma once

#include <QTreeWidget>

namespace brisvale {

class DataStore;

// The legend's list: one row per series, filled once, drawn by hand: a push
// button with the series' colour in the first column, the code and the
// caption after it, all on the button face colour, with no selection shown.
class LegendList : public QTreeWidget {
    Q_OBJECT
public:
    // One row per series of store's catalogue in catalogue order; store
    // must outlive the list. The row's series index is its row number.
    LegendList(const DataStore& store, QWidget* parent);

    // The height of one row in pixels: that of the first row, 15 when there
    // is none.
    int RowHeight() const;
    // The swatch cell of row (the first column) in viewport coordinates;
    // empty for a row the list does not have.
    QRect SwatchRect(int row) const;
    // Takes the code and caption of row's series from the catalogue again.
    void RefreshRow(int row);

    // The row whose swatch is held down, -1 when none.
    int PressedRow() const { return tracking_ ? pressedRow_ : -1; }
    // Whether that swatch looks pressed (the pointer is over it).
    bool SwatchPressed() const { return tracking_ && pressed_; }

signals:
    // A swatch was clicked or a row double-clicked: the user wants to edit
    // the series of row.
    void EditRequested(int row);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The row whose swatch lies under point, -1 when none.
    int SwatchRowAt(const QPoint& point) const;

    const DataStore& store_;
    bool tracking_ = false;
    bool pressed_ = false;
    int pressedRow_ = -1;
    QRect swatch_;
};

}  // namespace brisvale
