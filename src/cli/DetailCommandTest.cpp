// The detail command over a small book: the lines of every kind of node
// for the period 1 to 7 March 2003, codes in other letters and with an
// apostrophe, quoting, and every way to get it wrong.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/DetailCommand.h"
#include "db/Database.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

// The ID column and the 13 document columns. Successful runs are expected to start with this line,
// even when no rows follow.
constexpr char kHeading[] =
    "ID;Č. dokl.;Var. symbol;Zákazník;Bank. účet;Vystaveno;Plnění DPH;Splatno;Cena celkem;Popis;Zbývá proplatit;"
    "Středisko;Zakázka;Činnost\n";

// What one run of the command leaves behind: its exit status, both streams and the messages shown
// through the user interface.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
    std::vector<test::RecordedMessage> messages;
};

// Gives each test a fresh database file in its own temporary folder, so a test may alter the
// schema without disturbing the others. Tests go through Detail or ForSeries, which run the
// command against that file as a user would.
class DetailCommandTest : public testing::Test {
protected:
    // Inserts the records first and rebuilds the sums last, so that the sums cover them. The local
    // db closes when the constructor ends, and each command then opens the file by its path.
    // Stored amounts are in ten-thousandths: 12100000 appears as 1 210,00.
    DetailCommandTest() : path_((folder_ / "Brisvale.mdb").string()) {
        Database::Create(path_);
        Database db(path_);
        test::UseForTests(db);
        // The doubled apostrophe is SQL's escape; the stored code is O'Neil.
        db.Execute(
            "INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('KB', 'U', 'Banka'), ('O''Neil', 'U', 'Druhá'), "
            "('P1', 'P', 'Pokladna')");
        // The due days surround the period of 1 to 7 March: VF1 falls inside it, VF2 is due before
        // it, and VF3 one day after it, so VF3 must never be listed. VF1 also has different values
        // in KUhradeSDP and Proplatit, which shows that the totals add up the latter.
        db.Execute(
            "INSERT INTO VFaktury (Doklad, VarSymbol, O_NazevOb, Vystaveno, PlnenoDPH, Splatno, KUhradeSDP, Proplatit, "
            "Popis, Stredisko) VALUES "
            "('VF1', 'VS;1', 'Novák \"a syn\"', '2003-03-01 00:00:00', '2003-03-01 00:00:00', '2003-03-03 00:00:00', "
            "12100000, 10000000, 'Fasáda', 'S1'), "
            "('VF2', '2', 'Pekárna', NULL, NULL, '2003-02-20 00:00:00', 5000000, 5000000, 'Řádek 1\nřádek 2', NULL), "
            "('VF3', '3', 'Pozdě', NULL, NULL, '2003-03-08 00:00:00', 7000000, 7000000, 'Po období', NULL)");
        // B1 lies before the period, so it counts in the balances without being listed. B3 is
        // booked under 'kb' and must still belong to the account KB. That gives KB 10 000 - 250 +
        // 40 = 9 790, and BUC 300 more with B4, 10 090.
        db.Execute(
            "INSERT INTO BankKnih (Ucet, Doklad, DatPlat, Celkem, Popis) VALUES "
            "('KB', 'B1', '2003-01-01 00:00:00', 100000000, 'Počáteční stav'), "
            "('KB', 'B2', '2003-03-02 00:00:00', -2500000, 'Nájem'), "
            "('kb', 'B3', '2003-03-05 12:00:00', 400000, 'Úrok'), "
            "('O''Neil', 'B4', '2003-03-04 00:00:00', 3000000, 'Vklad')");
        // The time of day matters: a period ending on 6 March must still include this item of
        // 14:00.
        db.Execute(
            "INSERT INTO OwnCash (Prijem, Castka, Datum, Zakaznik, Popis) VALUES "
            "(-1, 1500000, '2003-03-06 14:00:00', 'Fond', 'Dotace')");
        // Any message here would mean that the tests start from incomplete sums.
        test::RecordingUserInterface ui;
        RebuildOwnItemSums(db, ui, 100);
        RebuildSummaries(db, ui, 100);
        EXPECT_TRUE(ui.messages.empty());
    }

    CommandRun Detail(std::vector<std::string> args) {
        test::RecordingUserInterface ui;
        std::ostringstream out, err;
        const int status = RunDetailCommand(args, ui, out, err);
        return CommandRun{status, out.str(), err.str(), ui.messages};
    }

    // The default period is the one the fixture's dates are built around.
    CommandRun ForSeries(const std::string& code, const char* from = "2003-03-01", const char* to = "2003-03-07") {
        return Detail({path_, "--from", from, "--to", to, "--series", code});
    }

    // folder_ must stay declared before path_, because members are initialised in this order and
    // path_ is computed from folder_.
    test::TempFolder folder_;
    std::string path_;
};

TEST_F(DetailCommandTest, WritesTheListAndTheTotalOfEachNode) {
    struct Case {
        const char* code;
        std::string lines;  // after the heading
    };
    // The symbol is quoted for its semicolon and the customer for its quotes, which are doubled
    // inside.
    const std::string vf1 =
        "1;VF1;\"VS;1\";\"Novák \"\"a syn\"\"\";;01.03.2003;01.03.2003;03.03.2003;1 210,00;Fasáda;"
        "1 000,00;S1;;\n";
    // The line break inside the description stays in the quoted field, so this one record spans
    // two lines of output. NULL columns give empty fields.
    const std::string vf2 = "2;VF2;2;Pekárna;;;;20.02.2003;500,00;\"Řádek 1\nřádek 2\";500,00;;;\n";
    // VFOS and VFPS split VF between them: 1 000 + 500 = 1 500. Rows are expected in order of
    // date, not of ID, so B4 of 4 March comes before B3 of 5 March.
    const Case cases[] = {
        {"VF", vf2 + vf1 + "Celkem;1 500,00\n"},
        {"VFOS", vf1 + "Celkem;1 000,00\n"},
        {"VFPS", vf2 + "Celkem;500,00\n"},
        {"OP", "Celkem;-\n"},  // nothing due, nothing listed
        {"BUC",
         "2;B2;;;;;;02.03.2003;-250,00;Nájem;;;;\n"
         "4;B4;;;;;;04.03.2003;300,00;Vklad;;;;\n"
         "3;B3;;;;;;05.03.2003;40,00;Úrok;;;;\n"
         "Celkem;10 090,00\n"},
        {"KB",
         "2;B2;;;;;;02.03.2003;-250,00;Nájem;;;;\n"
         "3;B3;;;;;;05.03.2003;40,00;Úrok;;;;\n"
         "Celkem;9 790,00\n"},
        {"kb",  // the account's code in other letters
         "2;B2;;;;;;02.03.2003;-250,00;Nájem;;;;\n"
         "3;B3;;;;;;05.03.2003;40,00;Úrok;;;;\n"
         "Celkem;9 790,00\n"},
        {"O'Neil", "4;B4;;;;;;04.03.2003;300,00;Vklad;;;;\nCelkem;300,00\n"},
        {"HC", "Celkem;-\n"},
        {"DOPAO", "1;;;Fond;;06.03.2003;06.03.2003;06.03.2003;150,00;Dotace;;;;\nCelkem;150,00\n"},
        {"DOVAO", "Celkem;-\n"},
        {"P", "Celkem;1 650,00\n"},  // a group of its own: only the total
        {"V", "Celkem;-\n"},
        {"FPC", "Celkem;10 090,00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CommandRun run = ForSeries(c.code);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, kHeading + c.lines);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.messages.empty());
    }
}

// On the single day 5 March only B3 is listed, yet the total stays 9 790,00, because a balance
// also carries the movements of earlier days. The second run ends on the very day of the own item
// of 14:00.
TEST_F(DetailCommandTest, AOneDayPeriodAndThePeriodsLastDayWithATimeOfDay) {
    CommandRun run = ForSeries("KB", "2003-03-05", "2003-03-05");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string(kHeading) + "3;B3;;;;;;05.03.2003;40,00;Úrok;;;;\nCelkem;9 790,00\n");
    run = ForSeries("DOPAO", "2003-03-01", "2003-03-06");
    EXPECT_EQ(run.out,
              std::string(kHeading) + "1;;;Fond;;06.03.2003;06.03.2003;06.03.2003;150,00;Dotace;;;;\nCelkem;150,00\n");
}

TEST_F(DetailCommandTest, ACodeWithoutASeriesOrATreeNodeIsAnError) {
    struct Case {
        const char* code;
        const char* message;
    };
    // The code "vpk" finds its series without regard to case, and the message then shows the
    // catalogue's spelling, VPK. An unknown code is repeated as typed.
    const Case cases[] = {
        {"XYZ", "Řada \"XYZ\" neexistuje."},
        {"VP", "Řada \"VP\" nemá v detailním rozpisu žádnou položku."},
        {"vpk", "Řada \"VPK\" nemá v detailním rozpisu žádnou položku."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CommandRun run = ForSeries(c.code);
        EXPECT_EQ(run.status, 1);
        // Both refusals come before the heading is written, so the output is empty.
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.messages[0].text, c.message);
        EXPECT_EQ(run.messages[0].icon, MessageIcon::Stop);
    }
}

TEST_F(DetailCommandTest, WrongArgumentsGiveTheUsageLineAndNothingElse) {
    // Each case breaks one rule: day order, a missing option, no database or two, a day in the
    // wrong form or not in the calendar, an unknown option, and an option without its value.
    const std::vector<std::vector<std::string>> cases = {
        {path_, "--from", "2003-03-08", "--to", "2003-03-07", "--series", "VF"},  // --from after --to
        {path_, "--to", "2003-03-07", "--series", "VF"},
        {path_, "--from", "2003-03-01", "--series", "VF"},
        {path_, "--from", "2003-03-01", "--to", "2003-03-07"},
        {"--from", "2003-03-01", "--to", "2003-03-07", "--series", "VF"},
        {path_, path_, "--from", "2003-03-01", "--to", "2003-03-07", "--series", "VF"},
        {path_, "--from", "2003-3-1", "--to", "2003-03-07", "--series", "VF"},
        {path_, "--from", "2003-03-01 00:00:00", "--to", "2003-03-07", "--series", "VF"},
        {path_, "--from", "2003-02-30", "--to", "2003-03-07", "--series", "VF"},
        {path_, "--from", "2003-03-01", "--to", "2003-03-07", "--series", "VF", "--period", "day"},
        {path_, "--from", "2003-03-01", "--to", "2003-03-07", "--series"},
    };
    for (const std::vector<std::string>& args : cases) {
        const CommandRun run = Detail(args);
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(DetailUsage()) + "\n");
        EXPECT_TRUE(run.messages.empty());
    }
}

TEST_F(DetailCommandTest, ADatabaseThatCannotBeOpenedOrReadIsAnError) {
    CommandRun run =
        Detail({(folder_ / "missing.mdb").string(), "--from", "2003-03-01", "--to", "2003-03-07", "--series", "VF"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(run.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message.
    EXPECT_EQ(run.messages[0].text.rfind("Došlo k chybě", 0), 0u);

    // A list that cannot be read still ends with its heading and total.
    {
        // The inner block closes this connection before the command opens the same file.
        Database db(path_);
        db.Execute("ALTER TABLE OwnCash RENAME COLUMN Zakaznik TO Zakaznik2");
    }
    run = ForSeries("DOPAO");
    EXPECT_EQ(run.status, 1);
    // The total does not need the renamed column, so it is still right while the rows are missing;
    // only the status and the message tell of the failure.
    EXPECT_EQ(run.out, std::string(kHeading) + "Celkem;150,00\n");
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_NE(run.messages[0].text.find("Zakaznik"), std::string::npos) << run.messages[0].text;
}

}  // namespace
}  // namespace brisvale
