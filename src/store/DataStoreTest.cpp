// What DataStore itself decides: the change of the coefficient as one
// operation, the account series after an import run of any outcome, the
// compaction after a run, and the repair of the own items' sums when the
// database is opened.
#include <gtest/gtest.h>

#include "db/Database.h"
#include "db/Recordset.h"
#include "demo/DemoAgenda.h"
#include "series/GraphItem.h"
#include "store/DataStore.h"
#include "summary/OwnSumCheck.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::A;

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Database::Create(folder_ / "Brisvale.mdb");
        ASSERT_TRUE(store.OpenDatabase());
        test::UseForTests(Db());
    }

    Database& Db() { return store.GetDatabase(); }

    std::optional<Amount> Stored(const char* sql) {
        Statement statement = Db().Prepare(sql);
        if (!statement.Step()) return std::nullopt;
        const Variant value = ValueFromColumn(statement, 0, ColumnKind::Currency);
        return std::get<Amount>(value);
    }

    const GraphItem& CoefficientSeries() const {
        return store.Catalogue().At(
            store.Catalogue().FindSeries(sum_type::kFreeMoneyWithCoefficient, series_kind::kWhole));
    }

    test::TempFolder folder_;
    test::RecordingUserInterface ui;
    DataStore store = DataStore::ForDatabaseFile(folder_ / "Brisvale.mdb", ui);
};

TEST_F(StoreFixture, ChangeCoefficientRebuildsTheSeriesAndRenamesIt) {
    // Free money 100 and expected incomes 50 on one day: k = 40 counts 20.
    Db().Execute("INSERT INTO SumTotal (sum_type, sum_date, sum_amount) VALUES (9, '2003-03-01 00:00:00', ?)",
                 {A("100")});
    Db().Execute("INSERT INTO SumTotal (sum_type, sum_date, sum_amount) VALUES (0, '2003-03-01 00:00:00', ?)",
                 {A("50")});

    store.ChangeCoefficient(40);

    EXPECT_EQ(store.Coefficient(), 40);
    EXPECT_EQ(CoefficientSeries().caption, "Volné peníze s koeficientem 40 %");
    EXPECT_EQ(Stored("SELECT sum_amount FROM SumTotal WHERE sum_type = 10"), A("120"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(StoreFixture, ChangeCoefficientWithoutDatabaseStillTakesKAndCaption) {
    store.DatabaseFile().CloseDatabase();
    store.ChangeCoefficient(75);
    EXPECT_EQ(store.Coefficient(), 75);
    EXPECT_EQ(CoefficientSeries().caption, "Volné peníze s koeficientem 75 %");
}

// The account series follow what the database holds after a run of any
// outcome: after a stopped run, the accounts of the previous import.
TEST_F(StoreFixture, AStoppedImportKeepsTheAccountsAndTheSeriesFollowThem) {
    Db().Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('KB', 'U', 'Komerční banka')");
    ASSERT_EQ(store.Catalogue().FindSeries(sum_type::kBankAccounts, 1), -1);

    EXPECT_FALSE(store.ImportData((folder_ / "no agenda here").string()));

    EXPECT_NE(store.Catalogue().FindSeries(sum_type::kBankAccounts, 1), -1);
    EXPECT_EQ(std::get<std::int64_t>(Db().QueryValue("SELECT count(*) FROM SzUcPokl")), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
}

// An import run rewrites the document tables wholesale, so the shut-down
// after one that committed compacts the file; a run that stopped changed
// nothing and leaves nothing to compact.
TEST_F(StoreFixture, TheShutDownAfterACommittedImportRunCompacts) {
    EXPECT_FALSE(store.DatabaseFile().CloseAtExit());
    ASSERT_TRUE(store.OpenDatabase());
    EXPECT_FALSE(store.ImportData((folder_ / "no agenda here").string()));
    EXPECT_FALSE(store.DatabaseFile().CloseAtExit());

    DemoOptions options;
    options.years = 1;
    options.documents = kDemoMinDocuments;
    options.today = Date::FromYmd(2026, 6, 1);
    WriteDemoAgenda(folder_ / "Agenda.001", options);
    ASSERT_TRUE(store.OpenDatabase());
    EXPECT_TRUE(store.ImportData((folder_ / "Agenda.001").string()));
    EXPECT_TRUE(store.DatabaseFile().CloseAtExit());
    EXPECT_FALSE(store.DatabaseFile().IsOpen());
}

// The free money with the coefficient, day by day, and the own items' sums.
std::string Sums(Database& db) {
    std::string out;
    Statement rows = db.Prepare(
        "SELECT sum_type, sum_date, sum_amount FROM SumOther WHERE sum_type IN (3, 7) UNION ALL "
        "SELECT sum_type, sum_date, sum_amount FROM SumTotal WHERE sum_type = 10 ORDER BY 1, 2");
    while (rows.Step()) {
        for (int c = 0; c < 3; ++c) {
            out += std::string(c ? " " : "") + rows.TextAt(c);
        }
        out += "\n";
    }
    return out;
}

// A database left as an earlier version left it after a kill between an
// own-item change and its rebuild: an income with its sums (k = 100) and an
// expense without them.
void WriteStaleBook(const std::filesystem::path& path) {
    Database::Create(path);
    Database db(path);
    db.Execute("INSERT INTO VFaktury (Splatno, Proplatit) VALUES ('2026-03-20 00:00:00', ?)", {A("100")});
    db.Execute("INSERT INTO OwnCash (Prijem, Castka, Datum) VALUES (-1, ?, '2026-03-10 00:00:00')", {A("200")});
    test::RecordingUserInterface ui;
    RebuildSummaries(db, ui, 100);
    RebuildOwnItemSums(db, ui, 100);
    db.Execute("INSERT INTO OwnCash (Prijem, Castka, Datum) VALUES (0, ?, '2026-03-15 00:00:00')", {A("30")});
}

TEST(DataStoreOpenTest, OpeningRepairsOwnSumsWithTheCoefficientTheWorkUses) {
    struct Case {
        const char* name;
        const char* settings;  // nullptr: the tool's store, without a settings file
        int toolCoefficient;
        int expected;
    };
    const Case cases[] = {
        {"the program, k in its settings", "[Data]\nPocet=1\nKoeficient=30\n", 100, 30},
        {"the program, settings without series", "[Data]\nPocet=0\nKoeficient=30\n", 100, 100},
        {"the program, no settings file", "", 100, 100},
        {"the tool, k given", nullptr, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const auto path = folder / "Brisvale.mdb";
        WriteStaleBook(path);
        if (c.settings && *c.settings) test::WriteFile(folder / "Brisvale.ini", c.settings);
        // What the rebuild of the own items' sums with the expected k gives.
        std::string expected;
        {
            const auto copy = folder / "copy.mdb";
            std::filesystem::copy_file(path, copy);
            Database db(copy);
            test::RecordingUserInterface ui;
            ASSERT_EQ(RebuildOwnItemSums(db, ui, c.expected), RebuildOutcome::Done);
            expected = Sums(db);
        }

        test::RecordingUserInterface ui;
        DataStore store = c.settings ? DataStore(folder.Path(), ui) : DataStore::ForDatabaseFile(path, ui);
        store.SetCoefficient(c.toolCoefficient);
        ASSERT_TRUE(store.OpenDatabase());
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(OwnItemSumsAgree(store.GetDatabase()));
        EXPECT_EQ(Sums(store.GetDatabase()), expected);
    }
}

TEST(DataStoreOpenTest, OpeningABookWhoseSumsAgreeWritesNothing) {
    test::TempFolder folder;
    const auto path = folder / "Brisvale.mdb";
    WriteStaleBook(path);
    {
        Database db(path);
        test::RecordingUserInterface ui;
        ASSERT_EQ(RebuildOwnItemSums(db, ui, 100), RebuildOutcome::Done);
    }
    Database watcher(path);
    const auto version = std::get<std::int64_t>(watcher.QueryValue("PRAGMA data_version"));
    test::RecordingUserInterface ui;
    DataStore store(folder.Path(), ui);
    ASSERT_TRUE(store.OpenDatabase());
    EXPECT_TRUE(ui.progress.empty());
    EXPECT_TRUE(ui.messages.empty());
    store.DatabaseFile().CloseDatabase();
    EXPECT_EQ(std::get<std::int64_t>(watcher.QueryValue("PRAGMA data_version")), version);
}

}  // namespace
}  // namespace brisvale
