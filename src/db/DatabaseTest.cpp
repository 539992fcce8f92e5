// The database file: creation from the schema, opening, refusal of files
// that are no database of this program, statements with bound values.
#include "db/Database.h"

#include <gtest/gtest.h>

#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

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
    EXPECT_THROW(Database::Create(path), ComError);
    EXPECT_EQ(test::ReadFile(path), before);
}

TEST(DatabaseTest, OpenRefusesWhatIsNotADatabaseOfThisProgram) {
    test::TempFolder folder;
    EXPECT_THROW(Database db(folder / "missing.mdb"), ComError);

    test::WriteFile(folder / "text.mdb", std::string(8192, 'x'));
    EXPECT_THROW(Database db(folder / "text.mdb"), ComError);

    test::WriteFile(folder / "empty.mdb", "");
    EXPECT_THROW(Database db(folder / "empty.mdb"), ComError);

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
    } catch (const ComError& error) {
        EXPECT_NE(error.Description().find("SumOther"), std::string::npos);
    }

    // A file whose header survived but whose pages are garbage.
    const auto damaged = folder / "damaged.mdb";
    Database::Create(damaged);
    std::string bytes = test::ReadFile(damaged);
    for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    test::WriteFile(damaged, bytes);
    EXPECT_THROW(Database db(damaged), ComError);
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
    } catch (const ComError& error) {
        EXPECT_EQ(error.Code(), result_code::kDatabaseBase + 1);  // SQLITE_ERROR
        EXPECT_EQ(error.Reason(), "IDispatch error #1");
        EXPECT_EQ(error.Source(), "SQLite");
        EXPECT_NE(error.Description().find("NoSuchTable"), std::string::npos);
    }

    test::RecordingUserInterface ui;
    EXPECT_FALSE(ExecuteSql(db, ui, "DELETE FROM NoSuchTable"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind("Došlo k chybě COM\n\nKód chyby: 80040201\n", 0), 0u) << ui.messages[0].text;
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

}  // namespace
}  // namespace brisvale
