// The tool as outside checks run it: exit status, messages, files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "db/Database.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

// Starts the built tool as a separate process for its commands and checks exit status, both output
// streams and the files left behind. Each test works in its own temporary folder and passes a
// complete shell command line to a shared helper, which captures the streams in files there and
// reads them back before returning. Where a test needs data or wants to verify a result, it opens
// the database directly in its own process. The statuses follow one scheme: 0 for success, 1 for a
// well-formed call that fails, 2 for wrong arguments.
struct ToolRun {
    int status;
    std::string errorOutput;
    std::string output;
};

// Runs the tool with arguments (already quoted for the shell); without
// withTool, arguments is the whole command.
ToolRun RunTool(const std::string& arguments, const test::TempFolder& folder, bool withTool = true) {
    const auto errorFile = folder / "stderr.txt";
    const auto outputFile = folder / "stdout.txt";
    const std::string tool = withTool ? std::string("'") + BRISVALE_OUTPUT_DIR + "/brisvale-cli' " : std::string();
    // The shell opens both files itself before it starts the command, so they are written with the
    // test's rights even when the command switches to another user.
    const std::string command = tool + arguments + " 2>'" + errorFile.string() + "' >'" + outputFile.string() + "'";
    const int raw = std::system(command.c_str());
    // The error text comes before the output here, in the order of ToolRun's members; both are
    // strings, so a swap would still compile.
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::ReadFile(errorFile), test::ReadFile(outputFile)};
}

TEST(CliTest, InitWritesAnEmptyDatabaseAndRefusesAnExistingFile) {
    test::TempFolder folder;
    const auto path = folder / "Brisvale.mdb";
    ToolRun run = RunTool("init '" + path.string() + "'", folder);
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    {
        // The block closes the database before the tool is started again.
        Database db(path);  // opens: every table is there
        EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM OwnCash")), 0);
    }

    // The existing file is not even a database: init has to refuse because the path is taken, and
    // the text must survive unchanged.
    test::WriteFile(folder / "other.mdb", "precious");
    run = RunTool("init '" + (folder / "other.mdb").string() + "'", folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errorOutput.find("již existuje"), std::string::npos) << run.errorOutput;
    EXPECT_EQ(test::ReadFile(folder / "other.mdb"), "precious");

    // Only the last folder of the path is missing, yet init must not create it; the message asks
    // the user to do so.
    run = RunTool("init '" + (folder / "no-such-folder" / "x.mdb").string() + "'", folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorOutput,
              "Složka '" + (folder / "no-such-folder").string() +
                  "' pro databázi neexistuje. Vytvořte ji, nebo zadejte databázi v existující složce.\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
}

TEST(CliTest, InitInAFolderThatCannotBeWrittenNamesTheFolder) {
    test::TempFolder folder;
    const auto locked = folder / "locked";
    std::filesystem::create_directory(locked);
    // Replaces all permission bits: the owner may enter and list the folder but not create a file
    // in it.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root writes into any folder: the tool runs as an ordinary user then.
    const std::string asUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // The substitute user is neither owner nor, with its groups cleared, a group member, so the
    // bits for others decide. It needs a way through the temporary folder, and read and enter
    // rights on the locked one; without them the run would fail for a different reason than the
    // missing write right. The add option keeps the owner's bits set above.
    if (!asUser.empty()) {
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
        std::filesystem::permissions(locked, std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
    }
    // The command starts with setpriv when run as root, so the tool's path is spelled out here and
    // the helper told not to prepend it.
    const ToolRun run =
        RunTool(asUser + "'" + BRISVALE_OUTPUT_DIR + "/brisvale-cli' init '" + (locked / "x.mdb").string() + "'",
                folder, false);
    // Write permission comes back before the checks, so that anything wrongly created inside can
    // be removed.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(run.status, 1) << run.errorOutput;
    EXPECT_EQ(run.errorOutput, "Do složky '" + locked.string() +
                                   "' nelze zapisovat, a proto v ní nelze vytvořit databázi. Povolte si v ní zápis, "
                                   "nebo zadejte databázi v jiné složce.\n");
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST(CliTest, RebuildFillsTheSummariesWithTheGivenCoefficient) {
    test::TempFolder folder;
    const auto path = folder / "Brisvale.mdb";
    Database::Create(path);
    {
        // Closed again before the tool opens the file. Amounts are in ten-thousandths, so 1000000
        // is an invoice of 100 and 5000000 a payment of 500.
        Database db(path);
        db.Execute("INSERT INTO VFaktury (Splatno, Proplatit) VALUES ('2026-12-20 00:00:00', 1000000)");
        db.Execute("INSERT INTO BankKnih (Ucet, DatPlat, Celkem) VALUES ('KB', '2026-12-01 00:00:00', 5000000)");
    }
    ToolRun run = RunTool("rebuild '" + path.string() + "' --coefficient 50", folder);
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_EQ(run.errorOutput, "");  // no progress bar when standard error is no terminal
    // Opened only after the run, so the query reads what the tool's process stored.
    Database db(path);
    // Free money 500 plus half of the expected 100 on 20 December.
    EXPECT_EQ(std::get<std::int64_t>(db.QueryValue(
                  "SELECT sum_amount FROM SumTotal WHERE sum_type = 10 AND sum_date = '2026-12-20 00:00:00'")),
              5500000);

    // The call is well formed and fails only at work, hence status 1 and an error message instead
    // of the usage line.
    run = RunTool("rebuild '" + (folder / "missing.mdb").string() + "'", folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errorOutput.find("Došlo k chybě"), std::string::npos) << run.errorOutput;
}

// Covers a missing command, too few and too many arguments, an option without its value,
// coefficients outside the range (101 and -1), trailing text after a number (5x) and an option
// that rebuild does not know. Status 2 instead of 1 shows that the arguments are rejected before
// any work on a database begins.
TEST(CliTest, WrongArgumentsGiveTheUsageLine) {
    test::TempFolder folder;
    for (const char* arguments :
         {"", "init", "init a b", "frobnicate x", "rebuild", "rebuild a --coefficient", "rebuild a --coefficient 101",
          "rebuild a --coefficient -1", "rebuild a --coefficient 5x", "rebuild a --period day"}) {
        const ToolRun run = RunTool(arguments, folder);
        EXPECT_EQ(run.status, 2) << arguments;
        // Searched anywhere in the text, because a line naming the unknown command or option may
        // precede the usage.
        EXPECT_NE(run.errorOutput.find("usage: brisvale-cli"), std::string::npos) << arguments;
    }
}

TEST(CliTest, DetailAndOwnItemsThroughTheTool) {
    test::TempFolder folder;
    const std::string db = "'" + (folder / "Brisvale.mdb").string() + "'";
    // An assertion that stops the test: without the database every case below would fail as well.
    ASSERT_EQ(RunTool("init " + db, folder).status, 0);
    struct Case {
        std::string arguments;
        int status;
        std::string output;
        std::string errorOutput;  // what it starts with
    };
    // The order matters, as the cases share one database. The first adds item 1; the zero amount
    // is refused, so the list shows a single item; detail finds it under its date, with the series
    // code in lower case; after the delete only the heading is left. The customer contains a
    // semicolon, the column separator, and is therefore quoted in the output. A range that ends
    // before it starts is a wrong call (2), an unsuitable series or a missing ID a failed one (1).
    const Case cases[] = {
        {"own " + db + " add --expense --amount '-1 200,5' --date 2026-03-05 --customer 'Nájem; březen'", 0, "1\n", ""},
        {"own " + db + " add --income --amount 0 --date 2026-03-05", 1, "", "Zadejte nenulovou částku!\n"},
        {"own " + db + " list", 0,
         "ID;Směr;Částka;Datum;Zákazník;Středisko;Zakázka;Činnost;Popis\n"
         "1;Výdaj;-1 200,50;05.03.2026;\"Nájem; březen\";;;;\n",
         ""},
        {"detail " + db + " --from 2026-03-01 --to 2026-03-07 --series dovao", 0,
         "ID;Č. dokl.;Var. symbol;Zákazník;Bank. účet;Vystaveno;Plnění DPH;Splatno;Cena celkem;Popis;"
         "Zbývá proplatit;Středisko;Zakázka;Činnost\n"
         "1;;;\"Nájem; březen\";;05.03.2026;05.03.2026;05.03.2026;-1 200,50;;;;;\n"
         "Celkem;-1 200,50\n",
         ""},
        {"detail " + db + " --from 2026-03-08 --to 2026-03-07 --series DOVAO", 2, "", "usage: brisvale-cli detail"},
        {"detail " + db + " --from 2026-03-01 --to 2026-03-07 --series VPK", 1, "", "Řada \"VPK\""},
        {"own " + db + " edit 7 --amount 5", 1, "", "Záznam s ID 7 neexistuje.\n"},
        {"own " + db + " delete 1", 0, "", ""},
        {"own " + db + " list", 0, "ID;Směr;Částka;Datum;Zákazník;Středisko;Zakázka;Činnost;Popis\n", ""},
        {"own " + db + " delete", 2, "", "usage: brisvale-cli own"},
        {"own", 2, "", "usage: brisvale-cli"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.arguments, folder);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.errorOutput;
        EXPECT_EQ(run.output, c.output) << c.arguments;
        EXPECT_EQ(run.errorOutput.rfind(c.errorOutput, 0), 0u) << c.arguments << "\n" << run.errorOutput;
        // An empty prefix matches any text, so silence on standard error needs this exact
        // comparison.
        if (c.errorOutput.empty()) {
            EXPECT_EQ(run.errorOutput, "") << c.arguments;
        }
    }
}

TEST(CliTest, VersionAndEachCommandsHelpGoToStandardOutputAndSucceed) {
    test::TempFolder folder;
    ToolRun run = RunTool("--version", folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string("brisvale-cli ") + BRISVALE_VERSION + "\n");
    EXPECT_EQ(run.errorOutput, "");
    struct Case {
        const char* arguments;
        const char* usageStart;   // what the output starts with
        const char* description;  // a piece of the Czech description
    };
    // Help must win wherever it stands: alone, after complete arguments that would otherwise start
    // an import, or after a subcommand. For "own db add" the usage is that of the whole own
    // command, beginning with list.
    const Case cases[] = {
        {"init --help", "usage: brisvale-cli init DB\n\nVytvoří", "prázdnou databázi"},
        {"import db agenda --coefficient 50 -h", "usage: brisvale-cli import DB AGENDA", "--coefficient K"},
        {"rebuild --help", "usage: brisvale-cli rebuild DB", "součtová data"},
        {"table db --date 2027-01-01 --help", "usage: brisvale-cli table DB --date", "--csv"},
        {"lowest --help", "usage: brisvale-cli lowest DB", "nejnižší"},
        {"reserve --help", "usage: brisvale-cli reserve DB --amount AMOUNT", "--days N"},
        {"demo --help", "usage: brisvale-cli demo AGENDA", "--seed N"},
        {"detail --help", "usage: brisvale-cli detail DB", "--series CODE"},
        {"own db add --help", "usage: brisvale-cli own DB list [--with-series]\n", "--income | --expense"},
        // Help wins over an option the command does not know.
        {"table --frobnicate --help", "usage: brisvale-cli table", "--period"},
    };
    for (const Case& c : cases) {
        run = RunTool(c.arguments, folder);
        EXPECT_EQ(run.status, 0) << c.arguments;
        EXPECT_EQ(run.output.rfind(c.usageStart, 0), 0u) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.description), std::string::npos) << c.arguments << ": " << run.output;
        EXPECT_EQ(run.errorOutput, "") << c.arguments;
    }
    // Nothing was made: --help is no command's argument.
    EXPECT_FALSE(std::filesystem::exists(folder / "db"));
}

TEST(CliTest, AnUnknownCommandOrOptionIsNamedBeforeTheUsage) {
    test::TempFolder folder;
    struct Case {
        const char* arguments;
        const char* errorOutput;  // what it starts with
    };
    // The first word is always taken as the command, so --verbose is reported as an unknown
    // command, not as an option. In the last case --to is consumed as the value of --from, so no
    // unknown option is named and the usage comes first.
    const Case cases[] = {
        {"frobnicate x", "brisvale-cli: neznámý příkaz 'frobnicate'\nusage: brisvale-cli init DB\n"},
        {"--verbose", "brisvale-cli: neznámý příkaz '--verbose'\nusage: brisvale-cli init DB\n"},
        {"table db --date 2027-01-01 --frobnicate",
         "brisvale-cli: příkaz table nezná volbu '--frobnicate'\nusage: brisvale-cli table DB"},
        {"rebuild db --period day",
         "brisvale-cli: příkaz rebuild nezná volbu '--period'\nusage: brisvale-cli rebuild DB "},
        // The value of an option is never taken for an option.
        {"detail db --from --to", "usage: brisvale-cli detail DB"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.arguments, folder);
        EXPECT_EQ(run.status, 2) << c.arguments;
        // Complaints go to standard error alone, so a caller that redirects the output gets an
        // empty file.
        EXPECT_EQ(run.output, "") << c.arguments;
        EXPECT_EQ(run.errorOutput.rfind(c.errorOutput, 0), 0u) << c.arguments << ": " << run.errorOutput;
    }
}

TEST(CliTest, HelpPrintsTheUsageOnStandardOutputAndSucceeds) {
    test::TempFolder folder;
    for (const char* arguments : {"--help", "-h"}) {
        const ToolRun run = RunTool(arguments, folder);
        EXPECT_EQ(run.status, 0) << arguments;
        EXPECT_EQ(run.output.rfind("usage: brisvale-cli init DB\n", 0), 0u) << arguments << ": " << run.output;
        EXPECT_EQ(run.errorOutput, "") << arguments;
    }
    // Without arguments the usage is still a wrong call.
    const ToolRun bare = RunTool("", folder);
    // The same call's error text is checked with the other wrong arguments; here it matters that
    // standard output stays empty, unlike with --help.
    EXPECT_EQ(bare.status, 2);
    EXPECT_EQ(bare.output, "");
}

TEST(CliTest, TheBuildShipsAnEmptyDatabaseBesideTheProgram) {
    // This is the build's own file, not a copy in a temporary folder, so the test may only read
    // it: a row added here would stay in the output folder. The count fails if the table is
    // missing as well as if it has rows.
    Database db(std::string(BRISVALE_OUTPUT_DIR) + "/Brisvale.mdb");
    EXPECT_EQ(std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM SzUcPokl")), 0);
}

}  // namespace
}  // namespace brisvale
