// The check of the own items' sums against OwnCash and their repair: sums a
// rebuild wrote agree whatever OwnCash holds; every kind of difference an
// earlier version could leave (or a hand could make) is seen; the check
// neither writes nor needs the file's write lock; the repair rebuilds only
// what disagrees, and what it cannot rebuild it reports, leaving the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Error.h"
#include "db/Database.h"
#include "summary/OwnSumCheck.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"

namespace brisvale {
namespace {

namespace fs = std::filesystem;

std::string Summaries(Database& db) {
    return test::AllSumRows(db);
}

// What another connection sees of commits to the file (PRAGMA data_version
// changes only for commits made by other connections).
std::int64_t DataVersion(Database& watcher) {
    return std::get<std::int64_t>(watcher.QueryValue("PRAGMA data_version"));
}

void AddOwn(Database& db, int prijem, const char* amount, const char* datum) {
    db.Execute("INSERT INTO OwnCash (Prijem, Castka, Datum) VALUES (?, ?, ?)",
               {std::int64_t{prijem}, std::string(amount), std::string(datum)});
}

class OwnSumCheckTest : public testing::Test {
protected:
    OwnSumCheckTest() {
        // Document sums and totals that the own items' rebuild must keep and
        // merge with.
        Db().Execute(
            "INSERT INTO SumOther (sum_type, sum_date, sum_amount) VALUES (1, '2026-03-01 00:00:00', 10000), "
            "(5, '2026-03-02 00:00:00', 20000)");
        Db().Execute("INSERT INTO SumTotal (sum_type, sum_date, sum_amount) VALUES (8, '2026-03-01 00:00:00', 5000)");
    }

    Database& Db() { return scratch_.Db(); }

    // OwnCash as the cases below fill it, with its sums rebuilt.
    void FillAndRebuild() {
        AddOwn(Db(), -1, "15000000", "2026-03-05 14:07:09");
        AddOwn(Db(), -1, "10000", "2026-03-05 08:00:00");  // the same calendar day, another time
        AddOwn(Db(), 0, "-20000", "2026-03-06 00:00:00");
        AddOwn(Db(), 0, "20000", "2026-03-07 00:00:00");  // the running sum back at zero
        AddOwn(Db(), 0, "30000", "2026-03-07 00:00:00");
        AddOwn(Db(), -1, "-10000", "2026-04-01 00:00:00");
        ASSERT_EQ(RebuildOwnItemSums(Db(), ui_, 100), RebuildOutcome::Done);
    }

    test::ScratchDatabase scratch_;
    test::RecordingUserInterface ui_;
};

TEST_F(OwnSumCheckTest, SumsARebuildWroteAgreeWithOwnCash) {
    // No own items and no own sums agree too.
    EXPECT_TRUE(OwnItemSumsAgree(Db()));
    FillAndRebuild();
    ASSERT_GT(std::get<std::int64_t>(Db().QueryValue("SELECT count(*) FROM SumOther WHERE sum_type IN (3, 7)")), 2);
    EXPECT_TRUE(OwnItemSumsAgree(Db()));
    // Sums of the documents and the totals are not what the check compares.
    Db().Execute("UPDATE SumOther SET sum_amount = 1 WHERE sum_type = 1");
    Db().Execute("DELETE FROM SumTotal WHERE sum_type = 10");
    EXPECT_TRUE(OwnItemSumsAgree(Db()));
}

TEST_F(OwnSumCheckTest, EveryDifferenceBetweenOwnCashAndItsSumsIsSeen) {
    FillAndRebuild();
    const struct {
        const char* name;
        const char* change;
    } cases[] = {
        {"an item added without its sums",
         "INSERT INTO OwnCash (Prijem, Castka, Datum) VALUES (0, 50000, '2026-05-01 00:00:00')"},
        {"an item deleted without its sums", "DELETE FROM OwnCash WHERE ID = 6"},
        {"an amount changed without its sums", "UPDATE OwnCash SET Castka = 10001 WHERE ID = 2"},
        {"a direction changed without its sums", "UPDATE OwnCash SET Prijem = 0 WHERE ID = 1"},
        {"a day changed without its sums", "UPDATE OwnCash SET Datum = '2026-03-04 08:00:00' WHERE ID = 2"},
        {"a stored sum lost",
         "DELETE FROM SumOther WHERE rowid = (SELECT max(rowid) FROM SumOther WHERE sum_type = 7)"},
        {"a stored sum twice", "INSERT INTO SumOther SELECT * FROM SumOther WHERE sum_type = 3 LIMIT 1"},
        {"a stored sum of another amount", "UPDATE SumOther SET sum_amount = sum_amount + 1 WHERE sum_type = 3"},
        {"a stored sum of the other type", "UPDATE SumOther SET sum_type = 7 WHERE sum_type = 3"},
        {"every own sum gone", "DELETE FROM SumOther WHERE sum_type IN (3, 7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Savepoint undo(Db());
        Db().Execute(c.change);
        EXPECT_FALSE(OwnItemSumsAgree(Db()));
    }
    EXPECT_TRUE(OwnItemSumsAgree(Db()));
}

TEST_F(OwnSumCheckTest, TheCheckOnlyReadsAndNeedsNoWriteLock) {
    FillAndRebuild();
    AddOwn(Db(), 0, "50000", "2026-05-01 00:00:00");
    Database watcher(scratch_.Path());
    const std::int64_t version = DataVersion(watcher);
    {
        // Another program in the middle of a write: it holds the file's
        // write lock, and readers may still read.
        Database writer(scratch_.Path());
        writer.Execute("BEGIN IMMEDIATE");
        EXPECT_FALSE(OwnItemSumsAgree(Db()));
        writer.Execute("ROLLBACK");
    }
    EXPECT_EQ(DataVersion(watcher), version);
    // The temporary rows are gone; the check runs again on the same connection.
    EXPECT_FALSE(OwnItemSumsAgree(Db()));
    EXPECT_EQ(DataVersion(watcher), version);
}

TEST_F(OwnSumCheckTest, TheRepairRebuildsSumsThatDisagreeAndLeavesOnesThatAgree) {
    FillAndRebuild();
    // What an earlier version left after a kill between the change and its
    // rebuild: the item without its sums.
    AddOwn(Db(), 0, "50000", "2026-05-01 00:00:00");
    Db().Execute("UPDATE OwnCash SET Castka = 99990000 WHERE ID = 1");
    const std::string stale = Summaries(Db());

    // The rows a rebuild writes, made in a copy.
    const fs::path copy = scratch_.Path().parent_path() / "copy.mdb";
    Db().Execute("VACUUM INTO ?", {copy.string()});
    std::string expected;
    {
        Database other(copy);
        test::RecordingUserInterface ui;
        ASSERT_EQ(RebuildOwnItemSums(other, ui, 40), RebuildOutcome::Done);
        expected = Summaries(other);
    }
    ASSERT_NE(expected, stale);

    ui_.progress.clear();
    EXPECT_EQ(RepairOwnItemSums(Db(), ui_, 40), RebuildOutcome::Done);
    EXPECT_EQ(Summaries(Db()), expected);
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_FALSE(ui_.progress.empty());

    // Agreeing sums: nothing is written, no window opens.
    Database watcher(scratch_.Path());
    const std::int64_t version = DataVersion(watcher);
    ui_.progress.clear();
    EXPECT_EQ(RepairOwnItemSums(Db(), ui_, 100), RebuildOutcome::Done);
    EXPECT_EQ(DataVersion(watcher), version);
    EXPECT_TRUE(ui_.progress.empty());
    EXPECT_EQ(Summaries(Db()), expected);
}

TEST_F(OwnSumCheckTest, SumsThatCannotBeHeldAreReportedAndTheTablesStay) {
    FillAndRebuild();
    // Two items an earlier version stored, whose sum leaves the range.
    AddOwn(Db(), -1, "9000000000000000000", "2026-06-01 00:00:00");
    AddOwn(Db(), -1, "9000000000000000000", "2026-06-02 00:00:00");
    EXPECT_THROW(OwnItemSumsAgree(Db()), Error);
    const std::string before = Summaries(Db());
    EXPECT_EQ(RepairOwnItemSums(Db(), ui_, 100), RebuildOutcome::Failed);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text.rfind("Během aktualizace tabulky 'Očekávané příjmy a výdaje' došlo k chybě COM", 0),
              0u)
        << ui_.messages[0].text;
    EXPECT_EQ(Summaries(Db()), before);
}

}  // namespace
}  // namespace brisvale
