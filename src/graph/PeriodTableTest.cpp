// The period table as data: what each refresh reads (and what it leaves as
// it was), the text every refresh writes, the chart rows, the reserve
// warning, the lowest points and the export, over summary rows the test
// writes directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Database.h"
#include "graph/ChartRows.h"
#include "graph/CsvExport.h"
#include "graph/PeriodTable.h"
#include "series/SeriesCatalogue.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::A;
using test::D;

int IndexOf(const SeriesCatalogue& catalogue, const std::string& code) {
    for (int i = 0; i < catalogue.Count(); ++i) {
        if (catalogue.At(i).code == code) return i;
    }
    // A misspelled code fails the test at once, where a returned -1 would be handed to At.
    throw std::invalid_argument("no series " + code);
}

// P (type 0) 1 234,565, VPK (type 10) 366 825,185 and the account KB 500
// from 1 March 2003; VF (type 1) nothing. The table shows P, VF, VPK and KB
// (catalogue order) by days from 1 March.
class PeriodTableTest : public testing::Test {
protected:
    // The order matters: KB becomes a series only when RebuildAccountSeries finds its account, so
    // it can be shown only after that, and FillRows takes the shown flags as they are at its call.
    // Nothing is read into the table here; the tests choose the first refresh themselves.
    PeriodTableTest() {
        test::InsertAccount(books_.Db(), "KB", "U");
        // Three decimals ending in 5 make the rounding to two visible: 1 234,565 appears as 1
        // 234,57.
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{0}, "2003-03-01", "1 234,565");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{10}, "2003-03-01", "366 825,185");
        test::InsertSum(books_.Db(), "SumBank", std::string("KB"), "2003-03-01", "500");
        catalogue_.RebuildAccountSeries(books_.Db(), ui_);
        Show({"VF", "P", "VPK", "KB"});
        periods_.Layout(PeriodKind::Daily, D("2003-03-01"));
        table_.FillRows(catalogue_);
        table_.SetPeriods(periods_.Entries());
    }

    // Replaces the whole choice, whatever the order of codes. The table follows only when FillRows
    // or RefreshShownSeries is called.
    void Show(const std::vector<std::string>& codes) {
        for (int i = 0; i < catalogue_.Count(); ++i) catalogue_.At(i).shown = 0;
        for (const std::string& code : codes) catalogue_.At(IndexOf(catalogue_, code)).shown = 1;
    }
    // Looks in the codes the table remembers, so the answer changes with the rows. A missing code
    // gives -1, which the table's getters treat as a row that does not exist.
    int Row(const std::string& code) const {
        for (int row = 0; row < table_.RowCount(); ++row) {
            if (table_.CodeOfRow(row) == code) return row;
        }
        return -1;
    }
    std::string Text(const std::string& code, int period = 0) const { return table_.CellText(Row(code), period); }
    // Every value of the series from 2 March on is raised to amount.
    void Raise(const std::string& table, Variant key, const char* amount) {
        // An amount holds until the next entry, so period 0 keeps the first figure and the later
        // periods show this one. The key is a number for SumTotal and an account code for SumBank.
        test::InsertSum(books_.Db(), table, std::move(key), "2003-03-02", amount);
    }

    test::RecordingUserInterface ui_;
    test::ScratchDatabase books_;
    SeriesCatalogue catalogue_;
    PeriodModel periods_;
    PeriodTable table_;
};

TEST_F(PeriodTableTest, EveryRefreshWritesTwoDecimals) {
    struct Case {
        const char* name;
        CellRefresh refresh;
        std::vector<std::string> texts;  // VF, P, VPK, KB on 1 March; "-" also for a row not read
    };
    const Case cases[] = {
        {"all values", CellRefresh::AllValues, {"-", "1 234,57", "366 825,19", "500,00"}},
        {"own items", CellRefresh::OwnItems, {"-", "1 234,57", "366 825,19", "-"}},
        {"coefficient", CellRefresh::Coefficient, {"-", "-", "366 825,19", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the cells of the previous case, so a text other than "-" can only come from this
        // refresh.
        table_.SetPeriods(periods_.Entries());
        table_.Refresh(c.refresh, &books_.Db(), ui_, catalogue_);
        EXPECT_EQ((std::vector<std::string>{Text("VF"), Text("P"), Text("VPK"), Text("KB")}), c.texts);
    }
    SCOPED_TRACE("shown series");
    table_.SetPeriods(periods_.Entries());
    table_.RefreshShownSeries(&books_.Db(), ui_, catalogue_);
    EXPECT_EQ((std::vector<std::string>{Text("VF"), Text("P"), Text("VPK"), Text("KB")}),
              (std::vector<std::string>{"-", "1 234,57", "366 825,19", "500,00"}));
    EXPECT_TRUE(ui_.messages.empty());
}

// The database is changed behind the table after a reading, so old and new figures tell which rows
// were read again.
TEST_F(PeriodTableTest, PartialRefreshesReadOnlyTheirRows) {
    table_.Refresh(CellRefresh::AllValues, &books_.Db(), ui_, catalogue_);
    Raise("SumTotal", std::int64_t{0}, "2 000");
    Raise("SumTotal", std::int64_t{10}, "3 000");
    Raise("SumBank", std::string("KB"), "4 000");
    const std::vector<ChartRow> kbChart = *table_.ChartRowsOf(Row("KB"));

    // Own items: P and VPK anew, KB as it was read before, cells and chart.
    const RefreshPlan own = table_.Refresh(CellRefresh::OwnItems, &books_.Db(), ui_, catalogue_);
    EXPECT_EQ(own.rows, (std::vector<int>{Row("P"), Row("VPK")}));
    EXPECT_EQ(Text("P", 1), "2 000,00");
    EXPECT_EQ(Text("VPK", 1), "3 000,00");
    EXPECT_EQ(Text("KB", 1), "500,00");
    EXPECT_EQ(*table_.ChartRowsOf(Row("KB")), kbChart);
    EXPECT_EQ(table_.ChartRowsOf(Row("P"))->size(), 2u);

    // The coefficient: VPK alone.
    Raise("SumTotal", std::int64_t{0}, "2 100");
    Raise("SumTotal", std::int64_t{10}, "3 100");
    table_.Refresh(CellRefresh::Coefficient, &books_.Db(), ui_, catalogue_);
    // The raise to 2 100 is already in the database, so 2 000,00 shows that the row of P was not
    // read.
    EXPECT_EQ(Text("P", 1), "2 000,00");
    EXPECT_EQ(Text("VPK", 1), "3 100,00");
    EXPECT_EQ(table_.ChartRowsOf(Row("VPK"))->back().amount, A("3 100"));
    EXPECT_EQ(table_.ChartRowsOf(Row("P"))->back().amount, A("2 000"));

    // Another choice of shown series reads the new rows only.
    Show({"P", "VPK", "FPC"});
    const RefreshPlan shown = table_.RefreshShownSeries(&books_.Db(), ui_, catalogue_);
    // These are row numbers of the new table: P and VPK were taken over with their values, and VF
    // and KB are gone.
    EXPECT_EQ(shown.rows, (std::vector<int>{Row("FPC")}));
    EXPECT_TRUE(shown.newScale);
    EXPECT_EQ(Text("P", 1), "2 000,00");
    EXPECT_EQ(Text("FPC", 1), "-");
    // A series without values still counts as read: its list of chart rows is there, even when it
    // is empty.
    EXPECT_NE(table_.ChartRowsOf(Row("FPC")), nullptr);
    EXPECT_FALSE(table_.RowsOutOfDate(catalogue_));
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(PeriodTableTest, ChartRowsAreTheSeriesRowsOverTheVisibleDays) {
    EXPECT_EQ(table_.ChartRowsOf(Row("KB")), nullptr);  // nothing read yet
    table_.Refresh(CellRefresh::AllValues, &books_.Db(), ui_, catalogue_);
    const Date first = periods_.Entries().front().start;
    const Date last = periods_.Entries().back().end;
    for (const char* code : {"VF", "P", "VPK", "KB"}) {
        SCOPED_TRACE(code);
        ASSERT_NE(table_.ChartRowsOf(Row(code)), nullptr);
        EXPECT_EQ(*table_.ChartRowsOf(Row(code)),
                  ReadChartRows(books_.Db(), catalogue_.At(IndexOf(catalogue_, code)), first, last));
    }
    EXPECT_EQ(table_.ChartRowsOf(table_.RowCount()), nullptr);
    EXPECT_EQ(table_.Range().max, A("366 825,185"));
    // Every shown series is charted, in row order.
    std::vector<std::string> charted;
    for (const ChartedSeries& series : table_.Charted(catalogue_)) charted.push_back(series.item->code);
    EXPECT_EQ(charted, (std::vector<std::string>{"P", "VF", "VPK", "KB"}));

    // New periods forget what was read; no database reads nothing.
    table_.SetPeriods(periods_.Entries());
    EXPECT_EQ(table_.ChartRowsOf(Row("KB")), nullptr);
    EXPECT_EQ(Text("KB"), "-");
    table_.Refresh(CellRefresh::AllValues, nullptr, ui_, catalogue_);
    EXPECT_EQ(table_.ChartRowsOf(Row("KB")), nullptr);
    EXPECT_EQ(table_.Range(), (ScaleRange{A("0"), A("1 000")}));
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(PeriodTableTest, AFailedChartReadIsToldOnceAndEndsTheReading) {
    // KB reads SumBank, the cash desk PK behind it SumCash.
    test::InsertAccount(books_.Db(), "PK", "P");
    test::InsertSum(books_.Db(), "SumCash", std::string("PK"), "2003-03-01", "70");
    catalogue_.RebuildAccountSeries(books_.Db(), ui_);
    Show({"P", "KB", "PK"});
    table_.FillRows(catalogue_);
    ASSERT_LT(Row("KB"), Row("PK"));
    books_.Db().Execute("ALTER TABLE SumBank RENAME TO SumBankAway");
    table_.Refresh(CellRefresh::AllValues, &books_.Db(), ui_, catalogue_);
    // Each of KB's seven cells and its scale query, then its chart rows once.
    EXPECT_EQ(ui_.messages.size(), 9u);
    EXPECT_NE(table_.ChartRowsOf(Row("P")), nullptr);
    EXPECT_EQ(table_.ChartRowsOf(Row("KB")), nullptr);
    EXPECT_EQ(table_.ChartRowsOf(Row("PK")), nullptr);
    EXPECT_EQ(Text("PK"), "70,00");
    // The chart draws only the series that have rows.
    const std::vector<ChartedSeries> charted = table_.Charted(catalogue_);
    ASSERT_EQ(charted.size(), 1u);
    EXPECT_EQ(charted[0].row, Row("P"));
    EXPECT_EQ(charted[0].item->code, "P");
    EXPECT_EQ(charted[0].chartRows, table_.ChartRowsOf(Row("P")));
}

TEST_F(PeriodTableTest, CellsBelowTheReserveAreWarned) {
    table_.Refresh(CellRefresh::AllValues, &books_.Db(), ui_, catalogue_);
    struct Case {
        const char* code;
        const char* reserve;
        bool warned;
    };
    // The amount of VPK is 366 825,185: just under 366 825,19 it warns, at exactly its own amount
    // it does not, as the comparison is strict. A reserve of 0 counts as none set. P, KB and VF
    // are of types that never warn, however high the reserve.
    const Case cases[] = {
        {"VPK", "366 825,19", true},  {"VPK", "366 825,185", false}, {"VPK", "0", false},
        {"P", "1 000 000", false},    {"KB", "1 000", false},        {"VF", "1 000", false},
        {"VPK", "-1 000 000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.reserve);
        EXPECT_EQ(table_.BelowReserve(Row(c.code), 0, catalogue_, A(c.reserve)), c.warned);
    }
    // One past the last period is not found, and a value not found never warns, even under a
    // reserve far above the amount.
    EXPECT_FALSE(table_.BelowReserve(Row("VPK"), table_.PeriodCount(), catalogue_, A("1 000 000")));
}

TEST_F(PeriodTableTest, RowsOutOfDateWhenTheShownSeriesMove) {
    EXPECT_FALSE(table_.RowsOutOfDate(catalogue_));
    Show({"VF", "P"});
    EXPECT_TRUE(table_.RowsOutOfDate(catalogue_));
    table_.FillRows(catalogue_);
    EXPECT_FALSE(table_.RowsOutOfDate(catalogue_));
    // Index and count stay the same here, so only the remembered code gives the change away.
    catalogue_.At(IndexOf(catalogue_, "P")).code = "PX";
    EXPECT_TRUE(table_.RowsOutOfDate(catalogue_));
}

TEST_F(PeriodTableTest, LowestPointsAreReadOnceUntilTheNextRefresh) {
    table_.Refresh(CellRefresh::AllValues, &books_.Db(), ui_, catalogue_);
    const std::vector<LowestPoint> first = table_.LowestPoints(Row("KB"), books_.Db(), ui_, catalogue_);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(table_.PeriodCount()));
    // Period 2 is 3 March; the 500 of 1 March still holds then.
    EXPECT_EQ(LowestPointText(first[2]), "Nejnižší stav 500,00 dne 03.03.2003");
    EXPECT_EQ(first, LowestPointsOf(books_.Db(), ui_, catalogue_, IndexOf(catalogue_, "KB"), periods_.Entries()));

    // From here a query on the balances of KB would fail and leave a message, so the same answer
    // without one proves that it was kept.
    books_.Db().Execute("ALTER TABLE SumBank RENAME TO SumBankAway");
    EXPECT_EQ(table_.LowestPoints(Row("KB"), books_.Db(), ui_, catalogue_), first);
    EXPECT_TRUE(ui_.messages.empty());
    // A refresh of the row forgets them; a failure keeps nothing.
    table_.Refresh(CellRefresh::AllValues, &books_.Db(), ui_, catalogue_);
    // The refresh has reported errors of its own, so only the increase by one belongs to
    // LowestPoints.
    const std::size_t told = ui_.messages.size();
    EXPECT_FALSE(table_.LowestPoints(Row("KB"), books_.Db(), ui_, catalogue_)[2].found);
    EXPECT_EQ(ui_.messages.size(), told + 1);
    books_.Db().Execute("ALTER TABLE SumBankAway RENAME TO SumBank");
    // No refresh lies between: the failed asking stored nothing, so this one queries again.
    EXPECT_TRUE(table_.LowestPoints(Row("KB"), books_.Db(), ui_, catalogue_)[2].found);
    // Not a balance: every period not found, without a query.
    EXPECT_FALSE(table_.LowestPoints(Row("VF"), books_.Db(), ui_, catalogue_)[0].found);
}

TEST_F(PeriodTableTest, ExportWritesWhatTheToolWrites) {
    table_.Refresh(CellRefresh::AllValues, &books_.Db(), ui_, catalogue_);
    std::vector<PeriodTableRow> rows;
    // Has to follow the order of the table's rows, since the two texts are compared whole.
    for (const char* code : {"P", "VF", "VPK", "KB"}) {
        rows.push_back({code, SeriesCellTexts(books_.Db(), ui_, catalogue_, IndexOf(catalogue_, code),
                                              periods_.Entries(), kUnitHundredth)});
    }
    EXPECT_EQ(PeriodTableCsv(table_, catalogue_), PeriodTableCsv(PeriodTableHeader(periods_.Entries()), rows));
    // What was read, not what the database holds now.
    Raise("SumTotal", std::int64_t{10}, "1");
    // rows was built before the raise, so the texts agree only if the export takes the table's
    // values.
    EXPECT_EQ(PeriodTableCsv(table_, catalogue_), PeriodTableCsv(PeriodTableHeader(periods_.Entries()), rows));
}

}  // namespace
}  // namespace brisvale
