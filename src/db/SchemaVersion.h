// The version of the database's schema, kept in the file's header
// (PRAGMA user_version), and the upgrade of a file an earlier version of the
// program wrote. A file without a version (user_version 0) is of version 1,
// the schema before versions were counted.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "common/Error.h"

namespace brisvale {

// The version of the schema this program writes (schema.sql).
inline constexpr int kSchemaVersion = 2;

// Why a database file could not be brought to kSchemaVersion: a file of a
// newer version, or an upgrade that could not be done. The description is
// the program's words for the user, naming the versions.
class SchemaVersionError : public Error {
public:
    explicit SchemaVersionError(std::string description);
};

// The version of the database on connection db: its user_version, 1 for 0.
// Throws Error when the file cannot be read.
int SchemaVersionOf(sqlite3* db);

// Throws Error (as CheckProgramTables) unless the database on connection
// db has every table a file of its own version has; a file of a version
// newer than this program's only needs the tables this program knows.
void CheckTablesOfItsVersion(sqlite3* db);

// The copy of the database file path that UpgradeSchema keeps before it
// upgrades a file of version fromVersion: "Brisvale.mdb" of version 1 is
// kept as "Brisvale.v1.mdb" beside it.
std::filesystem::path UpgradeCopyPath(const std::filesystem::path& path, int fromVersion);

// Brings the database file path, open on connection db, to kSchemaVersion.
// A file of this version is left untouched. A file of an older version that
// has every table of its version is first copied to UpgradeCopyPath (a
// compacted copy with every row, made durable; an older copy under that
// name is replaced), then upgraded in one transaction that also writes the
// new version: every row is kept, and a failure leaves the file as it was.
// The write lock is held from the copy to the commit, so no other program's
// change falls between them; when another program upgraded the file
// meanwhile, nothing is done. Throws SchemaVersionError for a file of a
// newer version (untouched) and for an upgrade that failed (a file that
// cannot be written, a copy that cannot be made), and the Error of the read
// when an older file lacks a table of its version (untouched, no copy).
void UpgradeSchema(sqlite3* db, const std::filesystem::path& path);

}  // namespace brisvale
