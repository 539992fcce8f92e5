// The connection to the local database: an SQLite file opened read-write,
// statements with bound parameters, transactions. Every failure is thrown as
// Error with SQLite's code and message; nothing here talks to the user
// except ExecuteSql, which reports as the callers of a plain statement expect.
// A connection, and everything made from it, is used by one thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Error.h"
#include "common/Variant.h"

// SQLite's handles, opaque above this layer: the layers above see the
// connection and its statements only through the types declared here.
struct sqlite3;
struct sqlite3_stmt;

namespace brisvale {

class StatementCache;
class UserInterface;

// How long a connection waits for a lock that another program (the program
// and the tool share the file) holds for a moment, before it gives up.
inline constexpr int kBusyTimeoutMilliseconds = 5000;

// The description of an error for a lock that did not come free in time.
inline constexpr char kDatabaseBusyText[] =
    "Databázi právě používá jiný program (Brisvale nebo brisvale-cli). Počkejte, až svou práci dokončí, a zkuste "
    "to znovu.";
// The description of an error after SQLite rolled a transaction back on its
// own (a full disk, an I/O error, no memory): the statements that followed
// would otherwise run one by one outside it.
inline constexpr char kTransactionLostText[] =
    "Databáze po předchozí chybě zrušila rozpracované změny; z nich nebylo uloženo nic.";
// The description of an error when the file was replaced under an open
// connection (the program's compaction at exit renames a copy into place).
inline constexpr char kDatabaseMovedText[] =
    "Soubor databáze mezitím nahradil jiný program (zhutnění databáze při ukončení programu Brisvale). Nic nebylo "
    "uloženo; spusťte akci znovu.";

// What SQLite's result code (primary or extended) means for the user.
ErrorKind KindOfResult(int code);

// Throws the Error for SQLite result rc on connection db (which may be
// null): its kind (KindOfResult), the file (file when given, else the
// connection's own), SQLite's message as the detail and its extended code. A
// lock that stayed taken (SQLITE_BUSY, SQLITE_LOCKED) and a file replaced
// under the connection are described in the program's words
// (kDatabaseBusyText, kDatabaseMovedText).
[[noreturn]] void ThrowDatabaseError(sqlite3* db, int rc, std::string_view file = {});

// True when error is one for a lock that stayed taken.
bool IsDatabaseBusyError(const Error& error);

// What a connection's own transactions expect of it: how many Transaction
// and Savepoint objects are open on it, and whether SQLite ended their
// transaction on its own. SQLite rolls the whole transaction back on some
// errors (SQLITE_FULL, SQLITE_IOERR, SQLITE_NOMEM among them) and then runs
// every later statement in autocommit, each committed at once; a run that
// carried on would commit half of its work.
struct TransactionState {
    int depth = 0;
    bool lost = false;
};

// The SQLite engine itself is usable: it initialises and is recent enough for
// the statements the program runs. False means the program cannot work.
bool DatabaseEngineAvailable();

// How a value of a result row is stored (SQLite's storage classes).
enum class StoredType { Integer, Real, Text, Blob, Null };

// One prepared statement. Finalised on destruction; not copyable.
class Statement {
public:
    // With state (the connection's, see Database), Step refuses to run once
    // the connection's transaction is gone while one of the program's
    // transactions is still open on it.
    Statement(sqlite3* db, std::string_view sql, TransactionState* state = nullptr);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    // Binds value to the 1-based parameter index (types as WriteValue).
    void Bind(int index, const Variant& value);
    void BindText(int index, std::string_view text);
    void BindInt64(int index, std::int64_t value);
    void BindNull(int index);

    // Advances to the next row: true on a row, false when done. Throws
    // Error on failure; with a state, also (kTransactionLostText) without
    // running when a transaction the program opened on the connection was
    // rolled back by SQLite itself, and from then on until it is closed.
    bool Step();
    // Ready for another run with new bindings (bindings kept until rebound).
    void Reset();

    // The current row's values, by 0-based column; valid after Step gave a
    // row (DeclaredTypeAt, NameAt and ColumnCount also before). TextAt is
    // empty for NULL, Int64At and DoubleAt are 0 for it.
    int ColumnCount() const;
    StoredType TypeAt(int column) const;
    std::int64_t Int64At(int column) const;
    double DoubleAt(int column) const;
    std::string TextAt(int column) const;
    // TextAt without the copy: SQLite's own buffer, valid until the next
    // Step, Reset or read of the same column as another type.
    std::string_view TextViewAt(int column) const;
    // The column's type as the table declares it; empty for an expression.
    std::string_view DeclaredTypeAt(int column) const;
    std::string NameAt(int column) const;

    // SQLite's own handle, for this layer and for measuring tools (the
    // benchmarks) that need what the access layer does not offer.
    sqlite3_stmt* Handle() const { return stmt_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    TransactionState* state_ = nullptr;
};

// Throws Error (SQLITE_CORRUPT, naming the table) unless the database on
// connection db has every table of this program, and the error of the read
// when the file is damaged or no database at all.
void CheckProgramTables(sqlite3* db);

// Gives the database on connection db exactly the indexes of the schema:
// those it lacks are made, those the schema no longer has (or defines
// otherwise) are dropped, all in one transaction. Nothing is written when
// they are already right. The indexes only speed up reading, so a file that
// cannot be changed now (read-only, locked) is left as it is, silently.
void UpgradeIndexes(sqlite3* db);

class Database {
public:
    // Opens an existing database file read-write, brings a file of an older
    // schema version to this one (UpgradeSchema: a copy of the old file kept
    // beside it, then one transaction), checks that it is a database of this
    // program (every table in place) and brings its indexes to the schema's
    // (UpgradeIndexes). A lock another program holds is
    // waited for up to kBusyTimeoutMilliseconds, here and by every statement
    // on the connection. Throws Error when the file is missing, locked
    // for longer, damaged, not a database or lacks a table, and
    // SchemaVersionError for a file of a newer version (left untouched) or
    // one whose upgrade failed (left as it was).
    explicit Database(const std::filesystem::path& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates a new database file with every table of the program, empty,
    // marked with the schema's version (kSchemaVersion).
    // Throws Error; a file that already exists is refused and left as it is.
    static void Create(const std::filesystem::path& path);

    // The names of every table a database of this program has.
    static const std::vector<std::string>& TableNames();

    // Runs one statement with the values bound in order to its parameters.
    // Throws Error.
    void Execute(std::string_view sql, const std::vector<Variant>& params = {});

    // The first column of the first row of a query, or an empty variant when
    // it returns no row. Throws Error.
    Variant QueryValue(std::string_view sql, const std::vector<Variant>& params = {});

    Statement Prepare(std::string_view sql) { return Statement(db_, sql, &transactions_); }

    // The statements kept for reuse on this connection (see StatementCache):
    // for queries run again and again with new values. Its leases must end
    // before the database does.
    StatementCache& Statements() { return *statements_; }

    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t Changes() const;
    // The rowid of the row the last successful INSERT added.
    std::int64_t LastInsertId() const;
    // Runs statements (several, separated by semicolons) and keeps quiet
    // about a failure: for clean-up in destructors, where an error can
    // neither be thrown nor mended. Returns whether all of them ran.
    bool ExecuteQuietly(std::string_view sql) noexcept;

    // SQLite's own handle, for this layer and for measuring tools (the
    // benchmarks) that need what the access layer does not offer.
    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& Path() const { return path_; }

    // A name for a new savepoint, distinct from every open one.
    std::string NextSavepointName() { return "brisvale_" + std::to_string(++savepoints_); }

    // The state the connection's Transaction and Savepoint objects keep.
    TransactionState& Transactions() { return transactions_; }

    // A number that changes whenever another connection (another program)
    // committed a change to the file since the last call; this connection's
    // own commits leave it as it is. Throws Error.
    std::int64_t DataVersion();

private:
    int savepoints_ = 0;
    TransactionState transactions_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<StatementCache> statements_;
    std::filesystem::path path_;
};

// name as an SQL identifier in double quotes, any quote in it doubled.
std::string QuoteIdentifier(std::string_view name);

// Runs one statement; on failure shows the COM error message box without a
// leading text and returns false.
bool ExecuteSql(Database& db, UserInterface& ui, std::string_view sql, const std::vector<Variant>& params = {});

// A transaction that rolls back unless committed. Long runs of appends go
// through one of these, so that SQLite does not sync every row to disk.
// Once SQLite has rolled it back on its own, no statement of the connection
// runs until it is gone (see Statement::Step).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Makes the changes permanent. Throws Error, also (kTransactionLostText)
    // when SQLite already rolled the transaction back; the changes are then
    // not kept.
    void Commit();

private:
    Database& db_;
    bool open_ = true;
};

// A savepoint: a transaction that nests. The outermost one is the
// transaction that reaches the disk; inner ones can be undone alone. Undone
// unless released. Once SQLite has rolled the transaction back on its own,
// no statement of the connection runs until the outermost savepoint is gone.
class Savepoint {
public:
    explicit Savepoint(Database& db);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    // Keeps the changes (for the outermost savepoint: commits them). Throws
    // Error, also (kTransactionLostText) when SQLite already rolled the
    // transaction back; the savepoint then counts as undone.
    void Release();
    // Undoes every change since the savepoint began; it stays open.
    void Undo();

private:
    void Close();

    Database& db_;
    std::string name_;
    bool startedTransaction_ = false;  // the outermost: no transaction was open before it
    bool open_ = true;
};

// Many reads under one hold of the file. Without it SQLite takes and drops
// the file's shared lock, and checks whether another process changed the
// file, for every statement; for a run of short queries that is much of
// their cost. Inside a transaction already open it does nothing. Never
// throws: should the transaction not begin, each statement still runs on
// its own.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* db_;
    bool open_ = false;
};

}  // namespace brisvale
