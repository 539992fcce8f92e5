#include "graph/DayValues.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "db/Database.h"
#include "db/Recordset.h"
#include "series/GraphItem.h"

namespace brisvale {

SeriesQuery DayStepsQuery(const GraphItem& item, const Date& firstDay, const Date& lastDay) {
    const SummaryRows rows = SummaryRowsOf(item);
    const std::string table = rows.table;
    const std::string filter = rows.filter;
    // The carried row is the one GetSeriesValue would take for firstDay: the
    // latest day, and of rows on one day the one written last. The rowid
    // keeps the rows of one day in the order they were written, so the last
    // of them is the day's value here too.
    const std::string sql =
        "SELECT sum_date, sum_amount FROM ("
        "SELECT * FROM (SELECT 0 AS part, sum_date, sum_amount, rowid AS seq FROM " +
        table + " WHERE " + filter +
        " AND sum_date < ? ORDER BY sum_date DESC, rowid DESC LIMIT 1)"
        " UNION ALL SELECT 1, sum_date, sum_amount, rowid FROM " +
        table + " WHERE " + filter + " AND sum_date >= ? AND sum_date < ?) ORDER BY part, sum_date, seq";
    const std::string afterFirst = SqlDayAfter(firstDay);
    return SeriesQuery{sql, {rows.key, afterFirst, rows.key, afterFirst, SqlDayAfter(lastDay)}};
}

std::vector<DayStep> ReadDaySteps(Database& db, const GraphItem& item, const Date& firstDay, const Date& lastDay) {
    const SeriesQuery query = DayStepsQuery(item, firstDay, lastDay);
    Statement statement = db.Prepare(query.sql);
    for (std::size_t i = 0; i < query.params.size(); ++i) statement.Bind(static_cast<int>(i + 1), query.params[i]);

    std::vector<DayStep> steps;
    while (statement.Step()) {
        // A NULL day reads as empty text, which is no valid day.
        const Date rowDay = Date::FromIsoText(statement.TextAt(0));
        if (!rowDay.IsValid()) continue;
        // Only the carried row can lie before the range: it holds the value
        // of the range's first day.
        const Date day = rowDay < firstDay ? firstDay : rowDay;
        const Variant value = ValueFromColumn(statement, 1, ColumnKind::Currency);
        const auto* amount = std::get_if<Amount>(&value);
        const Amount stepAmount = amount != nullptr ? *amount : Amount::Null();
        if (!steps.empty() && steps.back().day == day) {
            steps.back().amount = stepAmount;  // a later row of the same day
        } else {
            steps.push_back(DayStep{day, stepAmount});
        }
    }
    return steps;
}

std::optional<Amount> DayValueOn(const std::vector<DayStep>& steps, const Date& day) {
    // The first step after day; the one before it holds day's value.
    const auto after = std::upper_bound(steps.begin(), steps.end(), day,
                                        [](const Date& d, const DayStep& step) { return d < step.day; });
    if (after == steps.begin()) return std::nullopt;
    const Amount amount = std::prev(after)->amount;
    if (!amount.IsValid()) return std::nullopt;
    return amount;
}

}  // namespace brisvale
