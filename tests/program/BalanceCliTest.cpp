// The commands lowest, reserve and table --csv as outside checks run the
// tool: the bytes on standard output, the messages and the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "db/Database.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

// Runs the built command-line tool through the shell and compares its exit status and output with
// fixed expectations. The fixture first creates a database, books three movements on one account
// and rebuilds the summaries in the test process; the tool then works on that file as a separate
// process. Standard output has to match byte for byte, error output only by its beginning.
struct ToolOutput {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool with arguments (already quoted for the shell), standard
// output and error into files.
ToolOutput RunTool(const std::string& arguments, const test::TempFolder& folder) {
    const auto outFile = folder / "stdout.txt";
    const auto errFile = folder / "stderr.txt";
    const std::string command = std::string("'") + BRISVALE_OUTPUT_DIR + "/brisvale-cli' " + arguments + " >'" +
                                outFile.string() + "' 2>'" + errFile.string() + "'";
    // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
    // 256, hence the unpacking below. A run that did not exit normally becomes -1, which no case
    // expects.
    const int raw = std::system(command.c_str());
    return ToolOutput{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::ReadFile(outFile), test::ReadFile(errFile)};
}

class BalanceCliTest : public testing::Test {
protected:
    BalanceCliTest() : path_(folder_ / "Brisvale.mdb") {
        Database::Create(path_);
        // Closed at the end of the constructor, before the tool opens the same file.
        Database db(path_);
        db.Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('KB', 'U', 'Banka')");
        // Amounts are in ten-thousandths: the balance runs 12345.6789, then 2345.6789 on 13
        // January, then 7345.6789 from 14 January on.
        db.Execute(
            "INSERT INTO BankKnih (Ucet, DatPlat, Celkem) VALUES ('KB', '2027-01-01 00:00:00', 123456789),"
            " ('KB', '2027-01-13 00:00:00', -100000000), ('KB', '2027-01-14 00:00:00', 50000000)");
        test::RecordingUserInterface ui;
        RebuildSummaries(db, ui, 100);
    }

    std::string Db() const { return "'" + path_.string() + "'"; }

    // Declared before path_, whose initializer uses it.
    test::TempFolder folder_;
    std::filesystem::path path_;
};

TEST_F(BalanceCliTest, OutputsAndExitStatuses) {
    struct Case {
        std::string arguments;
        int status;
        std::string out;
        std::string errStart;
    };
    // The balance drops below 5 000 on the 13th but never below 1000, so the second reserve call
    // succeeds with empty output. Status 1 marks a series that is unknown or unsuitable, 2 a
    // malformed call.
    const Case cases[] = {
        {"lowest " + Db() + " --date 2027-01-13 --period week --series KB", 0,
         "Řada;11.01.2027 - 17.01.2027;18.01.2027 - 24.01.2027;25.01.2027 - 31.01.2027;01.02.2027 - 07.02.2027\n"
         "KB;2 345,68@13.01.2027;7 345,68@18.01.2027;7 345,68@25.01.2027;7 345,68@01.02.2027\n",
         ""},
        {"reserve " + Db() + " --amount '5 000' --from 2027-01-01 --series KB", 0, "13.01.2027;2 345,68\n", ""},
        {"reserve " + Db() + " --amount 1000 --from 2027-01-01 --series KB", 0, "", ""},
        {"table " + Db() + " --date 2027-01-13 --series KB,FPC --csv", 0,
         "\xEF\xBB\xBF"
         "Řada;13.01.2027;14.01.2027;15.01.2027;16.01.2027;17.01.2027;18.01.2027;19.01.2027\r\n"
         "KB;2345,68;7345,68;7345,68;7345,68;7345,68;7345,68;7345,68\r\n"
         "FPC;2345,68;7345,68;7345,68;7345,68;7345,68;7345,68;7345,68\r\n",
         ""},
        {"reserve " + Db() + " --amount 5 --series XY", 1, "", "Řada \"XY\" neexistuje."},
        {"lowest " + Db() + " --date 2027-01-13 --series VF", 1, "", "Řada \"VF\" není zůstatek"},
        {"reserve " + Db() + " --amount 5,5,5", 2, "", "usage: brisvale-cli reserve"},
        {"lowest " + Db(), 2, "", "usage: brisvale-cli lowest"},
        {"table " + Db() + " --date 2027-01-13 --csv --csv", 2, "", "usage: brisvale-cli table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolOutput run = RunTool(c.arguments, folder_);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace brisvale
