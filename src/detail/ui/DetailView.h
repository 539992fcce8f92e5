// The detail view: for one period and one category, the documents behind
// the graph view's numbers. A tree of categories on the left with the
// period drawn in a caption strip above it and the category's total below
// it, the splitter bar, and the document list on the right. The user comes
// from the graph view, which hands over the period and series, and goes back
// with Esc or a double click on the caption strip. Own expected items are
// added, edited and deleted here.
#pragma once

#include <QRect>
#include <cstdint>
#include <string>

#include "common/Date.h"
#include "common/ui/View.h"
#include "detail/OwnItems.h"
#include "detail/ui/OwnItemDialog.h"
#include "graph/SeriesValues.h"

class QLabel;
class QMenu;
class QTableView;

namespace brisvale {

class CategoryTree;
class SplitterBar;
class DataStore;
class DocumentListModel;
struct GraphItem;
struct SharedResources;

class DetailView : public View {
    Q_OBJECT
public:
    // The view over store's catalogue and database, laid out on its form;
    // resources belong to the main window and must outlive the view. The
    // tree and the list stay empty until OnInitialUpdate (or the first
    // showing).
    DetailView(DataStore& store, const SharedResources& resources, QWidget* parent = nullptr);
    ~DetailView() override;

    // Creation, once: the bold total, the list's columns, the tree with its
    // account nodes, no node selected, an empty list and "0,00", the
    // splitter bar at x = 240. Later calls do nothing.
    void OnInitialUpdate() override;

    // DataReloaded: the account nodes again, then the list. OwnItemsChanged:
    // the list, when it shows own items. Hidden views follow too; before
    // creation the messages are ignored.
    void OnViewMessage(ViewMessage message) override;

    // 32803 add (always available), 32805 edit and 32806 delete (available
    // while the list shows own items and has a selected row).
    bool HandlesCommand(Command id) const override;
    bool CommandEnabled(Command id) const override;
    void RunCommand(Command id) override;

    // Takes the days start .. end as the period and selects the first node
    // (in pre-order) of series seriesIndex, which refreshes the list; when
    // no node carries that index (-1 included) or it is selected already,
    // the list of the selected node is refreshed for the new period.
    void ShowPeriod(const Date& start, const Date& end, int seriesIndex);

    // Refills the list for the selected node and period and shows the
    // node's total: with no node selected, or a node whose series the
    // catalogue lacks, the list is empty and the total reads "0,00";
    // otherwise the total reads as TotalLabelText says. Database errors are
    // shown once and the rows read until then stay. Fits the columns.
    void RefreshList();

    // Replaces the nodes of the bank accounts and cash desks from the
    // database and gives every node the index its series has in the
    // catalogue now. Does not refresh the list.
    void RebuildAccountNodes();

    // Places every control for the view's size (pixels): the view's margin
    // m is the tree's left edge; the splitter bar keeps its position but at
    // least 120 from the left and its right edge at most 120 from the right
    // edge (the right limit wins); the tree, the caption strip and the
    // total left of it, the list right of it down to the view's bottom.
    void LayoutControls();

    // The own-item commands. Add opens the dialog for a new expense when
    // the selected node belongs to "Další očekávané výdaje", for a new
    // income otherwise, on the period's first day when that lies after
    // today. Edit and delete act on the selected row, only while the list
    // shows own items; with no row selected they say "Není vybrán žádný
    // záznam!". For an item of a series, scope says whether the change is
    // the item's alone or also every later item's, or asks
    // (AskOwnSeriesScope; Storno changes nothing). Delete then asks,
    // naming the item (OwnDeleteQuestion), with "Ne" the default. A change
    // is stored together with the own items' sums (the dialog,
    // DeleteOwnItemsWithSums) and then emits OwnItemsChanged.
    void AddOwnItem();
    void EditOwnItem(OwnSeriesScope scope = OwnSeriesScope::Ask);
    void DeleteOwnItem(OwnSeriesScope scope = OwnSeriesScope::Ask);

    // The list's right-click menu "OwnCash" for a click that hit a row
    // (onRow) or not, with its items greyed as the list's state says; for a
    // row of an item of a series also "Upravit tuto a všechny následující"
    // and "Odstranit tuto a všechny následující". The caller owns the menu;
    // each item's data is its command.
    QMenu* CreateListMenu(bool onRow, QWidget* parent) const;

    // The place in its series ("3/12") of the item on the selected row, or
    // nullopt when it belongs to none (or no own item is selected).
    std::optional<OwnSeriesPlace> SelectedSeriesPlace() const;

    // What the view shows, for the main window and for inspection.
    CategoryTree* Tree() const { return tree_; }
    QTableView* List() const { return list_; }
    const DocumentListModel& ListModel() const { return *model_; }
    QLabel* TotalLabel() const { return total_; }
    // Over the total of a bank or cash node: "Počáteční stav X + pohyby Y ="
    // (the balance before the period and what the listed movements add to
    // it), so that the total reads as a sum; hidden for other nodes.
    QLabel* BalanceSumLabel() const { return balanceSum_; }
    QLabel* TotalCaption() const { return totalCaption_; }
    SplitterBar* Splitter() const { return splitter_; }
    QRect CaptionStrip() const { return captionStrip_; }
    // The caption strip's text: one day, or "start - end".
    QString CaptionText() const;
    const Date& PeriodStart() const { return periodStart_; }
    const Date& PeriodEnd() const { return periodEnd_; }
    // Whether the list shows rows of OwnCash (also none).
    bool ShowsOwnItems() const { return ownItems_; }
    // The total of the last refresh.
    const SeriesValue& Total() const { return totalValue_; }
    // The selected row of the list, or -1.
    int SelectedRow() const;
    // The list as "Export tabulky..." writes it (DetailListCsv): its
    // headings, every row's cells as the list shows them, and the total as
    // the total label shows it.
    std::string DocumentListCsvText() const;

signals:
    // Esc, or a double click on the caption strip: back to the graph view.
    void GraphViewRequested();
    // An own item was added, changed or deleted, its sums already rebuilt
    // with it: every view must be told.
    void OwnItemsChanged();
    // What CommandEnabled says may have changed (the selection, the list).
    void CommandsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Shows or hides BalanceSumLabel for series (catalogue index index),
    // after the total of the period was read.
    void ShowBalanceSum(const GraphItem& series, int index);
    // Gives the tree and the list the look of the pane that has the
    // keyboard, or of the one that has not.
    void MarkFocusedPane();
    // Esc, Enter and Del, addressed to the view or any of its controls;
    // true when the key was one of them and is used up.
    bool HandleKey(const QKeyEvent& key);
    void ShowListMenu(const QPoint& listPos, const QPoint& globalPos);
    void OnSplitterMoved();

    DataStore& store_;
    const SharedResources& resources_;

    QLabel* totalCaption_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* balanceSum_ = nullptr;
    QTableView* list_ = nullptr;
    DocumentListModel* model_ = nullptr;
    SplitterBar* splitter_ = nullptr;
    CategoryTree* tree_ = nullptr;

    // The calendar epoch until the first hand-over.
    Date periodStart_ = Date::FromYmd(1899, 12, 30);
    Date periodEnd_ = Date::FromYmd(1899, 12, 30);
    bool ownItems_ = false;
    // The places of the own items of a series the list shows, by ID.
    std::map<std::int64_t, OwnSeriesPlace> seriesPlaces_;
    SeriesValue totalValue_;
    QRect captionStrip_;
    bool created_ = false;
    // While the account nodes are replaced, selection changes refresh nothing.
    bool rebuildingNodes_ = false;
};

}  // namespace brisvale
