/*
 * Holds the rows of a document list for a Qt table view and turns a cell's stored UTF-8 text into
 * a QString only when the view asks for it. Rows arrive as a whole through SetRows, and notes
 * keyed by record ID follow through SetRowNotes, since new rows drop the old notes.
 * FitColumnWidths then asks the model for the longest texts of each column and measures only those
 * and the heading.
 */
#include "detail/ui/DocumentListModel.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace brisvale {

namespace {

// How many of the longest texts of a column are measured. Encoded length
// and drawn width differ by the letters' widths, so a few candidates are
// measured rather than one.
constexpr int kMeasuredTexts = 12;

}  // namespace

DocumentListModel::DocumentListModel(QObject* parent) : QAbstractTableModel(parent) {}

void DocumentListModel::SetRows(std::vector<DocumentRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    notes_.clear();
    endResetModel();
}

void DocumentListModel::SetRowNotes(std::map<std::int64_t, QString> notes) {
    notes_ = std::move(notes);
    // An empty model has no valid corner indexes to report, so the signal is left out. Only the
    // tooltip role is named, as the notes change nothing else a cell shows.
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kDocumentColumns - 1), {Qt::ToolTipRole});
}

std::int64_t DocumentListModel::IdOfRow(int row) const {
    if (row < 0 || row >= rowCount()) return -1;
    return rows_[static_cast<std::size_t>(row)].id;
}

std::vector<int> DocumentListModel::RowsWithLongestTexts(int column, int count) const {
    if (column < 0 || column >= kDocumentColumns || count <= 0) return {};
    const auto length = [this, column](int row) {
        return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)].size();
    };
    // A heap of the longest so far, its shortest on top.
    const auto longer = [&length](int a, int b) { return length(a) > length(b); };
    // With count 2 and lengths 5, 9 and 7, the heap first holds 5 and 9 with 5 in front; 7 beats 5
    // and takes its place, leaving 9 and 7. The heap never exceeds count entries, so the rows need
    // no full sort.
    std::vector<int> longest;
    for (int row = 0; row < rowCount(); ++row) {
        // Blank cells are no candidates, so a column of blanks gives an empty list and its heading
        // alone sets the width.
        if (length(row) == 0) continue;
        if (static_cast<int>(longest.size()) < count) {
            longest.push_back(row);
            std::push_heap(longest.begin(), longest.end(), longer);
        } else if (length(row) > length(longest.front())) {
            // pop_heap moves the shortest entry to the back, where the new row overwrites it.
            std::pop_heap(longest.begin(), longest.end(), longer);
            longest.back() = row;
            std::push_heap(longest.begin(), longest.end(), longer);
        }
    }
    std::sort(longest.begin(), longest.end(), longer);
    return longest;
}

int DocumentListModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent answers 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DocumentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kDocumentColumns;
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kDocumentColumns) return {};
    const DocumentRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(row.cells[static_cast<std::size_t>(index.column())]);
        case Qt::ToolTipRole: {
            QString tip = QString::fromStdString(row.cells[static_cast<std::size_t>(index.column())]);
            if (const auto note = notes_.find(row.id); note != notes_.end()) {
                // The line break is put in only after some cell text, so a note on a blank cell
                // starts the tooltip.
                tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + note->second;
            }
            return tip;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (DocumentColumnRightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        case kIdRole: return QVariant::fromValue<qlonglong>(row.id);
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
    for (int column = 0; column < kDocumentColumns; ++column) {
        // The heading's own size is the lower bound, so a column without text still shows it.
        int width = header.sectionSizeHint(column);
        for (int row : model.RowsWithLongestTexts(column, kMeasuredTexts)) {
            width = std::max(width, view.sizeHintForIndex(model.index(row, column)).width() + grid);
        }
        header.resizeSection(column, width);
    }
}

}  // namespace brisvale
