// The lowest point of a balance series inside a period: the lowest of its
// day values over the period's days and the first day it holds. A week's or
// a month's end value hides a dip in the middle; this shows it. All periods
// of a table come from one query per series (see DayValues.h).
#pragma once

#include <string>
#include <vector>

#include "common/Amount.h"
#include "common/Date.h"
#include "graph/DayValues.h"
#include "graph/PeriodModel.h"

namespace brisvale {

class Database;
class SeriesCatalogue;
class UserInterface;
struct GraphItem;

// The lowest day value of a period and the earliest day with that value.
// Not found: the series has no value on any day of the period; amount is
// then a valid 0 and day invalid.
struct LowestPoint {
    bool found = false;
    Amount amount;
    Date day;

    friend bool operator==(const LowestPoint&, const LowestPoint&) = default;
};

// The lowest point over the days first .. last (both included) of the day
// values steps gives (DayValueOn): the value carried into first counts as
// first's value, so a balance that is low from before the period is low on
// its first day. Of equal lowest values the earliest day wins. Days without
// a value are left out. Precondition: first <= last, both valid.
LowestPoint LowestPointIn(const std::vector<DayStep>& steps, const Date& first, const Date& last);

// The lowest point of item in each of periods, in their order, from one
// ReadDaySteps over the days from the earliest start to the latest end.
// Throws Error. Preconditions: IsBalanceType(item.type), every period's
// days valid with start <= end.
std::vector<LowestPoint> FindLowestPoints(Database& db, const GraphItem& item, const std::vector<PeriodEntry>& periods);

// FindLowestPoints for series index of the catalogue, as the views ask for
// it: one entry per period, all not found for an index outside the
// catalogue or a series that is not a balance (IsBalanceType). A database
// error is shown through ReportError without a leading text and gives
// not found for every period.
std::vector<LowestPoint> LowestPointsOf(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, int index,
                                        const std::vector<PeriodEntry>& periods);

// "Nejnižší stav %s dne %s" with the amount in two decimals (FormatAmount)
// and the day (FormatDate); empty text when not found.
std::string LowestPointText(const LowestPoint& point);

}  // namespace brisvale
