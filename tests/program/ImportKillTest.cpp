// A kill or a stop signal at any moment of an import run leaves the database
// with either the complete old data or the complete new data, never a mix,
// and with every index: the tool gets the signal at spread-out moments of
// its run and the tables are compared.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "db/Database.h"
#include "import/ImportRun.h"
#include "support/TempFolder.h"
#include "support/ToolProcess.h"

namespace brisvale {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using test::RunTool;
using test::StartTool;

// Rows and amounts of every table an import writes, plus OwnCash, which it
// must never touch.
std::vector<std::int64_t> Fingerprint(const fs::path& path) {
    Database db(path);
    std::vector<std::int64_t> print;
    const char* tables[][2] = {{"VFaktury", "Proplatit"}, {"PFaktury", "Proplatit"},  {"KnihZav", "UhZbyva"},
                               {"KnihPohl", "UhZbyva"},   {"BankKnih", "Celkem"},     {"PoklKnih", "Celkem"},
                               {"SzUcPokl", "ID"},        {"SumOther", "sum_amount"}, {"SumBank", "sum_amount"},
                               {"SumCash", "sum_amount"}, {"SumTotal", "sum_amount"}, {"OwnCash", "Castka"}};
    for (const auto& [table, amount] : tables) {
        const std::string sql = std::string("SELECT count(*), coalesce(sum(") + amount + "), 0) FROM " + table;
        Statement statement = db.Prepare(sql);
        statement.Step();
        print.push_back(statement.Int64At(0));
        print.push_back(statement.Int64At(1));
    }
    return print;
}

// The names of the file's indexes, read with SQLite alone: the program's own
// opening would build a missing index again and hide the loss. A journal
// left by the kill is rolled back on the way, as any opening does.
std::string IndexNames(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string names;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name", -1, &rows, nullptr);
        while (rows && sqlite3_step(rows) == SQLITE_ROW) {
            names += reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            names += ' ';
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return names;
}

TEST(ImportKillTest, AKilledImportLeavesTheOldOrTheNewDataWhole) {
    test::TempFolder folder;
    const fs::path oldAgenda = folder / "old";
    const fs::path newAgenda = folder / "new";
    ASSERT_EQ(RunTool({"demo", oldAgenda.string(), "--documents", "2000", "--seed", "7"}), 0);
    ASSERT_EQ(RunTool({"demo", newAgenda.string(), "--documents", "20000", "--seed", "8"}), 0);

    // The old data: an earlier import of another agenda, with an own item.
    const fs::path before = folder / "before.mdb";
    ASSERT_EQ(RunTool({"init", before.string()}), 0);
    {
        Database db(before);
        db.Execute("INSERT INTO OwnCash (Prijem, Castka, Datum) VALUES (-1, 12345, '2026-12-01 10:00:00')");
    }
    ASSERT_EQ(RunTool({"import", before.string(), oldAgenda.string()}), 0);
    const std::vector<std::int64_t> oldData = Fingerprint(before);
    const std::string indexes = IndexNames(before);
    ASSERT_NE(indexes.find("BankKnih_Day"), std::string::npos) << indexes;

    // The new data, and how long a whole run takes.
    const fs::path after = folder / "after.mdb";
    fs::copy_file(before, after);
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(RunTool({"import", after.string(), newAgenda.string()}), 0);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    const std::vector<std::int64_t> newData = Fingerprint(after);
    ASSERT_NE(oldData, newData);

    // Kills spread over the whole run, from its start to past its end. A
    // kill -9 ends the tool wherever it is; SIGINT and SIGTERM are Storno:
    // the run stops at its next step, undoes itself, says so in one message
    // and ends with exit 1, unless it had already committed.
    for (const int signal : {SIGKILL, SIGINT, SIGTERM}) {
        const int kills = signal == SIGKILL ? 12 : 8;
        int oldSeen = 0;
        int stornoSeen = 0;
        for (int k = 0; k < kills; ++k) {
            SCOPED_TRACE("signal " + std::to_string(signal) + ", moment " + std::to_string(k));
            const fs::path work = folder / ("work" + std::to_string(signal) + "_" + std::to_string(k) + ".mdb");
            const fs::path errors = folder / "errors.txt";
            fs::copy_file(before, work);
            const pid_t child = StartTool({"import", work.string(), newAgenda.string()}, errors.string());
            std::this_thread::sleep_for(runTime * k / (kills - 2));
            kill(child, signal);
            int status = 0;
            waitpid(child, &status, 0);

            // The import builds each document table's indexes after its rows;
            // whatever the moment, the file keeps every index.
            EXPECT_EQ(IndexNames(work), indexes);
            const std::vector<std::int64_t> seen = Fingerprint(work);
            EXPECT_TRUE(seen == oldData || seen == newData) << "a mix was left";
            oldSeen += seen == oldData;
            // Before the tool took the signals over, the signal ends it as
            // it ends any program; after that it is Storno.
            if (signal != SIGKILL && WIFEXITED(status)) {
                const std::string told = test::ReadFile(errors);
                if (seen == newData) {
                    EXPECT_EQ(WEXITSTATUS(status), 0) << told;
                } else {
                    EXPECT_EQ(WEXITSTATUS(status), 1);
                    ++stornoSeen;
                    EXPECT_EQ(told, std::string(kImportCancelledText) + "\n\n" + kImportKeptText + "\n");
                }
            }
        }
        // The first signal comes before the run could commit anything.
        EXPECT_GT(oldSeen, 0);
        if (signal != SIGKILL) {
            EXPECT_GT(stornoSeen, 0) << "no signal came while the run was going";
        }
    }
}

}  // namespace
}  // namespace brisvale
