// Own expected items: what a save writes (new, edited, or edited after the
// row went), what is refused with nothing written, reading back, deleting,
// the amount's text in the dialog, the limits of the text fields, of the
// amount and of the day, and a change stored in one transaction with its
// sums or not at all.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/Error.h"
#include "db/CommitCounter.h"
#include "db/Database.h"
#include "detail/OwnItems.h"
#include "summary/OwnSumCheck.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::A;
using test::D;

// Every stored column of OwnCash, one line per row in ID order, with the
// storage class of each value: what a save really wrote.
std::string Stored(Database& db) {
    // Column order matters: the expected strings in the tests list the values in just this order.
    // Rada is not selected, so a wrong series number would not show in a comparison of this text.
    Statement rows = db.Prepare(
        "SELECT ID, Prijem, Castka, Datum, Zakaznik, Stredisko, Zakazka, Cinnost, Popis FROM OwnCash ORDER BY ID");
    std::string out;
    while (rows.Step()) {
        // The bound 9 matches the nine columns of the SELECT above; a column added there needs it
        // raised, or its value is left out of the text unnoticed.
        for (int c = 0; c < 9; ++c) {
            if (c > 0) out += "|";
            // The storage class picks the form, so a value of the right content but the wrong
            // class fails the comparison: an amount stored as an integer prints as 15000000, the
            // same digits stored as text as '15000000'.
            switch (rows.TypeAt(c)) {
                case StoredType::Null: out += "NULL"; break;
                case StoredType::Integer: out += std::to_string(rows.Int64At(c)); break;
                default: out += "'" + rows.TextAt(c) + "'";
            }
        }
        out += "\n";
    }
    return out;
}

// Builds an item as the dialog would hand it over before its first save: id stays -1, so
// SaveOwnItem inserts it, and series stays 0. Centre, job and activity stay empty; a test that
// needs them sets them afterwards.
OwnItem Item(bool income, const char* amount, const char* day, int second, const char* customer = "",
             const char* description = "") {
    OwnItem item;
    item.income = income;
    item.amount = A(amount);
    item.date = D(day);
    item.secondOfDay = second;
    item.customer = customer;
    item.description = description;
    return item;
}

// GoogleTest constructs a new fixture for each test, so each one starts with its own scratch
// database and an empty message list. The tests rely on this when they expect the first saved row
// to get ID 1.
class OwnItemsTest : public testing::Test {
protected:
    Database& Db() { return scratch_.Db(); }

    // Its Path() lets a test open a second connection to the same file, which sees only what the
    // first one has committed.
    test::ScratchDatabase scratch_;
    test::RecordingUserInterface ui_;
};

TEST_F(OwnItemsTest, ANewItemIsAppendedWithEveryFieldInItsStoredForm) {
    // The time of day is 14 * 3600 + 7 * 60 + 9 = 50829 seconds, which has to come back as
    // 14:07:09 in the stored Datum. The quotes and accented letters check that texts are stored
    // unchanged.
    OwnItem income = Item(true, "1 500", "2026-03-05", 14 * 3600 + 7 * 60 + 9, "Novák \"a syn\"", "Záloha");
    income.centre = "S1";
    income.job = "Z1";
    income.activity = "Č1";
    const OwnItem expense = Item(false, "-0,0001", "2026-12-31", 0);
    EXPECT_EQ(SaveOwnItem(Db(), income), 1);
    EXPECT_EQ(SaveOwnItem(Db(), expense), 2);
    // Amounts are stored in ten-thousandths: 1 500 becomes 15000000 and -0,0001 becomes -1. An
    // income has Prijem -1 and an expense 0, whatever the sign of its amount. Empty texts are
    // stored as '' and not as NULL.
    EXPECT_EQ(Stored(Db()),
              "1|-1|15000000|'2026-03-05 14:07:09'|'Novák \"a syn\"'|'S1'|'Z1'|'Č1'|'Záloha'\n"
              "2|0|-1|'2026-12-31 00:00:00'|''|''|''|''|''\n");

    // The item was passed as const, so the save did not put the new ID into it. The ID is set by
    // hand here because the defaulted comparison covers every field, id included.
    income.id = 1;
    EXPECT_EQ(LoadOwnItem(Db(), 1), income);
    OwnItem expected = expense;
    expected.id = 2;
    EXPECT_EQ(LoadOwnItem(Db(), 2), expected);
    // An ID without a row is an ordinary answer, nullopt, and not an Error.
    EXPECT_EQ(LoadOwnItem(Db(), 3), std::nullopt);
    EXPECT_EQ(ListOwnItems(Db()), (std::vector<OwnItem>{income, expected}));
}

TEST_F(OwnItemsTest, AnEditChangesOnlyItsRowAndARowGoneMeanwhileIsSavedAsANewOne) {
    SaveOwnItem(Db(), Item(true, "100", "2026-03-01", 60));
    SaveOwnItem(Db(), Item(true, "200", "2026-03-02", 120));
    OwnItem edited = Item(false, "250,5", "2026-04-02", 120, "Firma");
    // The ID alone turns the save into an update. Row 1 appears in the expected text below to show
    // that the update touched no other row.
    edited.id = 2;
    EXPECT_EQ(SaveOwnItem(Db(), edited), 2);
    EXPECT_EQ(Stored(Db()),
              "1|-1|1000000|'2026-03-01 00:01:00'|''|''|''|''|''\n"
              "2|0|2505000|'2026-04-02 00:02:00'|'Firma'|''|''|''|''\n");

    // The item still carries ID 2, but its row is gone, as when somebody deletes it while the
    // dialog is open. The save must then insert, and the expected ID 3 shows that the freed ID 2
    // is not given out again.
    Db().Execute("DELETE FROM OwnCash WHERE ID = 2");
    EXPECT_EQ(SaveOwnItem(Db(), edited), 3);
    EXPECT_EQ(Stored(Db()),
              "1|-1|1000000|'2026-03-01 00:01:00'|''|''|''|''|''\n"
              "3|0|2505000|'2026-04-02 00:02:00'|'Firma'|''|''|''|''\n");
}

TEST_F(OwnItemsTest, ASaveThatFailsWritesNothing) {
    SaveOwnItem(Db(), Item(true, "100", "2026-03-01", 0, "Původní"));
    const std::string before = Stored(Db());
    OwnItem edit = Item(false, "5", "2026-03-09", 0, "Nový");
    edit.id = 1;
    // The same content once with ID 1 and once with -1, so that the cases below can go through
    // both the update and the insert.
    OwnItem fresh = edit;
    fresh.id = -1;

    // One way for a save to fail. trigger must be an empty string and not nullptr when there is
    // none, because the loop reads its first character.
    struct Case {
        const char* name;
        OwnItem item;
        const char* trigger;  // empty: none
        const char* description;
    };
    OwnItem longCustomer = fresh;
    // One character over the limit of 50.
    longCustomer.customer = std::string(51, 'x');
    OwnItem longActivity = edit;
    // Eleven characters against a limit of 10. The message must name this field and its own limit,
    // not just any field.
    longActivity.activity = "Činnost-123";
    OwnItem noAmount = fresh;
    noAmount.amount = Amount::Null();
    OwnItem noDate = edit;
    noDate.date = Date();
    OwnItem lateSecond = fresh;
    // A day's seconds run from 0 to 86399, so 86400 is the first value refused.
    lateSecond.secondOfDay = 86400;
    const Case cases[] = {
        {"update refused by the database", edit, "BEFORE UPDATE ON OwnCash", "disk trouble"},
        {"insert refused by the database", fresh, "BEFORE INSERT ON OwnCash", "disk trouble"},
        {"customer too long", longCustomer, "", "Text pole 'Zákazník' je delší než 50 znaků."},
        {"activity too long", longActivity, "", "Text pole 'Činnost' je delší než 10 znaků."},
        {"no amount", noAmount, "", "Částka chybí nebo není platná."},
        {"no date", noDate, "", "Datum chybí nebo není platné."},
        {"second past the day", lateSecond, "", "Čas dne není platný."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // RAISE(ABORT) makes SQLite fail the statement with the given text, which stands in for a
        // real database fault. The same text must arrive as the Error's message.
        if (*c.trigger) {
            Db().Execute(std::string("CREATE TRIGGER fail ") + c.trigger +
                         " BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
        }
        try {
            SaveOwnItem(Db(), c.item);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // test, so the trigger below is still dropped and the remaining cases run.
            ADD_FAILURE() << "saved";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.description);
        }
        // Each case creates its trigger under the same name, so one left behind would make the
        // next CREATE TRIGGER fail and would also block the save after the loop.
        if (*c.trigger) Db().Execute("DROP TRIGGER fail");
        EXPECT_EQ(Stored(Db()), before);
    }
    // No transaction was left open: the next save reaches the file.
    EXPECT_EQ(SaveOwnItem(Db(), edit), 1);
    // The writing connection would see its own uncommitted changes too; only a second connection
    // proves that the save was committed.
    Database other(scratch_.Path());
    EXPECT_EQ(Stored(other), "1|0|50000|'2026-03-09 00:00:00'|'Nový'|''|''|''|''\n");
}

TEST_F(OwnItemsTest, EmptyFieldsReadBackEmpty) {
    Db().Execute("INSERT INTO OwnCash (Prijem) VALUES (1)");  // 1 is not the true value
    const std::optional<OwnItem> item = LoadOwnItem(Db(), 1);
    // Stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->income);
    EXPECT_EQ(item->amount.status, AmountStatus::Null);
    EXPECT_FALSE(item->date.IsValid());
    EXPECT_EQ(item->secondOfDay, 0);
    // Joining the five texts checks them at once: the result is empty only when each of them is.
    EXPECT_EQ(item->customer + item->centre + item->job + item->activity + item->description, "");
}

TEST_F(OwnItemsTest, DeleteRemovesTheRowOrShowsTheDatabaseError) {
    SaveOwnItem(Db(), Item(true, "100", "2026-03-01", 0));
    SaveOwnItem(Db(), Item(false, "200", "2026-03-02", 0));
    EXPECT_TRUE(DeleteOwnItem(Db(), ui_, 1));
    EXPECT_EQ(ListOwnItems(Db()).size(), 1u);
    EXPECT_EQ(ListOwnItems(Db())[0].id, 2);
    EXPECT_TRUE(ui_.messages.empty());

    // From here on any delete in OwnCash fails, so the second half of the test takes the error
    // path. Row 2 must survive it.
    Db().Execute("CREATE TRIGGER fail BEFORE DELETE ON OwnCash BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_FALSE(DeleteOwnItem(Db(), ui_, 2));
    ASSERT_EQ(ui_.messages.size(), 1u);
    // rfind with position 0 matches only at the start of the text, so this is a prefix check. The
    // text starts with the general error heading, with nothing put before it.
    EXPECT_EQ(ui_.messages[0].text.rfind("Došlo k chybě\n\n", 0), 0u) << ui_.messages[0].text;
    EXPECT_NE(ui_.messages[0].text.find("Podrobnosti: locked"), std::string::npos);
    EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Stop);
    EXPECT_EQ(ListOwnItems(Db()).size(), 1u);
}

TEST_F(OwnItemsTest, AmountsAndDaysBeyondTheLimitsAreRefusedAndNeverStored) {
    struct Case {
        const char* amount;
        const char* day;
        const char* refusal;  // nullptr: stored
    };
    // The limit is tested from both sides and with both signs: 999 999 999 999,99 is 9 999 999 999
    // 999 900 ten-thousandths and is stored, while ,9901 is a single ten-thousandth more and is
    // refused. The years are tested the same way, at the last day of 1899 and the first of 1900.
    const Case cases[] = {
        {"999 999 999 999,99", "2026-03-01", nullptr},
        {"-999 999 999 999,99", "2026-03-01", nullptr},
        {"999 999 999 999,9901", "2026-03-01", kOwnAmountTooLargeMessage},
        {"-999 999 999 999,9901", "2026-03-01", kOwnAmountTooLargeMessage},
        {"1 000 000 000 000", "2026-03-01", kOwnAmountTooLargeMessage},
        {"-1 000 000 000 000", "2026-03-01", kOwnAmountTooLargeMessage},
        {"922 337 203 685 477,5807", "2026-03-01", kOwnAmountTooLargeMessage},
        {"-922 337 203 685 477,5807", "2026-03-01", kOwnAmountTooLargeMessage},
        {"0,0001", "2026-03-01", nullptr},  // any number of decimals, as before
        {"-12,3456", "2026-03-01", nullptr},
        {"100", "1899-12-31", kOwnDateOutOfRangeMessage},
        {"100", "1900-01-01", nullptr},
        {"100", "9999-12-31", nullptr},
        {"100", "0001-01-01", kOwnDateOutOfRangeMessage},
    };
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " " + c.day);
        const OwnItem item = Item(true, c.amount, c.day, 0);
        // The caller's checks, amount first and then day, must reach the same verdict as
        // SaveOwnItem below. If the two drifted apart, the dialog would accept an item that the
        // save then rejects, or the other way round.
        const char* refusal = OwnAmountRefusal(item.amount);
        if (!refusal) refusal = OwnDateRefusal(item.date);
        EXPECT_STREQ(refusal, c.refusal);
        const std::string before = Stored(Db());
        try {
            SaveOwnItem(Db(), item);
            // Reached only when the save did not throw, so it fails for a case that should have
            // been refused.
            EXPECT_EQ(c.refusal, nullptr) << "stored";
            ++stored;
        } catch (const Error& error) {
            ASSERT_NE(c.refusal, nullptr) << error.Description();
            EXPECT_EQ(error.Description(), c.refusal);
            EXPECT_EQ(Stored(Db()), before);
        }
    }
    // Six of the fourteen cases carry no refusal, so six rows are expected. The count comes from
    // the loop and need not be changed when a case is added.
    EXPECT_EQ(ListOwnItems(Db()).size(), static_cast<std::size_t>(stored));
    // The largest items of both signs are summed without a fault.
    EXPECT_EQ(RebuildOwnItemSums(Db(), ui_, 100), RebuildOutcome::Done);
    // What else is refused stays so.
    EXPECT_STREQ(OwnAmountRefusal(A("0")), kOwnAmountZeroMessage);
    EXPECT_STREQ(OwnAmountRefusal(Amount::Null()), kOwnAmountInvalidMessage);
    EXPECT_STREQ(OwnAmountRefusal(Amount::Invalid()), kOwnAmountInvalidMessage);
    EXPECT_STREQ(OwnDateRefusal(Date()), kOwnDateOutOfRangeMessage);
}

TEST_F(OwnItemsTest, TypedAmountsAreRefusedForWhatIsWrongWithThem) {
    struct Case {
        const char* text;
        const char* refusal;  // nullptr: taken
    };
    // Text that is no number and a number that is too large get different messages, even when the
    // number has too many digits to be read. 1,23456 counts as invalid because amounts have at
    // most four decimals.
    const Case cases[] = {
        {"1 500,50", nullptr},
        {"-999 999 999 999,99", nullptr},
        {"1 000 000 000 000", kOwnAmountTooLargeMessage},     // within what ParseAmount reads
        {"99999999999999999999", kOwnAmountTooLargeMessage},  // beyond it
        {"-99 999 999 999 999 999 999", kOwnAmountTooLargeMessage},
        {"12a", kOwnAmountInvalidMessage},
        {"1,23456", kOwnAmountInvalidMessage},
        {"", kOwnAmountInvalidMessage},
        {"0,00", kOwnAmountZeroMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* refusal = OwnAmountTextRefusal(c.text);
        // Both sides become strings, with nullptr as empty text, so a failure prints the messages
        // themselves and a missing refusal can still be compared.
        EXPECT_EQ(refusal ? std::string(refusal) : "", c.refusal ? std::string(c.refusal) : "");
    }
}

std::string Summaries(Database& db) {
    return test::AllSumRows(db);
}

// A change with its sums, over a book with a document sum, one own item and
// their sums; the commits of the connection are counted.
class OwnChangeTest : public OwnItemsTest {
protected:
    // Order matters here. The sums are rebuilt after both rows exist, so that they agree with the
    // book at the start. The progress list is then cleared and the counter created last, so a test
    // sees only the progress and commits of its own change. The own item gets ID 1, which the
    // tests use for edits and deletes.
    OwnChangeTest() {
        Db().Execute("INSERT INTO SumOther (sum_type, sum_date, sum_amount) VALUES (1, '2026-03-01 00:00:00', 10000)");
        SaveOwnItem(Db(), Item(true, "100", "2026-03-02", 0));
        RebuildOwnItemSums(Db(), ui_, 50);
        ui_.progress.clear();
        commits_.emplace(Db());
    }

    // OwnCash and every summary row.
    std::string Book() { return Stored(Db()) + Summaries(Db()); }

    // Optional because it can be created only at the end of the constructor, after the setup's own
    // commits.
    std::optional<CommitCounter> commits_;
};

TEST_F(OwnChangeTest, AChangeAndItsSumsReachTheFileInOneCommit) {
    const std::optional<std::int64_t> id = SaveOwnItemWithSums(Db(), ui_, Item(false, "-40", "2026-03-03", 0), 50);
    EXPECT_EQ(id, 2);
    // The row, the own sums and the totals are all written, yet only one commit may be counted. A
    // second one would leave a moment at which a kill keeps the row without its sums.
    EXPECT_EQ(commits_->Count(), 1);
    EXPECT_TRUE(OwnItemSumsAgree(Db()));
    // The expense of -40 appears as -400000 ten-thousandths on its own day: the typed sign is
    // carried into the sum.
    EXPECT_NE(Summaries(Db()).find("Other 7 2026-03-03 00:00:00 -400000\n"), std::string::npos) << Summaries(Db());
    // The totals follow with the coefficient given: the free money (400)
    // and half of the incomes (101).
    EXPECT_NE(Summaries(Db()).find("Total 10 2026-03-03 00:00:00 905000\n"), std::string::npos) << Summaries(Db());

    OwnItem edited = Item(true, "300", "2026-03-02", 0);
    edited.id = 1;
    // Starts the count again, so that the 1 expected below belongs to this edit alone.
    commits_->Clear();
    EXPECT_EQ(SaveOwnItemWithSums(Db(), ui_, edited, 50), 1);
    EXPECT_EQ(commits_->Count(), 1);
    EXPECT_TRUE(OwnItemSumsAgree(Db()));

    commits_->Clear();
    EXPECT_TRUE(DeleteOwnItemWithSums(Db(), ui_, 2, 50));
    EXPECT_EQ(commits_->Count(), 1);
    EXPECT_TRUE(OwnItemSumsAgree(Db()));
    EXPECT_EQ(ListOwnItems(Db()).size(), 1u);
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_FALSE(ui_.progress.empty());  // the rebuild shows its progress as ever
}

TEST_F(OwnChangeTest, AFailedOrCancelledRebuildKeepsNothingOfTheChangeAndSaysSoOnce) {
    OwnItem edited = Item(false, "7", "2026-03-09", 0);
    edited.id = 1;
    // One way for the rebuild to stop after the row itself has been changed: by a trigger that
    // makes a summary write fail, or by a Storno at a given progress line. The cases stop at
    // different stages, because a late failure must undo the earlier stages as well.
    struct Case {
        const char* name;
        const char* trigger;       // empty: none
        const char* cancelAtLine;  // empty: none
        bool del;
        const char* message;  // the start of the one message
    };
    const Case cases[] = {
        {"a new item, the own pass fails", "BEFORE INSERT ON SumOther WHEN NEW.sum_type IN (3, 7)", "", false,
         "Záznam nebyl uložen, protože se nepodařilo přepočítat součty vlastních očekávaných příjmů a výdajů.\n\n"
         "Během aktualizace tabulky 'Očekávané příjmy a výdaje' došlo k chybě COM"},
        {"an edit, the totals fail", "BEFORE INSERT ON SumTotal WHEN NEW.sum_type = 0", "", false,
         "Záznam nebyl uložen, protože se nepodařilo přepočítat součty vlastních očekávaných příjmů a výdajů.\n\n"},
        {"a new item, Storno in the own pass", "", "Očekávané příjmy a výdaje", false, kOwnNotSavedCancelledMessage},
        {"an edit, Storno in the totals", "", "Celkové výdaje", false, kOwnNotSavedCancelledMessage},
        {"a delete, the old own sums cannot be cleared", "BEFORE DELETE ON SumOther WHEN OLD.sum_type = 3", "", true,
         "Záznam nebyl odstraněn, protože se nepodařilo přepočítat součty vlastních očekávaných příjmů a výdajů.\n\n"
         "Během aktualizace tabulky 'Očekávané příjmy a výdaje' došlo k chybě COM"},
        {"a delete, Storno in the coefficient series", "", "Volné peníze s koeficientem", true,
         kOwnNotDeletedCancelledMessage},
    };
    // Taken once for all cases. Each case must bring the book back to exactly this state, so any
    // leftover would also make the later cases fail.
    const std::string before = Book();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.trigger) {
            Db().Execute(std::string("CREATE TRIGGER fail ") + c.trigger +
                         " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        }
        // Messages pile up in the recorder, so they are cleared to let the check below count those
        // of this case alone.
        ui_.messages.clear();
        ui_.cancelAtLine = c.cancelAtLine;
        if (c.del) {
            EXPECT_FALSE(DeleteOwnItemWithSums(Db(), ui_, 1, 50));
        } else {
            OwnItem item = edited;
            // The case's name decides what is done: with "new" in it the item is inserted,
            // otherwise row 1 is edited. Rewording a name can therefore change what its case
            // tests.
            if (std::string(c.name).find("new") != std::string::npos) item.id = -1;
            EXPECT_EQ(SaveOwnItemWithSums(Db(), ui_, item, 50), std::nullopt);
        }
        ui_.cancelAtLine.clear();
        if (*c.trigger) Db().Execute("DROP TRIGGER fail");
        // Exactly one message: the rebuild's own error must be folded into the text about the
        // change and not be shown separately as well. The assertion also guards the access to
        // messages[0].
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text.rfind(c.message, 0), 0u) << ui_.messages[0].text;
        // A failed rebuild is shown with the exclamation icon for deletes too. The stop icon
        // belongs to a delete that fails on the row itself.
        EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(Book(), before);
    }
    // Nothing was left open: the next change reaches the file.
    EXPECT_EQ(SaveOwnItemWithSums(Db(), ui_, edited, 50), 1);
    Database other(scratch_.Path());
    EXPECT_TRUE(OwnItemSumsAgree(other));
    EXPECT_EQ(Stored(other), "1|0|70000|'2026-03-09 00:00:00'|''|''|''|''|''\n");
}

TEST_F(OwnChangeTest, AChangeThatCannotBeStoredIsToldAsBefore) {
    const std::string before = Book();
    // The amount is just over the limit, so SaveOwnItem throws before any sum is touched, and its
    // description is what fills the save error message.
    EXPECT_EQ(SaveOwnItemWithSums(Db(), ui_, Item(true, "1 000 000 000 000", "2026-03-03", 0), 50), std::nullopt);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, OwnSaveErrorMessage(kOwnAmountTooLargeMessage));
    Db().Execute("CREATE TRIGGER fail BEFORE DELETE ON OwnCash BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_FALSE(DeleteOwnItemWithSums(Db(), ui_, 1, 50));
    // The list was not cleared after the first failure, so the delete's message is the second
    // entry.
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].text.rfind("Došlo k chybě\n\n", 0), 0u) << ui_.messages[1].text;
    EXPECT_EQ(ui_.messages[1].icon, MessageIcon::Stop);
    EXPECT_EQ(Book(), before);
    EXPECT_TRUE(ui_.progress.empty());  // no rebuild for a change that was not made
}

TEST(OwnAmountTextTest, APlainNumberThatReadsBackAsTheSameAmount) {
    struct Case {
        Amount amount;
        const char* text;
    };
    // INT64_MAX is 9223372036854775807, which with four decimals reads 922337203685477,5807. The
    // cases reach both ends of that range, so formatting must not lose digits or overflow on
    // either sign.
    const Case cases[] = {
        {A("1500"), "1500"},
        {A("12,5"), "12,5"},
        {A("-0,0001"), "-0,0001"},
        {A("0"), "0"},
        {A("-1 500"), "-1500"},
        {A("0,1"), "0,1"},
        {A("1 234 567,8912"), "1234567,8912"},
        {A("100,05"), "100,05"},
        {Amount::FromTenThousandths(INT64_MAX), "922337203685477,5807"},
        {Amount::FromTenThousandths(-INT64_MAX), "-922337203685477,5807"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OwnAmountEditText(c.amount), c.text);
        // The round trip protects a user who opens an item and presses OK without touching the
        // amount: the text in the field has to read back as the same stored value.
        EXPECT_EQ(ParseAmount(c.text), c.amount) << c.text;
    }
    // Null and invalid amounts both leave the field empty. Empty text is not read as an amount, as
    // the last check shows, so such an item cannot turn into a zero by itself.
    EXPECT_EQ(OwnAmountEditText(Amount::Null()), "");
    EXPECT_EQ(OwnAmountEditText(Amount::Invalid()), "");
    // What the user may type besides: groups, blanks around; never a dot.
    EXPECT_EQ(ParseAmount(" 1 500,50 "), A("1500,5"));
    EXPECT_EQ(ParseAmount("1500.50"), std::nullopt);
    EXPECT_EQ(ParseAmount(""), std::nullopt);
}

TEST(OwnTextFieldsTest, EachFieldHoldsAsManyCharactersAsItsLimitAndNoMore) {
    struct Case {
        OwnTextField field;
        // A pointer to member lets the loop write the field directly, while the functions under
        // test are given the enum value. A mix-up between the two, such as Centre returning the
        // job, would show at once.
        std::string OwnItem::*member;
        int limit;
        const char* label;
    };
    const Case cases[] = {
        {OwnTextField::Customer, &OwnItem::customer, 50, "Zákazník"},
        {OwnTextField::Centre, &OwnItem::centre, 10, "Středisko"},
        {OwnTextField::Job, &OwnItem::job, 10, "Zakázka"},
        {OwnTextField::Activity, &OwnItem::activity, 10, "Činnost"},
        {OwnTextField::Description, &OwnItem::description, 255, "Popis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(OwnTextFieldLimit(c.field), c.limit);
        EXPECT_STREQ(OwnTextFieldLabel(c.field), c.label);
        // A new item for each case keeps the other four texts empty, so only the field under test
        // can be reported.
        OwnItem item;
        std::string text;
        for (int i = 0; i < c.limit; ++i) text += "ž";  // two bytes, one character
        item.*(c.member) = text;
        EXPECT_EQ(FirstOverlongField(item), std::nullopt);
        EXPECT_EQ(OwnTextFieldValue(item, c.field), text);
        // One character more than the limit. For the customer that is 50 two-byte letters and an
        // "a": the 100 bytes before it were accepted, so it is characters that count and not
        // bytes.
        item.*(c.member) = text + "a";
        EXPECT_EQ(FirstOverlongField(item), c.field);
    }
    // Two texts are too long, 256 over 255 and 11 over 10. The job is reported although the
    // description was set first and is the longer text.
    OwnItem both;
    both.description = std::string(256, 'x');
    both.job = std::string(11, 'x');
    EXPECT_EQ(FirstOverlongField(both), OwnTextField::Job);  // the dialog's order
    // Nine of the letters take two bytes each, so the text is 29 bytes long but has 20 characters,
    // spaces included.
    EXPECT_EQ(CharacterCount("Příliš žluťoučký kůň"), 20u);
}

}  // namespace
}  // namespace brisvale
