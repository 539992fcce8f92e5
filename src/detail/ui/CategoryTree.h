// The detail view's tree of categories: the expected incomes and expenses
// with their documents due within and before the period, the financial
// means, and under the bank and cash groups one node per bank account and
// cash desk. Each node stands for one series, named by its type and kind;
// its item data is that series' index in the catalogue.
#pragma once

#include <QTreeWidget>

namespace brisvale {

class Database;
class SeriesCatalogue;
class UserInterface;

class CategoryTree : public QTreeWidget {
    Q_OBJECT
public:
    // Item data of a node: its series index (-1 when the catalogue has no
    // such series), and the type and kind it stands for.
    static constexpr int kSeriesIndexRole = Qt::UserRole;
    static constexpr int kTypeRole = Qt::UserRole + 1;
    static constexpr int kKindRole = Qt::UserRole + 2;

    // The fixed nodes, without account nodes, indexed in catalogue; the
    // three root nodes are expanded, the others collapsed; nothing is
    // selected. catalogue is read here only.
    explicit CategoryTree(const SeriesCatalogue& catalogue, QWidget* parent = nullptr);

    // "Stav na běžných účtech" and "Stav v hotovosti".
    QTreeWidgetItem* BankGroup() const { return bankGroup_; }
    QTreeWidgetItem* CashGroup() const { return cashGroup_; }

    // Replaces the children of the two groups by one node per bank account
    // and per cash desk of SzUcPokl, in the table's order, captioned with
    // the abbreviation, then re-indexes every node in catalogue. When an
    // account node was selected, the new node of the same abbreviation is
    // selected, or its group when the account is gone. Shows the wait
    // cursor meanwhile. A database error is shown (no leading text) and
    // ends the reading; the nodes added until then stay and every node is
    // still re-indexed.
    void RebuildAccountNodes(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue);

    // Sets every node's series index from its type and kind. The indexes of
    // the catalogue move whenever its account series change, for the
    // built-in nodes behind them too, so this follows every such change.
    void RefreshSeriesIndexes(const SeriesCatalogue& catalogue);

    // The first node in pre-order (a node, its children, then its next
    // sibling) whose series index is seriesIndex, or null.
    QTreeWidgetItem* FindNodeOfSeries(int seriesIndex) const;

    // The selected node, or null.
    QTreeWidgetItem* SelectedNode() const;

    // The item data of node (-1 for null).
    static int SeriesIndexOf(const QTreeWidgetItem* node);

private:
    QTreeWidgetItem* bankGroup_ = nullptr;
    QTreeWidgetItem* cashGroup_ = nullptr;
};

}  // namespace brisvale
