// The pace at which long loops report: which records reach the window, what
// it shows, and where a Storno is heard.
#include <gtest/gtest.h>

#include "common/ProgressStepper.h"
#include "support/RecordingUserInterface.h"

namespace brisvale {
namespace {

// A loop length and the reports expected from it. lastPosition is where the last step leaves the
// bar, which is 149 when the final record falls off a step.
struct PaceCase {
    const char* name;
    std::int64_t count;
    std::vector<int> checkedRecords;  // the records that ask for Storno, in order (first few)
    int lastPosition;
};

TEST(ProgressStepperTest, ReportsAboutOneHundredFiftyTimesWhateverTheCount) {
    const PaceCase cases[] = {
        {"fewer records than the range", 3, {1, 2, 3}, 150},
        {"twice the range", 300, {1, 3, 5}, 149},
        {"a million", 1'000'000, {1, 6667, 13333}, 149},
        {"none", 0, {1}, 150},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh interface for each case, so that progress.front() is this case's window.
        test::RecordingUserInterface ui;
        const auto window = ui.OpenProgress("Test", true);
        ProgressStepper stepper(*window, c.count);
        // A count of 0 still runs record 1, as the stepper counts it as one record.
        for (std::int64_t k = 1; k <= std::max<std::int64_t>(c.count, 1); ++k) EXPECT_FALSE(stepper.Cancelled(k));
        const test::RecordedProgress& seen = *ui.progress.front();
        // ASSERT ends the test here, before the loop below could read past the recorded lines.
        ASSERT_GE(seen.secondLines.size(), c.checkedRecords.size());
        for (std::size_t i = 0; i < c.checkedRecords.size(); ++i) {
            EXPECT_EQ(seen.secondLines[i],
                      std::to_string(c.checkedRecords[i]) + " z " + std::to_string(std::max<std::int64_t>(c.count, 1)));
        }
        // 300 records at step 2 make 150 checks; a million at step 6666 make 151, the last at
        // record 999901.
        EXPECT_LE(seen.checks, kProgressRange + 1);
        // Without a Storno, each check is followed by exactly one second line.
        EXPECT_EQ(seen.checks, static_cast<int>(seen.secondLines.size()));
        // For 300 records the last step is 299, and 299 * 150 / 300 rounds down to 149.
        EXPECT_EQ(seen.positions.back(), c.lastPosition);
    }
}

TEST(ProgressStepperTest, StornoIsHeardOnTheNextStepAndShowsNothingMore) {
    test::RecordingUserInterface ui;
    ui.cancelAtLine = "běh";  // Storno at the second check made under this line
    ui.cancelAtCheck = 2;
    const auto window = ui.OpenProgress("Test", true);
    window->SetFirstLine("běh");
    ProgressStepper stepper(*window, 300);
    EXPECT_FALSE(stepper.Cancelled(1));
    EXPECT_FALSE(stepper.Cancelled(2));  // off a step: not even asked
    // Step 2 puts record 3 next after 1, making this the second check. Cancelled returns before it
    // sets the line, so "3 z 300" must not appear below.
    EXPECT_TRUE(stepper.Cancelled(3));
    EXPECT_EQ(ui.progress.front()->secondLines, std::vector<std::string>{"1 z 300"});
}

TEST(ProgressStepperTest, AdvanceMovesTheBarOnlyAndFillsItAtTheLastRecord) {
    test::RecordingUserInterface ui;
    const auto window = ui.OpenProgress("Test", false);
    // 301 records also give step 2, so the odd records move the bar: record 1 to 0, record 301 to
    // 150.
    ProgressStepper stepper(*window, 301);
    for (std::int64_t k = 1; k <= 301; ++k) stepper.Advance(k);
    const test::RecordedProgress& seen = *ui.progress.front();
    EXPECT_TRUE(seen.secondLines.empty());
    EXPECT_EQ(seen.checks, 0);
    EXPECT_EQ(seen.positions.front(), 0);
    EXPECT_EQ(seen.positions.back(), 150);
    EXPECT_TRUE(std::is_sorted(seen.positions.begin(), seen.positions.end()));
}

}  // namespace
}  // namespace brisvale
