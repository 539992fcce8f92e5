/*
 * Finds the lowest day value, and the first day that has it, for each period of a table by walking
 * the day steps of a balance series. LowestPointsOf checks the index and the series type,
 * FindLowestPoints reads the steps once over the span of the periods, and LowestPointIn scans
 * those steps for one period at a time. Nothing is kept between calls.
 */
#include "graph/LowestPoint.h"

#include <algorithm>
#include <optional>

#include "common/Error.h"
#include "series/GraphItem.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

LowestPoint LowestPointIn(const std::vector<DayStep>& steps, const Date& first, const Date& last) {
    LowestPoint lowest;
    const auto consider = [&](const Date& day, const std::optional<Amount>& value) {
        // Strictly lower only: of equal values the earlier day stays.
        if (value && (!lowest.found || value->value < lowest.amount.value)) lowest = LowestPoint{true, *value, day};
    };
    // Between two steps the value does not change, so the period's first day
    // and the days of its steps are the only days where a new low can begin.
    consider(first, DayValueOn(steps, first));
    for (const DayStep& step : steps) {
        // A step on first is passed over because DayValueOn has already given its amount. The
        // amount always turns into a filled optional here, so only IsValid keeps a null amount out
        // of the comparison.
        if (first < step.day && !(last < step.day) && step.amount.IsValid()) consider(step.day, step.amount);
    }
    return lowest;
}

std::vector<LowestPoint> FindLowestPoints(Database& db, const GraphItem& item,
                                          const std::vector<PeriodEntry>& periods) {
    if (periods.empty()) return {};
    // Taking the extremes lets the periods come unsorted, overlapping or with gaps between them.
    Date first = periods.front().start;
    Date last = periods.front().end;
    for (const PeriodEntry& period : periods) {
        first = std::min(first, period.start);
        last = std::max(last, period.end);
    }
    const std::vector<DayStep> steps = ReadDaySteps(db, item, first, last);
    std::vector<LowestPoint> points;
    points.reserve(periods.size());
    for (const PeriodEntry& period : periods) points.push_back(LowestPointIn(steps, period.start, period.end));
    return points;
}

std::vector<LowestPoint> LowestPointsOf(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, int index,
                                        const std::vector<PeriodEntry>& periods) {
    const std::vector<LowestPoint> none(periods.size());
    // The range tests must stay ahead of At, which is reached only with an index inside the
    // catalogue.
    if (index < 0 || index >= catalogue.Count() || !IsBalanceType(catalogue.At(index).type)) return none;
    try {
        return FindLowestPoints(db, catalogue.At(index), periods);
    } catch (const Error& error) {
        ReportError(ui, error);
        return none;
    }
}

std::string LowestPointText(const LowestPoint& point) {
    if (!point.found) return {};
    return "Nejnižší stav " + FormatAmount(point.amount, kUnitHundredth) + " dne " + FormatDate(point.day);
}

}  // namespace brisvale
