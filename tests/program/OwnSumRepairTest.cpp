// Every command of the tool that opens a database for work repairs sums of
// own items that disagree with OwnCash, as an earlier version left them after
// a kill between a change and its rebuild, and leaves a database whose sums
// agree unwritten.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "db/Database.h"
#include "summary/OwnSumCheck.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string errorOutput;
};

// Runs the tool with arguments, each put in single quotes for the shell.
ToolRun RunTool(const std::vector<std::string>& arguments, const test::TempFolder& folder) {
    const auto errorFile = folder / "stderr.txt";
    std::string command = std::string("'") + BRISVALE_OUTPUT_DIR + "/brisvale-cli'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    command += " 2>'" + errorFile.string() + "' >/dev/null";
    const int raw = std::system(command.c_str());
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::ReadFile(errorFile)};
}

// Every summary row of the file, sorted, one line each.
std::string Summaries(const fs::path& path) {
    Database db(path);
    return test::AllSumRows(db);
}

// A book with an issued invoice, a bank payment and an own income, its sums
// rebuilt; with stale, an own expense then added without its sums.
void WriteBook(const fs::path& path, bool stale) {
    Database::Create(path);
    Database db(path);
    db.Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('KB', 'U', 'KB')");
    db.Execute("INSERT INTO VFaktury (Splatno, Proplatit) VALUES ('2026-03-20 00:00:00', 1000000)");
    db.Execute("INSERT INTO BankKnih (Ucet, DatPlat, Celkem) VALUES ('KB', '2026-03-01 00:00:00', 5000000)");
    db.Execute("INSERT INTO OwnCash (Prijem, Castka, Datum) VALUES (-1, 2000000, '2026-03-10 00:00:00')");
    test::RecordingUserInterface ui;
    RebuildSummaries(db, ui, 100);
    RebuildOwnItemSums(db, ui, 100);
    if (stale) db.Execute("INSERT INTO OwnCash (Prijem, Castka, Datum) VALUES (0, 300000, '2026-03-15 12:00:00')");
}

// The summaries of a copy of path after the given rebuilds with k.
std::string Rebuilt(const fs::path& path, const fs::path& scratch, int coefficient, bool full) {
    fs::copy_file(path, scratch, fs::copy_options::overwrite_existing);
    {
        Database db(scratch);
        test::RecordingUserInterface ui;
        RebuildOwnItemSums(db, ui, coefficient);
        if (full) RebuildSummaries(db, ui, coefficient);
    }
    return Summaries(scratch);
}

// The commands that open a database, DB standing for its path.
struct Command {
    std::vector<std::string> args;
    int coefficient;  // the k the repair uses
    bool onlyReads;   // writes nothing to a book whose sums agree
};

std::vector<Command> Commands(const fs::path& agenda) {
    return {
        {{"table", "DB", "--date", "2026-03-01"}, 100, true},
        {{"lowest", "DB", "--date", "2026-03-01", "--period", "month"}, 100, true},
        {{"reserve", "DB", "--amount", "1", "--from", "2026-03-01"}, 100, true},
        {{"detail", "DB", "--from", "2026-03-01", "--to", "2026-03-31", "--series", "DOV"}, 100, true},
        {{"own", "DB", "list"}, 100, true},
        {{"rebuild", "DB", "--coefficient", "40"}, 40, false},
        {{"import", "DB", agenda.string(), "--coefficient", "40"}, 40, false},
    };
}

std::vector<std::string> WithPath(std::vector<std::string> args, const fs::path& path) {
    for (std::string& arg : args) {
        if (arg == "DB") arg = path.string();
    }
    return args;
}

class OwnSumRepairTest : public testing::Test {
protected:
    OwnSumRepairTest() {
        if (RunTool({"demo", agenda_.string(), "--documents", "200", "--seed", "3"}, folder_).status != 0) {
            throw std::runtime_error("no demo agenda");
        }
    }

    test::TempFolder folder_;
    fs::path agenda_ = folder_ / "agenda";
};

TEST_F(OwnSumRepairTest, EveryCommandThatOpensABookRepairsItsOwnSums) {
    for (const Command& command : Commands(agenda_)) {
        SCOPED_TRACE(command.args[0]);
        const fs::path path = folder_ / (command.args[0] + ".mdb");
        WriteBook(path, true);
        {
            Database db(path);
            ASSERT_FALSE(OwnItemSumsAgree(db));
        }
        // The rows the command leaves, made in a copy: the own items'
        // rebuild with the command's k (and for rebuild the full rebuild).
        const std::string expected =
            Rebuilt(path, folder_ / "expected.mdb", command.coefficient, command.args[0] == "rebuild");
        const ToolRun run = RunTool(WithPath(command.args, path), folder_);
        EXPECT_EQ(run.status, 0) << run.errorOutput;
        Database db(path);
        EXPECT_TRUE(OwnItemSumsAgree(db));
        // The import replaces the documents, so only its own sums are compared.
        if (command.args[0] != "import") {
            EXPECT_EQ(Summaries(path), expected);
        }
    }
}

TEST_F(OwnSumRepairTest, ABookWhoseSumsAgreeIsNotWrittenByACommandThatReads) {
    for (const Command& command : Commands(agenda_)) {
        if (!command.onlyReads) continue;
        SCOPED_TRACE(command.args[0]);
        const fs::path path = folder_ / (command.args[0] + ".mdb");
        WriteBook(path, false);
        const auto size = fs::file_size(path);
        const auto modified = fs::last_write_time(path);
        // A commit by any other connection changes what this one reads.
        Database watcher(path);
        const auto version = std::get<std::int64_t>(watcher.QueryValue("PRAGMA data_version"));
        const ToolRun run = RunTool(WithPath(command.args, path), folder_);
        EXPECT_EQ(run.status, 0) << run.errorOutput;
        EXPECT_EQ(std::get<std::int64_t>(watcher.QueryValue("PRAGMA data_version")), version);
        EXPECT_EQ(fs::file_size(path), size);
        EXPECT_EQ(fs::last_write_time(path), modified);
    }
}

}  // namespace
}  // namespace brisvale
