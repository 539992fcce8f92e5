/*
 * Wraps every change of the period table in the notifications Qt's views need, and answers their
 * questions about size, cells and headers straight from the table. No cell text is stored here:
 * data() and headerData() compute it at each call from the table, the catalogue, the reserve and
 * the name setting. Changes of rows go out as a model reset, changes of the period count as
 * inserted or removed columns, and the rest as changed ranges. Period p of the table sits in
 * column p + 1, because column 0 holds the code or name.
 */
#include "graph/ui/PeriodTableModel.h"

#include <algorithm>

#include "graph/PeriodModel.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

PeriodTableModel::PeriodTableModel(PeriodTable& table, const SeriesCatalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent), table_(table), catalogue_(catalogue) {}

void PeriodTableModel::FillRows() {
    // Has to precede the change: on this signal PeriodTableWidget looks up the selected row's
    // series in the old rows, so that it can select that series again after the reset.
    beginResetModel();
    table_.FillRows(catalogue_);
    endResetModel();
}

void PeriodTableModel::SetPeriods(std::vector<PeriodEntry> periods) {
    const int before = table_.PeriodCount();
    const int after = static_cast<int>(periods.size());
    if (after > before) {
        // Growing from 3 periods to 5 announces columns 4 and 5; the old ones were 0 to 3. Qt
        // wants the announcement before the table changes.
        beginInsertColumns(QModelIndex(), before + 1, after);
        table_.SetPeriods(std::move(periods));
        endInsertColumns();
    } else if (after < before) {
        // The reverse: going from 5 periods to 3 removes columns 4 and 5.
        beginRemoveColumns(QModelIndex(), after + 1, before);
        table_.SetPeriods(std::move(periods));
        endRemoveColumns();
    } else {
        table_.SetPeriods(std::move(periods));
    }
    // Columns that stay may now stand for other periods, so their values and labels are announced
    // even when the count is unchanged.
    if (rowCount() > 0 && after > 0) emit dataChanged(index(0, 1), index(rowCount() - 1, after));
    if (after > 0) emit headerDataChanged(Qt::Horizontal, 1, after);
}

RefreshPlan PeriodTableModel::Refresh(CellRefresh refresh, Database* db, UserInterface& ui) {
    const RefreshPlan plan = table_.Refresh(refresh, db, ui, catalogue_);
    RowsChanged(plan.rows);
    return plan;
}

RefreshPlan PeriodTableModel::RefreshShownSeries(Database* db, UserInterface& ui) {
    beginResetModel();
    const RefreshPlan plan = table_.RefreshShownSeries(db, ui, catalogue_);
    endResetModel();
    return plan;
}

void PeriodTableModel::SetReserve(Amount reserve) {
    // An invalid amount counts as a zero reserve.
    reserve_ = reserve.IsValid() ? reserve : Amount::FromTenThousandths(0);
    if (rowCount() > 0 && columnCount() > 1) {
        emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1), {kWarningRole});
    }
}

void PeriodTableModel::SetShowNames(bool names) {
    if (names == showNames_) return;
    showNames_ = names;
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
    emit headerDataChanged(Qt::Vertical, 0, std::max(rowCount() - 1, 0));
}

QString PeriodTableModel::RowName(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    const int series = table_.SeriesOfRow(row);
    // A row whose series index lies outside the catalogue falls back to its code, even when names
    // are shown.
    if (showNames_ && series >= 0 && series < catalogue_.Count()) {
        return QString::fromStdString(catalogue_.At(series).caption);
    }
    return QString::fromStdString(table_.CodeOfRow(row));
}

void PeriodTableModel::RowsChanged(const std::vector<int>& rows) {
    for (const int row : rows) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int PeriodTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent, meaning a cell, has no children.
    return parent.isValid() ? 0 : table_.RowCount();
}

int PeriodTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.PeriodCount() + 1;
}

QVariant PeriodTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const int row = index.row();
    const int column = index.column();
    if (column == 0) {
        switch (role) {
            case Qt::DisplayRole: return RowName(row);
            case kSeriesIndexRole: return table_.SeriesOfRow(row);
            case Qt::ToolTipRole:
            case Qt::AccessibleDescriptionRole: {
                const int series = table_.SeriesOfRow(row);
                if (series < 0 || series >= catalogue_.Count()) return {};
                return QString::fromStdString(catalogue_.At(series).caption);
            }
            default: return {};
        }
    }
    if (role == Qt::DisplayRole) return QString::fromStdString(table_.CellText(row, column - 1));
    if (role == kWarningRole) return table_.BelowReserve(row, column - 1, catalogue_, reserve_);
    return {};
}

QVariant PeriodTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section >= 0 && section < rowCount() ? RowName(section) : QVariant();
    if (section == 0) return QStringLiteral("Řada");
    const std::vector<PeriodEntry>& periods = table_.Periods();
    if (section < 1 || section > static_cast<int>(periods.size())) return {};
    // Section 1 is the first period, periods[0].
    return QString::fromStdString(PeriodLabel(periods[static_cast<std::size_t>(section - 1)]));
}

}  // namespace brisvale
