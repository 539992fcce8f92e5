// Progress through the records of one long loop. Every loop of the import,
// the rebuilds and the demo writer runs its bar over the same range and
// hears of Storno at the same pace: every step-th record, so that a loop
// updates its window about kProgressRange times however many records it has.
#pragma once

#include <cstdint>

namespace brisvale {

class ProgressWindow;

// The range every long loop's progress bar runs through.
inline constexpr int kProgressRange = 150;

class ProgressStepper {
public:
    // A loop over count records (none counts as one) reporting to window,
    // which must outlive the stepper. Sets nothing on the window yet.
    ProgressStepper(ProgressWindow& window, std::int64_t count);

    // At record k, counted from 1, when it is on a step: lets the window
    // check for Storno and returns true when it was pressed; otherwise shows
    // "k z count" as the second line and moves the bar to k's share of the
    // range. Off a step: false, and nothing happens.
    bool Cancelled(std::int64_t k);

    // At record k, counted from 1, when it is on a step or the last record:
    // moves the bar only, for loops that show no count and cannot be
    // cancelled.
    void Advance(std::int64_t k);

private:
    bool OnStep(std::int64_t k) const { return (k - 1) % step_ == 0; }
    int Position(std::int64_t k) const;

    ProgressWindow& window_;
    std::int64_t count_;
    std::int64_t step_;
};

}  // namespace brisvale
