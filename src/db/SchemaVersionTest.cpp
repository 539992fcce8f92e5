// The schema's version: a new file carries it, a file of version 1 (the
// files written before versions were counted) is upgraded on opening with
// every row kept and a copy of the old file beside it, a newer file is
// refused untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "db/Database.h"
#include "db/LocalDatabase.h"
#include "db/SchemaVersion.h"
#include "support/FileModes.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

// Runs sql on the file path (created when missing) outside the program's
// own opening.
void RunRaw(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

int RawUserVersion(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const int version = SchemaVersionOf(raw);
    sqlite3_close(raw);
    return version;
}

// A file of version 1 as the tool of that version wrote it (`init`, two own
// items added with `own add`, one of them an expense, with their sums): the
// fixture is that file's dump.
void WriteVersion1File(const std::filesystem::path& path) {
    std::ifstream dump(std::filesystem::path(BRISVALE_SOURCE_DIR) / "src/db/testdata/version1.sql");
    std::stringstream text;
    text << dump.rdbuf();
    ASSERT_FALSE(text.str().empty());
    RunRaw(path, text.str());
}

// Every row of the tables a file of version 1 has, one line each.
std::string Version1Rows(Database& db) {
    std::string rows;
    for (const char* sql : {"SELECT ID, Prijem, Castka, Datum, Zakaznik, Stredisko, Zakazka, Cinnost, Popis "
                            "FROM OwnCash ORDER BY ID",
                            "SELECT sum_type, sum_date, sum_amount FROM SumOther ORDER BY 1, 2",
                            "SELECT sum_type, sum_date, sum_amount FROM SumTotal ORDER BY 1, 2"}) {
        Statement statement = db.Prepare(sql);
        while (statement.Step()) {
            for (int column = 0; column < sqlite3_column_count(statement.Handle()); ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Handle(), column));
                rows += std::string(text ? text : "NULL") + ";";
            }
            rows += "\n";
        }
    }
    return rows;
}

// Each table's columns as SQLite describes them (name, type, not null,
// default, key), one line each, in table order.
std::string Columns(Database& db) {
    std::string columns;
    for (const std::string& table : Database::TableNames()) {
        Statement info = db.Prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
        info.BindText(1, table);
        while (info.Step()) {
            columns += table + ":";
            for (int column = 0; column < 5; ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(info.Handle(), column));
                columns += std::string(text ? text : "NULL") + ",";
            }
            columns += "\n";
        }
    }
    return columns;
}

class SchemaVersionTest : public testing::Test {
protected:
    std::filesystem::path Path() const { return folder_ / "Brisvale.mdb"; }
    test::TempFolder folder_;
};

TEST_F(SchemaVersionTest, ANewFileCarriesTheVersionAndIsOpenedAsItIs) {
    Database::Create(Path());
    EXPECT_EQ(RawUserVersion(Path()), kSchemaVersion);
    { Database db(Path()); }
    EXPECT_FALSE(std::filesystem::exists(UpgradeCopyPath(Path(), 1)));
    EXPECT_EQ(UpgradeCopyPath(Path(), 1), folder_ / "Brisvale.v1.mdb");
}

TEST_F(SchemaVersionTest, AVersion1FileIsUpgradedWithEveryRowAndItsCopyKept) {
    WriteVersion1File(Path());
    ASSERT_EQ(RawUserVersion(Path()), 1);
    std::string before;
    {
        // The rows as the old file holds them, read before any opening.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(Path().c_str(), &raw), SQLITE_OK);
        Statement count(raw, "SELECT count(*) FROM OwnCash");
        ASSERT_TRUE(count.Step());
        EXPECT_EQ(sqlite3_column_int(count.Handle(), 0), 2);
        sqlite3_close_v2(raw);
    }
    const std::filesystem::path copy = UpgradeCopyPath(Path(), 1);
    // An older copy under the name is replaced by the file's state now.
    test::WriteFile(copy, "an earlier copy");
    {
        Database db(Path());
        EXPECT_EQ(RawUserVersion(Path()), kSchemaVersion);
        before = Version1Rows(db);
        EXPECT_NE(before.find("Nájem"), std::string::npos) << before;
        // The items belong to no series; the series table is there, empty.
        EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM OwnCash WHERE Rada IS NULL")), 2);
        EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM OwnSeries")), 0);

        // The upgraded file has the columns and indexes of a new one.
        Database::Create(folder_ / "new.mdb");
        Database fresh(folder_ / "new.mdb");
        EXPECT_EQ(Columns(db), Columns(fresh));
        const char* indexes =
            "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
            "WHERE type = 'index' AND sql IS NOT NULL ORDER BY name)";
        EXPECT_EQ(db.QueryValue(indexes), fresh.QueryValue(indexes));
    }
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(RawUserVersion(copy), 1);
    {
        // The copy is the old file: its rows, without the new schema's parts.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(copy.c_str(), &raw), SQLITE_OK);
        Statement series(raw, "SELECT count(*) FROM sqlite_master WHERE name = 'OwnSeries'");
        ASSERT_TRUE(series.Step());
        EXPECT_EQ(sqlite3_column_int(series.Handle(), 0), 0);
        sqlite3_close_v2(raw);
    }
    // The copy, opened by the program, comes to the same rows.
    std::filesystem::rename(copy, folder_ / "old.mdb");
    Database old(folder_ / "old.mdb");
    EXPECT_EQ(Version1Rows(old), before);

    // Opened again, the upgraded file stays as it is and no copy is made.
    Database again(Path());
    EXPECT_EQ(Version1Rows(again), before);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST_F(SchemaVersionTest, ANewerFileIsRefusedUntouchedNamingBothVersions) {
    Database::Create(Path());
    RunRaw(Path(), "PRAGMA user_version = " + std::to_string(kSchemaVersion + 1));
    const std::string bytes = test::ReadFile(Path());
    try {
        Database db(Path());
        ADD_FAILURE() << "a file of a newer version was opened";
    } catch (const SchemaVersionError& error) {
        EXPECT_EQ(error.Description(), "Databáze je verze " + std::to_string(kSchemaVersion + 1) +
                                           ", tento program Brisvale zná jen verze 1 až " +
                                           std::to_string(kSchemaVersion) + ". Otevřete ji novější verzí programu.");
    }
    EXPECT_EQ(test::ReadFile(Path()), bytes);
    EXPECT_FALSE(std::filesystem::exists(UpgradeCopyPath(Path(), kSchemaVersion + 1)));

    // The program tells it in its open message, with the reason.
    test::RecordingUserInterface ui;
    LocalDatabase local(Path());
    EXPECT_FALSE(local.OpenDatabase(ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("je verze " + std::to_string(kSchemaVersion + 1)), std::string::npos)
        << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find(Path().string()), std::string::npos);
    EXPECT_EQ(test::ReadFile(Path()), bytes);
}

// A compacted copy an interrupted compaction of the earlier version left
// without its name is the database all the same: taken back and upgraded.
TEST_F(SchemaVersionTest, ACompactedCopyOfAnOlderVersionIsTakenBackAndUpgraded) {
    WriteVersion1File(folder_ / kCompactFileName);
    test::RecordingUserInterface ui;
    LocalDatabase local(Path());
    ASSERT_TRUE(local.OpenDatabase(ui));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(local.Get().QueryValue("SELECT count(*) FROM OwnCash"), Variant(std::int64_t{2}));
    EXPECT_EQ(RawUserVersion(Path()), kSchemaVersion);
    EXPECT_TRUE(std::filesystem::exists(UpgradeCopyPath(Path(), 1)));
}

// A file of version 1 that is no database of the program, or that cannot
// be upgraded where it lies, stays as it was: no upgrade, no half-made
// change.
TEST_F(SchemaVersionTest, AnOldFileThatCannotBeUpgradedStaysAsItWas) {
    // Lacking a table of its own version: refused as before, no copy.
    RunRaw(Path(), "CREATE TABLE OwnCash (ID INTEGER PRIMARY KEY)");
    EXPECT_THROW(Database db(Path()), Error);
    EXPECT_FALSE(std::filesystem::exists(UpgradeCopyPath(Path(), 1)));
    std::filesystem::remove(Path());

    // In a folder where no copy can be written: the file is not upgraded.
    WriteVersion1File(Path());
    const std::string bytes = test::ReadFile(Path());
    ASSERT_EQ(::chmod(folder_.Path().c_str(), 0500), 0);
    {
        test::FileModesBind bind;
        if (test::CannotWrite(folder_ / "probe")) {
            EXPECT_THROW(Database db(Path()), SchemaVersionError);
        } else {
            ADD_FAILURE() << "the file system ignores the folder's mode";
        }
    }
    ASSERT_EQ(::chmod(folder_.Path().c_str(), 0700), 0);
    EXPECT_EQ(test::ReadFile(Path()), bytes);
    EXPECT_EQ(RawUserVersion(Path()), 1);
}

}  // namespace
}  // namespace brisvale
