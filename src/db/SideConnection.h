// A connection of its own beside the program's Database, for work on the
// file as a whole: making a compacted copy of it, checking such a copy,
// holding the file's write lock. It opens the file as it is, without the
// checks and upgrades of Database's opening, and runs no statement of the
// program's own.
#pragma once

#include <filesystem>

#include "db/Database.h"

namespace brisvale {

class SideConnection {
public:
    // Opens path read-only, or read-write when writable; never creates the
    // file and never follows a symbolic link. A lock held by another program
    // is waited for as on every connection. Throws Error.
    SideConnection(const std::filesystem::path& path, bool writable);
    ~SideConnection();
    SideConnection(const SideConnection&) = delete;
    SideConnection& operator=(const SideConnection&) = delete;

    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Compacts source into target (which must not exist) and makes the copy
// durable on disk. Throws Error.
void CompactDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace brisvale
