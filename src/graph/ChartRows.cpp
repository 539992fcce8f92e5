/*
 * Builds and runs the SQL that fetches a series' rows. ChartRowsQuery takes table, filter and key
 * from SummaryRowsOf; ReadChartRows binds the parameters and turns each result row into a
 * ChartRow. Table and filter become part of the SQL text, while the key and the days are bound as
 * values.
 */
#include "graph/ChartRows.h"

#include "db/Database.h"
#include "db/Recordset.h"
#include "series/GraphItem.h"

namespace brisvale {

std::optional<SeriesQuery> ChartRowsQuery(const GraphItem& item, const Date& firstDay, const Date& lastDay) {
    if (!IsKnownType(item.type) || !firstDay.IsValid() || !lastDay.IsValid()) return std::nullopt;
    const SummaryRows rows = SummaryRowsOf(item);
    const std::string table = rows.table;
    const std::string filter = rows.filter;
    const Variant& key = rows.key;
    // The row before the range sets the level the line comes in at; UNION
    // (not UNION ALL) keeps a row that is stored twice from being drawn twice.
    const std::string sql = "SELECT sum_date, sum_amount FROM (SELECT sum_date, sum_amount FROM " + table + " WHERE " +
                            filter +
                            " AND sum_date < ? ORDER BY sum_date DESC LIMIT 1)"
                            " UNION SELECT sum_date, sum_amount FROM " +
                            table + " WHERE " + filter + " AND sum_date >= ? AND sum_date < ? ORDER BY sum_date";
    // The order follows the question marks. The filter stands in both halves, so its key is bound
    // twice. The end is the day after lastDay, compared with <, which takes in rows at any time of
    // the last day.
    return SeriesQuery{sql, {key, SqlDayStart(firstDay), key, SqlDayStart(firstDay), SqlDayAfter(lastDay)}};
}

std::vector<ChartRow> ReadChartRows(Database& db, const GraphItem& item, const Date& firstDay, const Date& lastDay) {
    std::vector<ChartRow> rows;
    const std::optional<SeriesQuery> query = ChartRowsQuery(item, firstDay, lastDay);
    if (!query) return rows;
    Statement statement = db.Prepare(query->sql);
    // SQL parameters are numbered from 1, the vector from 0.
    for (std::size_t i = 0; i < query->params.size(); ++i) statement.Bind(static_cast<int>(i + 1), query->params[i]);
    while (statement.Step()) {
        ChartRow row;
        const Variant day = ValueFromColumn(statement, 0, ColumnKind::DateTime);
        // Otherwise the day stays an invalid Date and the row is kept.
        if (const auto* d = std::get_if<Date>(&day)) row.day = *d;
        const Variant amount = ValueFromColumn(statement, 1, ColumnKind::Currency);
        row.amount = std::holds_alternative<Amount>(amount) ? std::get<Amount>(amount) : Amount::Null();
        rows.push_back(row);
    }
    return rows;
}

}  // namespace brisvale
