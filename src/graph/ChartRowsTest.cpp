// The rows the chart reads for a series, over a tiny database the test
// fills with summary rows: which table each series reads, the one row
// carried in from before the visible days, the order, and account codes
// that are data, not SQL.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Database.h"
#include "graph/ChartRows.h"
#include "series/GraphItem.h"
#include "support/CaseName.h"
#include "support/ScratchDatabase.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::CaseName;

using test::D;

// "day=amount" per row, "?" for what is missing.
std::string Rows(const std::vector<ChartRow>& rows) {
    std::string text;
    for (const ChartRow& row : rows) {
        if (!text.empty()) text += ' ';
        // Cuts the time of day off, so the row of 1 March at noon reads "2003-03-01".
        text += row.day.IsValid() ? row.day.ToSqlText().substr(0, 10) : std::string("?");
        text += '=';
        text += row.amount.IsValid() ? FormatAmount(row.amount, kUnitWhole) : std::string("?");
    }
    return text;
}

// Two series of every table, so that a filter that lets the other one
// through shows at once; a row stored twice, and rows without an amount or a
// day.
class Books : public test::ScratchDatabase {
public:
    Books() {
        for (const char* table : {"SumTotal", "SumOther"}) {
            // Each amount is a factor for the day times the type, so an expected value tells which
            // type was read: on 5 March type 8 has 30 * 8 = 240 and type 2 has 60.
            for (std::int64_t type : {1, 2, 8, 10}) {
                // A second row before the usual ranges: a range from 5 March must carry in the row
                // of 1 March and leave this one out.
                Sum(table, type, "2003-02-20", 10 * type);
                Sum(table, type, "2003-03-01 12:00:00", 20 * type);
                Sum(table, type, "2003-03-05", 30 * type);
                Sum(table, type, "2003-03-08", 40 * type);
                Sum(table, type, "2003-03-11 23:59:59", 50 * type);
                Sum(table, type, "2003-03-12", 60 * type);
            }
        }
        // The code KB stands in SumBank and in SumCash with different amounts, so a query on the
        // wrong table shows: 1 and 2 come from the bank, 5 from the cash desk.
        Sum("SumBank", std::string("KB"), "2003-03-02", 1);
        Sum("SumBank", std::string("KB"), "2003-03-06", 2);
        // Pasted into the SQL text, this apostrophe would end the string literal early; as a bound
        // value it matches like any other character.
        Sum("SumBank", std::string("O'Neil"), "2003-03-03", 3);
        Sum("SumBank", std::string("O'Neil"), "2003-03-07", 4);
        Sum("SumCash", std::string("KB"), "2003-03-09", 5);
        // These two rows agree in day and amount, so the query's UNION merges them into a single
        // 7.
        Sum("SumTotal", std::int64_t{9}, "2003-03-06", 7);
        Sum("SumTotal", std::int64_t{9}, "2003-03-06", 7);
        // Sum takes a number for the amount, so the rows with a NULL are written as SQL.
        Db().Execute("INSERT INTO SumTotal (sum_type, sum_date, sum_amount) VALUES (9, '2003-03-07 00:00:00', NULL)");
        // A comparison with NULL is not true in SQL, so neither half of the query selects this row
        // and no case expects it.
        Db().Execute("INSERT INTO SumTotal (sum_type, sum_date, sum_amount) VALUES (9, NULL, 80000)");
    }

private:
    void Sum(const char* table, Variant key, const char* day, std::int64_t units) {
        // The pointer from c_str() is valid only until the end of this statement.
        test::InsertSum(Db(), table, std::move(key), day, std::to_string(units).c_str());
    }
};

struct RowsCase {
    const char* name;
    int type;
    // With type 11, kind -1 leads to SumTotal, while 7 and 8 lead to the rows of the code in
    // SumBank.
    int kind;
    const char* code;
    const char* first;
    const char* last;
    std::string rows;
};

class ChartRowsTest : public testing::TestWithParam<RowsCase> {
protected:
    // The database is filled once and shared by the cases, so a case may only read; one that wrote
    // would change what the later ones see.
    static void SetUpTestSuite() { books_ = new Books; }
    static void TearDownTestSuite() {
        delete books_;
        books_ = nullptr;
    }
    static Books* books_;
};

Books* ChartRowsTest::books_ = nullptr;

TEST_P(ChartRowsTest, ReadsTheCarriedRowAndTheRowsOfTheVisibleDays) {
    const RowsCase& c = GetParam();
    GraphItem item;
    item.type = c.type;
    item.kind = c.kind;
    item.code = c.code;
    EXPECT_EQ(Rows(ReadChartRows(books_->Db(), item, D(c.first), D(c.last))), c.rows);
}

// A range of 5 March alone yields the carried row and that day's own row. April has no rows of its
// own and shows only the carried 60 * 8 = 480. The whole bank type expects nothing, because
// SumTotal holds no rows of type 11.
const RowsCase kRowsCases[] = {
    // The row of 1 March at noon is the last before the 5th; the one of the
    // 11th late in the evening still belongs to the last day.
    {"ATotalFromSumTotal", 8, -1, "FPC", "2003-03-05", "2003-03-11",
     "2003-03-01=160 2003-03-05=240 2003-03-08=320 2003-03-11=400"},
    {"TheFreeMoneyWithTheCoefficient", 10, -1, "VPK", "2003-03-05", "2003-03-11",
     "2003-03-01=200 2003-03-05=300 2003-03-08=400 2003-03-11=500"},
    {"ExpectedPaymentsDueUpToTheEndReadSumOther", 1, 2, "VF", "2003-03-02", "2003-03-08",
     "2003-03-01=20 2003-03-05=30 2003-03-08=40"},
    {"EveryKindReadsTheSameCumulativeRows", 2, 1, "OPOS", "2003-03-02", "2003-03-08",
     "2003-03-01=40 2003-03-05=60 2003-03-08=80"},
    {"DueBeforeToo", 2, 0, "OPPS", "2003-03-02", "2003-03-08", "2003-03-01=40 2003-03-05=60 2003-03-08=80"},
    {"NoRowBeforeTheRange", 1, 2, "VF", "2003-01-01", "2003-02-28", "2003-02-20=10"},
    {"NoRowWithinTheRange", 8, -1, "FPC", "2003-04-01", "2003-04-30", "2003-03-12=480"},
    {"TheFirstDayItselfIsWithin", 1, 2, "VF", "2003-03-05", "2003-03-05", "2003-03-01=20 2003-03-05=30"},
    {"OneBankAccountByItsCode", 11, 7, "KB", "2003-03-03", "2003-03-09", "2003-03-02=1 2003-03-06=2"},
    {"AnApostropheInTheCodeIsData", 11, 8, "O'Neil", "2003-03-01", "2003-03-31", "2003-03-03=3 2003-03-07=4"},
    {"CodesCompareWithoutLetterCase", 11, 7, "kb", "2003-03-01", "2003-03-31", "2003-03-02=1 2003-03-06=2"},
    {"OneCashDeskReadsSumCash", 12, 3, "KB", "2003-03-01", "2003-03-31", "2003-03-09=5"},
    {"TheWholeBankTypeReadsSumTotal", 11, -1, "BUC", "2003-03-01", "2003-03-31", ""},
    {"ARowStoredTwiceComesOnceAndAMissingAmountStays", 9, -1, "VP", "2003-03-01", "2003-03-31",
     "2003-03-06=7 2003-03-07=?"},
    {"ATypeOutsideTheCatalogueReadsNothing", 13, -1, "X", "2003-03-01", "2003-03-31", ""},
    {"ANegativeTypeReadsNothing", -1, -1, "X", "2003-03-01", "2003-03-31", ""},
};

INSTANTIATE_TEST_SUITE_P(Chart, ChartRowsTest, testing::ValuesIn(kRowsCases), CaseName());

TEST(ChartRowsQuery, BindsTheAccountCodeAndTheDays) {
    GraphItem item;
    item.type = 12;
    item.kind = 4;
    item.code = "P'1";
    const std::optional<SeriesQuery> query = ChartRowsQuery(item, D("2003-03-05"), D("2003-03-11"));
    ASSERT_TRUE(query);
    // The code may reach the database only as a parameter, so it must not occur in the statement.
    EXPECT_EQ(query->sql.find("P'1"), std::string::npos);
    EXPECT_NE(query->sql.find("SumCash"), std::string::npos);
    // One value per question mark: key and first day for the carried row, then key, first day and
    // the day after the last for the visible ones.
    const std::vector<Variant> expected = {std::string("P'1"), std::string("2003-03-05"), std::string("P'1"),
                                           std::string("2003-03-05"), std::string("2003-03-12")};
    EXPECT_EQ(query->params, expected);
}

TEST(ChartRowsQuery, TheLastDayOfTheCalendarHasABoundPastIt) {
    GraphItem item;
    item.type = 8;
    const std::optional<SeriesQuery> query = ChartRowsQuery(item, D("9999-12-25"), D("9999-12-31"));
    ASSERT_TRUE(query);
    // Not a calendar day, but the bound is text: it sorts after "9999-12-31 23:59:59", so rows at
    // any time of the last day stay below it.
    EXPECT_EQ(std::get<std::string>(query->params.back()), "9999-12-32");
}

TEST(ChartRowsQuery, NoStatementForAnInvalidDay) {
    GraphItem item;
    item.type = 8;
    // A default Date is invalid; each call spoils one end of the range and leaves the other valid.
    EXPECT_FALSE(ChartRowsQuery(item, Date(), D("2003-03-11")));
    EXPECT_FALSE(ChartRowsQuery(item, D("2003-03-11"), Date()));
}

TEST(ChartRows, ADatabaseErrorIsThrown) {
    // Declared before the database, so it is destroyed after the database that uses a file in it.
    test::TempFolder folder;
    Database::Create(folder / "Brisvale.mdb");
    Database db(folder / "Brisvale.mdb");
    // Type 8 reads SumTotal, so without that table its statement must fail; the error has to reach
    // the caller instead of an empty result.
    db.Execute("DROP TABLE SumTotal");
    GraphItem item;
    item.type = 8;
    EXPECT_THROW(ReadChartRows(db, item, D("2003-03-05"), D("2003-03-11")), Error);
}

}  // namespace
}  // namespace brisvale
