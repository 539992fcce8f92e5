/*
 * Moves series between a hidden and a shown list by working on a vector of flags, one per series
 * in catalogue order, while the catalogue itself stays untouched. The constructor copies the flags
 * out of the catalogue; a button or double-click changes flags and then refills both lists from
 * them, so the lists are only a view of the vector. OK copies the flags back and records whether
 * any differed, and Storno drops them with the dialog. An index into the flags is also an index
 * into the catalogue, so the catalogue's order must not change while the dialog is open.
 */
#include "series/ui/ShownSeriesDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ui/FormSizes.h"
#include "store/DataStore.h"

namespace brisvale {

namespace {

QListWidget* MakeSeriesList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    // Room for a series' code and caption and for most of the catalogue; a
    // list's own size hint knows nothing of the font.
    list->setMinimumSize(CharactersWide(*list, 40), LinesHigh(*list, 18));
    // Each click toggles an entry, so several can be picked without keys.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // Entries must stay in the order Fill adds them, which is catalogue order.
    list->setSortingEnabled(false);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

QPushButton* MakeButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // In a dialog a push button is auto-default unless told otherwise, and would take Enter
    // whenever it has the focus. With this off, Enter in the lists goes to OK, the one button made
    // default.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

ShownSeriesDialog::ShownSeriesDialog(DataStore& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      store_(store) {
    setWindowTitle(QStringLiteral("Zobrazené údaje"));

    auto* hiddenLabel = new QLabel(QStringLiteral("Skryté"), this);
    hidden_ = MakeSeriesList(this);
    hiddenLabel->setBuddy(hidden_);

    auto* shownLabel = new QLabel(QStringLiteral("Zobrazené"), this);
    shown_ = MakeSeriesList(this);
    shownLabel->setBuddy(shown_);

    showAll_ = MakeButton(QStringLiteral(">>"), this);
    showSelected_ = MakeButton(QStringLiteral(">"), this);
    hideSelected_ = MakeButton(QStringLiteral("<"), this);
    hideAll_ = MakeButton(QStringLiteral("<<"), this);
    showAll_->setToolTip(QStringLiteral("Zobrazit vše"));
    showSelected_->setToolTip(QStringLiteral("Zobrazit vybrané"));
    hideSelected_->setToolTip(QStringLiteral("Skrýt vybrané"));
    hideAll_->setToolTip(QStringLiteral("Skrýt vše"));

    ok_ = MakeButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    cancel_ = MakeButton(QStringLiteral("Storno"), this);

    // The moving buttons between the lists, in the middle of their height:
    // the two that show above the two that hide, a line apart.
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(showAll_);
    moves->addWidget(showSelected_);
    moves->addSpacing(fontMetrics().lineSpacing() * 2);
    moves->addWidget(hideSelected_);
    moves->addWidget(hideAll_);
    moves->addStretch(1);

    auto* lists = new QGridLayout;
    lists->addWidget(hiddenLabel, 0, 0);
    lists->addWidget(hidden_, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(shownLabel, 0, 2);
    lists->addWidget(shown_, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    // The dialog cannot be resized: it is as large as its content.
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(showAll_, &QPushButton::clicked, this, [this] { SetAll(1); });
    connect(hideAll_, &QPushButton::clicked, this, [this] { SetAll(0); });
    connect(showSelected_, &QPushButton::clicked, this, [this] { SetSelected(hidden_, 1); });
    connect(hideSelected_, &QPushButton::clicked, this, [this] { SetSelected(shown_, 0); });
    connect(hidden_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { MoveOnDoubleClick(hidden_, item, 1); });
    connect(shown_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { MoveOnDoubleClick(shown_, item, 0); });
    connect(ok_, &QPushButton::clicked, this, &ShownSeriesDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &ShownSeriesDialog::reject);

    // The flags must be copied before Fill runs, since it shows no more series than there are
    // flags.
    const SeriesCatalogue& catalogue = store_.Catalogue();
    flags_.reserve(static_cast<std::size_t>(catalogue.Count()));
    for (const GraphItem& item : catalogue.Items()) flags_.push_back(item.shown);
    Fill();
    hidden_->setFocus();
}

// Writes the flags before the base class closes the dialog, so the catalogue and Changed() are
// already right when exec() returns. With stored values 1, 1, 0 and flags 1, 0, 0 only the second
// differs, which is enough to set changed_.
void ShownSeriesDialog::accept() {
    SeriesCatalogue& catalogue = store_.Catalogue();
    changed_ = false;
    const int count = std::min(catalogue.Count(), static_cast<int>(flags_.size()));
    for (int i = 0; i < count; ++i) {
        GraphItem& series = catalogue.At(i);
        const int flag = flags_[static_cast<std::size_t>(i)];
        // The comparison has to come before the assignment, which would make the two equal.
        if (series.shown != flag) changed_ = true;
        series.shown = flag;
    }
    QDialog::accept();
}

// Clearing deletes the old entries, so the selection is lost and pointers to them are dead
// afterwards. Any non-zero flag puts a series in the shown list.
void ShownSeriesDialog::Fill() {
    hidden_->setUpdatesEnabled(false);
    shown_->setUpdatesEnabled(false);
    hidden_->clear();
    shown_->clear();
    const SeriesCatalogue& catalogue = store_.Catalogue();
    const int count = std::min(catalogue.Count(), static_cast<int>(flags_.size()));
    for (int i = 0; i < count; ++i) {
        const GraphItem& series = catalogue.At(i);
        auto* entry = new QListWidgetItem(
            QStringLiteral("%1 - %2").arg(QString::fromStdString(series.code), QString::fromStdString(series.caption)));
        // A row number does not identify a series: with flags 0, 1, 0 the third series is row 1 of
        // the hidden list. Each entry therefore carries its catalogue index.
        entry->setData(Qt::UserRole, i);
        (flags_[static_cast<std::size_t>(i)] ? shown_ : hidden_)->addItem(entry);
    }
    hidden_->setUpdatesEnabled(true);
    shown_->setUpdatesEnabled(true);
}

void ShownSeriesDialog::SetAll(int flag) {
    std::fill(flags_.begin(), flags_.end(), flag);
    Fill();
}

// Changes all the flags first and refills once after the loop, because a refill inside it would
// delete the entries still to be visited. With nothing selected the flags stay as they are.
void ShownSeriesDialog::SetSelected(QListWidget* list, int flag) {
    for (const QListWidgetItem* entry : list->selectedItems()) {
        const int index = entry->data(Qt::UserRole).toInt();
        if (index >= 0 && index < static_cast<int>(flags_.size())) flags_[static_cast<std::size_t>(index)] = flag;
    }
    Fill();
}

void ShownSeriesDialog::MoveOnDoubleClick(QListWidget* list, QListWidgetItem* item, int flag) {
    // The second click of a double-click may have toggled the entry off
    // again; the user still means the entry under the pointer.
    if (item) item->setSelected(true);
    // The refill deletes item, so it must not be used after this call.
    SetSelected(list, flag);
}

bool ShowShownSeriesDialog(DataStore& store, QWidget* parent) {
    ShownSeriesDialog dialog(store, parent);
    // Changed() is read only after OK; a dialog closed any other way gives false.
    return dialog.exec() == QDialog::Accepted && dialog.Changed();
}

}  // namespace brisvale
