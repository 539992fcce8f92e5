/*
 * Presents a DocumentList to Qt views as a flat, read-only table and sizes a view's columns to fit
 * it. The model owns the list: SetList moves one in, TakeList moves it out, and both reset
 * attached views. Cell text, ids and row counts are read from the list on request, so nothing is
 * cached per cell. Row notes are a separate map that only adds to tooltips; since both list calls
 * clear it, SetRowNotes has to come after SetList.
 */
#include "detail/ui/DocumentListModel.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <utility>

namespace brisvale {

namespace {

// How many of the longest texts of a column are measured. Encoded length
// and drawn width differ by the letters' widths, so a few candidates are
// measured rather than one.
constexpr int kMeasuredTexts = 12;

}  // namespace

DocumentListModel::DocumentListModel(QObject* parent) : QAbstractTableModel(parent) {}

void DocumentListModel::SetList(DocumentList list) {
    beginResetModel();
    list_ = std::move(list);
    notes_.clear();
    endResetModel();
}

// The exchange leaves a fresh empty list behind, so views that query again after the reset find
// zero rows instead of a moved-from object.
DocumentList DocumentListModel::TakeList() {
    beginResetModel();
    DocumentList taken = std::exchange(list_, DocumentList());
    notes_.clear();
    endResetModel();
    return taken;
}

// Replaces all notes at once. They are keyed by document id, not by row, and an id that is not in
// the list simply never shows.
void DocumentListModel::SetRowNotes(std::map<std::int64_t, QString> notes) {
    notes_ = std::move(notes);
    // With no rows the last index would be row -1, which is invalid, so no signal is sent.
    if (list_.RowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, kDocumentColumns - 1), {Qt::ToolTipRole});
    }
}

std::int64_t DocumentListModel::IdOfRow(int row) const {
    if (row < 0) return -1;
    return list_.IdOfRow(static_cast<std::size_t>(row));
}

int DocumentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.RowCount());
}

int DocumentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kDocumentColumns;
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kDocumentColumns) return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(list_.CellText(row, index.column()));
        case Qt::ToolTipRole: {
            QString tip = QString::fromStdString(list_.CellText(row, index.column()));
            if (const auto note = notes_.find(list_.IdOfRow(row)); note != notes_.end()) {
                // The line break is added only between two texts: "Report" with note "Locked"
                // gives two lines, while an empty cell shows just "Locked".
                tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + note->second;
            }
            return tip;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (DocumentColumnRightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        case kIdRole: return QVariant::fromValue<qlonglong>(list_.IdOfRow(row));
        default: return {};
    }
}

QVariant DocumentListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kDocumentColumns) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf8(DocumentColumnHeading(section));
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(
            Qt::Alignment((DocumentColumnRightAligned(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    return {};
}

Qt::ItemFlags DocumentListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void FitColumnWidths(QTableView& view, const DocumentListModel& model) {
    QHeaderView& header = *view.horizontalHeader();
    // The grid takes a line of every cell.
    const int grid = view.showGrid() ? 1 : 0;
    const std::array<std::vector<std::size_t>, kDocumentColumns> candidates =
        model.List().RowsWithLongestTexts(kMeasuredTexts);
    for (int column = 0; column < kDocumentColumns; ++column) {
        int width = header.sectionSizeHint(column);
        // The heading's width is the minimum, and a column without candidates keeps it. With a
        // heading of 80, a widest cell of 119 and the grid on, the column becomes 120.
        for (std::size_t row : candidates[static_cast<std::size_t>(column)]) {
            width = std::max(width, view.sizeHintForIndex(model.index(static_cast<int>(row), column)).width() + grid);
        }
        header.resizeSection(column, width);
    }
}

}  // namespace brisvale
