/*
 * Wraps SQLite so that callers work with throwing C++ objects in place of handles and result
 * codes. Opening a Database upgrades the schema, checks the tables and adjusts the indexes before
 * any caller sees the connection; SQL then runs through Statement, whose failures go to
 * ThrowDatabaseError. Transaction and Savepoint share one TransactionState per connection: they
 * count themselves in its depth, and Step consults it before running, so that work meant for a
 * transaction SQLite has ended is refused. Clean-up in destructors calls sqlite3_exec directly,
 * since Step may throw.
 */
#include "db/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

#include "common/Files.h"
#include "common/TextCase.h"
#include "common/UserInterface.h"
#include "db/SchemaSql.h"
#include "db/SchemaVersion.h"
#include "db/StatementCache.h"

namespace brisvale {

namespace {

// Closes a connection that is not yet owned by a Database.
struct ConnectionGuard {
    sqlite3* db = nullptr;
    // sqlite3_open_v2 usually gives a handle even when it fails, and that handle too must be
    // closed; this covers the throw that follows a failed open.
    ~ConnectionGuard() {
        if (db) sqlite3_close_v2(db);
    }
    // Leaves null behind, so the destructor does not close a connection that now has another
    // owner.
    sqlite3* Release() { return std::exchange(db, nullptr); }
};

// Index name and its CREATE statement, as SQLite keeps them.
using IndexSet = std::map<std::string, std::string>;

IndexSet IndexesOf(sqlite3* db) {
    IndexSet indexes;
    // Indexes SQLite makes itself for UNIQUE and PRIMARY KEY have a NULL sql. They cannot be
    // dropped by name, and a null pointer could not become a std::string below, so they are left
    // out.
    Statement rows(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    while (rows.Step()) {
        // The column pointers last only until the next Step; the map keeps its own copies.
        indexes.emplace(reinterpret_cast<const char*>(sqlite3_column_text(rows.Handle(), 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(rows.Handle(), 1)));
    }
    return indexes;
}

// The schema's indexes, read by SQLite from the schema itself on a database
// in memory, so they are spelled as a file made from the schema holds them.
IndexSet SchemaIndexes() {
    ConnectionGuard memory;
    int rc = sqlite3_open_v2(":memory:", &memory.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(memory.db, kSchemaSql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) ThrowDatabaseError(memory.db, rc);
    // The list is complete and its statement finalised before memory closes the connection, which
    // discards the database.
    return IndexesOf(memory.db);
}

}  // namespace

// For example a"b becomes "a""b", which SQLite reads back as the one name a"b.
std::string QuoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

ErrorKind KindOfResult(int code) {
    // The low byte of an extended code is its primary code: 2067 (SQLITE_CONSTRAINT_UNIQUE) & 0xFF
    // is 19, SQLITE_CONSTRAINT. Codes with no case here become Failed.
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return ErrorKind::Locked;
        case SQLITE_FULL: return ErrorKind::DiskFull;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return ErrorKind::Corrupt;
        case SQLITE_READONLY: return ErrorKind::ReadOnly;
        case SQLITE_CANTOPEN: return ErrorKind::CannotOpen;
        case SQLITE_PERM:
        case SQLITE_AUTH: return ErrorKind::AccessDenied;
        case SQLITE_NOMEM: return ErrorKind::OutOfMemory;
        case SQLITE_IOERR: return ErrorKind::InputOutput;
        case SQLITE_TOOBIG:
        case SQLITE_RANGE: return ErrorKind::OutOfRange;
        case SQLITE_CONSTRAINT: return ErrorKind::Constraint;
        case SQLITE_MISUSE: return ErrorKind::InvalidArgument;
        default: return ErrorKind::Failed;
    }
}

void ThrowDatabaseError(sqlite3* db, int rc, std::string_view file) {
    // Must be read before another call on the connection replaces its last error. With no
    // connection rc stands for itself, and the message comes from sqlite3_errstr.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    // A connection remembers only its last error; prefer it when it matches.
    const std::string message = db && (extended & 0xFF) == (rc & 0xFF) ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // With rc 5 (SQLITE_BUSY) and a last error of 517, 517 & 0xFF is 5, so the more exact 517 is
    // kept. If the low bytes differ, the last error belongs to some other call and rc is used.
    const int code = (extended & 0xFF) == (rc & 0xFF) ? extended : rc;
    // SQLite's own words name neither the other program nor what to do.
    std::string description;
    if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED) description = kDatabaseBusyText;
    // Compared as a whole extended code, not by its low byte: other read-only errors must not be
    // described as a replaced file.
    if (code == SQLITE_READONLY_DBMOVED) description = kDatabaseMovedText;
    std::string path(file);
    if (path.empty() && db) {
        // The connection's own file ("" for a database in memory).
        if (const char* name = sqlite3_db_filename(db, "main")) path = name;
    }
    throw Error(KindOfResult(code), "SQLite", description, path, message, code);
}

bool IsDatabaseBusyError(const Error& error) {
    return error.Kind() == ErrorKind::Locked;
}

// SQLite numbers its versions as major * 1000000 + minor * 1000 + patch, so 3.35.0 is 3035000.
bool DatabaseEngineAvailable() {
    // VACUUM INTO (compaction) and RETURNING-era syntax need 3.35.
    return sqlite3_initialize() == SQLITE_OK && sqlite3_libversion_number() >= 3035000;
}

Statement::Statement(sqlite3* db, std::string_view sql, TransactionState* state) : db_(db), state_(state) {
    // The length is passed because sql need not end in a zero byte. Just the first statement in
    // the text is compiled; the null last argument drops the position of what follows it.
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) ThrowDatabaseError(db, rc);
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

// The source is left with null members, so its destructor finalises nothing and the statement has
// one owner.
Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      state_(std::exchange(other.state_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this test, assigning a statement to itself would finalise the handle it is about to
    // keep.
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        state_ = std::exchange(other.state_, nullptr);
    }
    return *this;
}

void Statement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so text may be a temporary or a
    // local buffer, as the date in Bind is.
    const int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) ThrowDatabaseError(db_, rc);
}

void Statement::BindInt64(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) ThrowDatabaseError(db_, rc);
}

void Statement::BindNull(int index) {
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) ThrowDatabaseError(db_, rc);
}

// Finds the alternative the variant holds and binds it in the matching storage class. An invalid
// Amount or Date, and any alternative without a branch of its own, is bound as NULL.
void Statement::Bind(int index, const Variant& value) {
    int rc = SQLITE_OK;
    if (const auto* s = std::get_if<std::string>(&value)) {
        BindText(index, *s);
        return;
    }
    if (const auto* a = std::get_if<Amount>(&value)) {
        rc = a->IsValid() ? sqlite3_bind_int64(stmt_, index, a->value) : sqlite3_bind_null(stmt_, index);
    } else if (const auto* d = std::get_if<Date>(&value)) {
        if (d->IsValid()) {
            char text[Date::kSqlTextLength];
            d->WriteSqlText(text);
            // The text is taken by the array's full size and not by a terminating zero, so
            // WriteSqlText has to fill all kSqlTextLength characters.
            BindText(index, std::string_view(text, sizeof text));
            return;
        }
        rc = sqlite3_bind_null(stmt_, index);
    } else if (const auto* b = std::get_if<VariantBool>(&value)) {
        rc = sqlite3_bind_int(stmt_, index, b->raw);
    } else if (const auto* i16 = std::get_if<std::int16_t>(&value)) {
        rc = sqlite3_bind_int(stmt_, index, *i16);
    } else if (const auto* i32 = std::get_if<std::int32_t>(&value)) {
        rc = sqlite3_bind_int(stmt_, index, *i32);
    } else if (const auto* i64 = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(stmt_, index, *i64);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // Widening keeps the float's exact value, not its short decimal form: 0.1f is stored as
        // about 0.100000001490116.
        rc = sqlite3_bind_double(stmt_, index, static_cast<double>(*f));
    } else if (const auto* dbl = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(stmt_, index, *dbl);
    } else {
        rc = sqlite3_bind_null(stmt_, index);
    }
    if (rc != SQLITE_OK) ThrowDatabaseError(db_, rc);
}

namespace {

// Whether the program holds a transaction open on the connection that SQLite
// has already ended on its own.
bool TransactionGone(sqlite3* db, const TransactionState* state) {
    // Autocommit is off inside a transaction, so finding it on while depth is above 0 means that
    // SQLite ended the transaction. The lost mark keeps the answer true until depth returns to 0,
    // even if autocommit is switched off again meanwhile.
    return state && state->depth > 0 && (state->lost || sqlite3_get_autocommit(db) != 0);
}

[[noreturn]] void ThrowTransactionLost() {
    throw Error(ErrorKind::Failed, "SQLite", kTransactionLostText, {}, {}, SQLITE_ABORT_ROLLBACK);
}

}  // namespace

bool Statement::Step() {
    // Tested before running, because in autocommit the statement would be committed at once by
    // itself. BEGIN and the outermost SAVEPOINT pass, as their objects raise depth only
    // afterwards.
    if (TransactionGone(db_, state_)) {
        state_->lost = true;
        ThrowTransactionLost();
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // This failure may be the one that ended the transaction, so the loss is noted here. The
    // caller still gets the original cause; the transaction-lost text comes with the next Step.
    if (TransactionGone(db_, state_)) state_->lost = true;
    ThrowDatabaseError(db_, rc);
}

void Statement::Reset() {
    // The result is ignored on purpose: sqlite3_reset repeats the error of the last run, which
    // Step has already thrown.
    sqlite3_reset(stmt_);
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

StoredType Statement::TypeAt(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER: return StoredType::Integer;
        case SQLITE_FLOAT: return StoredType::Real;
        case SQLITE_TEXT: return StoredType::Text;
        case SQLITE_BLOB: return StoredType::Blob;
        default: return StoredType::Null;
    }
}

std::int64_t Statement::Int64At(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::DoubleAt(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string Statement::TextAt(int column) const {
    return std::string(TextViewAt(column));
}

std::string_view Statement::TextViewAt(int column) const {
    // The text is fetched before its length, since sqlite3_column_text may convert the value and
    // sqlite3_column_bytes then counts the converted form. The integer 12345 gives five bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (text == nullptr) return {};
    return std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string_view Statement::DeclaredTypeAt(int column) const {
    const char* type = sqlite3_column_decltype(stmt_, column);
    return type ? std::string_view(type) : std::string_view();
}

std::string Statement::NameAt(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? std::string(name) : std::string();
}

void CheckProgramTables(sqlite3* db) {
    std::set<std::string> present;
    Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (tables.Step()) {
        // Names are folded on both sides because SQLite ignores ASCII case in table names. Tables
        // beyond the program's own are accepted.
        present.insert(AsciiLowerText(reinterpret_cast<const char*>(sqlite3_column_text(tables.Handle(), 0))));
    }
    for (const std::string& name : Database::TableNames()) {
        if (!present.contains(AsciiLowerText(name))) {
            const char* file = sqlite3_db_filename(db, "main");
            throw Error(ErrorKind::Corrupt, "SQLite", "V databázi chybí tabulka '" + name + "'.", file ? file : "", {},
                        SQLITE_CORRUPT);
        }
    }
}

// Compares the two lists by name and by exact SQL text, so even a difference in spacing rebuilds
// an index. One that differs appears in both passes, first as a DROP and then as a CREATE; the
// drops must come first, since the name has to be free again.
void UpgradeIndexes(sqlite3* db) {
    try {
        if (sqlite3_db_readonly(db, "main") != 0) return;
        const IndexSet wanted = SchemaIndexes();
        const IndexSet present = IndexesOf(db);
        std::vector<std::string> statements;
        for (const auto& [name, sql] : present) {
            const auto it = wanted.find(name);
            if (it == wanted.end() || it->second != sql) statements.push_back("DROP INDEX " + QuoteIdentifier(name));
        }
        for (const auto& [name, sql] : wanted) {
            const auto it = present.find(name);
            if (it == present.end() || it->second != sql) statements.push_back(sql);
        }
        if (statements.empty()) return;
        // IMMEDIATE takes the write lock now, so a lock held by another program stops the work
        // before any index is dropped.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
        for (const std::string& sql : statements) {
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                // Brings back the indexes already dropped in this run, so that a failure halfway
                // leaves the old set whole.
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return;
            }
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // A COMMIT refused for a lock leaves the transaction open; without this the connection
            // would start its life inside it.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    } catch (const Error&) {
        // Reading the index lists failed; the file's own check already
        // passed, so the program works on with the indexes it has.
    }
}

Database::Database(const std::filesystem::path& path) : path_(path) {
    ConnectionGuard guard;
    // A connection is used by one thread only, so SQLite need not lock it
    // for every call.
    int rc = sqlite3_open_v2(Utf8Path(path).c_str(), &guard.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) ThrowDatabaseError(guard.db, rc, path.string());
    // From here on calls return extended codes, which ThrowDatabaseError needs to tell a replaced
    // file from other read-only errors.
    sqlite3_extended_result_codes(guard.db, 1);
    sqlite3_busy_timeout(guard.db, kBusyTimeoutMilliseconds);
    db_ = guard.Release();

    // SQLite opens lazily: the first read of the schema is what finds a
    // damaged file or one that is no database at all.
    try {
        // The upgrade goes first, so the table check judges the file in its present schema and not
        // in an older one.
        UpgradeSchema(db_, path);
        CheckProgramTables(db_);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, and guard has
        // already given the handle up, so it is closed here.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
    UpgradeIndexes(db_);
    // The cache is given the same state that Prepare passes on, and is made last, when the schema
    // and indexes are settled.
    statements_ = std::make_unique<StatementCache>(db_, &transactions_);
}

Database::~Database() {
    // Kept statements first: a connection closes only once it has none.
    statements_.reset();
    if (db_) sqlite3_close_v2(db_);
}

void Database::Create(const std::filesystem::path& path) {
    const std::string versionSql = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    ConnectionGuard guard;
    // EXCLUSIVE creation is not offered by SQLite, so refuse an existing file
    // first; an empty file is refused too, as it may be someone's placeholder.
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is missing counts as an
    // existing file too.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        throw Error(ErrorKind::Failed, "SQLite", "Soubor '" + path.string() + "' již existuje.", path.string());
    }
    int rc = sqlite3_open_v2(Utf8Path(path).c_str(), &guard.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) ThrowDatabaseError(guard.db, rc, path.string());
    sqlite3_busy_timeout(guard.db, kBusyTimeoutMilliseconds);
    // Tables and version number go in together, so no other program sees the file with one and not
    // the other. After the first failure rc stays as it is and the remaining steps are skipped.
    rc = sqlite3_exec(guard.db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(guard.db, kSchemaSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(guard.db, versionSql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(guard.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        try {
            // Thrown first, while the connection still holds its message. The handler then closes
            // before it removes, since Windows does not delete a file SQLite has open, and passes
            // the same error on.
            ThrowDatabaseError(guard.db, rc, path.string());
        } catch (...) {
            sqlite3_close_v2(guard.Release());
            std::filesystem::remove(path, ec);
            throw;
        }
    }
}

// CheckProgramTables refuses a file that lacks one of these, so a name added here must also be
// created by the schema and by the upgrade of older files.
const std::vector<std::string>& Database::TableNames() {
    static const std::vector<std::string> kNames = {
        "SzUcPokl", "BankKnih", "PoklKnih", "KnihPohl", "KnihZav",  "VFaktury",  "PFaktury",
        "OwnCash",  "SumCash",  "SumBank",  "SumTotal", "SumOther", "OwnSeries",
    };
    return kNames;
}

void Database::Execute(std::string_view sql, const std::vector<Variant>& params) {
    Statement statement = Prepare(sql);
    // SQLite counts parameters from 1: params[0] goes to parameter 1.
    for (std::size_t i = 0; i < params.size(); ++i) statement.Bind(static_cast<int>(i + 1), params[i]);
    while (statement.Step()) {
    }
}

Variant Database::QueryValue(std::string_view sql, const std::vector<Variant>& params) {
    Statement statement = Prepare(sql);
    for (std::size_t i = 0; i < params.size(); ++i) statement.Bind(static_cast<int>(i + 1), params[i]);
    // No row gives VariantEmpty, while a row holding NULL gives VariantNull, so a caller can tell
    // the two apart. Integers come back as 64-bit whatever width was bound.
    if (!statement.Step()) return VariantEmpty{};
    sqlite3_stmt* s = statement.Handle();
    switch (sqlite3_column_type(s, 0)) {
        case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(s, 0));
        case SQLITE_FLOAT: return sqlite3_column_double(s, 0);
        case SQLITE_NULL: return VariantNull{};
        default: return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }
}

std::int64_t Database::Changes() const {
    return sqlite3_changes64(db_);
}

std::int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

bool Database::ExecuteQuietly(std::string_view sql) noexcept {
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::int64_t Database::DataVersion() {
    Statement version = Prepare("PRAGMA data_version");
    version.Step();
    return version.Int64At(0);
}

bool ExecuteSql(Database& db, UserInterface& ui, std::string_view sql, const std::vector<Variant>& params) {
    try {
        db.Execute(sql, params);
        return true;
    } catch (const Error& error) {
        ReportError(ui, error);
        return false;
    }
}

namespace {

// Ends a transaction of the program's on the connection: the last one to
// end clears the mark of a transaction SQLite rolled back, since nothing of
// the program's is open on it any more.
void EndTransaction(TransactionState& state) {
    // With two savepoints open, closing the inner one takes depth from 2 to 1 and keeps lost, so
    // the outer one's statements are still refused; closing that one reaches 0 and clears it.
    if (--state.depth == 0) state.lost = false;
}

}  // namespace

Transaction::Transaction(Database& db) : db_(db) {
    db_.Execute("BEGIN");
    // Raised only once BEGIN has succeeded: if it throws, no destructor will run to lower depth
    // again.
    ++db_.Transactions().depth;
}

Transaction::~Transaction() {
    if (!open_) return;
    // Autocommit already on means SQLite has ended the transaction and there is nothing to roll
    // back. The depth is lowered in either case.
    if (sqlite3_get_autocommit(db_.Handle()) == 0) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    EndTransaction(db_.Transactions());
}

void Transaction::Commit() {
    // A COMMIT in autocommit would fail with SQLite's "no transaction is
    // active"; the program's words say what became of the changes.
    if (TransactionGone(db_.Handle(), &db_.Transactions())) ThrowTransactionLost();
    // If this throws, open_ is still true and the destructor rolls back.
    db_.Execute("COMMIT");
    open_ = false;
    EndTransaction(db_.Transactions());
}

// Autocommit is read before SAVEPOINT runs, because an outermost SAVEPOINT itself turns it off.
Savepoint::Savepoint(Database& db)
    : db_(db), name_(db.NextSavepointName()), startedTransaction_(sqlite3_get_autocommit(db.Handle()) != 0) {
    db_.Execute("SAVEPOINT " + name_);
    ++db_.Transactions().depth;
}

Savepoint::~Savepoint() {
    if (open_) Close();
}

// Undoes the savepoint without throwing, for the destructor and for a failed Release. Inside
// another transaction it sends, say, "ROLLBACK TO brisvale_2; RELEASE brisvale_2": the first part
// undoes the changes but leaves the savepoint in place, the second removes it. Once the
// transaction is lost no SQL is sent and only the count is lowered.
void Savepoint::Close() {
    open_ = false;
    sqlite3* handle = db_.Handle();
    TransactionState& state = db_.Transactions();
    if (!state.lost && sqlite3_get_autocommit(handle) == 0) {
        // The outermost savepoint undoes the whole transaction at once, which
        // also ends it when SQLite could not write the rollback of its parts.
        const std::string sql =
            startedTransaction_ ? std::string("ROLLBACK") : "ROLLBACK TO " + name_ + "; RELEASE " + name_;
        if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK && startedTransaction_ &&
            sqlite3_get_autocommit(handle) == 0) {
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    EndTransaction(state);
}

void Savepoint::Release() {
    if (TransactionGone(db_.Handle(), &db_.Transactions())) {
        // Set before Close, so that Close sends no SQL for a savepoint that has gone with its
        // transaction.
        db_.Transactions().lost = true;
        Close();
        ThrowTransactionLost();
    }
    try {
        db_.Execute("RELEASE " + name_);
    } catch (const Error&) {
        // A commit that failed (a full disk, a lock held too long) leaves
        // the savepoint to be undone; it never stays half open.
        Close();
        throw;
    }
    // Reached only after RELEASE succeeded; on the failing paths Close has already lowered depth,
    // which must happen once per savepoint.
    open_ = false;
    EndTransaction(db_.Transactions());
}

void Savepoint::Undo() {
    // Runs through Step, so it throws when the transaction is lost. Otherwise the savepoint can be
    // undone again or released later.
    db_.Execute("ROLLBACK TO " + name_);
}

ReadTransaction::ReadTransaction(Database& db) : db_(db.Handle()) {
    // Not counted in depth, as no changes of its own hang on it. A Savepoint begun inside finds
    // autocommit off and so acts as an inner one: its changes reach the file with the COMMIT in
    // the destructor.
    if (sqlite3_get_autocommit(db_) != 0) open_ = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

ReadTransaction::~ReadTransaction() {
    // A grave error may have rolled the transaction back already.
    if (!open_ || sqlite3_get_autocommit(db_) != 0) return;
    // Ends the hold on the file. If COMMIT fails, the rollback keeps the transaction from staying
    // open after this object is gone.
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

}  // namespace brisvale
