/*
 * Splits one window's bar among the weighted parts of a run. The plan turns the weights into
 * cumulative bounds once, then hands out shares that scale their own positions between two of
 * them. A share is itself a window, so a plan can be built on a share and split it again.
 */
#include "common/ProgressPlan.h"

#include <algorithm>
#include <numeric>

namespace brisvale {

ProgressShare::ProgressShare(ProgressWindow& window, int begin, int end, std::string lead)
    : window_(window), begin_(begin), end_(std::max(begin, end)), lead_(std::move(lead)) {}

// Only stored for later positions; the window's own range and bar stay untouched.
void ProgressShare::SetRange(int low, int high) {
    low_ = low;
    high_ = high;
}

void ProgressShare::SetPosition(int position) {
    const std::int64_t span = std::int64_t{high_} - low_;
    // An empty or reversed range counts as nothing done, which also keeps the zero span out of the
    // division below.
    const std::int64_t done = span <= 0 ? 0 : std::clamp<std::int64_t>(std::int64_t{position} - low_, 0, span);
    const std::int64_t width = std::int64_t{end_} - begin_;
    // Multiplying before dividing keeps the fraction: position 15 in range 10 to 20 of share 500
    // to 1000 gives 500 + 5 * 500 / 10 = 750.
    window_.SetPosition(begin_ + static_cast<int>(span <= 0 ? 0 : done * width / span));
}

void ProgressShare::SetFirstLine(const std::string& text) {
    window_.SetFirstLine(lead_.empty() ? text : lead_ + ": " + text);
}

void ProgressShare::SetSecondLine(const std::string& text) {
    window_.SetSecondLine(text);
}

bool ProgressShare::CheckCancelled() {
    return window_.CheckCancelled();
}

ProgressPlan::ProgressPlan(ProgressWindow& window, const std::vector<std::int64_t>& weights) : window_(window) {
    window_.SetRange(0, kPlanRange);
    window_.SetPosition(0);
    std::vector<std::int64_t> parts;
    for (std::int64_t w : weights) parts.push_back(std::max<std::int64_t>(w, 0));
    // Weights as large as record counts of many tables stay far from overflow
    // once each is capped; a part beyond the cap only gets the cap's share.
    constexpr std::int64_t kCap = std::int64_t{1} << 40;
    for (std::int64_t& w : parts) w = std::min(w, kCap);
    std::int64_t total = std::accumulate(parts.begin(), parts.end(), std::int64_t{0});
    if (total == 0) {
        std::fill(parts.begin(), parts.end(), 1);
        total = static_cast<std::int64_t>(parts.size());
    }
    bounds_.push_back(0);
    std::int64_t sum = 0;
    for (std::int64_t w : parts) {
        sum += w;
        // Rounding the running sum, not each weight, makes the last bound exactly kPlanRange:
        // weights 300, 0, 1200, 50 give 0, 193, 193, 967, 1000.
        bounds_.push_back(static_cast<int>(sum * kPlanRange / std::max<std::int64_t>(total, 1)));
    }
}

ProgressShare ProgressPlan::NextPart(const std::string& lead) {
    return Part(next_++, lead);
}

ProgressShare ProgressPlan::Part(std::size_t part, const std::string& lead) {
    if (part + 1 >= bounds_.size()) return ProgressShare(window_, kPlanRange, kPlanRange, lead);
    return ProgressShare(window_, bounds_[part], bounds_[part + 1], lead);
}

}  // namespace brisvale
