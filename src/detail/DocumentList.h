// The detail view's document list without its window: which local table and
// which rows stand behind a node of the category tree for a period, the 13
// columns they fill, the cells as typed values that become display text one
// at a time, and the total label's text.
//
// Whole days are compared as half-open ranges on the ISO text of the day
// columns ("before day X" is col < 'X', "on or before day X" is
// col < 'X+1'), so a stored time of day never moves a row out of its day and
// the indexes on the due and payment days serve every list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Date.h"
#include "common/Variant.h"
#include "db/Recordset.h"

namespace brisvale {

class Database;
class SeriesCatalogue;
class UserInterface;
struct GraphItem;
struct SeriesValue;

inline constexpr int kDocumentColumns = 13;

// The heading of column 0 .. 12 ("Č. dokl.", "Var. symbol", ...); empty text
// for any other number. The headings are the same whatever table fills the
// list.
const char* DocumentColumnHeading(int column);

// True for the two amount columns, "Cena celkem" (7) and "Zbývá proplatit"
// (9), which are right-aligned; false for every other number.
bool DocumentColumnRightAligned(int column);

// The local tables a list can show.
enum class DocumentTable { VFaktury, PFaktury, KnihPohl, KnihZav, BankKnih, PoklKnih, OwnCash };

// The table's name in the local database.
const char* DocumentTableName(DocumentTable table);

// The table that lists the documents of a series of type item.type: 1
// VFaktury, 2 KnihPohl, 3 and 7 OwnCash, 5 PFaktury, 6 KnihZav, 11 BankKnih,
// 12 PoklKnih; nullopt for the types that list nothing (0, 4, 8, 9, 10) and
// any other number.
std::optional<DocumentTable> DocumentTableOf(const GraphItem& item);

// Whether the category tree has a node for a series: types 0, 4 and 8 of
// kind -1; types 1, 2, 3, 5, 6, 7 of kinds 0, 1 and 2; types 11 and 12 of
// any kind (the group, or one account or cash desk). The free money (9, 10)
// has no node.
bool HasDocumentTreeNode(const GraphItem& item);

// The statement that lists a node's rows, with its parameters in bind order.
struct DocumentQuery {
    DocumentTable table;
    std::string sql;
    std::vector<Variant> params;
};

// The statement that lists the rows of item's node for the days from .. to
// (both included). Its columns are the row's ID and then the 13 cells in
// column order (NULL where the table has no field for a column). Rows:
// - types 1, 2, 5, 6 (invoices, receivables, liabilities) and 3, 7 (own
//   incomes, own expenses, as kOwnIncomeCondition divides them), by the due day:
//   kind 0 due before from, kind 1 due from .. to, any other kind due on or
//   before to;
// - types 11 and 12: paid from .. to; for an account kind only the rows of
//   the account whose abbreviation is item.code, bound as a value and
//   compared without regard to ASCII letter case.
// Ordered by that day and, within a day, by ID (the order the database
// keeps them in). nullopt when DocumentTableOf gives none or a date is
// invalid.
std::optional<DocumentQuery> DocumentListQuery(const GraphItem& item, const Date& from, const Date& to);

// The rows of a list: each row's record ID and its 13 cells as the values
// the database gave, not yet text. A cell becomes text only when it is shown
// or written, so that a list of a hundred thousand rows fills fast and stays
// small: a cell takes 9 bytes and a text no string of its own.
class DocumentList {
public:
    // True when the node lists own items (OwnCash), also when the list is
    // empty or could not be read: the commands on own items depend on it.
    bool ownItems = false;

    std::size_t RowCount() const;
    // The record ID of row; -1 for a row outside the list.
    std::int64_t IdOfRow(std::size_t row) const;

    // Drops every row but keeps their storage for the rows added next: a
    // list refilled where another was shown asks the system for no new
    // memory, whose first touch of each page costs a fault (on a long list
    // more than copying its texts). ReleaseSpareStorage gives back what the
    // new rows left.
    void ClearKeepingStorage();
    void ReleaseSpareStorage();
    // Appends a row for the record id, every cell null.
    void AddRow(std::int64_t id);
    // Sets cell column (0 .. 12) of the row added last to value, a text
    // copied into the list's own storage. Nothing without a row or for
    // another column.
    void SetCell(int column, const ColumnValue& value);

    // The value of cell column of row as the database gave it; a null for a
    // row or column outside the list.
    Variant CellValue(std::size_t row, int column) const;
    // The cell's display text: CellValue through VariantToText (a NULL gives
    // an empty text). The one place a list cell becomes text, for the window
    // and the tool alike.
    std::string CellText(std::size_t row, int column) const;
    // CellText(row, column).size(), for most cells without making the text.
    std::size_t CellTextLength(std::size_t row, int column) const;

    // For each column, up to count rows whose text in it is the longest by
    // its encoded length (CellTextLength), longest first and of equal
    // lengths the upper row first; a row with an empty text is none. The
    // candidates for the width a column needs, found in one pass over the
    // rows for all columns and without making the texts.
    std::array<std::vector<std::size_t>, kDocumentColumns> RowsWithLongestTexts(int count) const;

private:
    // What a cell holds; its value is in Row::values.
    enum class Kind : std::uint8_t {
        Null,
        Int16,
        Int32,
        Int64,
        Float,
        Double,
        Amount,
        InvalidAmount,
        NullAmount,
        Day,
        Text,      // in textBlocks_, at offset × 2^24 + length
        LongText,  // longTexts_[value]
        Bool,
    };
    struct Row {
        std::int64_t id = 0;
        // Each cell's value in the form its kind says: an integer, the bits
        // of a double (a float widened), an amount's ten-thousandths, a day
        // as year × 512 + month × 32 + day, a boolean's raw value, or where
        // its text is.
        std::array<std::uint64_t, kDocumentColumns> values{};
        std::array<Kind, kDocumentColumns> kinds{};
    };
    const Row* RowAt(std::size_t row) const;
    Variant ValueOf(const Row& row, std::size_t cell) const;
    std::size_t TextLengthOf(const Row& row, std::size_t cell) const;

    // Rows and texts in blocks that are filled and never grown, so that
    // nothing is copied again as the list grows, little is left unused
    // whatever the number of rows, and the rows need not be counted first.
    // A text's offset has 40 bits: a terabyte of texts.
    std::vector<std::vector<Row>> rowBlocks_;
    std::vector<std::string> textBlocks_;
    std::vector<std::string> longTexts_;
    // Emptied blocks of ClearKeepingStorage, taken before new ones.
    std::vector<std::vector<Row>> spareRowBlocks_;
    std::vector<std::string> spareTextBlocks_;
};

// The list of the node of series seriesIndex of catalogue for the days
// from .. to: the rows of DocumentListQuery in its order, each cell the
// field's value as ColumnValueAt reads it by the column's declared type. An
// index outside the catalogue or a type that lists nothing gives an empty
// list with ownItems false. A database error is shown once through
// ReportError without a leading text; the rows read until then stay. The
// rows take the storage of recycled, a list no longer shown (its rows are
// dropped), and what they leave of it is given back.
DocumentList FillDocumentList(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, int seriesIndex,
                              const Date& from, const Date& to, DocumentList recycled = {});

// The text of the total label under the tree: " - " when the amount is
// zero, missing (not found) or not valid; otherwise the amount with two
// decimals and spaces between thousands, followed by one space.
std::string TotalLabelText(const SeriesValue& value);

}  // namespace brisvale
