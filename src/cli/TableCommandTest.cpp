// The table command over a small book: the lines for daily, weekly and
// monthly periods side by side with the expected text, the choice of
// series, the aligned form for a terminal, and every way to get it wrong.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/TableCommand.h"
#include "db/Database.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

// What one run left behind: exit status, both streams and the messages shown, held as copies so
// that they outlive the streams and the recorder.
struct TableRun {
    int status;
    std::string out;
    std::string err;
    std::vector<test::RecordedMessage> messages;
};

// Splits at LF only. A '\r' would stay in its line, and a final line break adds no empty line, so
// a test that cares about either has to look at the whole text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Splits at every ';' without regard to quotes, and an empty field at the very end is lost: "a;b;"
// gives two fields. It therefore suits the plain lines, where a missing value is "-", but not CSV
// rows or quoted codes.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
    return fields;
}

// Bank account KB and cash desk P1, a few documents and an own income,
// rebuilt as an import leaves them.
class TableCommandTest : public testing::Test {
protected:
    // Amounts are stored in ten-thousandths, so 10000000 is 1 000,00 and 205000 is 20,50. The
    // rebuilds come after the inserts because the table is read from summaries, not from the
    // documents themselves.
    TableCommandTest() : path_((folder_ / "Brisvale.mdb").string()) {
        Database::Create(path_);
        Database db(path_);
        test::UseForTests(db);
        const auto day = [](const char* iso) { return std::string(iso) + " 00:00:00"; };
        db.Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('KB', 'U', 'Banka'), ('P1', 'P', 'Pokladna')");
        db.Execute("INSERT INTO BankKnih (Ucet, DatPlat, Celkem) VALUES ('KB', ?, 10000000), ('KB', ?, -2500000)",
                   {day("2003-03-06"), day("2003-03-20")});
        db.Execute("INSERT INTO PoklKnih (Pokl, DatPlat, Celkem) VALUES ('P1', ?, 500000)", {day("2003-03-01")});
        db.Execute("INSERT INTO VFaktury (Splatno, Proplatit) VALUES (?, 1000000), (?, 205000)",
                   {day("2003-03-04"), day("2003-03-07")});
        db.Execute("INSERT INTO PFaktury (Splatno, Proplatit) VALUES (?, 300000)", {day("2003-03-10")});
        db.Execute("INSERT INTO OwnCash (Prijem, Datum, Castka) VALUES (-1, ?, 12345650)", {day("2003-03-05")});
        test::RecordingUserInterface ui;
        RebuildOwnItemSums(db, ui, 100);
        RebuildSummaries(db, ui, 100);
        EXPECT_TRUE(ui.messages.empty());
    }

    // Each run gets its own recorder and streams, so the messages and texts returned belong to
    // that run alone. The database file is shared by the runs of one test.
    TableRun Run(std::vector<std::string> args, bool terminal = false) {
        test::RecordingUserInterface ui;
        std::ostringstream out, err;
        const int status = RunTableCommand(args, ui, out, err, terminal);
        return TableRun{status, out.str(), err.str(), ui.messages};
    }

    // Declared before path_, whose initial value is built from it.
    test::TempFolder folder_;
    std::string path_;
};

// In the daily case VF starts at 100,00 from the invoice due on 4 March and rises to 120,50 with
// the 20,50 due on the 7th. VFOS shows just what falls into the period, so the 4th, before the
// first column, is not seen there. VFPS follows VF one day later. KB has "-" on the 5th because
// its first movement is on the 6th. The own income of 1 234,565 is rounded to 1 234,57.
TEST_F(TableCommandTest, WritesTheLinesAFullRefreshWrites) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* expected;
    };
    // Weeks start on Monday, so 5 March lies in the week from the 3rd, which holds both invoices:
    // VFOS is 120,50. KB drops to 750,00 in the week of the payment of 250,00 on the 20th. In the
    // monthly case FPC is 750,00 + 50,00 = 800,00, VP is that less the 30,00 of PF, and VPK adds
    // VF and the own income: 770,00 + 120,50 + 1 234,565 = 2 125,065, written as 2 125,07.
    // Rounding comes after the sum.
    const Case cases[] = {
        {"daily by default",
         {"--date", "2003-03-05", "--series", "VF,VFOS,VFPS,KB,P1,DOPAO"},
         "Řada;05.03.2003;06.03.2003;07.03.2003;08.03.2003;09.03.2003;10.03.2003;11.03.2003\n"
         "VF;100,00;100,00;120,50;120,50;120,50;120,50;120,50\n"
         "VFOS;-;-;20,50;-;-;-;-\n"
         "VFPS;100,00;100,00;100,00;120,50;120,50;120,50;120,50\n"
         "KB;-;1 000,00;1 000,00;1 000,00;1 000,00;1 000,00;1 000,00\n"
         "P1;50,00;50,00;50,00;50,00;50,00;50,00;50,00\n"
         "DOPAO;1 234,57;-;-;-;-;-;-\n"},
        {"weekly",
         {"--date", "2003-03-05", "--period", "week", "--series", "VF,VFOS,KB,PFOS"},
         "Řada;03.03.2003 - 09.03.2003;10.03.2003 - 16.03.2003;17.03.2003 - 23.03.2003;24.03.2003 - 30.03.2003\n"
         "VF;120,50;120,50;120,50;120,50\n"
         "VFOS;120,50;-;-;-\n"
         "KB;1 000,00;1 000,00;750,00;750,00\n"
         "PFOS;-;30,00;-;-\n"},
        {"monthly",
         {"--period", "month", "--date", "2003-02-15", "--series", "PF,FPC,HC,VP,VPK"},
         "Řada;01.02.2003 - 28.02.2003;01.03.2003 - 31.03.2003;01.04.2003 - 30.04.2003;01.05.2003 - 31.05.2003\n"
         "PF;-;30,00;30,00;30,00\n"
         "FPC;-;800,00;800,00;800,00\n"
         "HC;-;50,00;50,00;50,00\n"
         "VP;-;770,00;770,00;770,00\n"
         "VPK;-;2 125,07;2 125,07;2 125,07\n"},
        {"codes in any letters, printed as the catalogue has them",
         {"--date", "2003-03-05", "--series", "kb,Vf,kb"},
         "Řada;05.03.2003;06.03.2003;07.03.2003;08.03.2003;09.03.2003;10.03.2003;11.03.2003\n"
         "KB;-;1 000,00;1 000,00;1 000,00;1 000,00;1 000,00;1 000,00\n"
         "VF;100,00;100,00;120,50;120,50;120,50;120,50;120,50\n"
         "KB;-;1 000,00;1 000,00;1 000,00;1 000,00;1 000,00;1 000,00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {path_};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const TableRun run = Run(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.messages.empty());
    }
}

// The accounts are part of the catalogue as well: KB stands after BUC and P1 after HC, each behind
// the total of its kind rather than at the end in order of insertion.
TEST_F(TableCommandTest, WithoutSeriesWritesTheWholeCatalogueInItsOrder) {
    const TableRun run = Run({path_, "--date", "2003-03-05", "--period", "week"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.messages.empty());
    const std::vector<std::string> lines = Lines(run.out);
    std::vector<std::string> codes;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = Fields(line);
        // The code or heading and four weeks make five fields.
        EXPECT_EQ(fields.size(), 5u) << line;
        codes.push_back(fields.at(0));
    }
    EXPECT_EQ(codes,
              (std::vector<std::string>{"Řada",  "P",   "VF", "VFOS", "VFPS", "OP", "OPOS", "OPPS", "DOP", "DOPAO",
                                        "DOPMO", "V",   "PF", "PFOS", "PFPS", "OZ", "OZOS", "OZPS", "DOV", "DOVAO",
                                        "DOVMO", "FPC", "VP", "VPK",  "BUC",  "KB", "HC",   "P1"}));
    // Checked on the raw text, since Lines gives the same result with or without a final line
    // break.
    EXPECT_EQ(run.out.back(), '\n');
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

// The first column is four characters wide, the length of "Řada" and "PFOS", although "Ř" takes
// two bytes in UTF-8: widths must be counted in characters. Codes are aligned to the left and
// values to the right, under period labels of 23 characters.
TEST_F(TableCommandTest, OnATerminalTheColumnsAreAligned) {
    const TableRun run = Run({path_, "--date", "2003-03-05", "--period", "week", "--series", "PFOS,KB"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.out,
        "Řada  03.03.2003 - 09.03.2003  10.03.2003 - 16.03.2003  17.03.2003 - 23.03.2003  24.03.2003 - 30.03.2003\n"
        "PFOS                        -                    30,00                        -                        -\n"
        "KB                   1 000,00                 1 000,00                   750,00                   750,00\n");
}

TEST_F(TableCommandTest, CodeWithASeparatorIsQuoted) {
    {
        // The inner block closes this connection before the command opens the same file.
        Database db(path_);
        db.Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('A;\"B', 'U', '')");
    }
    const TableRun run = Run({path_, "--date", "2003-03-05", "--series", "A;\"B"});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    // The ';' in the code forces the quotes and the inner quote is doubled. The account has no
    // movements, so its seven days are "-". The line is compared whole because Fields would split
    // inside the quotes.
    EXPECT_EQ(lines[1], "\"A;\"\"B\";-;-;-;-;-;-;-");
}

TEST_F(TableCommandTest, CsvWritesTheTableForASpreadsheet) {
    {
        Database db(path_);
        db.Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('A;\"B', 'U', '')");
    }
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool terminal;
        const char* expected;
    };
    // The first case repeats weekly rows of the plain table, so the differences show: "1 000,00"
    // becomes "1000,00", "-" becomes an empty field and lines end in CR LF. The second sets
    // terminal to true and puts the flag ahead of the other options; neither may change the form
    // of the output.
    const Case cases[] = {
        {"weekly",
         {"--date", "2003-03-05", "--period", "week", "--series", "VF,VFOS,KB,A;\"B", "--csv"},
         false,
         "\xEF\xBB\xBF"
         "Řada;03.03.2003 - 09.03.2003;10.03.2003 - 16.03.2003;17.03.2003 - 23.03.2003;24.03.2003 - 30.03.2003\r\n"
         "VF;120,50;120,50;120,50;120,50\r\n"
         "VFOS;120,50;;;\r\n"
         "KB;1000,00;1000,00;750,00;750,00\r\n"
         "\"A;\"\"B\";;;;\r\n"},
        {"the flag first, on a terminal too",
         {"--csv", "--period", "month", "--date", "2003-02-15", "--series", "VPK,DOPAO"},
         true,
         "\xEF\xBB\xBF"
         "Řada;01.02.2003 - 28.02.2003;01.03.2003 - 31.03.2003;01.04.2003 - 30.04.2003;01.05.2003 - 31.05.2003\r\n"
         "VPK;;2125,07;2125,07;2125,07\r\n"
         "DOPAO;;1234,57;;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {path_};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const TableRun run = Run(args, c.terminal);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.messages.empty());
    }
}

// 1 March 2003 is a Saturday, so the first week starts on 24 February and the fourth ends on 23
// March. The four columns thus take in every document of the fixture, from the 1st to the 20th.
TEST_F(TableCommandTest, CsvHoldsTheSameCellsAsTheLines) {
    // Every series of the catalogue: the CSV cell is the line's cell without
    // its group spaces, and empty where the line has "-".
    const TableRun lines = Run({path_, "--date", "2003-03-01", "--period", "week"});
    const TableRun csv = Run({path_, "--date", "2003-03-01", "--period", "week", "--csv"});
    ASSERT_EQ(lines.status, 0);
    ASSERT_EQ(csv.status, 0);
    std::string expected = "\xEF\xBB\xBF";
    for (const std::string& line : Lines(lines.out)) {
        const std::vector<std::string> fields = Fields(line);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string cell = fields[i] == "-" ? std::string() : fields[i];
            // Only values lose their spaces. The period labels in the heading, such as "03.03.2003
            // - 09.03.2003", keep theirs, and so does the first field of each row.
            if (i > 0 && line.rfind("Řada;", 0) != 0) std::erase(cell, ' ');
            expected += (i > 0 ? ";" : "") + cell;
        }
        expected += "\r\n";
    }
    EXPECT_EQ(csv.out, expected);
}

// Both unknown codes are reported in the order named, not just the first. The valid VF and KB
// yield no rows, because one bad code stops the command before any value is read.
TEST_F(TableCommandTest, UnknownCodesAreNamedAndNothingIsWritten) {
    const TableRun run = Run({path_, "--date", "2003-03-05", "--series", "VF,NOPE,KB,XY"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // An assertion that ends the test, since the lines below index into messages.
    ASSERT_EQ(run.messages.size(), 2u);
    EXPECT_EQ(run.messages[0].text, "Řada \"NOPE\" neexistuje.");
    EXPECT_EQ(run.messages[1].text, "Řada \"XY\" neexistuje.");
    EXPECT_EQ(run.messages[0].icon, MessageIcon::Stop);
}

TEST_F(TableCommandTest, DatabaseThatCannotBeOpenedIsAnError) {
    struct Case {
        const char* name;
        std::string path;
    };
    // This file exists but holds plain text, so it fails for its content, while the other path has
    // no file at all.
    test::WriteFile(folder_ / "not-a-database.mdb", "this is not SQLite");
    const Case cases[] = {
        {"missing", (folder_ / "missing.mdb").string()},
        {"not a database", (folder_ / "not-a-database.mdb").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableRun run = Run({c.path, "--date", "2003-03-05"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(run.messages.size(), 1u);
        // rfind from position 0 is a test for the beginning of the text; the details after the
        // opening words are left open.
        EXPECT_EQ(run.messages[0].text.rfind("Došlo k chybě", 0), 0u) << run.messages[0].text;
    }
}

// Some cases fail in a roundabout way. With "--csv yes" the flag is removed and "yes" remains as a
// second positional argument. With "--date --csv" the flag text is taken as the date. From
// 9999-12-30 the seventh day would be 5 January 10000.
TEST_F(TableCommandTest, WrongArgumentsPrintTheUsageLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {path_},
        {"--date", "2003-03-05"},
        {path_, "other.mdb", "--date", "2003-03-05"},
        {path_, "--date"},
        {path_, "--date", "2003-3-5"},
        {path_, "--date", "2003-02-30"},
        {path_, "--date", "2003-03-05 00:00:00"},
        {path_, "--date", "05.03.2003"},
        {path_, "--date", "2003-03-05", "--date", "2003-03-06"},
        {path_, "--date", "2003-03-05", "--period", "year"},
        {path_, "--date", "2003-03-05", "--period", "Day"},
        {path_, "--date", "2003-03-05", "--series", ""},
        {path_, "--date", "2003-03-05", "--series", "VF,,KB"},
        {path_, "--date", "2003-03-05", "--series", "VF,"},
        {path_, "--date", "2003-03-05", "--coefficient", "50"},
        {path_, "--date", "9999-12-30"},  // the seven days would leave the calendar
        {path_, "--date", "2003-03-05", "--csv", "--csv"},
        {path_, "--csv"},
        {path_, "--date", "2003-03-05", "--csv", "yes"},
        {path_, "--date", "--csv"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::string name;
        // The brackets make empty arguments visible in the trace of a failed case.
        for (const std::string& arg : args) name += "[" + arg + "]";
        SCOPED_TRACE(name);
        const TableRun run = Run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string(TableUsage()) + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.messages.empty());
    }
    // The loop compares with TableUsage() itself, so the wording is pinned here once as a literal.
    EXPECT_EQ(std::string(TableUsage()),
              "usage: brisvale-cli table DB --date YYYY-MM-DD [--period day|week|month] [--series CODE,CODE...] "
              "[--csv]");
}

}  // namespace
}  // namespace brisvale
