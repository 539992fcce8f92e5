// The database file: creation from the schema, opening, refusal of files
// that are no database of this program, statements with bound values.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "db/Database.h"
#include "db/DeferredIndexes.h"
#include "support/FileModes.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

// Every index of a file: name and definition, one line each, in name order.
std::string IndexList(sqlite3* db) {
    std::string list;
    Statement rows(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
    while (rows.Step()) {
        list += std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows.Handle(), 0))) + ": " +
                reinterpret_cast<const char*>(sqlite3_column_text(rows.Handle(), 1)) + "\n";
    }
    return list;
}

// The query plan's lines of sql, for seeing which index serves it.
std::string QueryPlan(Database& db, const std::string& sql) {
    std::string plan;
    Statement rows(db.Handle(), "EXPLAIN QUERY PLAN " + sql);
    while (rows.Step())
        plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows.Handle(), 3))) + "\n";
    return plan;
}

// A file as the schema before the covering indexes made it: one index of
// the current schema (SzUcPokl_Kind), others under names or with columns the
// schema no longer has, and rows in a document table.
void WriteFileWithEarlierIndexes(const std::filesystem::path& path) {
    Database::Create(path);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    const char* sql =
        "BEGIN;"
        "DROP INDEX VFaktury_Due; DROP INDEX SumOther_Series; DROP INDEX BankKnih_Day;"
        "CREATE INDEX VFaktury_Splatno ON VFaktury (Splatno);"
        "CREATE INDEX SumOther_Series ON SumOther (sum_type, sum_date);"
        "INSERT INTO VFaktury (Splatno, Proplatit) VALUES ('2024-03-01 00:00:00', 10000), ('2024-03-02 00:00:00', 5);"
        "COMMIT;";
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

TEST(DatabaseTest, CreateWritesEveryTableEmptyAndRefusesAnExistingFile) {
    test::TempFolder folder;
    const auto path = folder / "Brisvale.mdb";
    Database::Create(path);
    Database db(path);
    for (const std::string& table : Database::TableNames()) {
        EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM " + table)), 0) << table;
    }
    EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                                   "AND name NOT LIKE 'sqlite_%'")),
              static_cast<std::int64_t>(Database::TableNames().size()));

    const std::string before = test::ReadFile(path);
    EXPECT_THROW(Database::Create(path), Error);
    EXPECT_EQ(test::ReadFile(path), before);
}

TEST(DatabaseTest, OpenRefusesWhatIsNotADatabaseOfThisProgram) {
    test::TempFolder folder;
    EXPECT_THROW(Database db(folder / "missing.mdb"), Error);

    test::WriteFile(folder / "text.mdb", std::string(8192, 'x'));
    EXPECT_THROW(Database db(folder / "text.mdb"), Error);

    test::WriteFile(folder / "empty.mdb", "");
    EXPECT_THROW(Database db(folder / "empty.mdb"), Error);

    // A real SQLite file that lacks a table of the program.
    const auto path = folder / "partial.mdb";
    Database::Create(path);
    {
        Database db(path);
        db.Execute("DROP TABLE SumOther");
    }
    try {
        Database db(path);
        FAIL() << "a database without SumOther was opened";
    } catch (const Error& error) {
        EXPECT_NE(error.Description().find("SumOther"), std::string::npos);
    }

    // A file whose header survived but whose pages are garbage.
    const auto damaged = folder / "damaged.mdb";
    Database::Create(damaged);
    std::string bytes = test::ReadFile(damaged);
    for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    test::WriteFile(damaged, bytes);
    EXPECT_THROW(Database db(damaged), Error);
}

TEST(DatabaseTest, ValuesAreBoundNeverPasted) {
    test::TempFolder folder;
    Database::Create(folder / "db.mdb");
    Database db(folder / "db.mdb");
    const std::string hostile = "x'); DROP TABLE OwnCash; --";
    db.Execute("INSERT INTO OwnCash (Prijem, Castka, Datum, Popis) VALUES (?, ?, ?, ?)",
               {VariantBool::From(true), Amount::FromTenThousandths(12345), Date::FromYmd(2026, 12, 16), hostile});
    EXPECT_EQ(std::get<std::string>(db.QueryValue("SELECT Popis FROM OwnCash")), hostile);
    EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT Castka FROM OwnCash")), 12345);
    EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT Prijem FROM OwnCash")), -1);
    EXPECT_EQ(std::get<std::string>(db.QueryValue("SELECT Datum FROM OwnCash")), "2026-12-16 00:00:00");
}

TEST(DatabaseTest, ErrorsCarryTheDatabaseCodeAndExecuteSqlReportsThem) {
    test::TempFolder folder;
    Database::Create(folder / "db.mdb");
    Database db(folder / "db.mdb");
    try {
        db.Execute("SELECT * FROM NoSuchTable");
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.EngineCode(), SQLITE_ERROR);
        EXPECT_EQ(error.Kind(), ErrorKind::Failed);
        EXPECT_EQ(error.Source(), "SQLite");
        EXPECT_NE(error.Detail().find("NoSuchTable"), std::string::npos);
        EXPECT_EQ(error.File(), (folder / "db.mdb").string());
    }

    test::RecordingUserInterface ui;
    EXPECT_FALSE(ExecuteSql(db, ui, "DELETE FROM NoSuchTable"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Došlo k chybě\n\nPříčina: operace se nezdařila\nSoubor: " +
                                       (folder / "db.mdb").string() + "\nPodrobnosti: no such table: NoSuchTable");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Stop);
    EXPECT_TRUE(ExecuteSql(db, ui, "DELETE FROM SumOther"));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    test::TempFolder folder;
    Database::Create(folder / "db.mdb");
    Database db(folder / "db.mdb");
    {
        Transaction t(db);
        db.Execute("INSERT INTO SumTotal (sum_type) VALUES (1)");
    }
    EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM SumTotal")), 0);
    {
        Transaction t(db);
        db.Execute("INSERT INTO SumTotal (sum_type) VALUES (1)");
        t.Commit();
    }
    EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM SumTotal")), 1);
}

std::int64_t CountOf(Database& db, const std::string& table) {
    return std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM " + table));
}

// Appends rows of some size to SumTotal until SQLite reports the file full
// (the page limit of the connection); the error thrown.
Error FillUntilFull(Database& db) {
    for (int i = 0; i < 100000; ++i) {
        try {
            db.Execute("INSERT INTO SumTotal (sum_type, sum_date) VALUES (?, ?)", {i, std::string(200, 'x')});
        } catch (const Error& error) {
            return error;
        }
    }
    ADD_FAILURE() << "the file never became full";
    return Error(ErrorKind::Failed, "test", "");
}

// On a full disk SQLite rolls the whole transaction back by itself and would
// run every later statement on its own, committed at once. The program's
// transactions notice: nothing more runs until they end, their commit fails
// with the program's words, and afterwards the connection works as before.
TEST(DatabaseTest, ATransactionSQLiteRolledBackRunsNothingMoreAndCommitsNothing) {
    for (const bool savepoints : {true, false}) {
        SCOPED_TRACE(savepoints ? "savepoints" : "transaction");
        test::TempFolder folder;
        Database::Create(folder / "db.mdb");
        Database db(folder / "db.mdb");
        db.Execute("INSERT INTO SumOther (sum_type) VALUES (1)");
        db.Execute("PRAGMA max_page_count = " +
                   std::to_string(std::get<std::int64_t>(db.QueryValue("PRAGMA page_count")) + 5));
        std::optional<Savepoint> outer;
        std::optional<Savepoint> inner;
        std::optional<Transaction> transaction;
        if (savepoints) {
            outer.emplace(db);
            inner.emplace(db);
        } else {
            transaction.emplace(db);
        }
        db.Execute("DELETE FROM SumOther");
        const Error full = FillUntilFull(db);
        EXPECT_EQ(full.Kind(), ErrorKind::DiskFull);
        EXPECT_EQ(full.EngineCode(), SQLITE_FULL);
        EXPECT_NE(ErrorText(full, std::nullopt).find("Příčina: disk je plný\n"), std::string::npos);
        ASSERT_NE(sqlite3_get_autocommit(db.Handle()), 0) << "SQLite kept the transaction; nothing to check";

        // The delete was undone with the rest, and stays undone: the next
        // statement does not run in autocommit.
        try {
            db.Execute("DELETE FROM SumOther");
            ADD_FAILURE() << "a statement ran after the transaction was gone";
        } catch (const Error& error) {
            EXPECT_EQ(error.Description(), kTransactionLostText);
        }
        EXPECT_THROW(Savepoint nested(db), Error);
        try {
            if (savepoints) {
                inner->Release();
            } else {
                transaction->Commit();
            }
            ADD_FAILURE() << "a commit of a transaction that is gone succeeded";
        } catch (const Error& error) {
            EXPECT_EQ(error.Description(), kTransactionLostText);
        }
        inner.reset();
        outer.reset();
        transaction.reset();
        EXPECT_EQ(CountOf(db, "SumOther"), 1);
        EXPECT_EQ(CountOf(db, "SumTotal"), 0);

        db.Execute("PRAGMA max_page_count = 1000000");
        Savepoint again(db);
        db.Execute("INSERT INTO SumOther (sum_type) VALUES (2)");
        again.Release();
        EXPECT_EQ(CountOf(db, "SumOther"), 2);
    }
}

// A lock another connection holds for a moment is waited for; one held past
// the wait is an error in the program's words.
TEST(DatabaseTest, ALockHeldByAnotherConnectionIsWaitedForThenNamed) {
    test::TempFolder folder;
    Database::Create(folder / "db.mdb");
    Database db(folder / "db.mdb");
    Database other(folder / "db.mdb");

    other.Execute("BEGIN EXCLUSIVE");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Execute("ROLLBACK");
    });
    EXPECT_NO_THROW(db.Execute("INSERT INTO SumOther (sum_type) VALUES (1)"));
    release.join();
    EXPECT_EQ(CountOf(db, "SumOther"), 1);

    other.Execute("BEGIN EXCLUSIVE");
    try {
        db.Execute("INSERT INTO SumOther (sum_type) VALUES (2)");
        ADD_FAILURE() << "wrote past an exclusive lock";
    } catch (const Error& error) {
        EXPECT_TRUE(IsDatabaseBusyError(error));
        EXPECT_EQ(error.Description(), kDatabaseBusyText);
    }
    other.Execute("ROLLBACK");
    EXPECT_EQ(CountOf(db, "SumOther"), 1);
}

TEST(DatabaseTest, AReadTransactionHoldsItsReadsTogetherAndLeavesAnOpenTransactionAlone) {
    test::TempFolder folder;
    Database::Create(folder / "db.mdb");
    Database db(folder / "db.mdb");
    {
        const ReadTransaction read(db);
        EXPECT_EQ(sqlite3_get_autocommit(db.Handle()), 0);
        EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM SumTotal")), 0);
    }
    EXPECT_NE(sqlite3_get_autocommit(db.Handle()), 0);
    {
        Transaction outer(db);
        db.Execute("INSERT INTO SumTotal (sum_type) VALUES (1)");
        { const ReadTransaction read(db); }
        // Still the outer transaction, which alone decides about the row.
        EXPECT_EQ(sqlite3_get_autocommit(db.Handle()), 0);
    }
    EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM SumTotal")), 0);
}

TEST(DatabaseTest, OpeningAFileOfAnEarlierSchemaGivesItTheSchemasIndexes) {
    test::TempFolder folder;
    Database::Create(folder / "current.mdb");
    std::string wanted;
    {
        Database current(folder / "current.mdb");
        wanted = IndexList(current.Handle());
    }
    const auto path = folder / "earlier.mdb";
    WriteFileWithEarlierIndexes(path);
    {
        Database db(path);
        EXPECT_EQ(IndexList(db.Handle()), wanted);
        EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT SUM(Proplatit) FROM VFaktury")), 10005);
        const std::string plan =
            QueryPlan(db, "SELECT SUM(Proplatit) FROM VFaktury WHERE Splatno >= ? AND Splatno < ?");
        EXPECT_NE(plan.find("COVERING INDEX VFaktury_Due"), std::string::npos) << plan;
    }
    // A file whose indexes are right is only read.
    const std::string upgraded = test::ReadFile(path);
    { Database db(path); }
    EXPECT_TRUE(test::ReadFile(path) == upgraded);
}

TEST(DatabaseTest, AFileThatCannotBeWrittenOpensWithTheIndexesItHas) {
    namespace fs = std::filesystem;
    test::TempFolder folder;
    const auto path = folder / "earlier.mdb";
    WriteFileWithEarlierIndexes(path);
    std::string before;
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        before = IndexList(raw);
        sqlite3_close(raw);
    }
    const std::string bytes = test::ReadFile(path);
    test::FileModesBind modesBind;
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (!test::CannotWrite(path)) GTEST_SKIP() << "this file system lets " << path << " be written";
    Database db(path);
    EXPECT_EQ(IndexList(db.Handle()), before);
    EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT SUM(Proplatit) FROM VFaktury")), 10005);
    EXPECT_TRUE(test::ReadFile(path) == bytes);
}

// A table's indexes set aside for a bulk load come back exactly as they
// were, whether built on purpose or on the way out of a failed load, and a
// savepoint rolled back keeps them too.
TEST(DatabaseTest, DeferredIndexesComeBackAsTheyWere) {
    test::TempFolder folder;
    Database::Create(folder / "db.mdb");
    Database db(folder / "db.mdb");
    const std::string all = IndexList(db.Handle());
    const auto countOf = [&](const char* table) {
        return std::get<std::int64_t>(db.QueryValue(
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ?", {std::string(table)}));
    };
    {
        DeferredIndexes indexes(db, "bankknih");  // any case, as SQLite's names
        EXPECT_EQ(countOf("BankKnih"), 0);
        EXPECT_EQ(countOf("PoklKnih"), 2);
        db.Execute("INSERT INTO BankKnih (Ucet, DatPlat, Celkem) VALUES ('KB', '2026-01-01 00:00:00', 1)");
        indexes.Build();
        EXPECT_EQ(IndexList(db.Handle()), all);
    }
    EXPECT_EQ(IndexList(db.Handle()), all);
    try {
        DeferredIndexes indexes(db, "VFaktury");
        EXPECT_EQ(countOf("VFaktury"), 0);
        throw std::runtime_error("load failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(IndexList(db.Handle()), all);
    {
        Savepoint savepoint(db);
        DeferredIndexes indexes(db, "KnihZav");
    }  // the savepoint rolls back after the indexes are built again
    EXPECT_EQ(IndexList(db.Handle()), all);
    {
        Savepoint savepoint(db);
        DeferredIndexes indexes(db, "KnihPohl");
        indexes.Build();
        savepoint.Release();
    }
    EXPECT_EQ(IndexList(db.Handle()), all);
    // The statements the connection keeps still run against the rebuilt indexes.
    EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT COUNT(*) FROM BankKnih WHERE DatPlat >= '2026'")), 1);
}

}  // namespace
}  // namespace brisvale
