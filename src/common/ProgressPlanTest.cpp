// One bar over a run of parts: how the range is split by the weights, where
// a part's positions land, the lead of its lines, and Storno heard through
// any share, also through a share of a share.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/ProgressPlan.h"
#include "common/ProgressStepper.h"
#include "support/RecordingUserInterface.h"

namespace brisvale {
namespace {

struct SplitCase {
    const char* name;
    std::vector<std::int64_t> weights;
    std::vector<int> bounds;  // where each part begins, and the end of the last
};

class ProgressPlanSplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(ProgressPlanSplitTest, SplitsTheRangeByWeight) {
    const SplitCase& c = GetParam();
    test::RecordingUserInterface ui;
    const auto window = ui.OpenProgress("Běh", true);
    ProgressPlan plan(*window, c.weights);
    const test::RecordedProgress& seen = *ui.progress.front();
    EXPECT_EQ(seen.low, 0);
    EXPECT_EQ(seen.high, kPlanRange);
    std::vector<int> bounds;
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
        ProgressShare part = plan.NextPart();
        part.SetRange(0, 10);
        part.SetPosition(0);
        bounds.push_back(seen.positions.back());
        part.SetPosition(10);
    }
    bounds.push_back(seen.positions.back());
    EXPECT_EQ(bounds, c.bounds);
}

const SplitCase kSplitCases[] = {
    {"ByRecordCounts", {100, 300, 600}, {0, 100, 400, 1000}},
    {"AnEmptyPartTakesNothing", {0, 1, 1}, {0, 0, 500, 1000}},
    {"NoWeightsAtAllSplitEvenly", {0, 0, 0, 0}, {0, 250, 500, 750, 1000}},
    {"ANegativeWeightIsNone", {-5, 1}, {0, 0, 1000}},
    {"HugeWeightsDoNotOverflow", {INT64_MAX, INT64_MAX}, {0, 500, 1000}},
};

std::string SplitCaseName(const testing::TestParamInfo<SplitCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Plan, ProgressPlanSplitTest, testing::ValuesIn(kSplitCases), SplitCaseName);

TEST(ProgressPlanTest, OneBarOverAllPartsNeverGoesBack) {
    test::RecordingUserInterface ui;
    const auto window = ui.OpenProgress("Import dat z Money", true);
    ProgressPlan plan(*window, {300, 0, 1200, 50});
    for (std::int64_t count : {300, 0, 1200, 50}) {
        ProgressShare part = plan.NextPart();
        part.SetRange(0, kProgressRange);
        part.SetPosition(0);  // every loop starts its own bar at 0
        ProgressStepper stepper(part, count);
        for (std::int64_t k = 1; k <= std::max<std::int64_t>(count, 1); ++k) EXPECT_FALSE(stepper.Cancelled(k));
        part.SetPosition(kProgressRange);
    }
    const test::RecordedProgress& seen = *ui.progress.front();
    EXPECT_EQ(ui.progress.size(), 1u);
    EXPECT_TRUE(std::is_sorted(seen.positions.begin(), seen.positions.end()));
    EXPECT_EQ(seen.positions.front(), 0);
    EXPECT_EQ(seen.positions.back(), kPlanRange);
    // The counts still read as the part's own: "k z n".
    EXPECT_NE(std::find(seen.secondLines.begin(), seen.secondLines.end(), "1 z 1200"), seen.secondLines.end());
}

TEST(ProgressPlanTest, APartsPositionOutsideItsRangeStaysInItsShare) {
    test::RecordingUserInterface ui;
    const auto window = ui.OpenProgress("Běh", true);
    ProgressPlan plan(*window, {1, 1});
    plan.NextPart();
    ProgressShare second = plan.NextPart();
    second.SetRange(10, 20);
    second.SetPosition(5);
    second.SetPosition(15);
    second.SetPosition(99);
    EXPECT_EQ(ui.progress.front()->positions, (std::vector<int>{0, 500, 750, 1000}));
    // A part beyond the plan sits at the bar's end.
    ProgressShare beyond = plan.Part(7);
    beyond.SetPosition(0);
    EXPECT_EQ(ui.progress.front()->positions.back(), kPlanRange);
}

TEST(ProgressPlanTest, LinesAreLedByThePartsLeadAndStornoIsTheWindows) {
    test::RecordingUserInterface ui;
    ui.cancelAtLine = "Aktualizuji součtová data: Volné peníze";
    const auto window = ui.OpenProgress("Import dat z Money", true);
    ProgressPlan plan(*window, {1, 1});
    ProgressShare table = plan.NextPart();
    table.SetFirstLine("Importuji vystavené faktury za rok 2026");
    table.SetSecondLine("1 z 3");
    EXPECT_FALSE(table.CheckCancelled());
    ProgressShare rebuild = plan.NextPart("Aktualizuji součtová data");
    // A share of a share: the rebuild's passes split its part again.
    ProgressPlan passes(rebuild, {1, 1});
    ProgressShare pass = passes.NextPart();
    pass.SetFirstLine("Volné peníze");
    EXPECT_TRUE(pass.CheckCancelled());
    const test::RecordedProgress& seen = *ui.progress.front();
    EXPECT_EQ(seen.firstLines, (std::vector<std::string>{"Importuji vystavené faktury za rok 2026",
                                                         "Aktualizuji součtová data: Volné peníze"}));
    EXPECT_EQ(seen.secondLines, std::vector<std::string>{"1 z 3"});
    // The nested plan set its share's range, not the window's.
    EXPECT_EQ(seen.high, kPlanRange);
}

}  // namespace
}  // namespace brisvale
