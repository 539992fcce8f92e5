#include "graph/ui/PeriodTableWidget.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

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
                painter.fillRect(QRect(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2), kCodeFill);
            }
            r.left += 7;
            painter.setPen(kCodeText);
            DrawCellText(painter, r, text, Qt::AlignLeft);
        } else {
            r.left += 1;
            const bool warning = CellWarning(row, column);
            if (r.right > r.left) painter.fillRect(r.ToRect(), warning ? kWarningFill : kCellFill);
            if (warning && r.right > r.left) {
                painter.fillRect(
                    QRect(r.left, r.top, std::min(kWarningStripeWidth, r.right - r.left), r.bottom - r.top),
                    kWarningStripe);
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
    // The row under the pointer is the one a menu command acts on, however
    // the menu was asked for.
    const int row = rowAt(event->pos().y());
    if (row >= 0) selectRow(row);
    emit RightClicked(ToListCoordinates(event->pos()), event->globalPos(), row >= 0);
    event->accept();
}

}  // namespace brisvale
