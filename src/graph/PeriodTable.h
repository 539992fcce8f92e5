// The graph view's period table as data: one row per shown series with its
// value for every period, and the rows the chart draws each series from.
// A refresh reads everything it rewrites at once, inside one read
// transaction, so that the table, the warnings, the tooltips, the export
// and the chart all show the same moment of the database and a repaint
// never has to ask the database again (which another program may hold
// locked just then).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/Amount.h"
#include "graph/ChartGeometry.h"
#include "graph/LowestPoint.h"
#include "graph/PeriodModel.h"
#include "graph/SeriesValues.h"

namespace brisvale {

class Database;
class SeriesCatalogue;
class UserInterface;
struct GraphItem;

// A row of the table whose series the chart can draw: the row, its series
// in the catalogue and the chart rows last read for it.
struct ChartedSeries {
    int row = -1;
    const GraphItem* item = nullptr;
    const std::vector<ChartRow>* chartRows = nullptr;
};

class PeriodTable {
public:
    // An empty table: no rows, no periods, the scale range 0 .. 1000.
    PeriodTable();

    // One row per shown series of catalogue (shown != 0), in catalogue
    // order, each remembering the series' index and code; nothing is read,
    // so every value is not found and no series has chart rows until the
    // next refresh.
    void FillRows(const SeriesCatalogue& catalogue);

    // Whether the rows no longer stand for the shown series of catalogue:
    // another count, another index or another code on some row (an import
    // rebuilds the account series and with them the indexes).
    bool RowsOutOfDate(const SeriesCatalogue& catalogue) const;

    // The periods the columns stand for, in order. Every value is forgotten
    // (not found) and no series has chart rows until the next refresh.
    void SetPeriods(std::vector<PeriodEntry> periods);

    // Reads what refresh rewrites (PlanRefresh over the rows) from db, all
    // inside one read transaction: the value of every period of the
    // planned rows (GetSeriesValue), the chart rows of the series whose
    // data the refresh is about (every row for AllValues, the planned rows
    // for OwnItems, every row of the free money with the coefficient for
    // Coefficient), and the scale range (FindScaleRange) when the plan asks
    // for a new scale. Without a database (db null) the planned rows lose
    // their values and chart rows, and a new scale range is 0 .. 1000.
    // Database errors are shown through ReportError without a leading text
    // as GetSeriesValue and FindScaleRange show them; of the chart rows the
    // first failure is shown once and ends the reading, so the series
    // behind it draw nothing until the next refresh. Returns the plan.
    RefreshPlan Refresh(CellRefresh refresh, Database* db, UserInterface& ui, const SeriesCatalogue& catalogue);

    // After the shown series changed: FillRows, keeping what was read for
    // a row whose series (index and code) was a row before, then reading
    // the values and chart rows of the new rows and a new scale range, as
    // Refresh reads them. Returns the rows read (ascending) with a new scale.
    RefreshPlan RefreshShownSeries(Database* db, UserInterface& ui, const SeriesCatalogue& catalogue);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int PeriodCount() const { return static_cast<int>(periods_.size()); }
    const std::vector<PeriodEntry>& Periods() const { return periods_; }

    // The catalogue index of row's series, or -1 for a row that does not
    // exist. The series index of every row, in row order.
    int SeriesOfRow(int row) const;
    std::vector<int> RowSeries() const;
    // The code row's series had when the row was made; empty for a row that
    // does not exist.
    std::string CodeOfRow(int row) const;

    // The value last read for row and period; not found for a cell that
    // does not exist or was not read.
    SeriesValue Value(int row, int period) const;
    // The cell's text as every refresh writes it: CellText with two
    // decimals ("1 234,57", "-").
    std::string CellText(int row, int period) const;

    // Whether the cell is warned of: its series is the financial means or
    // the free money (types 8, 9, 10), reserve is set (valid and not 0)
    // and the cell's value was found and lies strictly below reserve.
    bool BelowReserve(int row, int period, const SeriesCatalogue& catalogue, Amount reserve) const;

    // The chart rows last read for row's series (ReadChartRows over the
    // first period's start .. the last period's end), or nullptr when none
    // were read: a row that does not exist, a refresh still to come, no
    // database, or a failure at or before this row's series.
    const std::vector<ChartRow>* ChartRowsOf(int row) const;

    // The rows the chart draws, in row order: those with chart rows whose
    // series lies in catalogue and has a known type. The pointers live as
    // long as the table and catalogue stay unchanged.
    std::vector<ChartedSeries> Charted(const SeriesCatalogue& catalogue) const;

    // The range the chart's scale is built on, from the last refresh that
    // asked for a new scale.
    const ScaleRange& Range() const { return range_; }

    // The lowest point of row's series in each period, as LowestPointsOf
    // gives them: read with one query at the first asking after the row's
    // values were read, and kept with them until they are read again. Empty
    // for a row that does not exist. A database error is shown through
    // ReportError without a leading text and gives not found for every
    // period; nothing is kept then, so the next asking reads again.
    std::vector<LowestPoint> LowestPoints(int row, Database& db, UserInterface& ui, const SeriesCatalogue& catalogue);

private:
    struct Row {
        int series = -1;
        std::string code;
        std::vector<SeriesValue> values;  // one per period once read, else empty
        std::optional<std::vector<ChartRow>> chart;
        std::optional<std::vector<LowestPoint>> lowest;
    };

    // Reads the values of rows and the chart rows of chartRows (both
    // ascending), and the scale range when newScale.
    void Read(const std::vector<int>& rows, const std::vector<int>& chartRows, bool newScale, Database* db,
              UserInterface& ui, const SeriesCatalogue& catalogue);

    std::vector<Row> rows_;
    std::vector<PeriodEntry> periods_;
    ScaleRange range_;
};

}  // namespace brisvale
