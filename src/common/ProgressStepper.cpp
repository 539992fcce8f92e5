/*
 * Thins a loop's records to the steps that reach the window, asking for Storno before anything is
 * drawn.
 */
#include "common/ProgressStepper.h"

#include <algorithm>
#include <string>

#include "common/UserInterface.h"

namespace brisvale {

// step_ divides the already raised count_: 300 records give 2, fewer give 1.
ProgressStepper::ProgressStepper(ProgressWindow& window, std::int64_t count)
    : window_(window),
      count_(std::max<std::int64_t>(count, 1)),
      step_(std::max<std::int64_t>(count_ / kProgressRange, 1)) {}

bool ProgressStepper::Cancelled(std::int64_t k) {
    if (!OnStep(k)) return false;
    if (window_.CheckCancelled()) return true;
    window_.SetSecondLine(std::to_string(k) + " z " + std::to_string(count_));
    window_.SetPosition(Position(k));
    return false;
}

void ProgressStepper::Advance(std::int64_t k) {
    // The last record fills the bar, wherever the steps fall.
    if (OnStep(k) || k == count_) window_.SetPosition(Position(k));
}

int ProgressStepper::Position(std::int64_t k) const {
    // Multiplied first, since k / count_ alone would stay 0 until the last record.
    return static_cast<int>(std::min(k, count_) * kProgressRange / count_);
}

}  // namespace brisvale
