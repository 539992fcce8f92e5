#include "graph/ui/PeriodTableWidget.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <utility>

#include "graph/ui/PeriodTableModel.h"
#include "series/SeriesCatalogue.h"
#include "series/ui/Colours.h"

namespace brisvale {

namespace {

const QColor kCellFill = ToQColor(0xEFEFEF);
const QColor kCodeFill = ToQColor(0xA0A0A0);
const QColor kCodeText = ToQColor(0xFFFFFF);
const QColor kBlack = ToQColor(0x000000);
// The reserve's warning: pale, so that every series' colour stays legible on
// it, with a stripe that tells it apart from the plain cells without colour
// vision.
const QColor kWarningFill(255, 214, 214);
const QColor kWarningStripe(204, 0, 0);
constexpr int kWarningStripeWidth = 3;
// How much of the selection colour tints the value cells of the selected
// row: enough to see the row at a glance, little enough that the series'
// colours (yellow and light green among them) stay legible on it.
constexpr double kSelectionTint = 0.22;

QColor Blend(const QColor& under, const QColor& over, double share) {
    const auto mix = [share](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()), mix(under.blue(), over.blue()));
}

// A rectangle with its right and bottom edges outside, as the cells are
// measured here.
struct Edges {
    int left;
    int top;
    int right;
    int bottom;

    QRect ToRect() const { return {left, top, right - left, bottom - top}; }
};

Edges EdgesOf(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

// Text on one line in r, cut with an ellipsis at its end when too long.
void DrawCellText(QPainter& painter, const Edges& r, const QString& text, Qt::Alignment horizontal) {
    if (r.right <= r.left) return;
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, r.right - r.left);
    painter.drawText(r.ToRect(), static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

}  // namespace

PeriodTableWidget::PeriodTableWidget(PeriodTableModel& model, QWidget* parent) : QTableView(parent), model_(model) {
    setModel(&model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The last column always reaches the right edge of the client area, also
    // when a vertical scroll bar comes or goes.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setFrameShape(QFrame::NoFrame);
    // Below the rows the code column shows what lies behind the list.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);

    connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const int row = SelectedRow();
        seriesKeptSelected_ = row >= 0 ? SeriesIndexOfRow(row) : -1;
    });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        const int series = std::exchange(seriesKeptSelected_, -1);
        if (series < 0) return;
        for (int row = 0; row < rowCount(); ++row) {
            if (SeriesIndexOfRow(row) == series) {
                SelectRow(row);
                return;
            }
        }
    });
    // The current cell stays in the selected period whichever row the
    // keyboard or the mouse selects.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        FollowSelectedPeriod();
        viewport()->update();
    });
    connect(&model_, &QAbstractItemModel::columnsInserted, this, [this] { FollowSelectedPeriod(); });
}

int PeriodTableWidget::rowCount() const {
    return model_.rowCount();
}

int PeriodTableWidget::columnCount() const {
    return model_.columnCount();
}

int PeriodTableWidget::SeriesIndexOfRow(int row) const {
    return model_.Table().SeriesOfRow(row);
}

QString PeriodTableWidget::CellText(int row, int column) const {
    return model_.data(model_.index(row, column)).toString();
}

bool PeriodTableWidget::CellWarning(int row, int column) const {
    return column >= 1 && model_.data(model_.index(row, column), PeriodTableModel::kWarningRole).toBool();
}

int PeriodTableWidget::SelectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void PeriodTableWidget::SelectRow(int row) {
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    selectRow(row);
    FollowSelectedPeriod();
}

void PeriodTableWidget::SetSelectedPeriod(int period) {
    if (period == selectedPeriod_) return;
    selectedPeriod_ = period;
    FollowSelectedPeriod();
    viewport()->update();
}

void PeriodTableWidget::FollowSelectedPeriod() {
    const int row = SelectedRow();
    if (row < 0 || selectedPeriod_ < 0 || selectedPeriod_ + 1 >= columnCount()) return;
    const QModelIndex cell = model_.index(row, selectedPeriod_ + 1);
    if (currentIndex() != cell) selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
}

void PeriodTableWidget::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void PeriodTableWidget::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

int PeriodTableWidget::RowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

QRect PeriodTableWidget::CellBounds(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return {columnViewportPosition(column), rowViewportPosition(row), columnWidth(column), rowHeight(row)};
}

void PeriodTableWidget::RedrawRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    viewport()->update(0, rowViewportPosition(row) - 1, viewport()->width(), rowHeight(row) + 1);
}

void PeriodTableWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    EraseBackground(painter);
    const int height = viewport()->height();
    for (int row = 0; row < rowCount(); ++row) {
        const int top = rowViewportPosition(row);
        if (top + rowHeight(row) < 0) continue;
        if (top > height) break;
        DrawItem(painter, row);
    }
    if (!hasFocus()) return;
    // The keyboard's place: the selected row, or the whole list before a
    // row is chosen.
    const int selected = SelectedRow();
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = selected >= 0 ? QRect(0, rowViewportPosition(selected), viewport()->width(), rowHeight(selected))
                               : viewport()->rect();
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void PeriodTableWidget::EraseBackground(QPainter& painter) {
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int headerRight = columnViewportPosition(0) + columnWidth(0);

    // The code column is left to the rows.
    if (headerRight < width) painter.fillRect(QRect(headerRight, 0, width - headerRight, height), kCellFill);

    const bool hasRows = rowCount() > 0;
    const int codesEdge = hasRows && columnCount() > 1 ? columnViewportPosition(1) - 1 : headerRight - 1;
    painter.fillRect(QRect(codesEdge, 0, 1, height), kBlack);

    if (!hasRows) return;
    const QColor face = palette().color(QPalette::Active, QPalette::Button);
    for (int column = 2; column < columnCount(); ++column) {
        painter.fillRect(QRect(columnViewportPosition(column), 0, 1, height), face);
    }
}

void PeriodTableWidget::DrawItem(QPainter& painter, int row) {
    GraphItem series;
    model_.Catalogue().GetSeries(SeriesIndexOfRow(row), series);
    const int columns = columnCount();
    painter.setFont(font());
    const bool selected = selectionModel()->isRowSelected(row, QModelIndex());
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const QColor codeFill = selected ? highlight : kCodeFill;
    const QColor codeText = selected ? palette().color(QPalette::Active, QPalette::HighlightedText) : kCodeText;
    const QColor valueFill = selected ? Blend(kCellFill, highlight, kSelectionTint) : kCellFill;

    for (int column = 0; column < columns; ++column) {
        const QRect bounds = CellBounds(row, column);
        if (bounds.isNull()) continue;
        Edges r = EdgesOf(bounds);
        const QString text = CellText(row, column);
        if (column == 0) {
            if (columns > 1) {
                const QRect next = CellBounds(row, 1);
                if (next.isNull()) continue;
                r.right = next.x();
            }
            // One pixel up, so that the outlines of neighbouring rows meet
            // in a single line.
            r.top -= 1;
            if (r.right <= r.left || r.bottom <= r.top) continue;
            painter.fillRect(r.ToRect(), kBlack);
            if (r.right - r.left > 2 && r.bottom - r.top > 2) {
                painter.fillRect(QRect(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2), codeFill);
            }
            r.left += 7;
            painter.setPen(codeText);
            DrawCellText(painter, r, text, Qt::AlignLeft);
        } else {
            r.left += 1;
            const bool warning = CellWarning(row, column);
            if (r.right > r.left) painter.fillRect(r.ToRect(), warning ? kWarningFill : valueFill);
            if (warning && r.right > r.left) {
                painter.fillRect(
                    QRect(r.left, r.top, std::min(kWarningStripeWidth, r.right - r.left), r.bottom - r.top),
                    kWarningStripe);
            }
            // The selected cell: the selected row's value of the selected
            // period, framed in the selection colour.
            if (selected && column == selectedPeriod_ + 1 && r.right - r.left > 4) {
                painter.setPen(QPen(highlight, 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(QRect(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2));
            }
            r.left += 2;
            r.right -= 2;
            painter.setPen(ToQColor(series.colour));
            DrawCellText(painter, r, text, Qt::AlignRight);
        }
    }
}

QPoint PeriodTableWidget::ToListCoordinates(QPoint viewportPos) const {
    return viewport()->mapTo(this, viewportPos);
}

void PeriodTableWidget::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit Clicked(ToListCoordinates(event->position().toPoint()));
}

void PeriodTableWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    emit DoubleClicked(ToListCoordinates(pos), rowAt(pos.y()));
}

void PeriodTableWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // From the keyboard (the Menu key, Shift+F10) the menu belongs to
        // the selected row and opens over its cell of the selected period.
        const int row = SelectedRow();
        QRect cell = CellBounds(row, std::max(selectedPeriod_ + 1, 0));
        if (cell.isNull()) cell = QRect(viewport()->rect().topLeft(), QSize(1, 1));
        const QPoint pos = cell.center();
        emit RightClicked(ToListCoordinates(pos), viewport()->mapToGlobal(pos), row >= 0);
        event->accept();
        return;
    }
    // The row under the pointer is the one a menu command acts on.
    const int row = rowAt(event->pos().y());
    if (row >= 0) SelectRow(row);
    emit RightClicked(ToListCoordinates(event->pos()), event->globalPos(), row >= 0);
    event->accept();
}

}  // namespace brisvale
