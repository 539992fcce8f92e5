// The database file's lifecycle: the open message, compaction through the
// temporary file, and taking back a compacted copy left without its name.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "db/LocalDatabase.h"
#include "db/SideConnection.h"
#include "support/FileModes.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

std::int64_t OwnCashRows(Database& db) {
    return std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM OwnCash"));
}

class LocalDatabaseTest : public testing::Test {
protected:
    std::string OpenMessage() const {
        return "Nemohu otevřít databázi '" + (folder_ / "Brisvale.mdb").string() + "'. Program bude ukončen!";
    }
    test::TempFolder folder_;
    test::RecordingUserInterface ui_;
};

TEST_F(LocalDatabaseTest, MissingOrDamagedFileGivesTheOpenMessageWithTheFullPath) {
    for (const char* content : {static_cast<const char*>(nullptr), "", "not a database at all"}) {
        // Every present file here is bytes that no database starts with.
        if (content) test::WriteFile(folder_ / "Brisvale.mdb", std::string(content) + std::string(5000, '\x01'));
        ui_.messages.clear();
        LocalDatabase local(folder_ / "Brisvale.mdb");
        EXPECT_FALSE(local.OpenDatabase(ui_));
        EXPECT_FALSE(local.IsOpen());
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text, OpenMessage());
        EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Stop);
        // A missing file has nothing to compact; a file that is no database
        // cannot be compacted and is left as it was.
        const std::string before = test::ReadFile(folder_ / "Brisvale.mdb");
        EXPECT_FALSE(local.CompactDatabase());
        EXPECT_EQ(test::ReadFile(folder_ / "Brisvale.mdb"), before);
    }
}

TEST_F(LocalDatabaseTest, CompactionLeavesOnlyTheDatabaseWithItsRows) {
    Database::Create(folder_ / "Brisvale.mdb");
    // A stale temporary file from an earlier failed run is replaced.
    test::WriteFile(folder_ / "BrisTmp.mdb", "stale copy that is no database");
    {
        LocalDatabase local(folder_ / "Brisvale.mdb");
        ASSERT_TRUE(local.OpenDatabase(ui_));
        local.Get().Execute("INSERT INTO OwnCash (Prijem, Castka) VALUES (-1, 10000)");
        local.Get().Execute("INSERT INTO SumOther (sum_type) VALUES (1)");
        local.Get().Execute("DELETE FROM SumOther");
        EXPECT_TRUE(local.CompactDatabase());
        EXPECT_FALSE(local.IsOpen());
    }
    EXPECT_TRUE(std::filesystem::exists(folder_ / "Brisvale.mdb"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "BrisTmp.mdb"));
    LocalDatabase again(folder_ / "Brisvale.mdb");
    ASSERT_TRUE(again.OpenDatabase(ui_));
    EXPECT_EQ(OwnCashRows(again.Get()), 1);
    EXPECT_TRUE(ui_.messages.empty());
}

// Another program that holds the file's write lock through the whole wait
// is named in the open message, and the compaction does not start against
// it: the file stays as it was.
TEST_F(LocalDatabaseTest, AFileLockedByAnotherProgramIsNamedAndNotCompacted) {
    Database::Create(folder_ / "Brisvale.mdb");
    {
        Database other(folder_ / "Brisvale.mdb");
        other.Execute("BEGIN EXCLUSIVE");
        LocalDatabase local(folder_ / "Brisvale.mdb");
        EXPECT_FALSE(local.OpenDatabase(ui_));
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text, "Nemohu otevřít databázi '" + (folder_ / "Brisvale.mdb").string() + "'. " +
                                            kDatabaseBusyText + " Program bude ukončen!");
        other.Execute("ROLLBACK");
    }
    Database other(folder_ / "Brisvale.mdb");
    other.Execute("BEGIN IMMEDIATE");
    other.Execute("INSERT INTO OwnCash (Prijem, Castka) VALUES (-1, 10000)");
    LocalDatabase local(folder_ / "Brisvale.mdb");
    ASSERT_TRUE(local.OpenDatabase(ui_));
    struct stat before = {};
    ASSERT_EQ(::stat((folder_ / "Brisvale.mdb").c_str(), &before), 0);
    EXPECT_FALSE(local.CompactDatabase());
    struct stat after = {};
    ASSERT_EQ(::stat((folder_ / "Brisvale.mdb").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "BrisTmp.mdb"));
    other.Execute("COMMIT");
    EXPECT_EQ(OwnCashRows(other), 1);
}

// A writer that opened the file before the compaction replaced it never
// commits into the replaced file, where no one would read its change: its
// write is refused in the program's words, and written again on the new file
// it is kept.
TEST_F(LocalDatabaseTest, AWriterOfTheFileTheCompactionReplacedIsRefusedNotLost) {
    Database::Create(folder_ / "Brisvale.mdb");
    Database writer(folder_ / "Brisvale.mdb");
    EXPECT_EQ(OwnCashRows(writer), 0);
    {
        LocalDatabase local(folder_ / "Brisvale.mdb");
        ASSERT_TRUE(local.OpenDatabase(ui_));
        ASSERT_TRUE(local.CompactDatabase());
    }
    try {
        writer.Execute("INSERT INTO OwnCash (Prijem, Castka) VALUES (-1, 10000)");
        ADD_FAILURE() << "the write went into the replaced file";
    } catch (const Error& error) {
        EXPECT_EQ(error.Description(), kDatabaseMovedText);
    }
    Database again(folder_ / "Brisvale.mdb");
    again.Execute("INSERT INTO OwnCash (Prijem, Castka) VALUES (-1, 10000)");
    EXPECT_EQ(OwnCashRows(again), 1);
}

// The shut-down compacts only when it wins enough: a tenth of the file
// free, or a run that rewrote the database. Otherwise it just closes, and
// the file is the very same one, whole; a compacted copy an earlier run
// left behind is removed either way.
TEST_F(LocalDatabaseTest, ShutDownCompactsOnlyWhenItWinsEnough) {
    enum Free { None, UnderATenth, ATenthOrMore };
    const struct {
        const char* name;
        int rowsKept;
        int rowsDeleted;  // added after the kept rows and deleted again, leaving free pages
        Free free;
        bool rewritten;
        bool compacted;
    } cases[] = {
        {"nothing free", 600, 0, None, false, false},
        {"less than a tenth free", 600, 60, UnderATenth, false, false},
        {"a tenth or more free", 600, 300, ATenthOrMore, false, true},
        {"rewritten by an import run", 600, 0, None, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder_ / "Brisvale.mdb";
        std::filesystem::remove(path);
        Database::Create(path);
        test::WriteFile(folder_ / "BrisTmp.mdb", "left over from a run that was cut short");
        LocalDatabase local(path);
        ASSERT_TRUE(local.OpenDatabase(ui_));
        Database& db = local.Get();
        {
            Transaction transaction(db);
            for (int i = 0; i < c.rowsKept + c.rowsDeleted; ++i) {
                db.Execute("INSERT INTO OwnCash (Prijem, Castka, Popis) VALUES (?, 1, ?)",
                           {std::int64_t{i < c.rowsKept ? -1 : 0}, std::string(200, 'x')});
            }
            db.Execute("DELETE FROM OwnCash WHERE Prijem = 0");
            transaction.Commit();
        }
        const auto pragma = [&](const char* name) { return std::get<std::int64_t>(db.QueryValue(name)); };
        const std::int64_t freePages = pragma("PRAGMA freelist_count");
        const std::int64_t pages = pragma("PRAGMA page_count");
        ASSERT_EQ(c.free == None, freePages == 0) << freePages << " of " << pages;
        ASSERT_EQ(c.free == ATenthOrMore, freePages * 10 >= pages) << freePages << " of " << pages;
        if (c.rewritten) local.NoteWholesaleRewrite();
        EXPECT_EQ(local.CompactionWorthwhile(), c.compacted);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);

        EXPECT_EQ(local.CloseAtExit(), c.compacted);
        EXPECT_FALSE(local.IsOpen());
        EXPECT_FALSE(local.CompactionWorthwhile());
        EXPECT_FALSE(std::filesystem::exists(folder_ / "BrisTmp.mdb"));
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.compacted);  // compaction puts a new file in place
        Database again(path);
        EXPECT_EQ(OwnCashRows(again), c.rowsKept);
        EXPECT_EQ(std::get<std::int64_t>(again.QueryValue("PRAGMA freelist_count")), c.compacted ? 0 : freePages);
    }
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(LocalDatabaseTest, FailedCompactionKeepsTheOldFile) {
    Database::Create(folder_ / "Brisvale.mdb");
    // The temporary name is taken by a folder, so the copy cannot be written.
    std::filesystem::create_directory(folder_ / "BrisTmp.mdb");
    std::filesystem::create_directory(folder_ / "BrisTmp.mdb" / "inside");
    const std::string before = test::ReadFile(folder_ / "Brisvale.mdb");
    LocalDatabase local(folder_ / "Brisvale.mdb");
    ASSERT_TRUE(local.OpenDatabase(ui_));
    EXPECT_FALSE(local.CompactDatabase());
    EXPECT_EQ(test::ReadFile(folder_ / "Brisvale.mdb"), before);
    EXPECT_TRUE(ui_.messages.empty());
}

// A database file the program may not write: refused at start-up as one it
// cannot open, and never replaced by a compacted copy at exit, also when it
// lost its write permission during the run. As root the modes bind only
// while a FileModesBind lives.
TEST_F(LocalDatabaseTest, AFileThatCannotBeWrittenIsRefusedAndNeverReplaced) {
    namespace fs = std::filesystem;
    const fs::path path = folder_ / "Brisvale.mdb";
    Database::Create(path);
    {
        Database db(path);
        db.Execute("INSERT INTO OwnCash (Prijem, Castka) VALUES (-1, 10000)");
    }
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    test::FileModesBind modesBind;
    for (const bool protectedDuringTheRun : {false, true}) {
        SCOPED_TRACE(protectedDuringTheRun ? "protected during the run" : "protected before the start");
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        ui_.messages.clear();
        LocalDatabase local(path);
        if (protectedDuringTheRun) {
            ASSERT_TRUE(local.OpenDatabase(ui_));
            fs::permissions(path, readOnly);
        } else {
            fs::permissions(path, readOnly);
            if (!test::CannotWrite(path)) GTEST_SKIP() << "this file system lets " << path << " be written";
            EXPECT_FALSE(local.OpenDatabase(ui_));
            EXPECT_FALSE(local.IsOpen());
            ASSERT_EQ(ui_.messages.size(), 1u);
            EXPECT_EQ(ui_.messages[0].text, OpenMessage());
            EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Stop);
        }
        const std::string before = test::ReadFile(path);
        const auto inode = [&] {
            struct stat st {};
            ::stat(path.c_str(), &st);
            return st.st_ino;
        };
        const auto inodeBefore = inode();
        EXPECT_FALSE(local.CompactDatabase());
        EXPECT_EQ(inode(), inodeBefore);              // the very file, not a copy renamed over it
        EXPECT_TRUE(test::ReadFile(path) == before);  // no dump of the whole file on failure
        EXPECT_EQ(fs::status(path).permissions(), readOnly);
        EXPECT_FALSE(fs::exists(folder_ / "BrisTmp.mdb"));
    }
}

// The compacted copy takes the place of the file with the file's mode,
// owner and group, so compaction never changes who may read or write the
// database.
TEST_F(LocalDatabaseTest, CompactionKeepsTheFilesModeOwnerAndGroup) {
    namespace fs = std::filesystem;
    const fs::path path = folder_ / "Brisvale.mdb";
    Database::Create(path);
    const bool root = ::geteuid() == 0;
    struct Case {
        ::mode_t mode;
        bool otherOwner;  // owned by another user and group (root can set that up)
    };
    for (const Case c :
         {Case{0666, false}, Case{0600, false}, Case{0640, false}, Case{0604, false}, Case{0660, true}}) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode << (c.otherOwner ? " of another owner" : ""));
        if (c.otherOwner && !root) continue;
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        LocalDatabase local(path);
        ASSERT_TRUE(local.OpenDatabase(ui_));
        EXPECT_TRUE(local.CompactDatabase());
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino);  // compacted, not left alone
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
        }
    }
    EXPECT_TRUE(ui_.messages.empty());
}

// When the copy cannot be given the file's owner (the file is someone
// else's, writable for us by its mode), the file is left as it is rather than
// handed over to us. As root this needs CAP_CHOWN lowered (FileModesBind).
TEST_F(LocalDatabaseTest, AFileWhoseOwnerTheCopyCannotTakeIsNotReplaced) {
    namespace fs = std::filesystem;
    const fs::path path = folder_ / "Brisvale.mdb";
    Database::Create(path);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    if (::geteuid() != 0 || ::chown(path.c_str(), 12345, 23456) != 0) GTEST_SKIP() << "needs root to set up";
    test::FileModesBind modesBind;
    if (::chown(path.c_str(), 0, 0) == 0) GTEST_SKIP() << "the system still lets root give files away";
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    LocalDatabase local(path);
    ASSERT_TRUE(local.OpenDatabase(ui_));
    local.Get().Execute("INSERT INTO OwnCash (Prijem, Castka) VALUES (-1, 10000)");
    local.CompactDatabase();
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 12345u);
    EXPECT_EQ(after.st_gid, 23456u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_FALSE(fs::exists(folder_ / "BrisTmp.mdb"));
    LocalDatabase again(path);
    ASSERT_TRUE(again.OpenDatabase(ui_));
    EXPECT_EQ(OwnCashRows(again.Get()), 1);  // the rows written in the run are in the file
}

TEST_F(LocalDatabaseTest, ACompleteCompactedCopyWithoutItsNameIsTakenBack) {
    Database::Create(folder_ / "source.mdb");
    {
        Database db(folder_ / "source.mdb");
        db.Execute("INSERT INTO OwnCash (Prijem, Castka) VALUES (0, 500)");
    }
    CompactDatabaseFile(folder_ / "source.mdb", folder_ / "BrisTmp.mdb");
    std::filesystem::remove(folder_ / "source.mdb");

    LocalDatabase local(folder_ / "Brisvale.mdb");
    ASSERT_TRUE(local.OpenDatabase(ui_));
    EXPECT_EQ(OwnCashRows(local.Get()), 1);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "BrisTmp.mdb"));
}

// A file under the temporary name that is not a complete database of this
// program is left alone: damaged bytes, an empty file (which SQLite's checks
// take for an empty database), or a database without the program's tables.
TEST_F(LocalDatabaseTest, ACopyWithoutItsNameThatIsNoDatabaseOfTheProgramIsLeftAlone) {
    namespace fs = std::filesystem;
    const fs::path copy = folder_ / "BrisTmp.mdb";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"damaged", [&] { test::WriteFile(copy, std::string(4096, 'z')); }},
        {"empty", [&] { test::WriteFile(copy, ""); }},
        {"another database",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open(copy.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE Other (x)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"one table missing",
         [&] {
             Database::Create(copy);
             Database db(copy);
             db.Execute("DROP TABLE SumOther");
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::remove(copy);
        make();
        ASSERT_TRUE(fs::exists(copy));
        ui_.messages.clear();
        LocalDatabase local(folder_ / "Brisvale.mdb");
        EXPECT_FALSE(local.OpenDatabase(ui_));
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text, OpenMessage());
        EXPECT_TRUE(fs::exists(copy));
        EXPECT_FALSE(fs::exists(folder_ / "Brisvale.mdb"));
    }
}

}  // namespace
}  // namespace brisvale
