// The graph view's period table: a report list without a header, one row
// per shown series with the series code (or name) on a grey cell and one
// value per period in the series' colour on light grey. It paints
// everything itself: the selected row in the selection colour (its values on
// a pale tint of it, so that every series' colour stays legible), the cell
// of the selected period framed, and the keyboard focus. It shows a
// PeriodTableModel: what the rows and columns hold is the model's, the
// colours the catalogue's.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTableView>

class QPainter;

namespace brisvale {

class PeriodTableModel;

class PeriodTableWidget : public QTableView {
    Q_OBJECT
public:
    // The list over model, which must outlive it.
    explicit PeriodTableWidget(PeriodTableModel& model, QWidget* parent = nullptr);

    // The model's rows and columns (QTableWidget's names, which the view's
    // callers have always used).
    int rowCount() const;
    int columnCount() const;

    // The catalogue index of row's series, or -1 for a row that does not
    // exist.
    int SeriesIndexOfRow(int row) const;

    // The text of a cell as the model gives it; empty outside the table.
    QString CellText(int row, int column) const;

    // Whether a value cell is drawn with the reserve's warning fill (a
    // pale rose under the series' colour and a red stripe at its left edge),
    // as the model tells; false outside the table and on the code column.
    bool CellWarning(int row, int column) const;

    // The one selected row, or -1.
    int SelectedRow() const;
    // Selects row (and makes its cell of the selected period current); -1
    // clears the selection.
    void SelectRow(int row);
    // The period whose column is marked (0-based), or -1; the current cell
    // moves with it, so that a screen reader follows the period too.
    void SetSelectedPeriod(int period);
    int SelectedPeriod() const { return selectedPeriod_; }

    // The height of every row in pixels.
    int RowHeight() const;

    // The bounds of cell (row, column) in viewport coordinates, or an empty
    // rectangle when the cell does not exist.
    QRect CellBounds(int row, int column) const;

    // Repaints one row.
    void RedrawRow(int row);

signals:
    // A press of the left button anywhere in the list (also below the
    // rows), at pos in the list's own coordinates.
    void Clicked(QPoint pos);
    // A press of the right button; onRow tells whether it hit a row (which
    // is then selected). globalPos is where a menu opens.
    void RightClicked(QPoint pos, QPoint globalPos, bool onRow);
    // A double click of the left button; row is -1 below the rows.
    void DoubleClicked(QPoint pos, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The background outside the code column: light grey, a black line right
    // of the codes and a thin line between the period columns.
    void EraseBackground(QPainter& painter);
    // One row: the code cell and the value cells.
    void DrawItem(QPainter& painter, int row);
    QPoint ToListCoordinates(QPoint viewportPos) const;
    // Makes the cell of the selected row and period current, without
    // changing the selection.
    void FollowSelectedPeriod();

    PeriodTableModel& model_;
    int selectedPeriod_ = -1;
    // The series of the selected row while the model is reset (the shown
    // series change), so that its row is selected again afterwards.
    int seriesKeptSelected_ = -1;
};

}  // namespace brisvale
