// The own command: a session of adds, edits, deletes and refusals over one
// database, each step with its exit status, output and messages, what the
// list shows and what the own items' rebuild left in the sums; and every way
// to get the arguments wrong.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/OwnCommand.h"
#include "db/Database.h"
#include "detail/OwnItems.h"
#include "detail/OwnSeries.h"
#include "summary/OwnSumCheck.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

// The heading of a plain list, compared byte for byte, so the order of the columns and the closing
// LF are part of what the tests fix. The series test builds its own longer heading, because
// `--with-series` adds a tenth field.
constexpr char kListHeading[] = "ID;Směr;Částka;Datum;Zákazník;Středisko;Zakázka;Činnost;Popis\n";

// Everything one call of the command can show its caller. The channels are kept apart because the
// tests check that each outcome uses the right one: wrong arguments go to err with no message,
// while refusals and database errors go to messages with err left empty.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
    std::vector<test::RecordedMessage> messages;
};

// Each test gets a fresh database in its own temporary folder. Own() runs one command on it, and
// State() reads the stored result back through a connection of its own, so the tests judge what
// was committed and not what the command held in memory.
class OwnCommandTest : public testing::Test {
protected:
    // folder_ is declared before path_ and so is built first, which this initializer needs.
    // Amounts are stored in ten-thousandths, so the 10000 inserted below is an amount of 1,00. It
    // should appear as "Other 1" in each expected state and as the base of the running totals.
    OwnCommandTest() : path_((folder_ / "Brisvale.mdb").string()) {
        Database::Create(path_);
        Database db(path_);
        // A document sum that no own-item command may touch.
        db.Execute("INSERT INTO SumOther (sum_type, sum_date, sum_amount) VALUES (1, '2026-03-01 00:00:00', 10000)");
    }

    // args is taken by value because the database path has to be put in front of it; the tests
    // therefore write only what follows DB on the command line. The user interface and the streams
    // are new for each call, so a count of messages concerns that call alone.
    CommandRun Own(std::vector<std::string> args) {
        args.insert(args.begin(), path_);
        test::RecordingUserInterface ui;
        std::ostringstream out, err;
        const int status = RunOwnCommand(args, ui, out, err);
        return CommandRun{status, out.str(), err.str(), ui.messages};
    }

    // OwnCash as stored and the own-item and coefficient sums, one line each.
    std::string State() {
        Database db(path_);
        std::string state;
        // The columns are named one by one and sorted by ID, since the expected states are
        // compared as whole strings. The loop bound 9 below is the number of these columns and has
        // to change along with them.
        Statement items = db.Prepare(
            "SELECT ID, Prijem, Castka, Datum, Zakaznik, Stredisko, Zakazka, Cinnost, Popis FROM OwnCash ORDER BY ID");
        while (items.Step()) {
            for (int c = 0; c < 9; ++c) {
                // A NULL is written out as a word so that it differs from an empty text. An
                // expected line such as "Novák; syn||||" therefore also says that the texts not
                // given were stored as empty strings, not as NULL.
                state += std::string(c ? "|" : "") +
                         (items.TypeAt(c) == StoredType::Null ? std::string("NULL") : items.TextAt(c));
            }
            state += "\n";
        }
        // SumOther is read whole, so a change to the document sum or a stray row of another type
        // would show up; from SumTotal only type 10 is taken. The order by table, type and date
        // makes the text repeatable, and the ISO form of the dates sorts in day order.
        Statement sums = db.Prepare(
            "SELECT 'Other', sum_type, sum_date, sum_amount FROM SumOther UNION ALL "
            "SELECT 'Total', sum_type, sum_date, sum_amount FROM SumTotal WHERE sum_type = 10 ORDER BY 1, 2, 3");
        while (sums.Step()) {
            for (int c = 0; c < 4; ++c) {
                state += std::string(c ? " " : "") + sums.TextAt(c);
            }
            state += "\n";
        }
        return state;
    }

    test::TempFolder folder_;
    std::string path_;
};

// The steps share one database and build on each other: IDs, sums and later expectations depend on
// all the steps before. A step put in or moved changes the states written out after it.
TEST_F(OwnCommandTest, ASessionOfChangesEachFollowedByTheRebuild) {
    // One command with what it must return and leave behind. An empty out means that nothing at
    // all may be printed, which is how a successful edit or delete is told from an add.
    struct Step {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string message;  // the one message expected, or empty for none
        std::string state;    // after the step; empty: as before the step
    };
    // One character over the 50 allowed for the customer. The shorter fields are tried at their
    // edge with Czech letters: "Středisko1" is ten characters but eleven bytes in UTF-8 and must
    // fit, so the limit counts characters, not bytes; "Činnost-123" has eleven characters and is
    // refused.
    const std::string zakaznik51(51, 'z');
    // The sums run on from day to day. With coefficient 50 the total of 5 March is half of 10000 +
    // 15005000, that is 7507500. On 6 March the expense of -2000000 is subtracted in full, giving
    // 9507500: the coefficient weighs income but not own expenses. It is not remembered either, so
    // the later edit of item 2 without the option is back at 100, with 10000 + 2500000 = 2510000
    // on 4 March. Coefficient 0 leaves the total rows in place with the amount 0.
    const Step steps[] = {
        {{"list"}, 0, kListHeading, "", ""},
        {{"add", "--income", "--amount", "1 500,50", "--date", "2026-03-05", "--customer", "Novák; syn"},
         0,
         "1\n",
         "",
         "1|-1|15005000|2026-03-05 00:00:00|Novák; syn||||\n"
         "Other 1 2026-03-01 00:00:00 10000\n"
         "Other 3 2026-03-05 00:00:00 15005000\n"
         "Total 10 2026-03-01 00:00:00 10000\n"
         "Total 10 2026-03-05 00:00:00 15015000\n"},
        {{"add", "--expense", "--amount", "-200", "--date", "2026-03-06", "--description", "řádek \"a\"\nb", "--centre",
          "S1", "--job", "Z1", "--activity", "Č1", "--coefficient", "50"},
         0,
         "2\n",
         "",
         "1|-1|15005000|2026-03-05 00:00:00|Novák; syn||||\n"
         "2|0|-2000000|2026-03-06 00:00:00||S1|Z1|Č1|řádek \"a\"\nb\n"
         "Other 1 2026-03-01 00:00:00 10000\n"
         "Other 3 2026-03-05 00:00:00 15005000\n"
         "Other 7 2026-03-06 00:00:00 -2000000\n"
         "Total 10 2026-03-01 00:00:00 5000\n"
         "Total 10 2026-03-05 00:00:00 7507500\n"
         "Total 10 2026-03-06 00:00:00 9507500\n"},
        {{"list"},
         0,
         std::string(kListHeading) + "1;Příjem;1 500,50;05.03.2026;\"Novák; syn\";;;;\n"
                                     "2;Výdaj;-200,00;06.03.2026;;S1;Z1;Č1;\"řádek \"\"a\"\"\nb\"\n",
         "",
         ""},
        {{"add", "--income", "--amount", "0", "--date", "2026-03-05"}, 1, "", kOwnAmountZeroMessage, ""},
        {{"add", "--income", "--amount", "0,00", "--date", "2026-03-05"}, 1, "", kOwnAmountZeroMessage, ""},
        {{"add", "--income", "--amount", "12.50", "--date", "2026-03-05"}, 1, "", kOwnAmountInvalidMessage, ""},
        {{"add", "--income", "--amount", "", "--date", "2026-03-05"}, 1, "", kOwnAmountInvalidMessage, ""},
        {{"add", "--income", "--amount", "5", "--date", "2026-03-05", "--customer", zakaznik51},
         1,
         "",
         "Text pole 'Zákazník' je delší než 50 znaků.",
         ""},
        {{"edit", "1", "--centre", "Středisko1"}, 0, "", "", ""},  // ten characters fit; state checked below
        {{"edit", "1", "--activity", "Činnost-123"}, 1, "", "Text pole 'Činnost' je delší než 10 znaků.", ""},
        {{"edit", "1", "--amount", "0"}, 1, "", kOwnAmountZeroMessage, ""},
        {{"edit", "99", "--amount", "5"}, 1, "", "Záznam s ID 99 neexistuje.", ""},
        {{"delete", "99"}, 1, "", "Záznam s ID 99 neexistuje.", ""},
        {{"edit", "2", "--income", "--amount", "250", "--date", "2026-03-04"},
         0,
         "",
         "",
         "1|-1|15005000|2026-03-05 00:00:00|Novák; syn|Středisko1|||\n"
         "2|-1|2500000|2026-03-04 00:00:00||S1|Z1|Č1|řádek \"a\"\nb\n"
         "Other 1 2026-03-01 00:00:00 10000\n"
         "Other 3 2026-03-04 00:00:00 2500000\n"
         "Other 3 2026-03-05 00:00:00 17505000\n"
         "Total 10 2026-03-01 00:00:00 10000\n"
         "Total 10 2026-03-04 00:00:00 2510000\n"
         "Total 10 2026-03-05 00:00:00 17515000\n"},
        {{"delete", "1", "--coefficient", "0"},
         0,
         "",
         "",
         "2|-1|2500000|2026-03-04 00:00:00||S1|Z1|Č1|řádek \"a\"\nb\n"
         "Other 1 2026-03-01 00:00:00 10000\n"
         "Other 3 2026-03-04 00:00:00 2500000\n"
         "Total 10 2026-03-01 00:00:00 0\n"
         "Total 10 2026-03-04 00:00:00 0\n"},
        {{"add", "--expense", "--amount", "1", "--date", "2026-03-07"}, 0, "3\n", "", ""},
    };
    // The state before the first step, then carried from step to step, so that a refusal can be
    // compared with whatever the step before it left.
    std::string state = State();
    for (const Step& step : steps) {
        std::string name;
        for (const std::string& arg : step.args) name += arg + " ";
        SCOPED_TRACE(name);
        const CommandRun run = Own(step.args);
        EXPECT_EQ(run.status, step.status);
        EXPECT_EQ(run.out, step.out);
        EXPECT_EQ(run.err, "");
        if (step.message.empty()) {
            // The text after << is evaluated only when the expectation fails, that is when there
            // is a first message, so front() is not called on an empty vector.
            EXPECT_TRUE(run.messages.empty()) << run.messages.front().text;
        } else {
            // ASSERT and not EXPECT, because the lines below read messages[0] and would run past
            // the end of an empty vector.
            ASSERT_EQ(run.messages.size(), 1u);
            EXPECT_EQ(run.messages[0].text, step.message);
            // A command line has nobody to answer a question, so the one message must be a
            // statement and not a request for confirmation.
            EXPECT_NE(run.messages[0].icon, MessageIcon::Question);
        }
        const std::string now = State();
        if (!step.state.empty()) {
            // Compared only where the step spells out a state. A successful step without one shows
            // its effect later: the centre "Středisko1" set on item 1 first appears in the state
            // after the edit of item 2.
            EXPECT_EQ(now, step.state);
        } else if (step.status != 0) {
            EXPECT_EQ(now, state);  // a refusal writes nothing
        }
        state = now;
    }
}

// The row is inserted directly, since add stores midnight and could not produce the time 14:30:15.
// The edit must replace only the day part of the stored value, and an option given with an empty
// text must clear its field, unlike an option left out, which keeps it.
TEST_F(OwnCommandTest, AnEditKeepsTheTimeOfDayAndWhatItsOptionsDoNotName) {
    {
        Database db(path_);
        db.Execute(
            "INSERT INTO OwnCash (Prijem, Castka, Datum, Zakaznik, Stredisko, Zakazka, Cinnost, Popis) VALUES "
            "(0, 120000, '2026-03-05 14:30:15', 'Firma', 'S', 'Z', 'C', 'Popis')");
    }
    const CommandRun run = Own({"edit", "1", "--date", "2026-04-01", "--description", ""});
    EXPECT_EQ(run.status, 0);
    // Only the first line of State() is compared, which is the single OwnCash row; the sums behind
    // it are not the subject of this test.
    EXPECT_EQ(State().substr(0, State().find('\n') + 1), "1|0|120000|2026-04-01 14:30:15|Firma|S|Z|C|\n");
}

// An edit checks the item as it would be saved, not just the options given. Naming only the
// customer therefore still fails on the missing amount, with the message for a text that is no
// amount.
TEST_F(OwnCommandTest, AStoredItemWithoutAnAmountMustBeGivenOneToBeEdited) {
    {
        Database db(path_);
        db.Execute("INSERT INTO OwnCash (Prijem, Datum) VALUES (-1, '2026-03-05 00:00:00')");
    }
    // The row went in without a rebuild, and the refused edit must leave the sums as they are too,
    // not only the row, because State() covers both.
    const std::string before = State();
    CommandRun run = Own({"edit", "1", "--customer", "X"});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].text, kOwnAmountInvalidMessage);
    EXPECT_EQ(State(), before);
    run = Own({"edit", "1", "--amount", "3"});
    EXPECT_EQ(run.status, 0);
    // The amount 3 is stored as 30000. The five texts were NULL before and are expected as empty
    // strings now: saving an edit writes them even though no option named them.
    EXPECT_EQ(State().substr(0, State().find('\n') + 1), "1|-1|30000|2026-03-05 00:00:00|||||\n");
}

// An edit and a delete fail at the same table but report differently: the failed save has the
// dialog's wording with the database's reason in it, the failed delete the general error message.
TEST_F(OwnCommandTest, AFailedSaveShowsTheDialogsMessageAndAFailedDeleteTheDatabaseError) {
    Own({"add", "--income", "--amount", "5", "--date", "2026-03-05"});
    {
        Database db(path_);
        // The triggers make the database itself refuse the write, so the command passes all its
        // own checks and fails only when it saves. RAISE(ABORT) undoes the failing statement and
        // hands its text to the caller, which is where "read-only" in the message comes from.
        db.Execute("CREATE TRIGGER fail BEFORE UPDATE ON OwnCash BEGIN SELECT RAISE(ABORT, 'read-only'); END");
        db.Execute("CREATE TRIGGER fail2 BEFORE DELETE ON OwnCash BEGIN SELECT RAISE(ABORT, 'read-only'); END");
    }
    const std::string before = State();
    CommandRun run = Own({"edit", "1", "--amount", "6"});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].text, "Došlo k chybě při ukládání dat!\n\nPopis = read-only\n");
    EXPECT_EQ(run.messages[0].icon, MessageIcon::Exclamation);
    run = Own({"delete", "1"});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests a prefix. The rest of the
    // text is left open and is printed if the expectation fails.
    EXPECT_EQ(run.messages[0].text.rfind("Došlo k chybě\n\n", 0), 0u) << run.messages[0].text;
    EXPECT_EQ(State(), before);
}

// Here the change to OwnCash succeeds and the recalculation after it fails. Since both are one
// transaction, the item must be as it was before, although its own statement went through.
TEST_F(OwnCommandTest, AFailedRebuildKeepsNothingOfTheChangeAndSaysSoOnce) {
    ASSERT_EQ(Own({"add", "--income", "--amount", "5", "--date", "2026-03-05"}).status, 0);
    // The trigger is the part of the SQL between its name and its body, so each case picks the
    // table and the sum type at which the rebuild breaks.
    struct Case {
        std::vector<std::string> args;
        const char* trigger;
        const char* message;  // the start of the one message
    };
    // Each trigger is limited by its WHEN to a sum type of the own items, which keeps the document
    // sum out of it. The add and the delete break in SumOther, the edit in the totals with
    // coefficient, and the message names the table concerned. The texts differ between "nebyl
    // uložen" for a save and "nebyl odstraněn" for a delete.
    const Case cases[] = {
        {{"add", "--income", "--amount", "6", "--date", "2026-03-06"},
         "BEFORE INSERT ON SumOther WHEN NEW.sum_type = 3",
         "Záznam nebyl uložen, protože se nepodařilo přepočítat součty vlastních očekávaných příjmů a výdajů.\n\n"
         "Během aktualizace tabulky 'Očekávané příjmy a výdaje' došlo k chybě COM"},
        {{"edit", "1", "--amount", "7"},
         "BEFORE INSERT ON SumTotal WHEN NEW.sum_type = 10",
         "Záznam nebyl uložen, protože se nepodařilo přepočítat součty vlastních očekávaných příjmů a výdajů.\n\n"
         "Během aktualizace tabulky 'Volné peníze s koeficientem' došlo k chybě COM"},
        {{"delete", "1"},
         "BEFORE DELETE ON SumOther WHEN OLD.sum_type = 3",
         "Záznam nebyl odstraněn, protože se nepodařilo přepočítat součty vlastních očekávaných příjmů a výdajů."},
    };
    // Taken once for all the cases, as each has to come back to exactly this state. The sums agree
    // with OwnCash here, so the repair that precedes each action has nothing to write; otherwise
    // it could hit the trigger first and add a second message.
    const std::string before = State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        {
            Database db(path_);
            db.Execute(std::string("CREATE TRIGGER fail ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'full'); END");
        }
        const CommandRun run = Own(c.args);
        {
            Database db(path_);
            // Dropped after each run because the next case creates a trigger of the same name,
            // which would fail while this one exists.
            db.Execute("DROP TRIGGER fail");
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");  // no ID of an item that is not there
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.messages[0].text.rfind(c.message, 0), 0u) << run.messages[0].text;
        EXPECT_EQ(run.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(State(), before);
    }
}

// Values exactly at a limit are accepted and the nearest ones beyond it refused, for both signs
// and for add and edit alike. The cases run in order on one database, and the printed IDs 1 to 5
// have no gaps, so a refused add uses up no number.
TEST_F(OwnCommandTest, AmountsAndDaysBeyondTheLimitsAreRefusedWithNothingWritten) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        const char* message;  // nullptr: none
    };
    // Amounts have four decimals in storage, so 999 999 999 999,9901 is the smallest value above
    // the limit and 0,0001 the smallest that is not zero. The amount -922 337 203 685 477,5807 is
    // -9223372036854775807 in ten-thousandths, next to the lowest 64-bit integer: it can still be
    // read as a number, and must be refused as too large and not as invalid.
    const Case cases[] = {
        {{"add", "--income", "--amount", "999 999 999 999,99", "--date", "2026-03-05"}, 0, "1\n", nullptr},
        {{"add", "--expense", "--amount", "-999 999 999 999,99", "--date", "2026-03-05"}, 0, "2\n", nullptr},
        {{"add", "--income", "--amount", "999 999 999 999,9901", "--date", "2026-03-05"},
         1,
         "",
         kOwnAmountTooLargeMessage},
        {{"add", "--expense", "--amount", "-999 999 999 999,9901", "--date", "2026-03-05"},
         1,
         "",
         kOwnAmountTooLargeMessage},
        {{"add", "--income", "--amount", "1000000000000", "--date", "2026-03-05"}, 1, "", kOwnAmountTooLargeMessage},
        {{"add", "--income", "--amount", "-922 337 203 685 477,5807", "--date", "2026-03-05"},
         1,
         "",
         kOwnAmountTooLargeMessage},
        {{"add", "--income", "--amount", "0,0001", "--date", "2026-03-05"}, 0, "3\n", nullptr},
        {{"add", "--income", "--amount", "5", "--date", "1899-12-31"}, 1, "", kOwnDateOutOfRangeMessage},
        {{"add", "--income", "--amount", "5", "--date", "0001-01-01"}, 1, "", kOwnDateOutOfRangeMessage},
        {{"add", "--income", "--amount", "5", "--date", "1900-01-01"}, 0, "4\n", nullptr},
        {{"add", "--expense", "--amount", "5", "--date", "9999-12-31"}, 0, "5\n", nullptr},
        {{"edit", "3", "--amount", "1 000 000 000 000"}, 1, "", kOwnAmountTooLargeMessage},
        {{"edit", "3", "--amount", "-1 000 000 000 000"}, 1, "", kOwnAmountTooLargeMessage},
        {{"edit", "3", "--date", "1899-12-31"}, 1, "", kOwnDateOutOfRangeMessage},
        {{"edit", "3", "--amount", "-999 999 999 999,99", "--date", "9999-12-31"}, 0, "", nullptr},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& arg : c.args) name += arg + " ";
        SCOPED_TRACE(name);
        // Read anew for each case, because the accepted cases in between do change the database.
        const std::string before = State();
        const CommandRun run = Own(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        if (c.message) {
            ASSERT_EQ(run.messages.size(), 1u);
            EXPECT_EQ(run.messages[0].text, c.message);
            EXPECT_EQ(run.messages[0].icon, MessageIcon::Exclamation);
            EXPECT_EQ(State(), before);
        } else {
            EXPECT_TRUE(run.messages.empty()) << run.messages.front().text;
        }
    }
    // The days at the ends are listed in full, and the largest amounts of both
    // signs were summed without a fault.
    const CommandRun list = Own({"list"});
    EXPECT_EQ(list.status, 0);
    // Item 3 was added with 0,0001 and then edited to the largest negative amount on the last day.
    // It is still "Příjem": the direction comes from the option given at add, and a negative
    // amount does not turn it into an expense.
    EXPECT_EQ(list.out, std::string(kListHeading) +
                            "1;Příjem;999 999 999 999,99;05.03.2026;;;;;\n"
                            "2;Výdaj;-999 999 999 999,99;05.03.2026;;;;;\n"
                            "3;Příjem;-999 999 999 999,99;31.12.9999;;;;;\n"
                            "4;Příjem;5,00;01.01.1900;;;;;\n"
                            "5;Výdaj;5,00;31.12.9999;;;;;\n");
    // Items 1 and 2 lie on the same day and items 3 and 5 on 31.12.9999, so large amounts of
    // either sign meet in the running sums. The check compares the stored sums with OwnCash.
    Database db(path_);
    EXPECT_TRUE(OwnItemSumsAgree(db));
}

// Wrong arguments are caught before any work is done: the exit status is 2, the usage lines go to
// err, and the user interface gets no message.
TEST_F(OwnCommandTest, WrongArgumentsGiveTheUsageLinesAndChangeNothing) {
    // Item 1 has to exist, so that the edit and delete cases naming it fail for their arguments
    // and not for a missing item, which would return 1.
    Own({"add", "--income", "--amount", "5", "--date", "2026-03-05"});
    const std::string before = State();
    // Each line has one reason to fail, such as a missing direction or one given twice, a day that
    // does not exist (2026 is no leap year), a stray operand, an option without its value, or an
    // option that belongs to another action. An unreadable --until also belongs here: it gets the
    // usage alone, without a line giving a reason.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"list", "extra"},
        {"list", "--coefficient", "50"},
        {"add", "--amount", "5", "--date", "2026-03-05"},
        {"add", "--income", "--expense", "--amount", "5", "--date", "2026-03-05"},
        {"add", "--income", "--income", "--amount", "5", "--date", "2026-03-05"},
        {"add", "--income", "--date", "2026-03-05"},
        {"add", "--income", "--amount", "5"},
        {"add", "--income", "--amount", "5", "--date", "5.3.2026"},
        {"add", "--income", "--amount", "5", "--date", "2026-02-29"},
        {"add", "--income", "--amount", "5", "--date", "2026-03-05", "--coefficient", "101"},
        {"add", "--income", "--amount", "5", "--date", "2026-03-05", "--colour", "red"},
        {"add", "1", "--income", "--amount", "5", "--date", "2026-03-05"},
        {"edit"},
        {"edit", "x", "--amount", "5"},
        {"edit", "1", "2"},
        {"edit", "1", "--amount"},
        {"delete"},
        {"delete", "1", "--amount", "5"},
        {"delete", "1", "--income"},
        {"delete", "1x"},
        {"list", "--following"},
        {"list", "--with-series", "--with-series"},
        {"add", "--income", "--amount", "5", "--date", "2026-03-05", "--with-series"},
        {"add", "--income", "--amount", "5", "--date", "2026-03-05", "--following"},
        {"add", "--income", "--amount", "5", "--date", "2026-03-05", "--every", "1", "--until", "2026-13-01"},
        {"edit", "1", "--amount", "5", "--every", "1"},
        {"edit", "1", "--amount", "5", "--until", "2027-01-01"},
        {"edit", "1", "--date", "2026-03-06", "--following"},
        {"delete", "1", "--following", "--amount", "5"},
        {"delete", "1", "--with-series"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::string name;
        for (const std::string& arg : args) name += arg + " ";
        SCOPED_TRACE(name);
        const CommandRun run = Own(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(OwnUsage()) + "\n");
        EXPECT_TRUE(run.messages.empty());
    }
    EXPECT_EQ(State(), before);
}

// Options that can be read but make no series still end with status 2, now with one line saying
// why before the usage.
TEST_F(OwnCommandTest, AWrongSeriesIsAWrongArgumentWithItsReason) {
    Own({"add", "--income", "--amount", "5", "--date", "2026-03-05"});
    const std::string before = State();
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // The values lie just outside each rule: 0 and 13 around the range 1 to 12, and an until day
    // one day before the first. Monthly from March 2026 to March 2036 gives ten years of twelve
    // items and the one on the last day, 121 in all and one above the limit of 120. An interval
    // that is no number gets the same reason as one out of range.
    const Case cases[] = {
        {{"--every", "1"}, "Volby --every a --until patří k sobě: zadejte obě, nebo ani jednu."},
        {{"--until", "2027-01-01"}, "Volby --every a --until patří k sobě: zadejte obě, nebo ani jednu."},
        {{"--every", "0", "--until", "2027-01-01"}, kOwnSeriesIntervalMessage},
        {{"--every", "13", "--until", "2027-01-01"}, kOwnSeriesIntervalMessage},
        {{"--every", "x", "--until", "2027-01-01"}, kOwnSeriesIntervalMessage},
        {{"--every", "1", "--until", "2026-03-04"}, kOwnSeriesUntilBeforeFirstMessage},
        {{"--every", "1", "--until", "2036-03-05"}, kOwnSeriesTooManyMessage},  // 121 months
    };
    for (const Case& c : cases) {
        // These arguments alone would be a valid add, so the series options appended to them are
        // the only cause of the refusal.
        std::vector<std::string> args = {"add", "--expense", "--amount", "5", "--date", "2026-03-05"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const CommandRun run = Own(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.reason + "\n" + OwnUsage() + "\n");
        EXPECT_TRUE(run.messages.empty());
    }
    EXPECT_EQ(State(), before);
    // What the single item would refuse is refused the same way (exit 1).
    const CommandRun zero =
        Own({"add", "--expense", "--amount", "0", "--date", "2026-03-05", "--every", "1", "--until", "2026-06-05"});
    // The series itself is sound here, with four days from 5 March to 5 June, so the arguments
    // pass and the amount is refused as for a single item. The message comes once, not once for
    // each of the four items.
    EXPECT_EQ(zero.status, 1);
    ASSERT_EQ(zero.messages.size(), 1u);
    EXPECT_EQ(zero.messages[0].text, kOwnAmountZeroMessage);
    EXPECT_EQ(State(), before);
}

// A script of series commands: the IDs printed, the list with the series,
// and the sums after each step agreeing with OwnCash.
TEST_F(OwnCommandTest, SeriesAreAddedEditedAndDeletedWithTheirFollowingItems) {
    // There is no status or message field because each step must succeed without any message; the
    // refusals stand after the loop.
    struct Step {
        std::vector<std::string> args;
        std::string out;
    };
    const std::string heading = "ID;Směr;Částka;Datum;Zákazník;Středisko;Zakázka;Činnost;Popis;Řada\n";
    // Each day of a series is counted from the first one: 31 January gives 28 February, then 31
    // March again and 30 April. The next would be 31 May, past the until day 30 May, so four items
    // are stored. The second series ends on its until day, 25 November, which still counts. A
    // series bears the ID of its first item, here 2 and 6. What follows an item is decided by its
    // present day, not its ID: --following from 4 reaches 3, moved to 15 May, but not 2 in
    // January.
    const Step steps[] = {
        {{"add", "--income", "--amount", "100", "--date", "2027-01-10"}, "1\n"},
        {{"add", "--expense", "--amount", "-12 000", "--date", "2027-01-31", "--every", "1", "--until", "2027-05-30",
          "--description", "Nájem"},
         "2\n3\n4\n5\n"},
        {{"add", "--expense", "--amount", "-30 000", "--date", "2027-02-25", "--every", "3", "--until", "2027-11-25",
          "--description", "DPH"},
         "6\n7\n8\n9\n"},
        {{"list", "--with-series"},
         heading + "1;Příjem;100,00;10.01.2027;;;;;;\n"
                   "2;Výdaj;-12 000,00;31.01.2027;;;;;Nájem;2\n"
                   "3;Výdaj;-12 000,00;28.02.2027;;;;;Nájem;2\n"
                   "4;Výdaj;-12 000,00;31.03.2027;;;;;Nájem;2\n"
                   "5;Výdaj;-12 000,00;30.04.2027;;;;;Nájem;2\n"
                   "6;Výdaj;-30 000,00;25.02.2027;;;;;DPH;6\n"
                   "7;Výdaj;-30 000,00;25.05.2027;;;;;DPH;6\n"
                   "8;Výdaj;-30 000,00;25.08.2027;;;;;DPH;6\n"
                   "9;Výdaj;-30 000,00;25.11.2027;;;;;DPH;6\n"},
        // One item alone: moved and renamed, it stays in its series.
        {{"edit", "3", "--date", "2027-05-15", "--description", "Nájem (posunuto)"}, ""},
        {{"delete", "8"}, ""},
        // Following of 4 (31 March): 3 (now 15 May) is later, 5 too.
        {{"edit", "4", "--amount", "-13 000", "--centre", "PRAHA", "--following"}, ""},
        // Following of 7: 8 is gone, so 7 and 9.
        {{"delete", "7", "--following"}, ""},
        // An item of no series: --following is the item alone.
        {{"edit", "1", "--amount", "150", "--following"}, ""},
        {{"list", "--with-series"},
         heading + "1;Příjem;150,00;10.01.2027;;;;;;\n"
                   "2;Výdaj;-12 000,00;31.01.2027;;;;;Nájem;2\n"
                   "3;Výdaj;-13 000,00;15.05.2027;;PRAHA;;;Nájem (posunuto);2\n"
                   "4;Výdaj;-13 000,00;31.03.2027;;PRAHA;;;Nájem;2\n"
                   "5;Výdaj;-13 000,00;30.04.2027;;PRAHA;;;Nájem;2\n"
                   "6;Výdaj;-30 000,00;25.02.2027;;;;;DPH;6\n"},
        // The list without the option is as it always was.
        {{"list"},
         std::string(kListHeading) + "1;Příjem;150,00;10.01.2027;;;;;\n"
                                     "2;Výdaj;-12 000,00;31.01.2027;;;;;Nájem\n"
                                     "3;Výdaj;-13 000,00;15.05.2027;;PRAHA;;;Nájem (posunuto)\n"
                                     "4;Výdaj;-13 000,00;31.03.2027;;PRAHA;;;Nájem\n"
                                     "5;Výdaj;-13 000,00;30.04.2027;;PRAHA;;;Nájem\n"
                                     "6;Výdaj;-30 000,00;25.02.2027;;;;;DPH\n"},
        {{"delete", "2", "--following"}, ""},
        {{"list", "--with-series"},
         heading + "1;Příjem;150,00;10.01.2027;;;;;;\n6;Výdaj;-30 000,00;25.02.2027;;;;;DPH;6\n"},
    };
    for (const Step& step : steps) {
        std::string name;
        for (const std::string& arg : step.args) name += arg + " ";
        SCOPED_TRACE(name);
        const CommandRun run = Own(step.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, step.out);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.messages.empty()) << run.messages.front().text;
        // Checked after each step and not only at the end, because the next command would first
        // repair sums that disagree and so hide a step that left them wrong.
        Database db(path_);
        EXPECT_TRUE(OwnItemSumsAgree(db));
    }
    Database db(path_);
    // Deleting item 2 with its following items emptied that series, so nothing of it may remain in
    // OwnSeries. The 6 left belongs to the other series, of which item 6 is the last one stored.
    EXPECT_EQ(db.QueryValue("SELECT group_concat(ID) FROM OwnSeries"), Variant(std::string("6")));

    // A --following edit the single item would refuse for one of the items
    // writes nothing; a missing ID is an error.
    const std::string before = State();
    // The limit on the amount holds for --following too. Item 6 is by now alone in its series, so
    // it is the only item this edit would reach.
    CommandRun run = Own({"edit", "6", "--amount", "1 000 000 000 000", "--following"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(State(), before);
    run = Own({"delete", "99", "--following"});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].text, "Záznam s ID 99 neexistuje.");
    run = Own({"edit", "99", "--amount", "5", "--following"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(State(), before);
}

// RunOwnCommand is called directly, because Own() would put the path of the existing database in
// front. Opening must not create the file: a mistyped path has to end in one error message with
// nothing printed, and not in an empty list.
TEST_F(OwnCommandTest, ADatabaseThatCannotBeOpenedIsAnError) {
    test::RecordingUserInterface ui;
    std::ostringstream out, err;
    EXPECT_EQ(RunOwnCommand({(folder_ / "missing.mdb").string(), "list"}, ui, out, err), 1);
    EXPECT_EQ(out.str(), "");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind("Došlo k chybě", 0), 0u);
}

}  // namespace
}  // namespace brisvale
