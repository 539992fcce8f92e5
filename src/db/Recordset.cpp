/*
 * Reads query results into memory as typed variants and writes rows back to a single table through
 * SQLite. Open fills columns_ and rows_ for reading and, for the two writable forms,
 * tableColumns_, table_ and pending_ for writing. A write runs in a fixed order: AddNew or Edit
 * empties pending_, SetField converts values into it, and Update turns the filled slots into an
 * INSERT or UPDATE. The column kind found from the declared type steers the conversion both ways,
 * ColumnValueAt when reading and ValueForColumn when writing. Indexes into columns_ and
 * tableColumns_ are separate numberings and must not be mixed.
 */
#include "db/Recordset.h"

#include <sqlite3.h>
#include <strings.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace brisvale {

namespace {

// The sizes are compared first because a string_view need not end in a zero byte and because
// strncasecmp alone would accept a mere prefix.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Floating values round to the nearest whole number, halves away from zero, so 2.5 gives 3 and
// -2.5 gives -3. A text or a date gives 0, the same as a real zero, so callers ask IsNumber first.
std::int64_t ToInt64(const Variant& value) {
    if (const auto* d = std::get_if<double>(&value)) return std::llround(*d);
    if (const auto* f = std::get_if<float>(&value)) return std::llround(static_cast<double>(*f));
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    if (const auto* i = std::get_if<std::int16_t>(&value)) return *i;
    if (const auto* b = std::get_if<VariantBool>(&value)) return b->raw;
    if (const auto* a = std::get_if<Amount>(&value)) return a->value / Amount::kScale;
    return 0;
}

// Lists the same alternatives that ToInt64 can convert; a type added to one has to be added to the
// other. Booleans count as numbers.
bool IsNumber(const Variant& value) {
    return std::holds_alternative<std::int16_t>(value) || std::holds_alternative<std::int32_t>(value) ||
           std::holds_alternative<std::int64_t>(value) || std::holds_alternative<float>(value) ||
           std::holds_alternative<double>(value) || std::holds_alternative<VariantBool>(value) ||
           std::holds_alternative<Amount>(value);
}

}  // namespace

// The whole name must match, ignoring case: "currency" is Currency, but a type with a length, such
// as "TEXT(50)", is Untyped. A computed column such as SUM(x) has no declared type, so its values
// keep whatever type SQLite stored them with.
ColumnKind ColumnKindFromDeclaredType(std::string_view t) {
    if (t.empty()) return ColumnKind::Untyped;
    struct Entry {
        std::string_view name;
        ColumnKind kind;
    };
    static constexpr Entry kKinds[] = {
        {"CURRENCY", ColumnKind::Currency}, {"DATETIME", ColumnKind::DateTime}, {"BOOLEAN", ColumnKind::Boolean},
        {"LONG", ColumnKind::Long},         {"INTEGER", ColumnKind::Long},      {"SMALLINT", ColumnKind::Short},
        {"DOUBLE", ColumnKind::Double},     {"FLOAT", ColumnKind::Float},       {"TEXT", ColumnKind::Text},
    };
    for (const Entry& e : kKinds) {
        if (SameName(t, e.name)) return e.kind;
    }
    return ColumnKind::Untyped;
}

// The kind states what the column should hold, while the storage class says what this row really
// holds, as SQLite lets the two differ. Where they don't fit, the value comes back by its storage
// class or as text instead of failing, so a reader can't count on one alternative per column.
ColumnValue ColumnValueAt(const Statement& statement, int column, ColumnKind kind) {
    // The column's value once, and its type, number and text from it: every
    // sqlite3_column_* call checks the statement and the connection again,
    // which a reader of a hundred thousand rows of fourteen columns feels.
    // The connections are opened without mutexes and used by one thread, so
    // the value's being unprotected costs nothing.
    sqlite3_value* value = sqlite3_column_value(statement.Handle(), column);
    // Read before any text is fetched: asking SQLite for the text of a number may convert the
    // value in place and change the type it reports.
    const int storage = sqlite3_value_type(value);
    if (storage == SQLITE_NULL) return VariantNull{};
    const auto text = [value] {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_value_text(value));
        if (chars == nullptr) return std::string_view();
        // The byte count is asked for after the text, since it is the length of the text form that
        // the call above may just have produced.
        return std::string_view(chars, static_cast<std::size_t>(sqlite3_value_bytes(value)));
    };
    const auto int64 = [value] { return static_cast<std::int64_t>(sqlite3_value_int64(value)); };
    const auto real = [value] { return sqlite3_value_double(value); };
    switch (kind) {
        case ColumnKind::Currency:
            if (storage == SQLITE_INTEGER) return Amount::FromTenThousandths(int64());
            if (storage == SQLITE_FLOAT) return Amount::FromTenThousandths(std::llround(real()));
            return text();
        case ColumnKind::DateTime: {
            // A number in a date column comes back as its digits in text form.
            if (storage != SQLITE_TEXT) return text();
            const std::string_view t = text();
            const Date d = Date::FromIsoText(t);
            if (d.IsValid()) return d;
            // Text that is not a valid date is passed on unchanged, so the stored content is not
            // lost.
            return t;
        }
        case ColumnKind::Boolean:
            // The stored integer is kept as it is, so a 1 in the table reads as raw 1, although
            // ValueForColumn writes true as -1.
            if (storage == SQLITE_INTEGER) return VariantBool{static_cast<std::int16_t>(int64())};
            return text();
        case ColumnKind::Long:
        case ColumnKind::Short: {
            if (storage != SQLITE_INTEGER) break;
            const std::int64_t v = int64();
            // The narrowest fitting type is chosen, but a value is never cut: in a SMALLINT column
            // 5 comes back as int16, 40000 as int32 and 5000000000 as int64.
            if (kind == ColumnKind::Short && v >= INT16_MIN && v <= INT16_MAX) return static_cast<std::int16_t>(v);
            if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<std::int32_t>(v);
            return v;
        }
        case ColumnKind::Double:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return real();
            break;
        case ColumnKind::Float:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return static_cast<float>(real());
            break;
        case ColumnKind::Text:
        case ColumnKind::Untyped: break;
    }
    if (storage == SQLITE_INTEGER) return int64();
    if (storage == SQLITE_FLOAT) return real();
    return text();
}

// Copies a text out of the statement's buffer into a string of its own, because the view dies at
// the next step while LoadRows keeps the value. The other alternatives pass through unchanged.
Variant ValueFromColumn(const Statement& statement, int column, ColumnKind kind) {
    return std::visit(
        [](auto value) -> Variant {
            if constexpr (std::is_same_v<decltype(value), std::string_view>) {
                return std::string(value);
            } else {
                return value;
            }
        },
        ColumnValueAt(statement, column, kind));
}

// Applied by SetFieldAt before a value enters pending_. A value that doesn't suit the kind, such
// as a text for a Currency column, is passed on as it is and not rejected here.
Variant ValueForColumn(const Variant& value, ColumnKind kind) {
    if (IsNullOrEmpty(value)) return VariantNull{};
    switch (kind) {
        case ColumnKind::Currency:
            if (const auto* a = std::get_if<Amount>(&value)) return a->IsValid() ? Variant(*a) : Variant(VariantNull{});
            // Doubles and floats must be handled before the IsNumber case, which goes through
            // whole numbers: 12.5 becomes 125000 ten-thousandths here, but would be rounded to 13
            // and stored as 130000 there.
            if (const auto* d = std::get_if<double>(&value)) return Amount::FromDouble(*d);
            if (const auto* f = std::get_if<float>(&value)) return Amount::FromDouble(static_cast<double>(*f));
            if (IsNumber(value)) return Amount::FromTenThousandths(ToInt64(value) * Amount::kScale);
            return value;
        case ColumnKind::Boolean:
            if (IsNumber(value)) return VariantBool::From(ToInt64(value) != 0);
            return value;
        case ColumnKind::Long:
        case ColumnKind::Short:
            if (IsNumber(value)) return ToInt64(value);
            return value;
        case ColumnKind::Double:
        case ColumnKind::Float:
            if (const auto* a = std::get_if<Amount>(&value)) return a->ToDouble();
            return value;
        case ColumnKind::Text:
            if (!std::holds_alternative<std::string>(value)) return VariantToText(value);
            return value;
        case ColumnKind::DateTime:
        case ColumnKind::Untyped: return value;
    }
    return value;
}

Recordset::~Recordset() = default;

// The database is borrowed and stays open. It has to outlive the recordset's use of it, as db_ is
// a plain pointer and insert_ is a statement prepared on it.
void Recordset::Close() {
    insert_.reset();
    db_ = nullptr;
    columns_.clear();
    rows_.clear();
    position_ = 0;
    table_.clear();
    tableColumns_.clear();
    pending_.clear();
    editMode_ = EditMode::None;
    insertColumns_.clear();
}

// Closes first because the loading steps append to columns_, tableColumns_ and rows_ and rely on
// position_ being 0. An append-only table returns before any query is prepared, so params are not
// used for it.
void Recordset::Open(Database& db, std::string_view text, RecordsetType type, const std::vector<Variant>& params) {
    Close();
    try {
        type_ = type;
        db_ = &db;
        if (type == RecordsetType::AppendOnlyTable) {
            LoadTableColumns(text);
            return;
        }
        Statement statement = db.Prepare(text);
        // SQLite numbers parameters from 1, so params[0] goes to parameter 1.
        for (std::size_t i = 0; i < params.size(); ++i) statement.Bind(static_cast<int>(i + 1), params[i]);
        const int count = statement.ColumnCount();
        for (int c = 0; c < count; ++c) {
            columns_.push_back({statement.NameAt(c), ColumnKindFromDeclaredType(statement.DeclaredTypeAt(c))});
        }
        if (type_ == RecordsetType::Dynaset) {
            // The table to write to is taken from the first result column. SQLite returns null for
            // an expression, so a dynaset query has to begin with a plain column. The call exists
            // only in an SQLite built with SQLITE_ENABLE_COLUMN_METADATA.
            const char* table = count > 0 ? sqlite3_column_table_name(statement.Handle(), 0) : nullptr;
            if (!table) {
                throw Error(ErrorKind::InvalidArgument, "SQLite",
                            "Dotaz nelze upravovat: nevybírá sloupce jedné tabulky.");
            }
            // Done before LoadRows steps the statement, while the name SQLite returned is still
            // valid; table_ keeps a copy.
            LoadTableColumns(table);
            FieldIndex("ID");  // the key by which rows are changed
        }
        LoadRows(statement);
    } catch (...) {
        Close();
        throw;
    }
}

void Recordset::LoadTableColumns(std::string_view table) {
    Statement info(db_->Handle(), "SELECT name, type FROM pragma_table_info(?)");
    info.BindText(1, table);
    while (info.Step()) {
        tableColumns_.push_back({info.TextAt(0), ColumnKindFromDeclaredType(info.TextAt(1))});
    }
    if (tableColumns_.empty()) {
        throw Error(ErrorKind::InvalidArgument, "SQLite", "Tabulka '" + std::string(table) + "' neexistuje.");
    }
    table_ = table;
    pending_.assign(tableColumns_.size(), std::nullopt);
}

void Recordset::LoadRows(Statement& statement) {
    const int count = static_cast<int>(columns_.size());
    while (statement.Step()) {
        std::vector<Variant> row;
        row.reserve(columns_.size());
        for (int c = 0; c < count; ++c) {
            row.push_back(ValueFromColumn(statement, c, columns_[static_cast<std::size_t>(c)].kind));
        }
        rows_.push_back(std::move(row));
    }
}

void Recordset::MoveNext() {
    if (position_ < rows_.size()) ++position_;
}

void Recordset::ThrowUnknownField(std::string_view name) const {
    throw Error(ErrorKind::InvalidArgument, "SQLite",
                "Položka '" + std::string(name) + "' nebyla v této kolekci nalezena.");
}

// The first match wins if the query has two columns of the same name.
std::size_t Recordset::FieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (SameName(columns_[i].name, name)) return i;
    }
    ThrowUnknownField(name);
}

// The reference points into rows_: it lasts until Close or the next Open, and an Update of that
// row changes the value behind it.
const Variant& Recordset::FieldAt(std::size_t index) const {
    if (AtEnd()) {
        throw Error(ErrorKind::Failed, "SQLite", "Není vybrán žádný aktuální záznam.");
    }
    return rows_[position_].at(index);
}

const Variant& Recordset::Field(std::string_view name) const {
    return FieldAt(FieldIndex(name));
}

std::size_t Recordset::ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < tableColumns_.size(); ++i) {
        if (SameName(tableColumns_[i].name, name)) return i;
    }
    ThrowUnknownField(name);
}

// An empty slot in pending_ means the column was not set and is left out of the INSERT, so the
// table's default applies. A slot holding VariantNull writes a null. Calling AddNew again drops
// values not yet stored.
void Recordset::AddNew() {
    if (table_.empty()) throw Error(ErrorKind::Failed, "SQLite", "Do této sady záznamů nelze přidávat.");
    pending_.assign(tableColumns_.size(), std::nullopt);
    editMode_ = EditMode::AddNew;
}

// The row is not remembered here: Update changes the row that is current when it runs.
void Recordset::Edit() {
    if (type_ != RecordsetType::Dynaset) throw Error(ErrorKind::Failed, "SQLite", "Tuto sadu záznamů nelze měnit.");
    FieldAt(0);  // there must be a current row
    pending_.assign(tableColumns_.size(), std::nullopt);
    editMode_ = EditMode::Edit;
}

void Recordset::SetField(std::string_view name, const Variant& value) {
    SetFieldAt(ColumnIndex(name), value);
}

void Recordset::SetFieldAt(std::size_t column, const Variant& value) {
    if (editMode_ == EditMode::None) {
        throw Error(ErrorKind::Failed, "SQLite", "Aktualizace bez volání AddNew nebo Edit.");
    }
    pending_.at(column) = ValueForColumn(value, tableColumns_[column].kind);
}

// The edit ends before anything is stored, so after a failure the caller has to start again with
// AddNew or Edit. A row added to a dynaset goes to the table only and doesn't appear in rows_.
void Recordset::Update() {
    if (editMode_ == EditMode::None) {
        throw Error(ErrorKind::Failed, "SQLite", "Aktualizace bez volání AddNew nebo Edit.");
    }
    std::vector<std::size_t>& set = setColumns_;  // kept, so a run of appends allocates nothing here
    set.clear();
    // Walking pending_ in index order makes the list independent of the order of the SetField
    // calls, so the same fields set in another order still reuse the insert statement.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i]) set.push_back(i);
    }
    const EditMode mode = std::exchange(editMode_, EditMode::None);

    if (mode == EditMode::AddNew) {
        if (!insert_ || set != insertColumns_) {
            std::string sql = "INSERT INTO " + QuoteIdentifier(table_);
            if (set.empty()) {
                // SQLite has no INSERT with empty column and value lists; this form stores a row
                // made of defaults.
                sql += " DEFAULT VALUES";
            } else {
                std::string names, marks;
                for (std::size_t i : set) {
                    names += (names.empty() ? "" : ", ") + QuoteIdentifier(tableColumns_[i].name);
                    marks += marks.empty() ? "?" : ", ?";
                }
                sql += " (" + names + ") VALUES (" + marks + ")";
            }
            insert_ = std::make_unique<Statement>(db_->Prepare(sql));
            // Recorded after Prepare has succeeded, so insert_ and insertColumns_ still match if
            // it throws.
            insertColumns_ = set;
        }
        // SQLite refuses new bindings on a statement that was stepped and not reset. This reset
        // also covers an earlier append that failed in Step and never reached the one below.
        insert_->Reset();
        for (std::size_t k = 0; k < set.size(); ++k) insert_->Bind(static_cast<int>(k + 1), *pending_[set[k]]);
        insert_->Step();
        insert_->Reset();
        return;
    }

    if (set.empty()) return;
    std::string sql = "UPDATE " + QuoteIdentifier(table_) + " SET ";
    for (std::size_t k = 0; k < set.size(); ++k) {
        sql += (k ? ", " : "") + QuoteIdentifier(tableColumns_[set[k]].name) + " = ?";
    }
    sql += " WHERE ID = ?";
    Statement update = db_->Prepare(sql);
    for (std::size_t k = 0; k < set.size(); ++k) update.Bind(static_cast<int>(k + 1), *pending_[set[k]]);
    // The key follows the new values: with two columns set it is parameter 3. It comes from rows_,
    // which still holds the old ID at this point even if ID itself is being changed.
    update.Bind(static_cast<int>(set.size() + 1), Field("ID"));
    update.Step();
    // The dynaset shows its own changes, as the user expects after a save.
    for (std::size_t i : set) {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            // Matched by name because the query may select fewer columns than the table has, or in
            // another order.
            if (SameName(columns_[c].name, tableColumns_[i].name)) {
                rows_[position_][c] = *pending_[i];
            }
        }
    }
}

}  // namespace brisvale
