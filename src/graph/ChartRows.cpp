#include "graph/ChartRows.h"

#include "db/Database.h"
#include "db/Recordset.h"
#include "series/GraphItem.h"

namespace brisvale {

namespace {

bool IsAccountSeries(const GraphItem& item) {
    return (item.type == 11 || item.type == 12) && item.kind != series_kind::kWhole;
}

bool IsExpectedPaymentsType(int type) {
    return type == 1 || type == 2 || type == 3 || type == 5 || type == 6 || type == 7;
}

// "YYYY-MM-DD": every stored time of that day sorts at or after it.
std::string DayStart(const Date& day) { return day.ToSqlText().substr(0, 10); }

// The bound just past the whole of day.
std::string DayAfter(const Date& day) {
    const Date next = day.AddDays(1);
    // Nothing follows 31 December 9999; this text still sorts after every
    // time of that day.
    return next.IsValid() ? DayStart(next) : "9999-12-32";
}

}  // namespace

std::optional<SeriesQuery> ChartRowsQuery(const GraphItem& item, const Date& firstDay, const Date& lastDay) {
    if (item.type < 0 || item.type > 12 || !firstDay.IsValid() || !lastDay.IsValid()) return std::nullopt;
    std::string table = "SumTotal";
    std::string filter = "sum_type = ?";
    Variant key = static_cast<std::int64_t>(item.type);
    if (IsAccountSeries(item)) {
        // An account code comes from the books: bound, never pasted.
        table = item.type == 11 ? "SumBank" : "SumCash";
        filter = item.type == 11 ? "Ucet = ?" : "Pokl = ?";
        key = item.code;
    } else if (IsExpectedPaymentsType(item.type)) {
        table = "SumOther";
    }
    // The row before the range sets the level the line comes in at; UNION
    // (not UNION ALL) keeps a row that is stored twice from being drawn twice.
    const std::string sql = "SELECT sum_date, sum_amount FROM (SELECT sum_date, sum_amount FROM " + table +
                            " WHERE " + filter +
                            " AND sum_date < ? ORDER BY sum_date DESC LIMIT 1)"
                            " UNION SELECT sum_date, sum_amount FROM " +
                            table + " WHERE " + filter + " AND sum_date >= ? AND sum_date < ? ORDER BY sum_date";
    return SeriesQuery{sql, {key, DayStart(firstDay), key, DayStart(firstDay), DayAfter(lastDay)}};
}

std::vector<ChartRow> ReadChartRows(Database& db, const GraphItem& item, const Date& firstDay, const Date& lastDay) {
    std::vector<ChartRow> rows;
    const std::optional<SeriesQuery> query = ChartRowsQuery(item, firstDay, lastDay);
    if (!query) return rows;
    Statement statement = db.Prepare(query->sql);
    for (std::size_t i = 0; i < query->params.size(); ++i) statement.Bind(static_cast<int>(i + 1), query->params[i]);
    while (statement.Step()) {
        ChartRow row;
        const Variant day = ValueFromColumn(statement.Handle(), 0, ColumnKind::DateTime);
        if (const auto* d = std::get_if<Date>(&day)) row.day = *d;
        const Variant amount = ValueFromColumn(statement.Handle(), 1, ColumnKind::Currency);
        row.amount = std::holds_alternative<Amount>(amount) ? std::get<Amount>(amount) : Amount::Null();
        rows.push_back(row);
    }
    return rows;
}

}  // namespace brisvale
