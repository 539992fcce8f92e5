// The period table (PeriodTable) as a Qt item model: column 0 the series'
// codes (or their names), then one column per period with the values as
// text, formatted when asked. The period labels are the column headers, so
// that a screen reader names a cell by its period. Every change of the table goes through here, so that the views
// over it follow; nothing here reads more than the refresh itself reads.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "common/Amount.h"
#include "graph/PeriodTable.h"

namespace brisvale {

class Database;
class SeriesCatalogue;
class UserInterface;

class PeriodTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role of the code column that holds the row's catalogue index.
    static constexpr int kSeriesIndexRole = Qt::UserRole;
    // The role of a value cell that tells (bool) whether it is warned of.
    static constexpr int kWarningRole = Qt::UserRole + 1;

    // A model over table, whose rows show series of catalogue; both must
    // outlive the model.
    PeriodTableModel(PeriodTable& table, const SeriesCatalogue& catalogue, QObject* parent = nullptr);

    const PeriodTable& Table() const { return table_; }
    PeriodTable& Table() { return table_; }
    const SeriesCatalogue& Catalogue() const { return catalogue_; }

    // PeriodTable::FillRows, as a reset of the model.
    void FillRows();
    // PeriodTable::SetPeriods; columns are inserted or removed as the count
    // changes, so a selected row stays selected.
    void SetPeriods(std::vector<PeriodEntry> periods);
    // PeriodTable::Refresh and RefreshShownSeries; the rows the plan names
    // (every row, for the shown series) tell their views they changed.
    RefreshPlan Refresh(CellRefresh refresh, Database* db, UserInterface& ui);
    RefreshPlan RefreshShownSeries(Database* db, UserInterface& ui);

    // The reserve the value cells are warned against (PeriodTable::
    // BelowReserve); 0 warns of nothing.
    void SetReserve(Amount reserve);
    Amount Reserve() const { return reserve_; }

    // Whether column 0 shows the series' full names instead of their codes.
    void SetShowNames(bool names);
    bool ShowsNames() const { return showNames_; }
    // The text column 0 shows for row: its code or its name.
    QString RowName(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the code or name in column 0 (RowName), the value's text
    // (PeriodTable::CellText) in the others. In column 0 also
    // kSeriesIndexRole, and the series' full name as tooltip and accessible
    // description; kWarningRole in the others. Nothing for any other role
    // or an index outside the table.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Horizontal: "Řada" over column 0, the period labels (PeriodLabel)
    // over the others; vertical: the row's name as column 0 shows it.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void RowsChanged(const std::vector<int>& rows);

    PeriodTable& table_;
    const SeriesCatalogue& catalogue_;
    Amount reserve_ = Amount::FromTenThousandths(0);
    bool showNames_ = false;
};

}  // namespace brisvale
