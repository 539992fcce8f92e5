/*
 * Opens a separate SQLite connection on a database file, and through one writes a compacted copy
 * that is synced to disk.
 */
#include "db/SideConnection.h"

#include <sqlite3.h>

#include "common/Files.h"

namespace brisvale {

SideConnection::SideConnection(const std::filesystem::path& path, bool writable) {
    const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOFOLLOW;
    const int rc = sqlite3_open_v2(Utf8Path(path).c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        try {
            ThrowDatabaseError(db_, rc, path.string());
        } catch (...) {
            // A failed open can still leave a handle, and no destructor runs for a constructor
            // that throws, so the handle is closed here.
            sqlite3_close_v2(db_);
            throw;
        }
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
}

SideConnection::~SideConnection() {
    sqlite3_close_v2(db_);
}

void CompactDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    {
        // The inner scope closes the connection before the copy is synced.
        const SideConnection connection(source, false);
        Statement vacuum(connection.Handle(), "VACUUM INTO ?");
        vacuum.BindText(1, target.string());
        vacuum.Step();
    }
    SyncFile(target);
}

}  // namespace brisvale
