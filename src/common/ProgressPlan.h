// One progress window for a run made of parts (an import's tables and
// years, a rebuild's passes): the bar runs once from empty to full over the
// whole run, each part filling a share in proportion to its weight, and the
// parts report to their share as they would to a window of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/UserInterface.h"

namespace brisvale {

// The range a plan gives its window: fine enough that a part of a
// thousandth of the run still moves the bar.
inline constexpr int kPlanRange = 1000;

// A part's share of a window: its own range (0 to 100 until it sets one)
// maps onto the positions begin .. end of the window it belongs to; its
// first lines are shown there led by its lead text ("lead: line"; the line
// alone without a lead), second lines as they are, and Storno is the
// window's. The window must outlive the share.
class ProgressShare : public ProgressWindow {
public:
    ProgressShare(ProgressWindow& window, int begin, int end, std::string lead = {});

    void SetRange(int low, int high) override;
    // Moves the window's bar to the position's share, never back behind
    // the share's beginning nor beyond its end.
    void SetPosition(int position) override;
    void SetFirstLine(const std::string& text) override;
    void SetSecondLine(const std::string& text) override;
    bool CheckCancelled() override;

private:
    ProgressWindow& window_;
    int begin_;
    int end_;
    std::string lead_;
    int low_ = 0;
    int high_ = 100;
};

class ProgressPlan {
public:
    // Sets window's range to 0 .. kPlanRange and its bar to 0, and splits
    // the range among parts of the given weights, in order (a weight below
    // 0 counts as 0; all weights 0 split the range evenly). window must
    // outlive the plan and its shares.
    ProgressPlan(ProgressWindow& window, const std::vector<std::int64_t>& weights);

    // The share of the next part (the first at the first call), whose first
    // lines are led by lead. After the last part, a share at the bar's end.
    ProgressShare NextPart(const std::string& lead = {});

    // The share of part, or one at the bar's end for a part the plan does
    // not have.
    ProgressShare Part(std::size_t part, const std::string& lead = {});

private:
    ProgressWindow& window_;
    std::vector<int> bounds_;  // bounds_[i] .. bounds_[i + 1] is part i's share
    std::size_t next_ = 0;
};

}  // namespace brisvale
