// The period table's refresh on the database of a million-document demo
// agenda: the whole table (every series of the catalogue, every period, and
// the chart's scale over all of them) and the graph view's own refresh of
// its shown series, for days, weeks and months. Beside each, in the same
// run, the baseline: the same cells and scale queries, each statement
// prepared anew, on a copy of the file that has only the indexes of the
// earlier schema. Times are processor time of this process, per refresh;
// the ratio is refresh / baseline. Then the refresh of the graph view's
// model (PeriodTable: the cells, the scale and the chart's rows in one read
// transaction) against what the view read before it had one: the same
// cells and scale, and the chart's rows that its next repaint read.
//
//   refresh_bench [DATABASE [RUNS]]   (default: write and import a 1 000 000-document agenda; 31 runs)
//
// A given DATABASE is copied, never changed.
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "graph/ChartRows.h"
#include "graph/PeriodModel.h"
#include "graph/PeriodTable.h"
#include "graph/SeriesValues.h"
#include "series/SeriesCatalogue.h"

namespace {

namespace fs = std::filesystem;
using namespace brisvale;

// The indexes of the schema before the covering ones.
constexpr const char* kEarlierIndexes[] = {
    "CREATE INDEX SzUcPokl_Kind ON SzUcPokl (UcPokl, Zkrat)",
    "CREATE INDEX BankKnih_DatPlat ON BankKnih (DatPlat)",
    "CREATE INDEX BankKnih_Ucet ON BankKnih (Ucet, DatPlat)",
    "CREATE INDEX PoklKnih_DatPlat ON PoklKnih (DatPlat)",
    "CREATE INDEX PoklKnih_Pokl ON PoklKnih (Pokl, DatPlat)",
    "CREATE INDEX KnihPohl_DatSpl ON KnihPohl (DatSpl)",
    "CREATE INDEX KnihZav_DatSpl ON KnihZav (DatSpl)",
    "CREATE INDEX VFaktury_Splatno ON VFaktury (Splatno)",
    "CREATE INDEX PFaktury_Splatno ON PFaktury (Splatno)",
    "CREATE INDEX OwnCash_Datum ON OwnCash (Datum)",
    "CREATE INDEX SumCash_Series ON SumCash (Pokl, sum_date)",
    "CREATE INDEX SumBank_Series ON SumBank (Ucet, sum_date)",
    "CREATE INDEX SumTotal_Series ON SumTotal (sum_type, sum_date)",
    "CREATE INDEX SumOther_Series ON SumOther (sum_type, sum_date)",
};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A plain connection that neither checks nor changes the file's schema.
struct RawConnection {
    sqlite3* db = nullptr;
    explicit RawConnection(const fs::path& path) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + path.string());
        }
    }
    ~RawConnection() { sqlite3_close_v2(db); }
    void Exec(const std::string& sql) const {
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
        }
    }
};

// Gives the file exactly the indexes of the earlier schema.
void PutEarlierIndexes(const fs::path& path) {
    RawConnection connection(path);
    std::vector<std::string> names;
    {
        Statement indexes(connection.db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        while (indexes.Step()) names.emplace_back(indexes.TextAt(0));
    }
    connection.Exec("BEGIN");
    for (const std::string& name : names) connection.Exec("DROP INDEX \"" + name + "\"");
    for (const char* sql : kEarlierIndexes) connection.Exec(sql);
    connection.Exec("COMMIT");
}

// The baseline: one statement prepared for each query, as a cell was read
// before statements were kept.
std::optional<Amount> FreshQuery(sqlite3* db, const SeriesQuery& query) {
    Statement statement(db, query.sql);
    for (std::size_t i = 0; i < query.params.size(); ++i) statement.Bind(static_cast<int>(i + 1), query.params[i]);
    if (!statement.Step()) return std::nullopt;
    const Variant value = ValueFromColumn(statement, 0, ColumnKind::Currency);
    if (const auto* amount = std::get_if<Amount>(&value)) return *amount;
    return Amount::Null();
}

std::vector<std::string> BaselineCells(sqlite3* db, const SeriesCatalogue& catalogue, int index,
                                       const std::vector<PeriodEntry>& periods) {
    std::vector<std::string> texts;
    for (const PeriodEntry& period : periods) {
        SeriesValue value;
        if (const std::optional<SeriesQuery> query = SeriesValueQuery(catalogue.At(index), period.start, period.end)) {
            if (const std::optional<Amount> amount = FreshQuery(db, *query)) value = {true, *amount};
        }
        texts.push_back(CellText(value, kUnitHundredth));
    }
    return texts;
}

// The scale's queries as FindScaleRange runs them, each prepared anew.
ScaleRange BaselineScale(sqlite3* db, const SeriesCatalogue& catalogue, const Date& first, const Date& last) {
    ScaleRange range{Amount::FromTenThousandths(0), Amount::FromTenThousandths(1000 * Amount::kScale)};
    std::array<bool, sum_type::kCount> marked{};
    for (const GraphItem& item : catalogue.Items()) {
        if (item.shown == 0 || !IsKnownType(item.type) || marked[static_cast<std::size_t>(item.type)]) continue;
        const auto queries = ScaleRangeQueries(item, first, last);
        if (!queries) continue;
        const auto carried = FreshQuery(db, (*queries)[0]);
        if (carried && carried->IsValid() && carried->value > range.max.value) range.max = *carried;
        const auto highest = FreshQuery(db, (*queries)[1]);
        if (highest && highest->IsValid() && highest->value > range.max.value) range.max = *highest;
        const auto lowest = FreshQuery(db, (*queries)[2]);
        if (lowest && lowest->IsValid() && lowest->value < range.min.value) range.min = *lowest;
        const auto mark = [&](std::initializer_list<int> types) {
            for (int type : types) marked[static_cast<std::size_t>(type)] = true;
        };
        using namespace sum_type;
        if (item.type == kExpectedIncomes) mark({kIssuedInvoices, kReceivables, kOwnIncomes});
        if (item.type == kExpectedExpenses) mark({kReceivedInvoices, kLiabilities, kOwnExpenses});
        if (item.type == kFinancialMeans) mark({kBankAccounts, kCashDesks});
        if (!IsAccountSeries(item)) mark({item.type});
    }
    return range;
}

// What one refresh shows: the cell texts of its rows and the scale.
struct Shown {
    std::vector<std::vector<std::string>> cells;
    ScaleRange scale;
    friend bool operator==(const Shown&, const Shown&) = default;
};

struct Series {
    double min = 0;
    double median = 0;
};

Series Summarise(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return {seconds.front(), seconds[seconds.size() / 2]};
}

}  // namespace

int main(int argc, char* argv[]) {
    const fs::path work = fs::temp_directory_path() / "brisvale-refresh-bench";
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path currentFile = work / "current.mdb";
    const fs::path earlierFile = work / "earlier.mdb";
    if (argc > 1) {
        fs::copy_file(argv[1], currentFile);
    } else if (!bench::PrepareDemoDatabase(work, currentFile, 1'000'000)) {
        std::fprintf(stderr, "the demo agenda could not be prepared\n");
        return 1;
    }
    fs::copy_file(currentFile, earlierFile);
    PutEarlierIndexes(earlierFile);

    const int runs = argc > 2 ? std::max(1, std::stoi(argv[2])) : 31;
    bench::QuietUserInterface ui;
    Database db(currentFile);
    RawConnection baseline(earlierFile);
    SeriesCatalogue whole;
    whole.RebuildAccountSeries(db, ui);
    SeriesCatalogue shown = whole;
    for (int i = 0; i < whole.Count(); ++i) whole.At(i).shown = 1;
    const Date reference =
        Date::FromIsoText(std::get<std::string>(db.QueryValue("SELECT max(DatPlat) FROM BankKnih")).substr(0, 10));

    std::printf(
        "refresh of the period table, %d runs each; processor ms per refresh, min / median;\n"
        "baseline: each statement prepared anew on the earlier schema's indexes\n",
        runs);
    bool identical = true;
    for (const PeriodKind kind : {PeriodKind::Daily, PeriodKind::Weekly, PeriodKind::Monthly}) {
        PeriodModel periods;
        periods.Layout(kind, reference);
        const Date first = periods.Entries().front().start;
        const Date last = periods.Entries().back().end;
        for (const SeriesCatalogue* catalogue : {&whole, &shown}) {
            std::vector<int> rows;
            for (int i = 0; i < catalogue->Count(); ++i) {
                if (catalogue->At(i).shown) rows.push_back(i);
            }
            const auto current = [&] {
                Shown out;
                for (int row : rows)
                    out.cells.push_back(SeriesCellTexts(db, ui, *catalogue, row, periods.Entries(), kUnitHundredth));
                out.scale = FindScaleRange(db, ui, *catalogue, first, last);
                return out;
            };
            const auto earlier = [&] {
                Shown out;
                for (int row : rows)
                    out.cells.push_back(BaselineCells(baseline.db, *catalogue, row, periods.Entries()));
                out.scale = BaselineScale(baseline.db, *catalogue, first, last);
                return out;
            };
            const auto chartRows = [&] {
                std::size_t count = 0;
                for (int row : rows) count += ReadChartRows(db, catalogue->At(row), first, last).size();
                return count;
            };
            const auto model = [&] {
                PeriodTable table;
                table.FillRows(*catalogue);
                table.SetPeriods(periods.Entries());
                table.Refresh(CellRefresh::AllValues, &db, ui, *catalogue);
                Shown out;
                for (int row = 0; row < table.RowCount(); ++row) {
                    std::vector<std::string> texts;
                    for (int period = 0; period < table.PeriodCount(); ++period)
                        texts.push_back(table.CellText(row, period));
                    out.cells.push_back(std::move(texts));
                }
                out.scale = table.Range();
                return out;
            };
            identical = identical && current() == earlier();  // also warms both page caches
            identical = identical && model() == current();
            std::vector<double> now, before, withChart, withModel;
            for (int run = 0; run < runs; ++run) {
                double start = CpuSeconds();
                earlier();
                before.push_back(CpuSeconds() - start);
                start = CpuSeconds();
                current();
                now.push_back(CpuSeconds() - start);
                start = CpuSeconds();
                current();
                chartRows();
                withChart.push_back(CpuSeconds() - start);
                start = CpuSeconds();
                model();
                withModel.push_back(CpuSeconds() - start);
            }
            const Series n = Summarise(now), b = Summarise(before);
            std::printf(
                "%-6s %-13s %2zu series x %d periods: %7.3f / %7.3f ms, baseline %7.3f / %7.3f ms, "
                "ratio %.2f / %.2f\n",
                kind == PeriodKind::Daily    ? "days"
                : kind == PeriodKind::Weekly ? "weeks"
                                             : "months",
                catalogue == &whole ? "whole table" : "shown series", rows.size(), periods.Count(), n.min * 1e3,
                n.median * 1e3, b.min * 1e3, b.median * 1e3, n.min / b.min, n.median / b.median);
            const Series m = Summarise(withModel), c = Summarise(withChart);
            std::printf(
                "       model with the chart's rows: %7.3f / %7.3f ms, before %7.3f / %7.3f ms, ratio %.2f / %.2f\n",
                m.min * 1e3, m.median * 1e3, c.min * 1e3, c.median * 1e3, m.min / c.min, m.median / c.median);
        }
    }
    std::printf("values %s the baseline's; %d messages\n", identical ? "identical to" : "DIFFER from", ui.messages);
    fs::remove_all(work);
    return identical ? 0 : 1;
}
