// The commands lowest and reserve over a small book rebuilt as an import
// leaves it: their lines side by side with the expected text, the choice of
// series, and every way to get them wrong.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/LowestCommand.h"
#include "cli/ReserveCommand.h"
#include "db/Database.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::D;

// What one run left behind. Keeping the parts separate lets a test tell refused arguments (status
// 2, a line in err) from a wrong series or a database error (status 1, a message).
struct CommandRun {
    int status;
    std::string out;
    std::string err;
    std::vector<test::RecordedMessage> messages;
};

// Bank account KB, cash desks P1 and P2 (P2 without documents), an issued and
// a received invoice; the day values that follow:
//   KB = BUC:  01.01. 10 000   06.01. 3 000   08.01. 8 000   15.02. −1 000
//   P1 = HC:   01.01. 500      20.01. 400
//   FPC:       01.01. 10 500   06.01. 3 500   08.01. 8 500   20.01. 8 400   15.02. −600
//   VP:        FPC less the expected expenses (4 000 from 13.01.)
//   VPK:       VP plus the expected incomes (2 000 from 12.01.)
//              01.01. 10 500   06.01. 3 500   08.01. 8 500   12.01. 10 500
//              13.01. 6 500    20.01. 6 400   15.02. −2 600
class BalanceCommandsTest : public testing::Test {
protected:
    // GoogleTest constructs a fresh fixture for each test, so every test gets its own book. The
    // documents go in before RebuildSummaries, which computes the day values from the rows then
    // present.
    BalanceCommandsTest() : path_((folder_ / "Brisvale.mdb").string()) {
        Database::Create(path_);
        // This handle closes when the constructor ends; the commands are given only the path and
        // open the file themselves.
        Database db(path_);
        test::UseForTests(db);
        const auto day = [](const char* iso) { return std::string(iso) + " 00:00:00"; };
        db.Execute(
            "INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('KB', 'U', 'Banka'), ('P1', 'P', 'Pokladna'),"
            " ('P2', 'P', 'Prázdná')");
        // Amounts are whole ten-thousandths: 100000000 is 10 000,00. Each row is a movement and
        // the balance is their running sum: 10 000 − 7 000 = 3 000 on the 6th, + 5 000 = 8 000 on
        // the 8th, − 9 000 = −1 000 on 15 February.
        db.Execute(
            "INSERT INTO BankKnih (Ucet, DatPlat, Celkem) VALUES ('KB', ?, 100000000), ('KB', ?, -70000000),"
            " ('KB', ?, 50000000), ('KB', ?, -90000000)",
            {day("2027-01-01"), day("2027-01-06"), day("2027-01-08"), day("2027-02-15")});
        db.Execute("INSERT INTO PoklKnih (Pokl, DatPlat, Celkem) VALUES ('P1', ?, 5000000), ('P1', ?, -1000000)",
                   {day("2027-01-01"), day("2027-01-20")});
        // Both invoices hold positive amounts; the table decides the direction. VPK gains 2 000 on
        // the 12th (8 500 to 10 500) and loses 4 000 on the 13th (to 6 500), while VP leaves out
        // the gain and falls to 4 500.
        db.Execute("INSERT INTO VFaktury (Splatno, Proplatit) VALUES (?, 20000000)", {day("2027-01-12")});
        db.Execute("INSERT INTO PFaktury (Splatno, Proplatit) VALUES (?, 40000000)", {day("2027-01-13")});
        test::RecordingUserInterface ui;
        // The coefficient 100 counts the expected income in full; a lower one would change VPK
        // from the 12th on, and the expected figures with it.
        RebuildSummaries(db, ui, 100);
        // GoogleTest does not allow the fatal ASSERT macros in a constructor. A message here fails
        // the test, but its body still runs.
        EXPECT_TRUE(ui.messages.empty());
    }

    // Puts the database path before the options, as the usage line asks, and takes a new recorder
    // and new streams each time, so nothing carries over between the cases of a loop.
    CommandRun Lowest(const std::vector<std::string>& options, bool terminal = false) {
        std::vector<std::string> args = {path_};
        args.insert(args.end(), options.begin(), options.end());
        test::RecordingUserInterface ui;
        std::ostringstream out, err;
        const int status = RunLowestCommand(args, ui, out, err, terminal);
        return CommandRun{status, out.str(), err.str(), ui.messages};
    }

    // today is passed in, so a run without --from does not depend on the clock. From 1 January the
    // default 92 days end on 2 April (31 + 28 + 31 + 2) and so take in the fall of 15 February.
    CommandRun Reserve(const std::vector<std::string>& options, const Date& today = D("2027-01-01")) {
        std::vector<std::string> args = {path_};
        args.insert(args.end(), options.begin(), options.end());
        test::RecordingUserInterface ui;
        std::ostringstream out, err;
        const int status = RunReserveCommand(args, ui, out, err, today);
        return CommandRun{status, out.str(), err.str(), ui.messages};
    }

    // Must stay declared before path_: members are initialised in that order, and path_ is built
    // from the folder.
    test::TempFolder folder_;
    std::string path_;
};

// The output is compared as one text, which also fixes the order of rows and the number format.
// Named series come in the order asked for (VPK before FPC), and "kb" is written back as KB.
TEST_F(BalanceCommandsTest, LowestWritesTheLowestDayValueAndItsFirstDay) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* expected;
    };
    const Case cases[] = {
        {"months: every balance in catalogue order",
         {"--date", "2027-01-05", "--period", "month"},
         "Řada;01.01.2027 - 31.01.2027;01.02.2027 - 28.02.2027;01.03.2027 - 31.03.2027;01.04.2027 - 30.04.2027\n"
         "FPC;3 500,00@06.01.2027;-600,00@15.02.2027;-600,00@01.03.2027;-600,00@01.04.2027\n"
         "VP;3 500,00@06.01.2027;-4 600,00@15.02.2027;-4 600,00@01.03.2027;-4 600,00@01.04.2027\n"
         "VPK;3 500,00@06.01.2027;-2 600,00@15.02.2027;-2 600,00@01.03.2027;-2 600,00@01.04.2027\n"
         "BUC;3 000,00@06.01.2027;-1 000,00@15.02.2027;-1 000,00@01.03.2027;-1 000,00@01.04.2027\n"
         "KB;3 000,00@06.01.2027;-1 000,00@15.02.2027;-1 000,00@01.03.2027;-1 000,00@01.04.2027\n"
         "HC;400,00@20.01.2027;400,00@01.02.2027;400,00@01.03.2027;400,00@01.04.2027\n"
         "P1;400,00@20.01.2027;400,00@01.02.2027;400,00@01.03.2027;400,00@01.04.2027\n"
         "P2;-;-;-;-\n"},
        {"weeks: the dip of the first week, hidden by its end value",
         {"--date", "2027-01-06", "--period", "week", "--series", "VPK,FPC"},
         "Řada;04.01.2027 - 10.01.2027;11.01.2027 - 17.01.2027;18.01.2027 - 24.01.2027;25.01.2027 - 31.01.2027\n"
         "VPK;3 500,00@06.01.2027;6 500,00@13.01.2027;6 400,00@20.01.2027;6 400,00@25.01.2027\n"
         "FPC;3 500,00@06.01.2027;8 500,00@11.01.2027;8 400,00@20.01.2027;8 400,00@25.01.2027\n"},
        {"days by default: no value before the first document",
         {"--series", "kb,P1", "--date", "2026-12-30"},
         "Řada;30.12.2026;31.12.2026;01.01.2027;02.01.2027;03.01.2027;04.01.2027;05.01.2027\n"
         "KB;-;-;10 000,00@01.01.2027;10 000,00@02.01.2027;10 000,00@03.01.2027;10 000,00@04.01.2027;"
         "10 000,00@05.01.2027\n"
         "P1;-;-;500,00@01.01.2027;500,00@02.01.2027;500,00@03.01.2027;500,00@04.01.2027;500,00@05.01.2027\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = Lowest(c.options);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.messages.empty());
    }
}

TEST_F(BalanceCommandsTest, LowestOnATerminalIsAligned) {
    const CommandRun run = Lowest({"--date", "2027-01-06", "--period", "week", "--series", "P2,KB"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.out,
        "Řada  04.01.2027 - 10.01.2027  11.01.2027 - 17.01.2027  18.01.2027 - 24.01.2027  25.01.2027 - 31.01.2027\n"
        "P2                          -                        -                        -                        -\n"
        "KB        3 000,00@06.01.2027      8 000,00@11.01.2027      8 000,00@18.01.2027      8 000,00@25.01.2027\n");
}

// One bad code stops the whole listing: VPK is valid in both cases, yet nothing is written. Each
// bad code gets its own message, in the order given.
TEST_F(BalanceCommandsTest, LowestRefusesSeriesThatAreNoBalanceOrDoNotExist) {
    struct Case {
        const char* name;
        const char* series;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"unknown codes", "VPK,NOPE,XY", {"Řada \"NOPE\" neexistuje.", "Řada \"XY\" neexistuje."}},
        {"not a balance",
         "VPK,VF,P,OZOS",
         {"Řada \"VF\" není zůstatek (FPC, VP, VPK, BUC, HC, účet nebo pokladna).",
          "Řada \"P\" není zůstatek (FPC, VP, VPK, BUC, HC, účet nebo pokladna).",
          "Řada \"OZOS\" není zůstatek (FPC, VP, VPK, BUC, HC, účet nebo pokladna)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = Lowest({"--date", "2027-01-06", "--series", c.series});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        std::vector<std::string> texts;
        for (const test::RecordedMessage& message : run.messages) {
            texts.push_back(message.text);
            EXPECT_EQ(message.icon, MessageIcon::Stop);
        }
        EXPECT_EQ(texts, c.messages);
    }
}

TEST_F(BalanceCommandsTest, LowestOverADatabaseThatCannotBeOpenedIsAnError) {
    test::RecordingUserInterface ui;
    std::ostringstream out, err;
    // The arguments are well formed, so the status is 1 and not the 2 of a usage error.
    const int status =
        RunLowestCommand({(folder_ / "missing.mdb").string(), "--date", "2027-01-06"}, ui, out, err, false);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.str(), "");
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind from position 0 is a prefix test; the rest of the text is left open.
    EXPECT_EQ(ui.messages[0].text.rfind("Došlo k chybě", 0), 0u) << ui.messages[0].text;
}

TEST_F(BalanceCommandsTest, LowestWithWrongArgumentsPrintsTheUsageLine) {
    // The path goes in front of each list, so the empty one still lacks --date and "other.mdb" is
    // a second positional argument. 2027-02-30 has the right form but is no day. 9999-12-30 is a
    // day, yet seven daily columns from it would run past 31.12.9999.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--date"},
        {"--date", "2027-1-6"},
        {"--date", "2027-02-30"},
        {"--date", "2027-01-06 00:00:00"},
        {"--date", "2027-01-06", "--date", "2027-01-07"},
        {"--date", "2027-01-06", "--period", "year"},
        {"--date", "2027-01-06", "--series", ""},
        {"--date", "2027-01-06", "--series", "VPK,,KB"},
        {"--date", "2027-01-06", "--csv"},
        {"--date", "2027-01-06", "--amount", "5"},
        {"--date", "2027-01-06", "other.mdb"},
        {"--date", "9999-12-30"},
    };
    for (const std::vector<std::string>& options : cases) {
        // The brackets keep an empty argument visible in the trace, as [].
        std::string name;
        for (const std::string& option : options) name += "[" + option + "]";
        SCOPED_TRACE(name);
        const CommandRun run = Lowest(options);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string(LowestUsage()) + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.messages.empty());
    }
    // The loop compares with LowestUsage() itself and would pass with any wording, so the text is
    // fixed here.
    EXPECT_EQ(std::string(LowestUsage()),
              "usage: brisvale-cli lowest DB --date YYYY-MM-DD [--period day|week|month] [--series CODE,CODE...]");
}

TEST_F(BalanceCommandsTest, ReserveWritesTheFirstDayBelow) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* expected;
    };
    // The answer is the first day strictly below the amount, not the lowest one: 5 000 gives the
    // 6th, though February falls deeper. The starting day counts as day one, so 45 days from 1
    // January end on 14 February and 46 reach the 15th. From 15 November, 92 days are 16 + 31 + 31
    // + 14 and end on the 14th too. Finding nothing is a success with empty output.
    const Case cases[] = {
        {"the dip of VPK", {"--amount", "5000"}, "06.01.2027;3 500,00\n"},
        {"equal is not below", {"--amount", "3 500"}, "15.02.2027;-2 600,00\n"},
        {"a day too short", {"--amount", "3500,00", "--days", "45"}, ""},
        {"the last of the days counts", {"--amount", "3500,00", "--days", "46"}, "15.02.2027;-2 600,00\n"},
        {"the 92 days end the day before the dip", {"--amount", "3500", "--from", "2026-11-15"}, ""},
        {"93 days reach it", {"--amount", "3500", "--from", "2026-11-15", "--days", "93"}, "15.02.2027;-2 600,00\n"},
        {"92 days from a day later reach it", {"--amount", "3500", "--from", "2026-11-16"}, "15.02.2027;-2 600,00\n"},
        {"an account in other letters", {"--series", "kb", "--amount", "3000,01"}, "06.01.2027;3 000,00\n"},
        {"a cash desk from a later day",
         {"--series", "HC", "--amount", "450", "--from", "2027-01-10"},
         "20.01.2027;400,00\n"},
        {"the value carried into the first day", {"--amount", "4000", "--from", "2027-01-07"}, "07.01.2027;3 500,00\n"},
        {"a negative reserve", {"--amount", "-2 000", "--series", "VPK"}, "15.02.2027;-2 600,00\n"},
        {"a series without values", {"--amount", "1000000", "--series", "P2"}, ""},
        {"days without a value are not below", {"--amount", "100000", "--from", "2026-12-01", "--days", "31"}, ""},
        {"until the first value",
         {"--amount", "100000", "--from", "2026-12-01", "--days", "32"},
         "01.01.2027;10 500,00\n"},
        {"one day", {"--amount", "10500,0001", "--days", "1"}, "01.01.2027;10 500,00\n"},
        {"the free money without the coefficient", {"--amount", "4500", "--series", "VP"}, "06.01.2027;3 500,00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = Reserve(c.options);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.messages.empty());
    }
}

TEST_F(BalanceCommandsTest, ReserveStartsToday) {
    // Today the 7th: the 3 500 of the 6th still holds on it.
    EXPECT_EQ(Reserve({"--amount", "4000"}, D("2027-01-07")).out, "07.01.2027;3 500,00\n");
    // From the 8th VPK is 8 500, 10 500, 6 500 and 6 400, so the next day below 4 000 is 15
    // February.
    EXPECT_EQ(Reserve({"--amount", "4000"}, D("2027-01-08")).out, "15.02.2027;-2 600,00\n");
    EXPECT_EQ(Reserve({"--amount", "-3000"}, D("2027-01-08")).out, "");
}

TEST_F(BalanceCommandsTest, ReserveErrors) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* message;
    };
    // Unlike in lowest, the value of --series is not split at commas, so "VPK,KB" is a single
    // unknown code although both parts exist.
    const Case cases[] = {
        {"an unknown series", {"--amount", "5", "--series", "NOPE"}, "Řada \"NOPE\" neexistuje."},
        {"a list is one code that does not exist",
         {"--amount", "5", "--series", "VPK,KB"},
         "Řada \"VPK,KB\" neexistuje."},
        {"not a balance",
         {"--amount", "5", "--series", "DOPAO"},
         "Řada \"DOPAO\" není zůstatek (FPC, VP, VPK, BUC, HC, účet nebo pokladna)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = Reserve(c.options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.messages[0].text, c.message);
        EXPECT_EQ(run.messages[0].icon, MessageIcon::Stop);
    }

    test::RecordingUserInterface ui;
    std::ostringstream out, err;
    EXPECT_EQ(RunReserveCommand({(folder_ / "missing.mdb").string(), "--amount", "5"}, ui, out, err, D("2027-01-01")),
              1);
    EXPECT_EQ(out.str(), "");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind("Došlo k chybě", 0), 0u) << ui.messages[0].text;

    // A database whose summary table is gone: the error is shown, nothing written.
    {
        // The enclosing block closes this handle before Reserve opens the same file.
        Database db(path_);
        db.Execute("DROP TABLE SumTotal");
        // The table returns under its old name with just two columns; the damage stays in this
        // test's own database.
        db.Execute("CREATE TABLE SumTotal (sum_type LONG, sum_date DATETIME)");
    }
    const CommandRun broken = Reserve({"--amount", "5"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.out, "");
    ASSERT_EQ(broken.messages.size(), 1u);
    EXPECT_EQ(broken.messages[0].text.rfind("Došlo k chybě", 0), 0u) << broken.messages[0].text;
}

TEST_F(BalanceCommandsTest, ReserveWithWrongArgumentsPrintsTheUsageLine) {
    // "5.000" uses a dot where the decimal sign is a comma, "5,00000" has one decimal more than
    // the 10500,0001 accepted elsewhere, and "1 0000" has a group of four digits. 2027 is no leap
    // year, so it has no 29 February. 99999999999 does not fit a 32-bit int, and 32 days from 1
    // December 9999 would pass the end of that year.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--amount"},
        {"--amount", ""},
        {"--amount", "5.000"},
        {"--amount", "5,00000"},
        {"--amount", "pět"},
        {"--amount", "1 0000"},
        {"--amount", "5", "--amount", "6"},
        {"--amount", "5", "--from", "2027-1-1"},
        {"--amount", "5", "--from", "2027-02-29"},
        {"--amount", "5", "--from", "01.01.2027"},
        {"--amount", "5", "--days", "0"},
        {"--amount", "5", "--days", "-1"},
        {"--amount", "5", "--days", "x"},
        {"--amount", "5", "--days", "92.5"},
        {"--amount", "5", "--from", "9999-12-01", "--days", "32"},
        {"--amount", "5", "--days", "99999999999"},
        {"--amount", "5", "--series", ""},
        {"--amount", "5", "--period", "day"},
        {"--amount", "5", "other.mdb"},
    };
    for (const std::vector<std::string>& options : cases) {
        std::string name;
        for (const std::string& option : options) name += "[" + option + "]";
        SCOPED_TRACE(name);
        const CommandRun run = Reserve(options);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string(ReserveUsage()) + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.messages.empty());
    }
    // The last day of the calendar is still a day; the last balance holds on.
    const CommandRun last = Reserve({"--amount", "5", "--from", "9999-12-01", "--days", "31"});
    // These 31 days end exactly on 31.12.9999, one day fewer than the refused case. The −2 600
    // carried since February 2027 is below 5 on the very first of them.
    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(last.out, "01.12.9999;-2 600,00\n");
    EXPECT_EQ(std::string(ReserveUsage()),
              "usage: brisvale-cli reserve DB --amount AMOUNT [--from YYYY-MM-DD] [--days N] [--series CODE]");
}

}  // namespace
}  // namespace brisvale
