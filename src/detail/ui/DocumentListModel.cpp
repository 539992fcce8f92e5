#include "detail/ui/DocumentListModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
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
    endResetModel();
}

std::int64_t DocumentListModel::IdOfRow(int row) const {
    if (row < 0 || row >= rowCount()) return -1;
    return rows_[static_cast<std::size_t>(row)].id;
}

std::vector<QString> DocumentListModel::LongestTexts(int column, int count) const {
    std::vector<const std::string*> longest;
    if (column < 0 || column >= kDocumentColumns || count <= 0) return {};
    const auto longer = [](const std::string* a, const std::string* b) { return a->size() > b->size(); };
    for (const DocumentRow& row : rows_) {
        const std::string& cell = row.cells[static_cast<std::size_t>(column)];
        if (cell.empty()) continue;
        if (static_cast<int>(longest.size()) < count) {
            longest.push_back(&cell);
            std::push_heap(longest.begin(), longest.end(), longer);
        } else if (cell.size() > longest.front()->size()) {
            std::pop_heap(longest.begin(), longest.end(), longer);
            longest.back() = &cell;
            std::push_heap(longest.begin(), longest.end(), longer);
        }
    }
    std::sort(longest.begin(), longest.end(), longer);
    std::vector<QString> texts;
    texts.reserve(longest.size());
    for (const std::string* text : longest) texts.push_back(QString::fromStdString(*text));
    return texts;
}

int DocumentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DocumentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kDocumentColumns;
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kDocumentColumns) return {};
    const DocumentRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: return QString::fromStdString(row.cells[static_cast<std::size_t>(index.column())]);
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
    const QFontMetrics metrics(view.font());
    // The item delegate leaves a margin on either side of the text, and the
    // grid takes a line.
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 1;
    for (int column = 0; column < kDocumentColumns; ++column) {
        int width = header.sectionSizeHint(column);
        for (const QString& text : model.LongestTexts(column, kMeasuredTexts)) {
            width = std::max(width, metrics.horizontalAdvance(text) + margin);
        }
        header.resizeSection(column, width);
    }
}

}  // namespace brisvale
