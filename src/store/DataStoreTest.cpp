// What DataStore itself decides: the change of the coefficient as one
// operation, and the account series after an import run of any outcome.
#include <gtest/gtest.h>

#include "db/Database.h"
#include "db/Recordset.h"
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

// SzUcPokl is emptied at the start of every run, so the account series must
// follow it whatever the outcome; otherwise they name accounts that are no
// longer there and every account node lists nothing.
TEST_F(StoreFixture, FailedImportStillRebuildsTheAccountSeries) {
    Db().Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('KB', 'U', 'Komerční banka')");
    store.RebuildAccountSeries();
    ASSERT_NE(store.FindSeries(sum_type::kBankAccounts, 1), -1);

    store.ImportData((folder_ / "no agenda here").string());

    EXPECT_EQ(store.FindSeries(sum_type::kBankAccounts, 1), -1);
    ASSERT_FALSE(ui.messages.empty());
}

// An import run rewrites the document tables wholesale, so the shut-down
// after it compacts the file, even when the run failed and freed little.
TEST_F(StoreFixture, TheShutDownAfterAnImportRunCompacts) {
    EXPECT_FALSE(store.CloseAtExit());
    ASSERT_TRUE(store.OpenDatabase());
    store.ImportData((folder_ / "no agenda here").string());
    EXPECT_TRUE(store.CloseAtExit());
    EXPECT_FALSE(store.IsDatabaseOpen());
}

}  // namespace
}  // namespace brisvale
