// The day values of a balance series over a range of days, from one query
// over its summary rows. A balance series is a step function: its value on
// a day is its last summary row on or before that day, which is what
// GetSeriesValue gives for the one-day period of that day. The lowest point
// of a period and the reserve warning both walk these steps instead of
// asking for every day apart.
#pragma once

#include <optional>
#include <vector>

#include "common/Amount.h"
#include "common/Date.h"
#include "graph/SeriesValues.h"

namespace brisvale {

class Database;
struct GraphItem;

// From day on, until the next step, the series' day value is amount. A
// null amount (a row that holds no value) means the series has no value on
// those days.
struct DayStep {
    Date day;
    Amount amount;

    friend bool operator==(const DayStep&, const DayStep&) = default;
};

// The statement ReadDaySteps runs: columns sum_date and sum_amount of the
// last row on or before firstDay, then of every row after firstDay up to
// lastDay, in that order (rows of one day in the order they were written).
// Preconditions: IsBalanceType(item.type), both days valid.
SeriesQuery DayStepsQuery(const GraphItem& item, const Date& firstDay, const Date& lastDay);

// The day values of item over firstDay .. lastDay as steps in ascending
// order of day, at most one per day:
// - when the series has a row on or before firstDay, the first step lies on
//   firstDay with the amount of the last such row (the value carried into
//   the range, rows of firstDay itself included);
// - then one step for every later day of the range that holds a row, with
//   the amount of that day's last row.
// The day value on a day d of the range is the amount of the last step on or
// before d; before the first step there is none. One query over the rows
// SummaryRowsOf names; a row whose day cannot be read is skipped. Throws
// Error. Preconditions: IsBalanceType(item.type), both days valid,
// firstDay <= lastDay.
std::vector<DayStep> ReadDaySteps(Database& db, const GraphItem& item, const Date& firstDay, const Date& lastDay);

// The day value on day according to steps (as ReadDaySteps gives them):
// the amount of the last step on or before day; nullopt before the first
// step and where that step's amount is not a valid amount.
std::optional<Amount> DayValueOn(const std::vector<DayStep>& steps, const Date& day);

}  // namespace brisvale
