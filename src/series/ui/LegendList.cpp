/*
 * Fills a three-column tree once from the store's catalogue, then paints its rows by hand and
 * turns the first column into push buttons. Each row carries its series index in the user data of
 * column 0; drawRow and RefreshRow look the series up again by that index, so a new colour needs
 * just a repaint, while a new code or caption needs RefreshRow. A left press on a swatch starts
 * tracking and records the row and rectangle, moves flip the pressed look, and the release ends
 * tracking and emits EditRequested if the pointer is still inside. A double-click outside the
 * swatches emits the same signal.
 */
#include "series/ui/LegendList.h"

#include <qdrawutil.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "series/SeriesCatalogue.h"
#include "series/ui/Colours.h"
#include "store/DataStore.h"

namespace brisvale {

namespace {

// The height of a row before there is one, and the gap between a swatch's
// colour and its button edge, and between text and the sides of its cell.
constexpr int kDefaultRowHeight = 15;
// In the 20-pixel column the legend gives the swatch, an inset of 4 on both sides leaves a colour
// 12 pixels wide.
constexpr int kSwatchInset = 4;
constexpr int kTextInset = 4;

}  // namespace

LegendList::LegendList(const DataStore& store, QWidget* parent) : QTreeWidget(parent), store_(store) {
    setColumnCount(3);
    setHeaderLabels({QString(), QStringLiteral("Zkratka"), QStringLiteral("Popis")});
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    // The legend sets the caption column's width itself; a stretched last section would override
    // it.
    header()->setStretchLastSection(false);
    // A style's own minimum section size can exceed the narrow swatch column, and the header would
    // then widen it.
    header()->setMinimumSectionSize(1);
    setSortingEnabled(false);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    // RowHeight measures the first row and lets it stand for the others, which holds because the
    // heights are uniform.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The whole list lies on the button face, as a palette of buttons would.
    QPalette face = palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    setPalette(face);

    const SeriesCatalogue& catalogue = store_.Catalogue();
    for (int i = 0; i < catalogue.Count(); ++i) {
        const GraphItem& series = catalogue.At(i);
        auto* row = new QTreeWidgetItem(
            this, {QString(), QString::fromStdString(series.code), QString::fromStdString(series.caption)});
        // The index is stored, not a pointer: the catalogue can be rebuilt while the list stands,
        // and GetSeries then reports an index that is gone.
        row->setData(0, Qt::UserRole, i);
        row->setToolTip(2, QString::fromStdString(series.caption));
    }
}

int LegendList::RowHeight() const {
    if (topLevelItemCount() == 0) return kDefaultRowHeight;
    // The floor of 1 keeps a size computed from the row height above zero.
    return std::max(1, indexRowSizeHint(indexFromItem(topLevelItem(0))));
}

QRect LegendList::SwatchRect(int row) const {
    const QTreeWidgetItem* entry = topLevelItem(row);
    if (!entry) return {};
    const QRect rowRect = visualItemRect(entry);
    const int left = columnViewportPosition(0);
    // The width runs to where the code column starts. The rectangle moves when the list scrolls,
    // so it has to be asked for again after scrolling.
    return {left, rowRect.top(), columnViewportPosition(1) - left, rowRect.height()};
}

void LegendList::RefreshRow(int row) {
    QTreeWidgetItem* entry = topLevelItem(row);
    GraphItem series;
    if (!entry || !store_.Catalogue().GetSeries(entry->data(0, Qt::UserRole).toInt(), series)) return;
    entry->setText(1, QString::fromStdString(series.code));
    entry->setText(2, QString::fromStdString(series.caption));
    entry->setToolTip(2, QString::fromStdString(series.caption));
}

// The base class is not called, so the style's own selection, focus and branch drawing do not
// appear; whatever a row shows is painted here.
void LegendList::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QTreeWidgetItem* entry = itemFromIndex(index);
    GraphItem series;
    // A row whose series has gone since the list was filled stays blank.
    if (!entry || !store_.Catalogue().GetSeries(entry->data(0, Qt::UserRole).toInt(), series)) return;

    painter->save();
    const QColor face = palette().color(QPalette::Button);
    const int row = index.row();
    const bool pressed = tracking_ && pressed_ && pressedRow_ == row;

    const int swatchLeft = columnViewportPosition(0);
    const QRect swatch(swatchLeft, option.rect.top(), columnViewportPosition(1) - swatchLeft, option.rect.height());
    painter->fillRect(swatch, face);
    qDrawWinButton(painter, swatch, palette(), pressed);
    QRect colour = swatch.adjusted(kSwatchInset, kSwatchInset, -kSwatchInset, -kSwatchInset);
    // The colour shifts one pixel right and down with the sunken edge, as the face of a pressed
    // button does.
    if (pressed) colour.translate(1, 1);
    if (colour.isValid()) painter->fillRect(colour, ToQColor(series.colour));

    // The selected row's code and caption in the selection colours, so that
    // the keyboard's row is seen; the swatch keeps the series' colour.
    const bool selected = selectionModel()->isSelected(index);
    painter->setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
    painter->setFont(font());
    for (int column = 1; column <= 2; ++column) {
        const QRect cell(columnViewportPosition(column), option.rect.top(), columnWidth(column), option.rect.height());
        painter->fillRect(cell, selected ? palette().color(QPalette::Highlight) : face);
        const QRect text = cell.adjusted(kTextInset, 0, -kTextInset, 0);
        if (text.width() <= 0) continue;
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          fontMetrics().elidedText(entry->text(column), Qt::ElideRight, text.width()));
    }
    painter->restore();
}

int LegendList::SwatchRowAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return -1;
    const int row = index.row();
    // indexAt settles the row; the rectangle then rules out its code and caption cells.
    return SwatchRect(row).contains(point) ? row : -1;
}

void LegendList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int row = SwatchRowAt(event->position().toPoint());
        if (row >= 0) {
            // The swatch is a button: pressing it does not select the row.
            tracking_ = true;
            pressed_ = true;
            pressedRow_ = row;
            // The rectangle is kept from the press, so later moves are judged against the place
            // where the button was pressed.
            swatch_ = SwatchRect(row);
            viewport()->update(swatch_);
            event->accept();
            return;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void LegendList::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_) {
        const bool inside = swatch_.contains(event->position().toPoint());
        if (inside != pressed_) {
            pressed_ = inside;
            viewport()->update(swatch_);
        }
        event->accept();
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void LegendList::mouseReleaseEvent(QMouseEvent* event) {
    if (tracking_ && event->button() == Qt::LeftButton) {
        const bool clicked = pressed_;
        // Tracking ends before the signal goes out, so a slot that opens a dialog finds no button
        // held. pressedRow_ keeps its number; PressedRow hides it once tracking is off.
        tracking_ = false;
        pressed_ = false;
        viewport()->update(swatch_);
        event->accept();
        if (clicked) emit EditRequested(pressedRow_);
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void LegendList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // The first click on a swatch has already asked for the editing.
    if (SwatchRowAt(point) >= 0) {
        event->accept();
        return;
    }
    // The row is taken before the base class handles the event, since slots run from there could
    // alter the list.
    const QModelIndex index = indexAt(point);
    QTreeWidget::mouseDoubleClickEvent(event);
    if (index.isValid()) emit EditRequested(index.row());
}

}  // namespace brisvale
