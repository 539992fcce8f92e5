// A kill at any moment of an own-item change leaves the database with either
// the item as it was and its old sums, or the change with its new sums: the
// tool is killed at spread-out moments of an add, an edit and a delete over
// an imported agenda (whose totals make the rebuild take a while), and the
// tables are compared with both ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "db/Database.h"
#include "summary/OwnSumCheck.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"
#include "support/ToolProcess.h"

namespace brisvale {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using test::RunTool;
using test::StartTool;

// OwnCash and every summary row an own-item change touches, one line each.
// Opened as a plain connection, which rolls back a journal the kill left but
// repairs nothing.
std::string State(const fs::path& path) {
    Database db(path);
    std::string state;
    Statement rows = db.Prepare(
        "SELECT 'OwnCash', ID, Prijem, Castka, Datum FROM OwnCash UNION ALL "
        "SELECT 'SumOther', sum_type, sum_date, sum_amount, NULL FROM SumOther UNION ALL "
        "SELECT 'SumTotal', sum_type, sum_date, sum_amount, NULL FROM SumTotal ORDER BY 1, 2, 3, 4");
    while (rows.Step()) {
        for (int c = 0; c < 5; ++c) {
            state +=
                std::string(c ? "|" : "") + (rows.TypeAt(c) == StoredType::Null ? std::string("NULL") : rows.TextAt(c));
        }
        state += '\n';
    }
    return state;
}

// The state after a fresh rebuild of the own items' sums over a copy of path:
// what sums that agree with OwnCash look like.
std::string RebuiltState(const fs::path& path, const fs::path& scratch) {
    fs::copy_file(path, scratch, fs::copy_options::overwrite_existing);
    {
        Database db(scratch);
        test::RecordingUserInterface ui;
        if (RebuildOwnItemSums(db, ui, 100) != RebuildOutcome::Done) return "the rebuild failed";
    }
    return State(scratch);
}

TEST(OwnKillTest, AKilledChangeLeavesTheOldItemsOrTheChangeEachWithItsSums) {
    test::TempFolder folder;
    const fs::path agenda = folder / "agenda";
    ASSERT_EQ(RunTool({"demo", agenda.string(), "--documents", "20000", "--seed", "8"}), 0);
    const fs::path before = folder / "before.mdb";
    ASSERT_EQ(RunTool({"init", before.string()}), 0);
    ASSERT_EQ(RunTool({"import", before.string(), agenda.string()}), 0);
    {
        // Own items over two years, with their sums.
        Database db(before);
        Transaction transaction(db);
        for (int i = 0; i < 600; ++i) {
            db.Execute(
                "INSERT INTO OwnCash (Prijem, Castka, Datum) VALUES (?, ?, datetime('2026-01-01', ? || ' days'))",
                {std::int64_t{i % 3 == 0 ? 0 : -1}, std::int64_t{(i % 17 + 1) * 1230000}, std::int64_t{i}});
        }
        transaction.Commit();
        test::RecordingUserInterface ui;
        ASSERT_EQ(RebuildOwnItemSums(db, ui, 100), RebuildOutcome::Done);
    }
    const std::string oldState = State(before);

    const std::vector<std::vector<std::string>> changes = {
        {"add", "--expense", "--amount", "98 765,43", "--date", "2026-06-15"},
        {"edit", "300", "--income", "--amount", "-4 321", "--date", "2027-02-01"},
        {"delete", "2"},
    };
    for (const std::vector<std::string>& change : changes) {
        SCOPED_TRACE(change[0]);
        const auto run = [&](const fs::path& work) {
            std::vector<std::string> arguments = {"own", work.string()};
            arguments.insert(arguments.end(), change.begin(), change.end());
            return arguments;
        };

        // The change run whole, and how long that takes.
        const fs::path after = folder / "after.mdb";
        fs::copy_file(before, after, fs::copy_options::overwrite_existing);
        const Clock::time_point start = Clock::now();
        ASSERT_EQ(RunTool(run(after)), 0);
        const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        const std::string newState = State(after);
        ASSERT_NE(newState, oldState);
        EXPECT_EQ(RebuiltState(after, folder / "rebuilt.mdb"), newState);

        // Kills spread over the whole run, from its start to past its end.
        constexpr int kKills = 10;
        int oldSeen = 0;
        for (int k = 0; k < kKills; ++k) {
            const fs::path work = folder / ("work" + std::to_string(k) + ".mdb");
            fs::copy_file(before, work, fs::copy_options::overwrite_existing);
            const pid_t child = StartTool(run(work));
            std::this_thread::sleep_for(runTime * k / (kKills - 2));
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);

            const std::string seen = State(work);
            EXPECT_TRUE(seen == oldState || seen == newState) << "kill " << k << " left a mix";
            oldSeen += seen == oldState;
            Database db(work);
            EXPECT_TRUE(OwnItemSumsAgree(db)) << "kill " << k;
        }
        // The first kill comes before the run could commit anything.
        EXPECT_GT(oldSeen, 0);
    }
}

}  // namespace
}  // namespace brisvale
