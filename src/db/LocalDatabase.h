// The lifecycle of the database file Brisvale.mdb in the program folder:
// opened once at start-up, kept open for the run, closed at exit and
// compacted through BrisTmp.mdb when that wins enough to be worth the wait.
// The compacted copy replaces the old file in one atomic rename, so there is
// never a moment without a complete database under its own name; a complete
// copy left under the temporary name by an older interrupted compaction is
// taken back at the next start.
#pragma once

#include <filesystem>
#include <memory>

#include "db/Database.h"

namespace brisvale {

class UserInterface;

inline constexpr char kDatabaseFileName[] = "Brisvale.mdb";
inline constexpr char kCompactFileName[] = "BrisTmp.mdb";

class LocalDatabase {
public:
    // The database file at databasePath (the program's is Brisvale.mdb in the
    // program folder); its compacted copy is made beside it. Nothing is
    // touched until OpenDatabase.
    explicit LocalDatabase(std::filesystem::path databasePath);
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;

    // Opens the database file, after taking back a complete compacted copy
    // when the file itself is missing. A file that can be read but not
    // written fails like one that cannot be opened. A file of an older
    // schema version is upgraded (see Database). On failure tells the user
    // (the engine message, or the open message with the full path, with the
    // versions for a file of a newer version or a failed upgrade) and
    // returns false: the program must end.
    bool OpenDatabase(UserInterface& ui);

    // Closes the database. Always true: SQLite closes without failing once
    // no statement is left, which the RAII wrappers guarantee.
    bool CloseDatabase();

    // Closes the database and compacts the file into the temporary file, which
    // then takes the file's name in one atomic rename. True when the
    // compaction ran; false without a message when there was no file, the
    // file cannot be written (it is then never replaced) or the compaction
    // failed, in which case the database file keeps its old content. The
    // copy takes the file's mode, owner and group; when the system refuses
    // one of them, the file stays as it is (and the result is still true).
    // Access control lists and extended attributes of the file are not
    // carried over. The file's write lock is held from before the copy until
    // after the rename, so another program's change is either in the copy or
    // refused on the replaced file (it is never committed where no one reads
    // it); when the lock does not come free in time, nothing is compacted.
    bool CompactDatabase();

    // Notes that this run rewrote the database wholesale (an import run):
    // its tables are then spread over the file in the order the rows came,
    // which compaction puts right, whatever the free pages.
    void NoteWholesaleRewrite() { rewritten_ = true; }

    // Whether compacting now wins enough to be worth the wait: after a
    // wholesale rewrite, or when free pages make up a tenth of the file or
    // more. False when the database is not open or cannot say.
    bool CompactionWorthwhile() const;

    // The shut-down: CompactDatabase when CompactionWorthwhile, otherwise
    // just closes the database (SQLite's journal keeps the file whole at any
    // moment) and removes a compacted copy an earlier run left beside it.
    // True when the compaction ran.
    bool CloseAtExit();

    bool IsOpen() const { return database_ != nullptr; }
    // The open database. Precondition: IsOpen().
    Database& Get() { return *database_; }

    const std::filesystem::path& DatabasePath() const { return databasePath_; }
    std::filesystem::path CompactPath() const { return Folder() / kCompactFileName; }

private:
    // Renames a complete compacted copy into place when the database file is
    // missing; a damaged copy, or one without every table of the program
    // (an empty file among them), is left alone.
    void RecoverCompactedCopy();

    std::filesystem::path Folder() const;

    std::filesystem::path databasePath_;
    std::unique_ptr<Database> database_;
    bool rewritten_ = false;
};

}  // namespace brisvale
