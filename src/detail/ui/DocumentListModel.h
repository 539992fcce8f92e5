// The rows of the detail view's document list as a table model: 13 columns
// with the list's headings and alignments, each row carrying the ID of the
// record it shows. The rows are held as the core reads them, typed values
// and not text, and a cell becomes text only when it is drawn or asked for,
// so a list of a hundred thousand documents costs no widget items and no
// formatting of cells nobody sees.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

#include "detail/DocumentList.h"

class QTableView;

namespace brisvale {

class DocumentListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role under which every cell of a row gives the row's record ID.
    static constexpr int kIdRole = Qt::UserRole;

    explicit DocumentListModel(QObject* parent = nullptr);

    // Replaces every row at once by the rows of list; views see one reset.
    // The row notes go.
    void SetList(DocumentList list);
    void Clear() { SetList({}); }
    // Clears the list as Clear does and hands over the list it held, for
    // FillDocumentList to fill the next one in its storage.
    DocumentList TakeList();
    // A line added to the tooltip of every cell of the rows of the given
    // record IDs (the place of an own item in its series).
    void SetRowNotes(std::map<std::int64_t, QString> notes);
    const DocumentList& List() const { return list_; }
    // The record ID of row, or -1 for a row that does not exist.
    std::int64_t IdOfRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Display: the cell's text; tooltip: the cell's text and the row's note
    // on a line of its own when it has one; alignment: right for the amount
    // columns, left for the others, centred vertically; kIdRole: the record
    // ID.
    QVariant data(const QModelIndex& index, int role) const override;
    // The headings ("Č. dokl." ...) across; nothing down.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    DocumentList list_;
    std::map<std::int64_t, QString> notes_;
};

// Sets every column of view (which shows model) to the width that fits its
// heading and its contents. Only the longest texts of each column are
// measured, so the cost hardly grows with the number of rows.
void FitColumnWidths(QTableView& view, const DocumentListModel& model);

}  // namespace brisvale
