#include "db/SchemaVersion.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "common/TextCase.h"
#include "db/Database.h"
#include "db/SideConnection.h"

namespace brisvale {

namespace {

// What it takes to bring a file of version toVersion - 1 to toVersion: the
// statements, and the tables they add (which the older file cannot have).
struct UpgradeStep {
    int toVersion;
    const char* sql;
    std::vector<std::string> addedTables;
};

// Written once and never changed: a file of any older version goes through
// every step after it, so each must keep meaning what it meant. The indexes
// are not here; Database's opening gives every file the schema's.
const std::vector<UpgradeStep>& UpgradeSteps() {
    static const std::vector<UpgradeStep> kSteps = {
        {2,
         "CREATE TABLE OwnSeries (\n"
         "    ID INTEGER PRIMARY KEY,\n"
         "    Mesicu LONG NOT NULL,\n"
         "    DatumDo DATETIME NOT NULL\n"
         ");\n"
         "ALTER TABLE OwnCash ADD COLUMN Rada LONG;\n",
         {"OwnSeries"}},
    };
    return kSteps;
}

// Throws Error (as CheckProgramTables) unless the database has every table
// a file of version has.
void CheckTablesOfVersion(sqlite3* db, int version) {
    std::set<std::string> later;
    for (const UpgradeStep& step : UpgradeSteps()) {
        if (step.toVersion <= version) continue;
        for (const std::string& table : step.addedTables) later.insert(AsciiLowerText(table));
    }
    std::set<std::string> present;
    Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (tables.Step()) {
        present.insert(AsciiLowerText(tables.TextAt(0)));
    }
    for (const std::string& name : Database::TableNames()) {
        const std::string lower = AsciiLowerText(name);
        if (!later.contains(lower) && !present.contains(lower)) {
            const char* file = sqlite3_db_filename(db, "main");
            throw Error(ErrorKind::Corrupt, "SQLite", "V databázi chybí tabulka '" + name + "'.", file ? file : "", {},
                        SQLITE_CORRUPT);
        }
    }
}

std::string Text(int number) {
    return std::to_string(number);
}

// Runs sql on db; throws the Error of a failure.
void Run(sqlite3* db, const std::string& sql) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) ThrowDatabaseError(db, rc);
}

// Rolls back the connection's transaction unless it is committed.
class UpgradeTransaction {
public:
    explicit UpgradeTransaction(sqlite3* db) : db_(db) { Run(db_, "BEGIN IMMEDIATE"); }
    ~UpgradeTransaction() {
        if (open_ && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    UpgradeTransaction(const UpgradeTransaction&) = delete;
    UpgradeTransaction& operator=(const UpgradeTransaction&) = delete;

    void Commit() {
        Run(db_, "COMMIT");
        open_ = false;
    }

private:
    sqlite3* db_;
    bool open_ = true;
};

[[noreturn]] void ThrowUpgradeFailed(int fromVersion, const std::string& reason) {
    throw SchemaVersionError("Databázi verze " + Text(fromVersion) + " se nepodařilo převést na verzi " +
                             Text(kSchemaVersion) + ": " + reason);
}

void CheckNotNewer(int version) {
    if (version <= kSchemaVersion) return;
    throw SchemaVersionError("Databáze je verze " + Text(version) + ", tento program Brisvale zná jen verze 1 až " +
                             Text(kSchemaVersion) + ". Otevřete ji novější verzí programu.");
}

}  // namespace

SchemaVersionError::SchemaVersionError(std::string description)
    : Error(ErrorKind::Failed, "Brisvale", std::move(description)) {}

void CheckTablesOfItsVersion(sqlite3* db) {
    CheckTablesOfVersion(db, std::min(SchemaVersionOf(db), kSchemaVersion));
}

int SchemaVersionOf(sqlite3* db) {
    Statement version(db, "PRAGMA user_version");
    if (!version.Step()) return 1;
    const int value = sqlite3_column_int(version.Handle(), 0);
    return value == 0 ? 1 : value;
}

std::filesystem::path UpgradeCopyPath(const std::filesystem::path& path, int fromVersion) {
    std::filesystem::path copy = path;
    copy.replace_filename(path.stem().string() + ".v" + Text(fromVersion) + path.extension().string());
    return copy;
}

void UpgradeSchema(sqlite3* db, const std::filesystem::path& path) {
    // Read outside a transaction first, so a file of this version (nearly
    // always) costs no write lock and a read-only one opens as before.
    int version = SchemaVersionOf(db);
    CheckNotNewer(version);
    if (version == kSchemaVersion) return;
    CheckTablesOfVersion(db, version);

    const int fromVersion = version;
    std::optional<UpgradeTransaction> transaction;
    try {
        transaction.emplace(db);
        // Another program may have upgraded the file before the lock came.
        version = SchemaVersionOf(db);
    } catch (const Error& error) {
        ThrowUpgradeFailed(fromVersion, error.Description());
    }
    CheckNotNewer(version);
    if (version == kSchemaVersion) return;

    const std::filesystem::path copy = UpgradeCopyPath(path, version);
    try {
        std::error_code ec;
        std::filesystem::remove(copy, ec);
        // The copy is read by a connection of its own, which the write lock
        // held here lets read while it keeps every other writer out.
        CompactDatabaseFile(path, copy);
    } catch (const Error& error) {
        std::error_code ec;
        std::filesystem::remove(copy, ec);
        ThrowUpgradeFailed(version, "kopii '" + copy.string() + "' nelze vytvořit (" + error.Description() + ").");
    }
    try {
        for (const UpgradeStep& step : UpgradeSteps()) {
            if (step.toVersion > version) Run(db, step.sql);
        }
        Run(db, "PRAGMA user_version = " + Text(kSchemaVersion));
        transaction->Commit();
    } catch (const Error& error) {
        transaction.reset();
        ThrowUpgradeFailed(version, error.Description());
    }
}

}  // namespace brisvale
