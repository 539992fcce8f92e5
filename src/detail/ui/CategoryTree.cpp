/*
 * Fills a Qt tree from a fixed table of categories and from the account rows of the database, and
 * ties each node to a series of the catalogue. A node gets its type and kind when it is made and
 * keeps them; its series index is derived from the two and goes stale when the catalogue changes,
 * so RefreshSeriesIndexes must run before a lookup by index. The constructor remembers the bank
 * and cash groups, whose children RebuildAccountNodes later deletes and reads again, so pointers
 * to account nodes do not outlive a rebuild.
 */
#include "detail/ui/CategoryTree.h"

#include <QHeaderView>
#include <functional>

#include "common/Error.h"
#include "common/ui/WaitCursor.h"
#include "db/Recordset.h"
#include "series/SeriesCatalogue.h"
#include "summary/Rebuilds.h"

namespace brisvale {

namespace {

// One fixed node: its caption, how many levels deep it sits (0 root, 1, 2)
// and the series it stands for.
struct FixedNode {
    const char* caption;
    int depth;
    int type;
    int kind;
};

// The rows stand in pre-order, since the constructor hangs each node under the latest one a level
// higher. For example, the two rows of depth 2 after "Vystavené faktury" become its children, and
// "Ostatní pohledávky", again of depth 1, goes back under the root.
constexpr FixedNode kFixedNodes[] = {
    {"Očekávané příjmy", 0, sum_type::kExpectedIncomes, -1},
    {"Vystavené faktury", 1, sum_type::kIssuedInvoices, 2},
    {"neuhrazené, v období splatné", 2, sum_type::kIssuedInvoices, 1},
    {"neuhrazené po splatnosti", 2, sum_type::kIssuedInvoices, 0},
    {"Ostatní pohledávky", 1, sum_type::kReceivables, 2},
    {"neuhrazené, v období splatné", 2, sum_type::kReceivables, 1},
    {"neuhrazené po splatnosti", 2, sum_type::kReceivables, 0},
    {"Další očekávané příjmy", 1, sum_type::kOwnIncomes, 2},
    {"v aktuálním období", 2, sum_type::kOwnIncomes, 1},
    {"v minulých období", 2, sum_type::kOwnIncomes, 0},
    {"Očekávané výdaje", 0, sum_type::kExpectedExpenses, -1},
    {"Přijaté faktury", 1, sum_type::kReceivedInvoices, 2},
    {"neuhrazené, v období splatné", 2, sum_type::kReceivedInvoices, 1},
    {"neuhrazené po splatnosti", 2, sum_type::kReceivedInvoices, 0},
    {"Ostatní závazky", 1, sum_type::kLiabilities, 2},
    {"neuhrazené, v období splatné", 2, sum_type::kLiabilities, 1},
    {"neuhrazené po splatnosti", 2, sum_type::kLiabilities, 0},
    {"Další očekávané výdaje", 1, sum_type::kOwnExpenses, 2},
    {"v aktuálním období", 2, sum_type::kOwnExpenses, 1},
    {"v minulých období", 2, sum_type::kOwnExpenses, 0},
    {"Stav finančních prostředků", 0, sum_type::kFinancialMeans, -1},
    {"Stav na běžných účtech", 1, sum_type::kBankAccounts, -1},
    {"Stav v hotovosti", 1, sum_type::kCashDesks, -1},
};

// The node comes without a parent, so the caller must add it to the tree, which then owns it. Its
// index stays -1 until the next RefreshSeriesIndexes.
QTreeWidgetItem* MakeNode(const QString& caption, int type, int kind) {
    auto* node = new QTreeWidgetItem(QStringList{caption});
    node->setData(0, CategoryTree::kTypeRole, type);
    node->setData(0, CategoryTree::kKindRole, kind);
    node->setData(0, CategoryTree::kSeriesIndexRole, -1);
    return node;
}

// A value that holds none of these three integer types gives 0.
int IntegerOf(const Variant& value) {
    if (const auto* v = std::get_if<std::int32_t>(&value)) return *v;
    if (const auto* v = std::get_if<std::int64_t>(&value)) return static_cast<int>(*v);
    if (const auto* v = std::get_if<std::int16_t>(&value)) return *v;
    return 0;
}

// Appends one child of group per row of SzUcPokl of the given kind ('U'
// bank accounts, 'P' cash desks), in the table's order.
void AppendAccounts(Database& db, QTreeWidgetItem& group, int type, const char* accountKind) {
    Recordset rows;
    rows.Open(db, "SELECT * FROM SzUcPokl WHERE UcPokl = ? ORDER BY ID", RecordsetType::Snapshot,
              {std::string(accountKind)});
    for (; !rows.AtEnd(); rows.MoveNext()) {
        // The row's ID becomes the node's kind: a bank account with ID 7 is looked up as type
        // kBankAccounts and kind 7.
        group.addChild(
            MakeNode(QString::fromStdString(VariantToText(rows.Field("Zkrat"))), type, IntegerOf(rows.Field("ID"))));
    }
}

void ForEachNode(QTreeWidgetItem* node, const std::function<void(QTreeWidgetItem*)>& visit) {
    visit(node);
    for (int i = 0; i < node->childCount(); ++i) ForEachNode(node->child(i), visit);
}

// The node is compared before its children, so a group wins over a child of the same index.
// Searching for -1 would find a node without a series, so ShowPeriod rules that out first.
QTreeWidgetItem* FindInSubtree(QTreeWidgetItem* node, int seriesIndex) {
    if (CategoryTree::SeriesIndexOf(node) == seriesIndex) return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QTreeWidgetItem* found = FindInSubtree(node->child(i), seriesIndex)) return found;
    }
    return nullptr;
}

}  // namespace

CategoryTree::CategoryTree(const SeriesCatalogue& catalogue, QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("CategoryTree"));
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(true);

    // The latest node at each depth. A row of depth 2 is added to parents[1], so the depth may
    // rise by no more than one from row to row.
    QTreeWidgetItem* parents[3] = {nullptr, nullptr, nullptr};
    std::vector<QTreeWidgetItem*> roots;
    for (const FixedNode& fixed : kFixedNodes) {
        QTreeWidgetItem* node = MakeNode(QString::fromUtf8(fixed.caption), fixed.type, fixed.kind);
        if (fixed.depth == 0) {
            addTopLevelItem(node);
            roots.push_back(node);
        } else {
            parents[fixed.depth - 1]->addChild(node);
        }
        parents[fixed.depth] = node;
        // The two groups are known by their type, which no other row of the table has.
        if (fixed.type == sum_type::kBankAccounts) bankGroup_ = node;
        if (fixed.type == sum_type::kCashDesks) cashGroup_ = node;
    }
    // Only now that their children are in place.
    for (QTreeWidgetItem* root : roots) root->setExpanded(true);
    RefreshSeriesIndexes(catalogue);
    clearSelection();
}

void CategoryTree::RebuildAccountNodes(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue) {
    WaitCursor wait;
    // An import gives the accounts new rows; the user keeps looking at the
    // same account, found by its abbreviation.
    QTreeWidgetItem* selected = SelectedNode();
    // A selected account has to be found again, while the group nodes themselves survive the
    // rebuild. Group and caption are kept here because selected points to a deleted node once the
    // loop below has run.
    QTreeWidgetItem* group = selected && (selected->parent() == bankGroup_ || selected->parent() == cashGroup_)
                                 ? selected->parent()
                                 : nullptr;
    const QString account = group ? selected->text(0) : QString();
    try {
        for (QTreeWidgetItem* accounts : {bankGroup_, cashGroup_}) {
            // takeChildren hands the nodes over without deleting them. Both groups are emptied
            // before the first read, so a failed read leaves no outdated account behind.
            const QList<QTreeWidgetItem*> old = accounts->takeChildren();
            qDeleteAll(old);
        }
        AppendAccounts(db, *bankGroup_, sum_type::kBankAccounts, "U");
        AppendAccounts(db, *cashGroup_, sum_type::kCashDesks, "P");
    } catch (const Error& error) {
        ReportError(ui, error);
    }
    // Runs after an error as well: the nodes added so far still have index -1.
    RefreshSeriesIndexes(catalogue);
    if (group) {
        QTreeWidgetItem* again = group;
        // again stays equal to group until a match is found, which ends the loop at the first
        // account of that abbreviation and leaves the group as the fallback.
        for (int i = 0; i < group->childCount() && again == group; ++i) {
            if (group->child(i)->text(0) == account) again = group->child(i);
        }
        setCurrentItem(again);
    }
}

void CategoryTree::RefreshSeriesIndexes(const SeriesCatalogue& catalogue) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        ForEachNode(topLevelItem(i), [&catalogue](QTreeWidgetItem* node) {
            const int type = node->data(0, kTypeRole).toInt();
            const int kind = node->data(0, kKindRole).toInt();
            node->setData(0, kSeriesIndexRole, catalogue.FindSeries(type, kind));
        });
    }
}

QTreeWidgetItem* CategoryTree::FindNodeOfSeries(int seriesIndex) const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (QTreeWidgetItem* found = FindInSubtree(topLevelItem(i), seriesIndex)) return found;
    }
    return nullptr;
}

QTreeWidgetItem* CategoryTree::SelectedNode() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

int CategoryTree::SeriesIndexOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, kSeriesIndexRole).toInt() : -1;
}

}  // namespace brisvale
