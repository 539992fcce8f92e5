// The value of a series for a period, the text of a period-table cell, which
// cells each refresh rewrites, and the range of values the chart's scale is
// built on. Everything reads the summary tables (and, for what falls due
// within a period, the document tables and own items); nothing writes.
//
// Whole days are compared as half-open ranges on the ISO text of the day
// columns ("on or before day E" is "col < the day after E"), so the indexes
// on (series, day) and on the documents' due days serve every query.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Amount.h"
#include "common/Date.h"
#include "common/Variant.h"
#include "graph/PeriodModel.h"

namespace brisvale {

class Database;
class SeriesCatalogue;
class UserInterface;
struct GraphItem;

// The outcome of GetSeriesValue. Not found: amount is a valid 0. Found: the
// stored amount, which is a null Amount when the row holds no value (also a
// sum over no documents).
struct SeriesValue {
    bool found = false;
    Amount amount;

    friend bool operator==(const SeriesValue&, const SeriesValue&) = default;
};

// The value of series index of the catalogue for the period of the days
// from .. to (both included):
// - balances and totals (types 0, 4, 8, 9, 10; 11 and 12 of kind −1): the
//   series' last SumTotal row on or before to;
// - one bank account or cash desk (type 11 or 12 with an account key): its
//   last SumBank or SumCash row on or before to, the code bound as a value;
// - expected payments (types 1, 2, 3, 5, 6, 7): kind 2 the last SumOther row
//   on or before to, kind 0 the last one strictly before from, kind 1 the
//   sum of the source documents due from .. to.
// Not found for an index outside the catalogue, a type outside 0 .. 12, a
// kind of an expected-payments type other than 0, 1, 2, an invalid date,
// and a query without a row. A database error is shown through
// ReportError without a leading text and gives not found.
SeriesValue GetSeriesValue(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, int index,
                           const Date& from, const Date& to);

// A cell's text: the amount written by FormatAmount with unit, or "-" when
// the series was not found or its amount is missing.
std::string CellText(const SeriesValue& value, std::int64_t unit);

// The texts of one table row: series index for every period, in order, as
// GetSeriesValue and CellText give them.
std::vector<std::string> SeriesCellTexts(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, int index,
                                         const std::vector<PeriodEntry>& periods, std::int64_t unit);

// The three ways the period table's cells are rewritten.
enum class CellRefresh {
    AllValues,    // after a layout, a change of the shown series, new data
    OwnItems,     // after own expected items changed
    Coefficient,  // after the coefficient changed
};

// What one refresh rewrites. Every refresh writes its cells alike, with two
// decimals (CellText with kUnitHundredth).
struct RefreshPlan {
    std::vector<int> rows;  // table rows to rewrite, in ascending order
    bool newScale = false;  // afterwards recompute the scale and repaint the chart
};

// The plan of refresh for a table whose row r shows the series
// rowSeries[r]. AllValues: every row, new scale. OwnItems: the rows whose
// series has type 0, 3, 4, 7, 9 or 10, new scale when there is such a row.
// Coefficient: the first row whose series has type 10 (none without one), no
// new scale. A row whose series index lies outside the catalogue is never
// rewritten by the last two.
RefreshPlan PlanRefresh(CellRefresh refresh, const SeriesCatalogue& catalogue, const std::vector<int>& rowSeries);

struct ScaleRange {
    Amount min;
    Amount max;

    friend bool operator==(const ScaleRange&, const ScaleRange&) = default;
};

// The lowest and highest value that the shown series take over the days
// firstDay .. lastDay, for the chart's scale. Starts from 0 .. 1000 and only
// ever widens: per series the value carried in from firstDay (can raise
// max), the highest and the lowest row within the days. One examined series
// stands for its group: P for its components 1, 2, 3; V for 5, 6, 7; FPC for
// 11 and 12 (account series included); one series of an expected-payments
// type for the other two kinds, whose range is taken over the cumulative
// rows. A database error is shown through ReportError without a leading
// text; that series keeps what its earlier queries found, marks nothing, and
// the next series is examined.
ScaleRange FindScaleRange(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, const Date& firstDay,
                          const Date& lastDay);

// One statement with its parameters, in bind order.
struct SeriesQuery {
    std::string sql;
    std::vector<Variant> params;
};

// Where a series' summary rows live: the table, the condition that picks the
// series, and the value that condition takes (an account's code is bound,
// never pasted). The series values and the chart both read through it, so
// they can never disagree on a series' rows.
struct SummaryRows {
    const char* table;
    const char* filter;
    Variant key;
};

// The summary rows of item: SumBank or SumCash by code for one account or
// cash desk, SumOther by type for the expected payments (whatever the kind),
// SumTotal by type for the rest. Precondition: IsKnownType(item.type).
SummaryRows SummaryRowsOf(const GraphItem& item);

// The statement GetSeriesValue runs for item over from .. to; nullopt when
// the item has no value (type or kind out of range, invalid date). Its one
// column is the amount.
std::optional<SeriesQuery> SeriesValueQuery(const GraphItem& item, const Date& from, const Date& to);

// The three statements FindScaleRange runs for item over firstDay ..
// lastDay: the value carried in, the highest and the lowest in the range;
// nullopt for a type outside 0 .. 12 or an invalid date.
std::optional<std::vector<SeriesQuery>> ScaleRangeQueries(const GraphItem& item, const Date& firstDay,
                                                          const Date& lastDay);

}  // namespace brisvale
