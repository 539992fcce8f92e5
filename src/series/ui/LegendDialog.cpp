#include "series/ui/LegendDialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ui/FormSizes.h"
#include "series/ui/SeriesParamsDialog.h"
#include "store/DataStore.h"

namespace brisvale {

namespace {

// The list's columns: the swatch, the code, and what the caption leaves to
// the two others and the list's edge.
constexpr int kSwatchColumnWidth = 20;
constexpr int kCodeColumnWidth = 60;
constexpr int kCaptionColumnReserve = 82;

}  // namespace

LegendDialog::LegendDialog(DataStore& store, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      store_(store),
      mainWindow_(mainWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Legenda & parametry zobrazení"));
    QFont legendFont(QStringLiteral("Arial"), 8);
    legendFont.setStyleHint(QFont::SansSerif);
    setFont(legendFont);
    list_ = new LegendList(store_, this);
    list_->setFont(font());

    // The list is as wide as about 42 characters and as tall as its rows (up
    // to the most it shows); the window fits round it, a hair's breadth
    // wider, and grows or shrinks with it.
    const int listWidth = CharactersWide(*list_, 42);
    const int count = list_->topLevelItemCount();
    const int rows = VisibleRows(count);
    const int frame = 2 * list_->frameWidth();
    list_->setFixedSize(listWidth, frame + list_->header()->sizeHint().height() + rows * list_->RowHeight());

    int clientWidth = listWidth - frame;
    if (count > rows) clientWidth -= list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    list_->setColumnWidth(0, kSwatchColumnWidth);
    list_->setColumnWidth(1, kCodeColumnWidth);
    list_->setColumnWidth(2, std::max(0, clientWidth - kCaptionColumnReserve));

    auto* layout = new QVBoxLayout(this);
    const int margin = std::max(1, fontMetrics().averageCharWidth() / 4);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(list_);
    layout->activate();
    const QSize size = this->size();

    // First shown at the top right of the owner, clear of its bars.
    if (mainWindow_) {
        const QRect owner = mainWindow_->frameGeometry();
        QPoint place(owner.right() - size.width() - CharactersWide(*this, 3), owner.top() + LinesHigh(*this, 5));
        if (const QScreen* screen = mainWindow_->screen()) {
            const QRect available = screen->availableGeometry();
            place.setX(
                std::clamp(place.x(), available.left(), std::max(available.left(), available.right() - size.width())));
            place.setY(
                std::clamp(place.y(), available.top(), std::max(available.top(), available.bottom() - size.height())));
        }
        move(place);
    }

    connect(list_, &LegendList::EditRequested, this, &LegendDialog::EditRow, Qt::QueuedConnection);
}

int LegendDialog::VisibleRows(int count) {
    // 26 series show 20 rows and scroll; 5 show 5.
    return std::clamp(count, 0, kMaxVisibleRows);
}

void LegendDialog::EditRow(int row) {
    // The legend deletes itself when closed, which can happen while EditSeries runs. The guard
    // turns null then, and no member may be touched.
    QPointer<LegendDialog> self(this);
    const EditSeriesResult result = EditSeries(store_, row, this);
    if (!self || !result.changed) return;
    list_->RefreshRow(row);
    // The colour is not part of the row's item, so a change of colour alone needs this repaint.
    list_->viewport()->update();
    if (result.coefficientChanged) emit CoefficientChanged();
    emit SeriesChanged();
}

void LegendDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            event->accept();
            // Deletion is deferred to the event loop, so returning through this handler is still
            // valid.
            close();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Enter opens the parameters of the selected series, as a click
            // on its swatch does; without a selected row it hands the
            // keyboard back to the main window.
            event->accept();
            const QModelIndexList selected = list_->selectionModel()->selectedRows();
            if (!selected.isEmpty()) {
                // Called directly, without the queue that the list's signal goes through.
                EditRow(selected.front().row());
            } else if (mainWindow_) {
                mainWindow_->activateWindow();
                mainWindow_->setFocus();
            }
            return;
        }
        default: QDialog::keyPressEvent(event);
    }
}

}  // namespace brisvale
