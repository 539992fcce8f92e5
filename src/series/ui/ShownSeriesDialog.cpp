#include "series/ui/ShownSeriesDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "common/ui/DialogUnits.h"
#include "store/DataStore.h"

namespace brisvale {

namespace {

QListWidget* MakeSeriesList(QWidget* parent, const QRect& geometry) {
    auto* list = new QListWidget(parent);
    list->setGeometry(geometry);
    // Each click toggles an entry, so several can be picked without keys.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setSortingEnabled(false);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

QPushButton* MakeButton(const QString& text, const QRect& geometry, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

ShownSeriesDialog::ShownSeriesDialog(DataStore& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      store_(store) {
    setWindowTitle(QStringLiteral("Zobrazené údaje"));
    const DialogUnits du(font());
    setFixedSize(du.Size(380, 201));

    auto* hiddenLabel = new QLabel(QStringLiteral("Skryté"), this);
    hiddenLabel->setGeometry(du.Rect(7, 6, 100, 8));
    hidden_ = MakeSeriesList(this, du.Rect(7, 17, 163, 158));
    hiddenLabel->setBuddy(hidden_);

    auto* shownLabel = new QLabel(QStringLiteral("Zobrazené"), this);
    shownLabel->setGeometry(du.Rect(210, 6, 100, 8));
    shown_ = MakeSeriesList(this, du.Rect(210, 17, 163, 158));
    shownLabel->setBuddy(shown_);

    showAll_ = MakeButton(QStringLiteral(">>"), du.Rect(175, 53, 30, 14), this);
    showSelected_ = MakeButton(QStringLiteral(">"), du.Rect(175, 71, 30, 14), this);
    hideSelected_ = MakeButton(QStringLiteral("<"), du.Rect(175, 108, 30, 14), this);
    hideAll_ = MakeButton(QStringLiteral("<<"), du.Rect(175, 125, 30, 14), this);
    showAll_->setToolTip(QStringLiteral("Zobrazit vše"));
    showSelected_->setToolTip(QStringLiteral("Zobrazit vybrané"));
    hideSelected_->setToolTip(QStringLiteral("Skrýt vybrané"));
    hideAll_->setToolTip(QStringLiteral("Skrýt vše"));

    ok_ = MakeButton(QStringLiteral("OK"), du.Rect(268, 180, 50, 14), this);
    ok_->setDefault(true);
    cancel_ = MakeButton(QStringLiteral("Storno"), du.Rect(323, 180, 50, 14), this);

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

    const SeriesCatalogue& catalogue = store_.Catalogue();
    flags_.reserve(static_cast<std::size_t>(catalogue.Count()));
    for (const GraphItem& item : catalogue.Items()) flags_.push_back(item.shown);
    Fill();
    hidden_->setFocus();
}

void ShownSeriesDialog::accept() {
    SeriesCatalogue& catalogue = store_.Catalogue();
    changed_ = false;
    const int count = std::min(catalogue.Count(), static_cast<int>(flags_.size()));
    for (int i = 0; i < count; ++i) {
        GraphItem& series = catalogue.At(i);
        const int flag = flags_[static_cast<std::size_t>(i)];
        if (series.shown != flag) changed_ = true;
        series.shown = flag;
    }
    QDialog::accept();
}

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
    SetSelected(list, flag);
}

bool ShowShownSeriesDialog(DataStore& store, QWidget* parent) {
    ShownSeriesDialog dialog(store, parent);
    return dialog.exec() == QDialog::Accepted && dialog.Changed();
}

}  // namespace brisvale
