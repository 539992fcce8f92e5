#include "db/LocalDatabase.h"

#include <sqlite3.h>

#include <optional>

#include "common/Files.h"
#include "common/UserInterface.h"
#include "db/SchemaVersion.h"
#include "db/SideConnection.h"

namespace brisvale {

namespace {

// The file's write lock, held while its compacted copy is made and renamed
// into place: a writer that comes meanwhile (the tool) waits, and once the
// copy has replaced the file SQLite refuses its write on the old one
// (SQLITE_READONLY_DBMOVED) instead of committing it where no one reads it.
// Readers go on reading. Released (nothing was written) on destruction.
class WriterLock {
public:
    // Throws Error when the lock does not come free in time.
    explicit WriterLock(const std::filesystem::path& path) : connection_(path, true) {
        const int rc = sqlite3_exec(connection_.Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) ThrowDatabaseError(connection_.Handle(), rc, path.string());
    }
    ~WriterLock() { sqlite3_exec(connection_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    SideConnection connection_;
};

}  // namespace

LocalDatabase::LocalDatabase(std::filesystem::path databasePath) : databasePath_(std::move(databasePath)) {}

std::filesystem::path LocalDatabase::Folder() const {
    const std::filesystem::path folder = databasePath_.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

LocalDatabase::~LocalDatabase() = default;

bool LocalDatabase::OpenDatabase(UserInterface& ui) {
    if (!DatabaseEngineAvailable()) {
        ui.ShowMessage("Patrně nemáte nainsalováno DAO pro práci s databází. Program bude ukončen!", MessageIcon::None);
        return false;
    }
    if (database_) return true;
    RecoverCompactedCopy();
    try {
        auto database = std::make_unique<Database>(DatabasePath());
        // SQLite opens a file it may not write read-only without a word;
        // every change of the run would then fail, so such a file counts as
        // one that cannot be opened.
        if (sqlite3_db_readonly(database->Handle(), "main") == 0) {
            database_ = std::move(database);
            return true;
        }
    } catch (const SchemaVersionError& error) {
        // A file this program must not change: the user needs the reason
        // (which versions) to know what to do.
        ui.ShowMessage("Nemohu otevřít databázi '" + DatabasePath().string() + "'. " + error.Description() +
                           " Program bude ukončen!",
                       MessageIcon::Stop);
        return false;
    } catch (const Error& error) {
        if (IsDatabaseBusyError(error)) {
            // Another program's long write: the user can wait for it and try
            // again, unlike with a damaged file.
            ui.ShowMessage("Nemohu otevřít databázi '" + DatabasePath().string() + "'. " + kDatabaseBusyText +
                               " Program bude ukončen!",
                           MessageIcon::Stop);
            return false;
        }
    }
    ui.ShowMessage("Nemohu otevřít databázi '" + DatabasePath().string() + "'. Program bude ukončen!",
                   MessageIcon::Stop);
    return false;
}

bool LocalDatabase::CloseDatabase() {
    database_.reset();
    return true;
}

bool LocalDatabase::CompactDatabase() {
    if (!CloseDatabase()) return false;
    std::error_code ec;
    if (!std::filesystem::exists(DatabasePath(), ec)) return false;
    // The rename below needs only the folder's permission, so it would put a
    // copy in place of a file the user protected against writing.
    if (!CanWriteFile(DatabasePath())) return false;
    // A stale copy from an interrupted run would make the compaction fail.
    std::filesystem::remove(CompactPath(), ec);
    if (!DatabaseEngineAvailable()) return false;
    std::optional<WriterLock> lock;
    try {
        lock.emplace(DatabasePath());
        CompactDatabaseFile(DatabasePath(), CompactPath());
    } catch (const Error&) {
        std::filesystem::remove(CompactPath(), ec);
        return false;
    }
    if (!CopyAccess(DatabasePath(), CompactPath())) {
        // A copy that would change who may use the file does not replace it.
        std::filesystem::remove(CompactPath(), ec);
        return true;
    }
    // The rename replaces the old file atomically: whatever happens, the
    // database path names either the old or the compacted complete file.
    RenameReplacing(CompactPath(), DatabasePath());
    return true;
}

bool LocalDatabase::CompactionWorthwhile() const {
    if (!database_) return false;
    if (rewritten_) return true;
    try {
        const Variant free = database_->QueryValue("PRAGMA freelist_count");
        const Variant pages = database_->QueryValue("PRAGMA page_count");
        const auto* freePages = std::get_if<std::int64_t>(&free);
        const auto* allPages = std::get_if<std::int64_t>(&pages);
        return freePages && allPages && *freePages * 10 >= *allPages;
    } catch (const Error&) {
        return false;
    }
}

bool LocalDatabase::CloseAtExit() {
    if (CompactionWorthwhile()) return CompactDatabase();
    CloseDatabase();
    // A copy left by a compaction cut short: the database under its own
    // name was just open and whole, so the copy is of no more use.
    std::error_code ec;
    if (std::filesystem::is_regular_file(CompactPath(), ec)) std::filesystem::remove(CompactPath(), ec);
    return false;
}

void LocalDatabase::RecoverCompactedCopy() {
    std::error_code ec;
    if (std::filesystem::exists(DatabasePath(), ec) || !std::filesystem::exists(CompactPath(), ec)) return;
    try {
        const SideConnection connection(CompactPath(), false);
        Statement check(connection.Handle(), "PRAGMA quick_check");
        if (!check.Step()) return;
        if (check.TextAt(0) != "ok") return;
        // An empty file passes the check as an empty database; only a copy
        // that holds the program's tables is the compacted database (of
        // whichever version: an older one is upgraded when it is opened).
        CheckTablesOfItsVersion(connection.Handle());
    } catch (const Error&) {
        return;
    }
    RenameReplacing(CompactPath(), DatabasePath());
}

}  // namespace brisvale
