// The summary rows a series of the chart is drawn from: the row that carries
// the series' level into the visible days, then every row within them.
#pragma once

#include <optional>
#include <vector>

#include "common/Date.h"
#include "graph/ChartGeometry.h"
#include "graph/SeriesValues.h"

namespace brisvale {

class Database;
struct GraphItem;

// The statement ReadChartRows runs for item over firstDay .. lastDay, with
// its parameters in bind order; its columns are the day and the amount.
// Balances and totals read SumTotal, one bank account or cash desk SumBank
// or SumCash by its code (bound as a value), the expected payments SumOther
// whatever their kind. nullopt for a type outside 0 .. 12 or an invalid day.
std::optional<SeriesQuery> ChartRowsQuery(const GraphItem& item, const Date& firstDay, const Date& lastDay);

// The rows of item for the chart: the last row before firstDay (when there
// is one) followed by the rows of the days firstDay .. lastDay, in ascending
// order of their day. Rows that agree in every column count once. A day
// that cannot be read is an invalid Date, an amount that cannot be read a
// null Amount. Empty when ChartRowsQuery has no statement. Throws Error.
std::vector<ChartRow> ReadChartRows(Database& db, const GraphItem& item, const Date& firstDay, const Date& lastDay);

}  // namespace brisvale
