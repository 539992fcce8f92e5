/*
 * Turns a series and a span of days into SQL, runs it and gives back a cell value, the texts of a
 * table row or the range for the chart's scale. Building and running are apart: the query
 * functions touch no database and answer nullopt when an item has no value, and QueryAmount binds
 * and runs what they built. SeriesCellTexts and FindScaleRange each hold one read transaction
 * across all their queries. An Error from a series' queries is reported on the spot and the work
 * goes on with the next cell or series. PlanRefresh runs no query and only picks table rows by
 * series type.
 */
#include "graph/SeriesValues.h"

#include <array>

#include "common/Error.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "db/StatementCache.h"
#include "series/GraphItem.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

SummaryRows SummaryRowsOf(const GraphItem& item) {
    // Tested before the type alone, because an account series shares its type with the total of
    // all accounts and would otherwise read the total's rows.
    if (IsAccountSeries(item)) {
        // The code is an account abbreviation from the books: bound, never
        // pasted, so any character in it is just data.
        if (item.type == sum_type::kBankAccounts) return {"SumBank", "Ucet = ?", item.code};
        return {"SumCash", "Pokl = ?", item.code};
    }
    const Variant type = static_cast<std::int64_t>(item.type);
    if (IsExpectedPaymentsType(item.type)) return {"SumOther", "sum_type = ?", type};
    // Every type not caught above ends here, an unknown one too, so callers check IsKnownType
    // first.
    return {"SumTotal", "sum_type = ?", type};
}

namespace {

// 1000 in the unit of Amount::value, where one whole is Amount::kScale.
constexpr std::int64_t kInitialScaleMax = 1000 * Amount::kScale;

// The documents behind an expected-payments type, for what falls due
// within a period.
struct DueSource {
    const char* table;
    const char* amount;
    const char* dueDay;
    // Carries its own trailing AND, so it can be pasted straight before the day column and left
    // empty for the document tables.
    const char* condition;  // in front of the day range, or empty
};

// These strings live as long as the program because DueSource keeps only pointers into them.
// Joined inside DueSourceOf, they would be gone by the time the query is built.
const std::string kOwnIncomeAnd = std::string(kOwnIncomeCondition) + " AND ";
const std::string kOwnExpenseAnd = std::string(kOwnExpenseCondition) + " AND ";

DueSource DueSourceOf(int type) {
    switch (type) {
        case sum_type::kIssuedInvoices: return {"VFaktury", "Proplatit", "Splatno", ""};
        case sum_type::kReceivables: return {"KnihPohl", "UhZbyva", "DatSpl", ""};
        case sum_type::kOwnIncomes: return {"OwnCash", "Castka", "Datum", kOwnIncomeAnd.c_str()};
        case sum_type::kReceivedInvoices: return {"PFaktury", "Proplatit", "Splatno", ""};
        case sum_type::kLiabilities: return {"KnihZav", "UhZbyva", "DatSpl", ""};
        // Own expenses share the table and columns of own incomes and differ only in the
        // condition. Any other type would land here as well, so the caller has to pass an
        // expected-payments type.
        default: return {"OwnCash", "Castka", "Datum", kOwnExpenseAnd.c_str()};
    }
}

// The amount in the first column of the query's first row (a null Amount
// when the row holds none or something that is not an amount); nullopt when
// there is no row. A refresh runs the same few statements for every cell,
// so they are kept on the connection, prepared once. Throws Error.
std::optional<Amount> QueryAmount(Database& db, const SeriesQuery& query) {
    const StatementCache::Lease statement = db.Statements().Get(query.sql);
    // Bind positions count from 1 while the vector counts from 0.
    for (std::size_t i = 0; i < query.params.size(); ++i) statement->Bind(static_cast<int>(i + 1), query.params[i]);
    // No row and a row without a value are kept apart: a sum over no documents still yields one
    // row holding NULL, which becomes a null Amount and not nullopt.
    if (!statement->Step()) return std::nullopt;
    const Variant value = ValueFromColumn(*statement, 0, ColumnKind::Currency);
    if (const auto* amount = std::get_if<Amount>(&value)) return *amount;
    return Amount::Null();
}

}  // namespace

std::optional<SeriesQuery> SeriesValueQuery(const GraphItem& item, const Date& from, const Date& to) {
    if (!IsKnownType(item.type) || !from.IsValid() || !to.IsValid()) return std::nullopt;
    if (IsExpectedPaymentsType(item.type)) {
        const Variant type = static_cast<std::int64_t>(item.type);
        switch (item.kind) {
            // The rows are cumulative, so the latest one before a limit is the whole answer. For a
            // period of 4 to 10 January this kind reads the last row before 11 January, and
            // kDueBefore the last row before 4 January.
            case series_kind::kDueUpToEnd:
                return SeriesQuery{
                    "SELECT sum_amount FROM SumOther WHERE sum_type = ? AND sum_date < ?"
                    " ORDER BY sum_date DESC LIMIT 1",
                    {type, SqlDayAfter(to)}};
            case series_kind::kDueBefore:
                return SeriesQuery{
                    "SELECT sum_amount FROM SumOther WHERE sum_type = ? AND sum_date < ?"
                    " ORDER BY sum_date DESC LIMIT 1",
                    {type, SqlDayStart(from)}};
            // What falls due inside the period is summed from the documents themselves. Only names
            // and conditions fixed in this code are pasted into the text; the days are bound.
            case series_kind::kDueWithin: {
                const DueSource source = DueSourceOf(item.type);
                return SeriesQuery{std::string("SELECT SUM(") + source.amount + ") AS sum_amount FROM " + source.table +
                                       " WHERE " + source.condition + source.dueDay + " >= ? AND " + source.dueDay +
                                       " < ?",
                                   {SqlDayStart(from), SqlDayAfter(to)}};
            }
            default: return std::nullopt;
        }
    }
    // A balance depends on the end of the period alone; from has to be valid but does not enter
    // the query.
    const SummaryRows rows = SummaryRowsOf(item);
    return SeriesQuery{std::string("SELECT sum_amount FROM ") + rows.table + " WHERE " + rows.filter +
                           " AND sum_date < ? ORDER BY sum_date DESC LIMIT 1",
                       {rows.key, SqlDayAfter(to)}};
}

std::optional<std::vector<SeriesQuery>> ScaleRangeQueries(const GraphItem& item, const Date& firstDay,
                                                          const Date& lastDay) {
    if (!IsKnownType(item.type) || !firstDay.IsValid() || !lastDay.IsValid()) return std::nullopt;
    // For the expected payments the cumulative rows stand for every kind.
    const SummaryRows rows = SummaryRowsOf(item);
    const std::string table = rows.table;
    const std::string filter = rows.filter;
    const std::string within = " WHERE " + filter + " AND sum_date >= ? AND sum_date < ?";
    // FindScaleRange picks these by position: carried value, highest, lowest. The carried value
    // includes rows of firstDay itself, since its limit is the day after. MAX and MIN give a row
    // even when no summary row is in range, and its NULL is then passed over as an invalid amount.
    return std::vector<SeriesQuery>{
        {"SELECT sum_amount FROM " + table + " WHERE " + filter + " AND sum_date < ? ORDER BY sum_date DESC LIMIT 1",
         {rows.key, SqlDayAfter(firstDay)}},
        {"SELECT MAX(sum_amount) AS maxSum FROM " + table + within,
         {rows.key, SqlDayStart(firstDay), SqlDayAfter(lastDay)}},
        {"SELECT MIN(sum_amount) AS minSum FROM " + table + within,
         {rows.key, SqlDayStart(firstDay), SqlDayAfter(lastDay)}},
    };
}

SeriesValue GetSeriesValue(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, int index,
                           const Date& from, const Date& to) {
    // Has to come before catalogue.At, since a table row may hold an index that is not in the
    // catalogue.
    if (index < 0 || index >= catalogue.Count()) return {};
    const std::optional<SeriesQuery> query = SeriesValueQuery(catalogue.At(index), from, to);
    if (!query) return {};
    try {
        const std::optional<Amount> amount = QueryAmount(db, *query);
        if (!amount) return {};
        return SeriesValue{true, *amount};
    } catch (const Error& error) {
        ReportError(ui, error);
        return {};
    }
}

std::string CellText(const SeriesValue& value, std::int64_t unit) {
    // A stored zero is a value and is written as one; only a missing row or a missing amount
    // becomes the dash.
    if (!value.found || !value.amount.IsValid()) return "-";
    return FormatAmount(value.amount, unit);
}

std::vector<std::string> SeriesCellTexts(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, int index,
                                         const std::vector<PeriodEntry>& periods, std::int64_t unit) {
    std::vector<std::string> texts;
    texts.reserve(periods.size());
    const ReadTransaction read(db);
    for (const PeriodEntry& period : periods) {
        // A failed query is reported and gives "-" for its cell, so the texts keep matching the
        // periods one to one.
        texts.push_back(CellText(GetSeriesValue(db, ui, catalogue, index, period.start, period.end), unit));
    }
    return texts;
}

RefreshPlan PlanRefresh(CellRefresh refresh, const SeriesCatalogue& catalogue, const std::vector<int>& rowSeries) {
    RefreshPlan plan;
    // The empty result for an index outside the catalogue equals no type, so such a row drops out
    // of the comparisons below without a check of its own.
    const auto typeOfRow = [&](std::size_t row) -> std::optional<int> {
        const int index = rowSeries[row];
        if (index < 0 || index >= catalogue.Count()) return std::nullopt;
        return catalogue.At(index).type;
    };
    switch (refresh) {
        case CellRefresh::AllValues:
            // No look at the catalogue here: a row whose index is outside it is rewritten too and
            // shows the dash.
            for (std::size_t row = 0; row < rowSeries.size(); ++row) plan.rows.push_back(static_cast<int>(row));
            plan.newScale = true;
            break;
        case CellRefresh::OwnItems:
            // The series that own items feed: their groups (3, 7), the totals
            // built from them (0, 4) and the free money (9, 10).
            for (std::size_t row = 0; row < rowSeries.size(); ++row) {
                const std::optional<int> type = typeOfRow(row);
                if (type && IsFedByOwnItems(*type)) {
                    plan.rows.push_back(static_cast<int>(row));
                }
            }
            plan.newScale = !plan.rows.empty();
            break;
        case CellRefresh::Coefficient:
            for (std::size_t row = 0; row < rowSeries.size(); ++row) {
                if (typeOfRow(row) == sum_type::kFreeMoneyWithCoefficient) {
                    plan.rows.push_back(static_cast<int>(row));
                    // Leaves the loop, not the switch, so only the first matching row is planned.
                    break;
                }
            }
            plan.newScale = false;
            break;
    }
    return plan;
}

ScaleRange FindScaleRange(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, const Date& firstDay,
                          const Date& lastDay) {
    ScaleRange range{Amount::FromTenThousandths(0), Amount::FromTenThousandths(kInitialScaleMax)};
    std::array<bool, sum_type::kCount> marked{};
    const ReadTransaction read(db);
    for (const GraphItem& item : catalogue.Items()) {
        // IsKnownType is tested before marked is read, because the type serves as the index into
        // it.
        if (item.shown == 0 || !IsKnownType(item.type) || marked[static_cast<std::size_t>(item.type)]) continue;
        const std::optional<std::vector<SeriesQuery>> queries = ScaleRangeQueries(item, firstDay, lastDay);
        if (!queries) continue;
        // Inside the loop, so an error costs only the rest of this series and what its earlier
        // queries added to the range stays.
        try {
            // The value carried into the range can only raise the top: the
            // chart starts at the zero line anyway.
            const std::optional<Amount> carried = QueryAmount(db, (*queries)[0]);
            if (carried && carried->IsValid() && carried->value > range.max.value) range.max = *carried;
            const std::optional<Amount> highest = QueryAmount(db, (*queries)[1]);
            if (highest && highest->IsValid() && highest->value > range.max.value) range.max = *highest;
            const std::optional<Amount> lowest = QueryAmount(db, (*queries)[2]);
            if (lowest && lowest->IsValid() && lowest->value < range.min.value) range.min = *lowest;

            // Once a total has been examined its components are not: the
            // range follows the total, not each part of it.
            const auto mark = [&](std::initializer_list<int> types) {
                for (int type : types) marked[static_cast<std::size_t>(type)] = true;
            };
            using namespace sum_type;
            // Marks work only forwards in catalogue order: a component listed before its total has
            // already been examined by then, which costs queries but does not spoil the range.
            if (item.type == kExpectedIncomes) mark({kIssuedInvoices, kReceivables, kOwnIncomes});
            if (item.type == kExpectedExpenses) mark({kReceivedInvoices, kLiabilities, kOwnExpenses});
            if (item.type == kFinancialMeans) mark({kBankAccounts, kCashDesks});
            // One account says nothing about the others or about the total.
            if (!IsAccountSeries(item)) mark({item.type});
        } catch (const Error& error) {
            ReportError(ui, error);
        }
    }
    return range;
}

}  // namespace brisvale
