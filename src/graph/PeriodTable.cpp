/*
 * Holds the figures of the graph view: one row per shown series, with its value in each period,
 * its chart rows and its lowest points, plus the scale the chart is drawn to. FillRows takes the
 * series from the catalogue and SetPeriods the columns; both leave the rows without values until
 * Refresh or RefreshShownSeries passes through Read, which does the querying for cells, charts and
 * scale. The lowest points are read apart, when first asked for, and kept in the row. The other
 * methods answer from what was last read, and rows refer to their series by catalogue index, so
 * lookups check that index against the catalogue they are given.
 */
#include "graph/PeriodTable.h"

#include <algorithm>
#include <optional>

#include "common/Error.h"
#include "db/Database.h"
#include "graph/ChartRows.h"
#include "series/GraphItem.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

namespace {

constexpr std::int64_t kInitialScaleMax = 1000 * Amount::kScale;

// The scale that stands while there is nothing to measure, 0 to 1000: before the first read, and
// after a new scale is asked for without a database or periods.
ScaleRange InitialRange() {
    return {Amount::FromTenThousandths(0), Amount::FromTenThousandths(kInitialScaleMax)};
}

// The series whose cells warn of a value below the reserve: the money the
// company can count on, not the single accounts or the expected payments.
bool WarnsBelowReserve(int type) {
    return type == sum_type::kFinancialMeans || type == sum_type::kFreeMoney ||
           type == sum_type::kFreeMoneyWithCoefficient;
}

}  // namespace

PeriodTable::PeriodTable() : range_(InitialRange()) {}

// Every row starts with empty values, which marks it as not yet read; RefreshShownSeries relies on
// that mark.
void PeriodTable::FillRows(const SeriesCatalogue& catalogue) {
    rows_.clear();
    for (int i = 0; i < catalogue.Count(); ++i) {
        const GraphItem& item = catalogue.At(i);
        if (item.shown != 0) rows_.push_back(Row{i, item.code, {}, std::nullopt, std::nullopt});
    }
}

// Walks the shown series and the rows in step, so order counts as well as membership. With rows A,
// B, C and only A and C still shown, C meets row B and the answer is true.
bool PeriodTable::RowsOutOfDate(const SeriesCatalogue& catalogue) const {
    std::size_t row = 0;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const GraphItem& item = catalogue.At(i);
        if (item.shown == 0) continue;
        if (row >= rows_.size() || rows_[row].series != i || rows_[row].code != item.code) return true;
        ++row;
    }
    // Rows left over after the last shown series are stale too: rows A, B against a lone shown A
    // end with row 1 of 2.
    return row != rows_.size();
}

// Everything read belongs to the old periods and is dropped, while series and code stay. Until the
// next refresh Value gives the default value for these rows.
void PeriodTable::SetPeriods(std::vector<PeriodEntry> periods) {
    periods_ = std::move(periods);
    for (Row& row : rows_) row = Row{row.series, std::move(row.code), {}, std::nullopt, std::nullopt};
}

RefreshPlan PeriodTable::Refresh(CellRefresh refresh, Database* db, UserInterface& ui,
                                 const SeriesCatalogue& catalogue) {
    const std::vector<int> series = RowSeries();
    const RefreshPlan plan = PlanRefresh(refresh, catalogue, series);
    std::vector<int> chartRows;
    switch (refresh) {
        case CellRefresh::AllValues:
        case CellRefresh::OwnItems: chartRows = plan.rows; break;
        case CellRefresh::Coefficient:
            // Only the first such row gets new cells, but the chart draws
            // every series of the free money with the coefficient, and the
            // coefficient moves each of them.
            for (std::size_t row = 0; row < series.size(); ++row) {
                const int index = series[row];
                if (index >= 0 && index < catalogue.Count() &&
                    catalogue.At(index).type == sum_type::kFreeMoneyWithCoefficient) {
                    chartRows.push_back(static_cast<int>(row));
                }
            }
            break;
    }
    Read(plan.rows, chartRows, plan.newScale, db, ui, catalogue);
    return plan;
}

// Rebuilds the rows after the choice of shown series changed and queries only those that have no
// values yet. The scale is always determined anew.
RefreshPlan PeriodTable::RefreshShownSeries(Database* db, UserInterface& ui, const SeriesCatalogue& catalogue) {
    std::vector<Row> before = std::move(rows_);
    FillRows(catalogue);
    RefreshPlan plan;
    plan.newScale = true;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // Index and code must both match, since an index alone may name another series once the
        // catalogue has changed. A row without values is not worth keeping and is read like a new
        // one.
        const auto kept = std::find_if(before.begin(), before.end(), [&](const Row& old) {
            return old.series == rows_[row].series && old.code == rows_[row].code && !old.values.empty();
        });
        if (kept != before.end()) {
            // The chart rows and any lowest points move along with the values.
            rows_[row] = std::move(*kept);
        } else {
            plan.rows.push_back(static_cast<int>(row));
        }
    }
    Read(plan.rows, plan.rows, plan.newScale, db, ui, catalogue);
    return plan;
}

void PeriodTable::Read(const std::vector<int>& rows, const std::vector<int>& chartRows, bool newScale, Database* db,
                       UserInterface& ui, const SeriesCatalogue& catalogue) {
    // One transaction: every value, chart row and scale query of the
    // refresh sees the same database, and SQLite takes its lock once.
    std::optional<ReadTransaction> read;
    if (db != nullptr) read.emplace(*db);

    for (const int r : rows) {
        Row& row = rows_[static_cast<std::size_t>(r)];
        // Sized even without a database, so the row has one default value per period and no longer
        // counts as unread.
        row.values.assign(periods_.size(), SeriesValue{});
        // The lowest points came from the earlier read; dropping them makes LowestPoints query
        // again.
        row.lowest.reset();
        if (db == nullptr) continue;
        for (std::size_t period = 0; period < periods_.size(); ++period) {
            row.values[period] =
                GetSeriesValue(*db, ui, catalogue, row.series, periods_[period].start, periods_[period].end);
        }
    }

    // Also set by the first chart error below: the remaining rows then lose their old chart
    // without a query, and the user sees one message instead of one per series.
    bool failed = db == nullptr || periods_.empty();
    for (const int r : chartRows) {
        Row& row = rows_[static_cast<std::size_t>(r)];
        row.chart.reset();
        if (failed || row.series < 0 || row.series >= catalogue.Count()) continue;
        try {
            row.chart = ReadChartRows(*db, catalogue.At(row.series), periods_.front().start, periods_.back().end);
        } catch (const Error& error) {
            ReportError(ui, error);
            failed = true;
        }
    }

    if (!newScale) return;
    range_ = db != nullptr && !periods_.empty()
                 ? FindScaleRange(*db, ui, catalogue, periods_.front().start, periods_.back().end)
                 : InitialRange();
}

int PeriodTable::SeriesOfRow(int row) const {
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].series : -1;
}

std::vector<int> PeriodTable::RowSeries() const {
    std::vector<int> series;
    series.reserve(rows_.size());
    for (const Row& row : rows_) series.push_back(row.series);
    return series;
}

std::string PeriodTable::CodeOfRow(int row) const {
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].code : std::string();
}

// The period is checked against the row's own values, not against the periods, because the values
// are empty between SetPeriods and the next refresh.
SeriesValue PeriodTable::Value(int row, int period) const {
    if (row < 0 || row >= RowCount() || period < 0) return {};
    const std::vector<SeriesValue>& values = rows_[static_cast<std::size_t>(row)].values;
    return static_cast<std::size_t>(period) < values.size() ? values[static_cast<std::size_t>(period)] : SeriesValue{};
}

std::string PeriodTable::CellText(int row, int period) const {
    return brisvale::CellText(Value(row, period), kUnitHundredth);
}

bool PeriodTable::BelowReserve(int row, int period, const SeriesCatalogue& catalogue, Amount reserve) const {
    // A null or zero reserve turns the warning off, so negative values do not warn then.
    if (!reserve.IsValid() || reserve.value == 0) return false;
    const int index = SeriesOfRow(row);
    if (index < 0 || index >= catalogue.Count() || !WarnsBelowReserve(catalogue.At(index).type)) return false;
    const SeriesValue value = Value(row, period);
    // Strictly below: with a reserve of 500, a value of 500 does not warn and 499.99 does.
    return value.found && value.amount.IsValid() && value.amount.value < reserve.value;
}

// Null means the chart was not read or its query failed; an empty list means it was read and the
// series has no rows. The pointer holds only until the rows are next filled, refreshed or given
// new periods.
const std::vector<ChartRow>* PeriodTable::ChartRowsOf(int row) const {
    if (row < 0 || row >= RowCount()) return nullptr;
    const std::optional<std::vector<ChartRow>>& chart = rows_[static_cast<std::size_t>(row)].chart;
    return chart ? &*chart : nullptr;
}

// Each entry keeps its table row number, which may skip values where a row has no chart. The
// entries point into the catalogue and this table, so they must not outlive a change to either.
std::vector<ChartedSeries> PeriodTable::Charted(const SeriesCatalogue& catalogue) const {
    std::vector<ChartedSeries> charted;
    for (int row = 0; row < RowCount(); ++row) {
        const int index = SeriesOfRow(row);
        const std::vector<ChartRow>* chartRows = ChartRowsOf(row);
        if (chartRows == nullptr || index < 0 || index >= catalogue.Count()) continue;
        const GraphItem& item = catalogue.At(index);
        if (IsKnownType(item.type)) charted.push_back({row, &item, chartRows});
    }
    return charted;
}

// Empty only for a row outside the table or without periods; otherwise one entry per period, in
// order.
std::vector<LowestPoint> PeriodTable::LowestPoints(int row, Database& db, UserInterface& ui,
                                                   const SeriesCatalogue& catalogue) {
    if (row < 0 || row >= RowCount()) return {};
    Row& r = rows_[static_cast<std::size_t>(row)];
    if (r.lowest) return *r.lowest;
    const std::vector<LowestPoint> none(periods_.size());
    // FindLowestPoints requires a balance series, so other types get not found for every period,
    // and that answer is kept like a real one.
    if (periods_.empty() || r.series < 0 || r.series >= catalogue.Count() ||
        !IsBalanceType(catalogue.At(r.series).type)) {
        r.lowest = none;
        return none;
    }
    try {
        r.lowest = FindLowestPoints(db, catalogue.At(r.series), periods_);
    } catch (const Error& error) {
        ReportError(ui, error);
        // Not stored in the row, so the next call tries the query again.
        return none;
    }
    return *r.lowest;
}

}  // namespace brisvale
