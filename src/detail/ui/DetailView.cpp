/*
 * Shows the documents and the total of one series over one period, next to the tree that selects
 * the series. A new selection or period ends in RefreshList, which turns the selected node into a
 * series index, fills the list, reads the total and lays the controls out again. Until the first
 * show has run OnInitialUpdate and set created_, messages, refreshes and resizes do nothing. Keys
 * and menu choices meet in RunCommand; the own item commands announce a change by the
 * OwnItemsChanged signal and leave the list as it is, and OnViewMessage refreshes it when told of
 * the change.
 */
#include "detail/ui/DetailView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <cstdio>
#include <memory>

#include "common/Error.h"
#include "common/UserInterface.h"
#include "common/ui/Command.h"
#include "common/ui/FormSizes.h"
#include "common/ui/SharedResources.h"
#include "detail/DocumentList.h"
#include "detail/OwnItems.h"
#include "detail/ui/CategoryTree.h"
#include "detail/ui/DocumentListModel.h"
#include "detail/ui/OwnItemDialog.h"
#include "detail/ui/SplitterBar.h"
#include "graph/CsvExport.h"
#include "graph/SeriesValues.h"
#include "store/DataStore.h"
#include "summary/Rebuilds.h"

namespace brisvale {

namespace {

// Where a control first stands, in characters across and lines down of the
// view's font (left, top, width, height), so that the view grows with the
// font and the screen's scaling. The layout then keeps the tree's left edge
// as the margin on every side, the caption's width and the total's left edge
// and height, and stretches the rest to the view.
constexpr FormPlace kTreePlace{1.25, 0.625, 19.25, 15.375};
constexpr FormPlace kListPlace{22.5, 0.625, 68.75, 17.5};
// Lies in the gap between the tree, which ends at 1.25 + 19.25 = 20.5, and the list, which starts
// at 22.5. OnInitialUpdate replaces this place by one in pixels.
constexpr FormPlace kBarPlace{20.75, 0.625, 1, 17.5};
constexpr FormPlace kCaptionPlace{1.25, 16.625, 6.75, 1.5};
constexpr FormPlace kTotalPlace{8.75, 16.625, 11, 1.5};

// The splitter bar, in pixels: its width, where the first layout finds it,
// and how close it may come to either side of the view.
constexpr int kBarPixels = 5;
// Kept in a view at least 365 pixels wide; in one of 300 the first layout moves the bar to 300 -
// 120 - 5 = 175.
constexpr int kBarStart = 240;
constexpr int kBarLimit = 120;

const char kInitialTotal[] = "0,00";
const QColor kCaptionText = Qt::white;

// Places widget by its left, top, right and bottom edges, the right and
// bottom ones lying just outside it.
void SetEdges(QWidget* widget, int left, int top, int right, int bottom) {
    // In a very small view the edges can cross; the size then becomes zero instead of negative.
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

}  // namespace

DetailView::DetailView(DataStore& store, const SharedResources& resources, QWidget* parent)
    : View(parent), store_(store), resources_(resources) {
    setObjectName(QStringLiteral("DetailView"));
    // The view itself takes no keyboard: Tab walks between the tree and the
    // list only, and the keyboard given to the view goes to the tree.
    setFocusPolicy(Qt::NoFocus);

    totalCaption_ = new QLabel(QStringLiteral("Celkem:"), this);
    totalCaption_->setObjectName(QStringLiteral("TotalCaption"));
    totalCaption_->setGeometry(FormRect(*this, kCaptionPlace));
    totalCaption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    total_ = new QLabel(QString::fromLatin1(kInitialTotal), this);
    total_->setObjectName(QStringLiteral("Total"));
    total_->setGeometry(FormRect(*this, kTotalPlace));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    balanceSum_ = new QLabel(this);
    balanceSum_->setObjectName(QStringLiteral("BalanceSum"));
    balanceSum_->setWordWrap(true);
    balanceSum_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden until ShowBalanceSum has a sum to show. LayoutControls gives it a place and takes
    // room from the tree just while it is shown.
    balanceSum_->hide();

    model_ = new DocumentListModel(this);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("DocumentList"));
    list_->setGeometry(FormRect(*this, kListPlace));
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSortingEnabled(false);
    list_->setWordWrap(false);
    // Without this, Tab would step from cell to cell and never leave the list for the tree.
    list_->setTabKeyNavigation(false);
    list_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    // Headings that do not sort, and that the user can drag into another order.
    list_->horizontalHeader()->setSectionsClickable(false);
    list_->horizontalHeader()->setSectionsMovable(true);
    list_->horizontalHeader()->setHighlightSections(false);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->setShowGrid(true);

    splitter_ = new SplitterBar(this);
    splitter_->setGeometry(FormRect(*this, kBarPlace));

    tree_ = new CategoryTree(store_.Catalogue(), this);
    tree_->setGeometry(FormRect(*this, kTreePlace));
    setFocusProxy(tree_);
    setTabOrder(tree_, list_);
    tree_->setAccessibleName(QStringLiteral("Kategorie"));
    list_->setAccessibleName(QStringLiteral("Doklady"));

    // Keys go to the control that has the keyboard, not to the view, so the filter lets HandleKey
    // see them first. It also reports when the tree or the list gains or loses the keyboard.
    for (QWidget* control :
         {static_cast<QWidget*>(tree_), static_cast<QWidget*>(list_), static_cast<QWidget*>(splitter_),
          static_cast<QWidget*>(total_), static_cast<QWidget*>(totalCaption_)}) {
        control->installEventFilter(this);
    }

    // A rebuild deletes and reselects nodes, which changes the selection while the tree is
    // incomplete. The refresh is skipped then and left to whoever asked for the rebuild.
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!rebuildingNodes_) RefreshList();
    });
    // Must follow setModel, which gives the list a new selection model; a connection to an earlier
    // one would bring no signals.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &DetailView::CommandsChanged);
    connect(list_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) EditOwnItem();
    });
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowListMenu(pos, list_->viewport()->mapToGlobal(pos)); });
    connect(splitter_, &SplitterBar::SplitterMoved, this, &DetailView::OnSplitterMoved);
}

DetailView::~DetailView() = default;

void DetailView::OnInitialUpdate() {
    if (created_) return;
    // Set before the steps below, because RefreshList, which a selection change among them can
    // call, returns at once without it.
    created_ = true;
    total_->setFont(resources_.boldFont);
    FitColumnWidths(*list_, *model_);
    RebuildAccountNodes();
    tree_->clearSelection();
    // clearSelection leaves the current item in place, so it is reset separately; NoUpdate keeps
    // this from touching the selection.
    tree_->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    model_->Clear();
    total_->setText(QString::fromLatin1(kInitialTotal));
    // The first layout brings the bar within its limits and to its height.
    splitter_->setGeometry(kBarStart, 0, kBarPixels, height());
    LayoutControls();
}

void DetailView::OnViewMessage(ViewMessage message) {
    if (!created_) return;
    switch (message) {
        case ViewMessage::DataReloaded:
            // The accounts come first, as their rebuild also renews the series indexes that
            // RefreshList reads from the selected node. The rebuild itself does not refresh the
            // list, so the second call is needed even when the selection has changed.
            RebuildAccountNodes();
            RefreshList();
            break;
        case ViewMessage::OwnItemsChanged:
            // Lists of other series do not show own items and stay as they are.
            if (ownItems_) RefreshList();
            break;
        case ViewMessage::CoefficientChanged: break;
    }
}

// The two commands for the following items are left out here, though RunCommand carries them out:
// the list's context menu offers them on its own.
bool DetailView::HandlesCommand(Command id) const {
    return id == Command::NewOwnItem || id == Command::EditOwnItem || id == Command::DeleteOwnItem;
}

bool DetailView::CommandEnabled(Command id) const {
    if (id == Command::NewOwnItem) return true;
    if (id == Command::EditOwnItem || id == Command::DeleteOwnItem) return ownItems_ && SelectedRow() >= 0;
    return false;
}

void DetailView::RunCommand(Command id) {
    switch (id) {
        case Command::NewOwnItem: AddOwnItem(); break;
        case Command::EditOwnItem: EditOwnItem(); break;
        case Command::DeleteOwnItem: DeleteOwnItem(); break;
        case Command::EditFollowingOwnItems: EditOwnItem(OwnSeriesScope::Following); break;
        case Command::DeleteFollowingOwnItems: DeleteOwnItem(OwnSeriesScope::Following); break;
        // Returns without CommandsChanged, since nothing was run. The known commands emit it even
        // when the user cancelled the dialog.
        default: return;
    }
    emit CommandsChanged();
}

void DetailView::ShowPeriod(const Date& start, const Date& end, int seriesIndex) {
    // The period is stored before the selection moves, because setCurrentItem refreshes the list
    // at once and reads it.
    periodStart_ = start;
    periodEnd_ = end;
    update(captionStrip_);
    // A negative index is not looked up: -1 would match a node that has no series. With no node
    // found, the present selection stays and is shown for the new period.
    QTreeWidgetItem* node = seriesIndex >= 0 ? tree_->FindNodeOfSeries(seriesIndex) : nullptr;
    if (node && node != tree_->SelectedNode()) {
        // The selection change refreshes the list.
        tree_->setCurrentItem(node);
        tree_->scrollToItem(node);
    } else {
        // Selecting the node that is already selected would signal nothing, so the new period
        // needs a direct refresh.
        RefreshList();
    }
}

void DetailView::RefreshList() {
    if (!created_) return;
    // Everything tied to the old list is reset first, so that without a node, an open database or
    // a known series the view ends with the total at 0,00 and no own item to edit.
    ownItems_ = false;
    seriesPlaces_.clear();
    totalValue_ = SeriesValue{};
    total_->setText(QString::fromLatin1(kInitialTotal));
    // The shown list's storage goes to the next one.
    DocumentList shown = model_->TakeList();

    const QTreeWidgetItem* node = tree_->SelectedNode();
    const int index = CategoryTree::SeriesIndexOf(node);
    GraphItem series;
    if (node && store_.DatabaseFile().IsOpen() && store_.Catalogue().GetSeries(index, series)) {
        DocumentList list = FillDocumentList(store_.GetDatabase(), store_.Ui(), store_.Catalogue(), index, periodStart_,
                                             periodEnd_, std::move(shown));
        // Read before the list is moved into the model in the next step.
        ownItems_ = list.ownItems;
        model_->SetList(std::move(list));
        seriesPlaces_.clear();
        if (ownItems_) {
            // A failure here costs the notes and the menu entries for following items, as
            // seriesPlaces_ stays empty; the list and its total are still shown.
            try {
                seriesPlaces_ = OwnSeriesPlaces(store_.GetDatabase());
            } catch (const Error& error) {
                ReportError(store_.Ui(), error);
            }
            std::map<std::int64_t, QString> notes;
            for (const auto& [id, place] : seriesPlaces_) {
                notes.emplace(
                    id,
                    QStringLiteral("Položka opakované řady %1").arg(QString::fromStdString(OwnSeriesPlaceText(place))));
            }
            model_->SetRowNotes(std::move(notes));
        }
        FitColumnWidths(*list_, *model_);
        // The total is read as the value of the series and not added up from the rows.
        // ShowBalanceSum uses totalValue_ as the closing balance, so it has to come after this.
        totalValue_ =
            GetSeriesValue(store_.GetDatabase(), store_.Ui(), store_.Catalogue(), index, periodStart_, periodEnd_);
        total_->setText(QString::fromStdString(TotalLabelText(totalValue_)));
        ShowBalanceSum(series, index);
    } else {
        balanceSum_->hide();
    }
    // Comes after the balance sum was shown or hidden, since that decides where the tree ends.
    LayoutControls();
    emit CommandsChanged();
}

void DetailView::ShowBalanceSum(const GraphItem& series, int index) {
    using namespace sum_type;
    // The kind is not looked at, so a whole group and a single account are treated alike.
    if (series.type != kBankAccounts && series.type != kCashDesks) {
        balanceSum_->hide();
        return;
    }
    // The balance before the period is the series' value on its eve; the
    // movements are what lies between that and the closing balance, so the
    // sum always holds.
    const Date eve = periodStart_.AddDays(-1);
    const SeriesValue opening = GetSeriesValue(store_.GetDatabase(), store_.Ui(), store_.Catalogue(), index, eve, eve);
    // A balance that was not found or is not valid counts as zero, here and for the closing one.
    const Amount start = opening.found && opening.amount.IsValid() ? opening.amount : Amount::FromTenThousandths(0);
    const Amount end =
        totalValue_.found && totalValue_.amount.IsValid() ? totalValue_.amount : Amount::FromTenThousandths(0);
    // Counted in ten-thousandths: from 1 000,00 to 1 250,50 this is 12505000 - 10000000 = 2505000,
    // or 250,50. When the balance has fallen, the movements are negative.
    const Amount movements = Amount::FromTenThousandths(end.value - start.value);
    // Non-breaking spaces inside the amounts: a narrow pane wraps between
    // the words, never inside a number.
    const auto amount = [](const Amount& a) {
        return QString::fromStdString(FormatAmount(a, kUnitHundredth)).replace(QLatin1Char(' '), QChar(0x00A0));
    };
    // The text ends in an equals sign because LayoutControls puts it right above the total, which
    // completes the sum.
    balanceSum_->setText(QStringLiteral("Počáteční stav %1 + pohyby %2 =").arg(amount(start), amount(movements)));
    balanceSum_->show();
}

void DetailView::RebuildAccountNodes() {
    if (!store_.DatabaseFile().IsOpen()) {
        // The account nodes stay without a database to read them from, but the catalogue may have
        // moved their indexes.
        tree_->RefreshSeriesIndexes(store_.Catalogue());
        return;
    }
    // Silences the selection handler during the rebuild. The tree catches a database Error itself,
    // so the flag is lowered after a failed read too.
    rebuildingNodes_ = true;
    tree_->RebuildAccountNodes(store_.GetDatabase(), store_.Ui(), store_.Catalogue());
    rebuildingNodes_ = false;
}

// Works from the places the controls have now: the margin is the tree's left edge and the bar's
// position is wherever it was last put. The margin, the caption's right edge and the total's left
// edge and height are written back unchanged, so repeated calls do not make them drift.
void DetailView::LayoutControls() {
    const int cx = width();
    const int cy = height();
    const int m = tree_->x();

    int s = splitter_->x();
    int r = s + kBarPixels;
    // Keeps kBarLimit pixels free on both sides. In a view 600 wide, a bar at 500 has its right
    // edge at 505, past 480, and goes back to 475; a bar at 50 goes to 120.
    if (r >= cx - kBarLimit) {
        r = cx - kBarLimit;
        s = r - kBarPixels;
    } else if (s < kBarLimit) {
        s = kBarLimit;
        r = kBarLimit + kBarPixels;
    }
    SetEdges(splitter_, s, m, s + kBarPixels, cy - m);

    const int captionHeight = totalCaption_->height();
    const int captionRight = totalCaption_->x() + totalCaption_->width();
    SetEdges(totalCaption_, m, cy - m - captionHeight, captionRight, cy - m);

    const int totalHeight = total_->height();
    const int totalTop = cy - m - totalHeight;
    SetEdges(total_, total_->x(), totalTop, s - 2, cy - m);

    // The strip is no widget: paintEvent draws it and mouseDoubleClickEvent tests clicks against
    // it, both from this rectangle.
    captionStrip_ = QRect(m, m, std::max(0, s - 2 - m), totalHeight);
    int treeBottom = totalTop - 1;
    // isVisibleTo also answers yes while the view itself is not on screen yet, where isVisible
    // would say no.
    if (balanceSum_->isVisibleTo(this)) {
        // The wrapped text grows taller as the pane gets narrower, so the bar's place must be
        // settled before this. The tree gives up the height.
        const int sumHeight = balanceSum_->heightForWidth(std::max(1, s - 2 - m));
        SetEdges(balanceSum_, m, totalTop - 1 - sumHeight, s - 2, totalTop - 1);
        treeBottom = totalTop - 2 - sumHeight;
    }
    // One pixel stays free below the strip: with a margin of 10 and a total 24 high, the strip
    // covers 10 to 33 and the tree starts at 35.
    SetEdges(tree_, m, m + totalHeight + 1, s - 2, treeBottom);
    // Starts 2 pixels right of the bar and ends at cx - m, which leaves the margin on the right.
    list_->setGeometry(r + 2, m, std::max(0, cx - r - m - 2), std::max(0, cy - m));
    update();
}

QString DetailView::CaptionText() const {
    const QString first = QString::fromStdString(FormatDate(periodStart_));
    if (periodStart_ == periodEnd_) return first;
    return QStringLiteral("%1 - %2").arg(first, QString::fromStdString(FormatDate(periodEnd_)));
}

int DetailView::SelectedRow() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void DetailView::AddOwnItem() {
    if (!store_.DatabaseFile().IsOpen()) return;
    int type = -1;
    GraphItem series;
    if (tree_->SelectedNode() &&
        store_.Catalogue().GetSeries(CategoryTree::SeriesIndexOf(tree_->SelectedNode()), series)) {
        type = series.type;
    }
    // The -1 stands where EditOwnItem passes the id of an existing item. With no series selected
    // type is still -1, so the third argument is false just for the own expenses.
    const OwnItemDialogResult result = RunOwnItemDialog(store_, -1, type != sum_type::kOwnExpenses, this, periodStart_);
    if (result.changed) emit OwnItemsChanged();
}

// Answers from the places RefreshList loaded, without asking the database. Empty when the list
// shows no own items, no row is selected or the item belongs to no repeated series.
std::optional<OwnSeriesPlace> DetailView::SelectedSeriesPlace() const {
    const int row = SelectedRow();
    if (!ownItems_ || row < 0) return std::nullopt;
    const auto place = seriesPlaces_.find(model_->IdOfRow(row));
    if (place == seriesPlaces_.end()) return std::nullopt;
    return place->second;
}

void DetailView::EditOwnItem(OwnSeriesScope scope) {
    // Enter and a double click arrive here without a look at CommandEnabled, so its conditions are
    // checked again.
    if (!ownItems_ || !store_.DatabaseFile().IsOpen()) return;
    const int row = SelectedRow();
    if (row < 0) {
        store_.Ui().ShowMessage(kNoRecordSelectedMessage, MessageIcon::Exclamation);
        return;
    }
    const OwnItemDialogResult result = RunOwnItemDialog(store_, model_->IdOfRow(row), true, this, Date(), scope);
    if (result.changed) emit OwnItemsChanged();
}

void DetailView::DeleteOwnItem(OwnSeriesScope scope) {
    if (!ownItems_ || !store_.DatabaseFile().IsOpen()) return;
    const int row = SelectedRow();
    if (row < 0) {
        store_.Ui().ShowMessage(kNoRecordSelectedMessage, MessageIcon::Exclamation);
        return;
    }
    // Taken now, so that the questions below and the deletion speak of the same item whatever
    // happens to the selection meanwhile.
    const std::int64_t id = model_->IdOfRow(row);
    Database& db = store_.GetDatabase();
    std::optional<OwnItem> item;
    std::vector<std::int64_t> ids = {id};
    std::string question = kDeleteQuestion;
    try {
        // An item that is not found leaves the plain question and the single id in force.
        item = LoadOwnItem(db, id);
        if (item && item->series != 0) {
            // The menu entry for the following items has already chosen Following and is not asked
            // again. Closing the question without an answer cancels the deletion.
            if (scope == OwnSeriesScope::Ask) {
                const std::optional<OwnSeriesPlace> place = SelectedSeriesPlace();
                const std::optional<OwnSeriesScope> answer = AskOwnSeriesScope(
                    this,
                    QStringLiteral("Položka patří do opakované řady%1. Odstranit jen tuto položku, nebo i "
                                   "všechny následující položky řady?")
                        .arg(place ? QStringLiteral(" (%1)").arg(QString::fromStdString(OwnSeriesPlaceText(*place)))
                                   : QString()));
                if (!answer) return;
                scope = *answer;
            }
            // Not an else branch, as the answer above may just have set the scope.
            if (scope == OwnSeriesScope::Following) {
                ids = FollowingOwnItems(db, id);
                // The format must stay a character array, because sizeof of a pointer would not
                // give its length. The 16 spare characters hold the count, which takes at most 11
                // for a 32-bit int.
                char text[sizeof kDeleteFollowingQuestionFormat + 16];
                std::snprintf(text, sizeof text, kDeleteFollowingQuestionFormat, static_cast<int>(ids.size()));
                question = text;
            }
        }
    } catch (const Error& error) {
        ReportError(store_.Ui(), error);
        return;
    }
    const std::string text = item ? OwnDeleteQuestion(question, *item) : question;
    // Nothing has been deleted up to here, and No is the preset answer.
    if (store_.Ui().ShowMessage(text, MessageIcon::Question, MessageButtons::YesNoDefaultNo) != MessageAnswer::Yes) {
        return;
    }
    if (DeleteOwnItemsWithSums(db, store_.Ui(), ids, store_.Coefficient())) emit OwnItemsChanged();
}

QMenu* DetailView::CreateListMenu(bool onRow, QWidget* parent) const {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("OwnCash"));
    const auto add = [menu](const QString& text, Command command, bool enabled) {
        QAction* action = menu->addAction(text);
        // The command travels in the action's data, where ShowListMenu picks it up from the chosen
        // entry.
        action->setData(QVariant::fromValue(command));
        action->setEnabled(enabled);
    };
    // The part after the tab is shown beside the entry as its key but binds nothing. Outside own
    // items the three basic entries remain, disabled.
    add(QStringLiteral("&Přidat\tIns"), Command::NewOwnItem, ownItems_);
    add(QStringLiteral("&Upravit\tEnter"), Command::EditOwnItem, ownItems_ && onRow);
    // Reads the selected row, not the clicked one, so the caller must select the row under the
    // mouse first. onRow keeps an older selection from counting when the click hit empty space.
    const bool series = onRow && SelectedSeriesPlace().has_value();
    if (series) add(QStringLiteral("Upravit &tuto a všechny následující"), Command::EditFollowingOwnItems, true);
    add(QStringLiteral("&Odstranit\tDel"), Command::DeleteOwnItem, ownItems_ && onRow);
    if (series) add(QStringLiteral("Odstranit tuto a &všechny následující"), Command::DeleteFollowingOwnItems, true);
    return menu;
}

void DetailView::ShowListMenu(const QPoint& listPos, const QPoint& globalPos) {
    const QModelIndex hit = list_->indexAt(listPos);
    if (hit.isValid()) list_->selectRow(hit.row());
    // Deleted on leaving; with the view as parent alone, each menu would live as long as the view.
    std::unique_ptr<QMenu> menu(CreateListMenu(hit.isValid(), this));
    const QAction* chosen = menu->exec(globalPos);
    if (chosen) RunCommand(chosen->data().value<Command>());
}

// The bar has already moved; the layout reads its new place and brings it back within the limits.
// repaint draws at once instead of queueing, so the caption strip keeps up with the drag.
void DetailView::OnSplitterMoved() {
    LayoutControls();
    repaint();
}

// True means the key is used up. The keypad modifier is not among those refused, since the Enter
// key of the keypad carries it.
bool DetailView::HandleKey(const QKeyEvent& key) {
    if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier)) != 0) {
        return false;
    }
    switch (key.key()) {
        case Qt::Key_Escape: emit GraphViewRequested(); return true;
        case Qt::Key_Return:
        // Used up even when the list shows no own items and the command does nothing.
        case Qt::Key_Enter: RunCommand(Command::EditOwnItem); return true;
        case Qt::Key_Delete: RunCommand(Command::DeleteOwnItem); return true;
        default: return false;
    }
}

bool DetailView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && HandleKey(*static_cast<QKeyEvent*>(event))) return true;
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        (watched == tree_ || watched == list_)) {
        MarkFocusedPane();
    }
    return View::eventFilter(watched, event);
}

void DetailView::MarkFocusedPane() {
    // The pane without the keyboard shows its selection in a neutral grey,
    // the one with it in the selection colour: which of the two the arrows
    // move is seen at a glance.
    for (QAbstractItemView* pane : {static_cast<QAbstractItemView*>(tree_), static_cast<QAbstractItemView*>(list_)}) {
        // Starts from the application's palette and not from the pane's own, so the grey of an
        // earlier call is gone once the pane has the keyboard again.
        QPalette colours = QApplication::palette(pane);
        if (!pane->hasFocus()) {
            // Both panes belong to the same active window and draw with the Active colours, so it
            // is these that have to change.
            colours.setColor(QPalette::Active, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Mid));
            colours.setColor(QPalette::Active, QPalette::HighlightedText,
                             colours.color(QPalette::Active, QPalette::Text));
        }
        pane->setPalette(colours);
    }
}

void DetailView::keyPressEvent(QKeyEvent* event) {
    if (HandleKey(*event)) return;
    View::keyPressEvent(event);
}

void DetailView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && captionStrip_.contains(event->position().toPoint())) {
        emit GraphViewRequested();
        return;
    }
    View::mouseDoubleClickEvent(event);
}

void DetailView::showEvent(QShowEvent* event) {
    View::showEvent(event);
    if (!created_) OnInitialUpdate();
}

void DetailView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // Earlier resizes are left to OnInitialUpdate, which first puts the bar at its starting place.
    if (created_) LayoutControls();
}

void DetailView::paintEvent(QPaintEvent*) {
    if (captionStrip_.isEmpty()) return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(resources_.captionBrush);
    // An outline one pixel wide reaches a pixel beyond the given width and height; a strip 100
    // wide is passed as 99 to stay inside.
    painter.drawRect(captionStrip_.adjusted(0, 0, -1, -1));
    painter.setPen(kCaptionText);
    painter.drawText(captionStrip_, Qt::AlignCenter | Qt::TextSingleLine, CaptionText());
}

}  // namespace brisvale

namespace brisvale {

// Reads the display texts through the model, so the columns keep the model's order even when the
// user has dragged the headings into another. The total is the label's text as shown, not a new
// calculation.
std::string DetailView::DocumentListCsvText() const {
    const auto text = [](const QVariant& value) { return value.toString().toStdString(); };
    std::vector<std::string> headings;
    for (int column = 0; column < model_->columnCount(); ++column) {
        headings.push_back(text(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole)));
    }
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(model_->rowCount()));
    for (int row = 0; row < model_->rowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < model_->columnCount(); ++column) {
            cells.push_back(text(model_->data(model_->index(row, column), Qt::DisplayRole)));
        }
        rows.push_back(std::move(cells));
    }
    return DetailListCsv(headings, rows, total_->text().toStdString());
}

}  // namespace brisvale
