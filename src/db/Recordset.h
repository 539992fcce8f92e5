// Recordsets in the three forms the program uses: a read-only snapshot of a
// query, a table opened for appending rows, and a dynaset whose rows can be
// changed. Field values come back as variants typed by the column's declared
// type (CURRENCY → Amount, DATETIME → Date, BOOLEAN → VariantBool ...).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Variant.h"
#include "db/Database.h"

namespace brisvale {

// How a recordset reads its rows and what it may change.
enum class RecordsetType { AppendOnlyTable, Dynaset, Snapshot };

// How a column's values are read and written, from its declared type.
enum class ColumnKind { Untyped, Text, Long, Short, Double, Float, Currency, DateTime, Boolean };
ColumnKind ColumnKindFromDeclaredType(std::string_view declaredType);

class Recordset {
public:
    Recordset() = default;
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens text on db, closing whatever this recordset held first.
    // - Snapshot: text is a query; its rows are read at once and kept, so the
    //   record count is exact and the data does not change under the reader.
    // - AppendOnlyTable: text is a table name; no row is read, and
    //   AddNew/SetField/Update append rows.
    // - Dynaset: text is a query over one table that selects its ID column;
    //   rows are read at once and Edit/SetField/Update change them.
    // params are bound in order to the query's parameters. Throws Error;
    // the recordset is closed after a failure.
    void Open(Database& db, std::string_view text, RecordsetType type, const std::vector<Variant>& params = {});
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // True once past the last row (at once for an empty query or an
    // append-only table).
    bool AtEnd() const { return position_ >= rows_.size(); }
    void MoveNext();
    // Rows of a snapshot or dynaset.
    std::int64_t RecordCount() const { return static_cast<std::int64_t>(rows_.size()); }

    // The value of a field of the current row. Throws Error for an
    // unknown field name or when there is no current row.
    const Variant& Field(std::string_view name) const;
    // Index of a field for fast access in loops; throws Error when unknown.
    std::size_t FieldIndex(std::string_view name) const;
    const Variant& FieldAt(std::size_t index) const;

    // Starts a new row (append-only table, dynaset) or a change of the
    // current row (dynaset). SetField stores values until Update.
    void AddNew();
    void Edit();
    // Throws Error for a column the table does not have.
    void SetField(std::string_view name, const Variant& value);
    // The column of the table (append-only or dynaset) for SetFieldAt, looked
    // up once for a loop that stores many rows; throws Error for a column
    // the table does not have.
    std::size_t ColumnIndex(std::string_view name) const;
    // SetField for a column from ColumnIndex. Throws Error outside
    // AddNew/Edit.
    void SetFieldAt(std::size_t column, const Variant& value);
    // Stores the new or changed row. Throws Error.
    void Update();

private:
    struct Column {
        std::string name;
        ColumnKind kind = ColumnKind::Untyped;
    };
    enum class EditMode { None, AddNew, Edit };

    void LoadRows(Statement& statement);
    void LoadTableColumns(std::string_view table);
    [[noreturn]] void ThrowUnknownField(std::string_view name) const;

    Database* db_ = nullptr;
    RecordsetType type_ = RecordsetType::Snapshot;
    std::vector<Column> columns_;  // the query's columns
    std::vector<std::vector<Variant>> rows_;
    std::size_t position_ = 0;

    // Writing: the table's own columns, the pending values, and the last
    // insert statement, reused while rows set the same columns.
    std::string table_;
    std::vector<Column> tableColumns_;
    std::vector<std::optional<Variant>> pending_;
    EditMode editMode_ = EditMode::None;
    std::vector<std::size_t> insertColumns_;
    std::vector<std::size_t> setColumns_;  // the columns the row being stored sets
    std::unique_ptr<Statement> insert_;
};

// A value as it is stored in a column of the given kind: amounts as
// ten-thousandths, days as ISO text, booleans as -1 or 0, numbers converted
// the way the column expects.
Variant ValueForColumn(const Variant& value, ColumnKind kind);

// A stored value read back as the variant its column kind stands for.
Variant ValueFromColumn(const Statement& statement, int column, ColumnKind kind);

// A stored value as ValueFromColumn reads it, but a text as a view of the
// statement's own buffer, valid until the statement steps on (see
// Statement::TextViewAt): for readers of many rows that keep the texts
// their own way and need no string of each.
using ColumnValue = std::variant<VariantNull, std::int16_t, std::int32_t, std::int64_t, float, double, Amount, Date,
                                 std::string_view, VariantBool>;
ColumnValue ColumnValueAt(const Statement& statement, int column, ColumnKind kind);

}  // namespace brisvale
