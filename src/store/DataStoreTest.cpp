// What DataStore itself decides: the change of the coefficient as one
// operation, the account series after an import run of any outcome, and the
// compaction after a run.
#include <gtest/gtest.h>

#include "db/Database.h"
#include "db/Recordset.h"
#include "demo/DemoAgenda.h"
#include "series/GraphItem.h"
#include "store/DataStore.h"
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
        const Variant value = ValueFromColumn(statement.Handle(), 0, ColumnKind::Currency);
        return std::get<Amount>(value);
    }

    const GraphItem& CoefficientSeries() const {
        return store.Catalogue().At(store.FindSeries(sum_type::kFreeMoneyWithCoefficient, series_kind::kWhole));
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
    store.CloseDatabase();
    store.ChangeCoefficient(75);
    EXPECT_EQ(store.Coefficient(), 75);
    EXPECT_EQ(CoefficientSeries().caption, "Volné peníze s koeficientem 75 %");
}

// The account series follow what the database holds after a run of any
// outcome: after a stopped run, the accounts of the previous import.
TEST_F(StoreFixture, AStoppedImportKeepsTheAccountsAndTheSeriesFollowThem) {
    Db().Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('KB', 'U', 'Komerční banka')");
    ASSERT_EQ(store.FindSeries(sum_type::kBankAccounts, 1), -1);

    EXPECT_FALSE(store.ImportData((folder_ / "no agenda here").string()));

    EXPECT_NE(store.FindSeries(sum_type::kBankAccounts, 1), -1);
    EXPECT_EQ(std::get<std::int64_t>(Db().QueryValue("SELECT count(*) FROM SzUcPokl")), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
}

// An import run rewrites the document tables wholesale, so the shut-down
// after one that committed compacts the file; a run that stopped changed
// nothing and leaves nothing to compact.
TEST_F(StoreFixture, TheShutDownAfterACommittedImportRunCompacts) {
    EXPECT_FALSE(store.CloseAtExit());
    ASSERT_TRUE(store.OpenDatabase());
    EXPECT_FALSE(store.ImportData((folder_ / "no agenda here").string()));
    EXPECT_FALSE(store.CloseAtExit());

    DemoOptions options;
    options.years = 1;
    options.documents = kDemoMinDocuments;
    options.today = Date::FromYmd(2026, 6, 1);
    WriteDemoAgenda(folder_ / "Agenda.001", options);
    ASSERT_TRUE(store.OpenDatabase());
    EXPECT_TRUE(store.ImportData((folder_ / "Agenda.001").string()));
    EXPECT_TRUE(store.CloseAtExit());
    EXPECT_FALSE(store.IsDatabaseOpen());
}

}  // namespace
}  // namespace brisvale
