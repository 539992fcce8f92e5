// Series values, cell texts, refresh plans and the scale range, each over a
// tiny database the test fills: summary rows written directly where the
// exact rows matter, documents run through the rebuilds where the values
// must agree with each other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Error.h"
#include "db/Database.h"
#include "graph/SeriesValues.h"
#include "series/SeriesCatalogue.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::D;

using test::A;

// A scratch database with a catalogue that knows its accounts.
class Books : public test::ScratchDatabase {
public:
    // The summary tables from the documents, as an import leaves them.
    void Rebuild(UserInterface& ui) {
        RebuildOwnItemSums(Db(), ui, 100);
        RebuildSummaries(Db(), ui, 100);
    }

    // The built-in series and the accounts of SzUcPokl.
    SeriesCatalogue Catalogue(UserInterface& ui) {
        // Only accounts already in the database become series, so a test has to insert its
        // accounts before it calls this.
        SeriesCatalogue catalogue;
        catalogue.RebuildAccountSeries(Db(), ui);
        return catalogue;
    }
};

// Returns the first series whose code matches exactly. An unknown code throws instead of returning
// -1, because the functions under test accept a bad index and answer "not found", which would let
// a mistyped code pass as a valid result.
int IndexOf(const SeriesCatalogue& catalogue, const std::string& code) {
    for (int i = 0; i < catalogue.Count(); ++i) {
        if (catalogue.At(i).code == code) return i;
    }
    throw std::invalid_argument("no series " + code);
}

// Only the series with these codes shown.
void ShowOnly(SeriesCatalogue& catalogue, const std::vector<std::string>& codes) {
    // Every flag is cleared first, since the same catalogue goes through many cases in a row and a
    // series left shown from the case before would widen the next range.
    for (int i = 0; i < catalogue.Count(); ++i) catalogue.At(i).shown = 0;
    for (const std::string& code : codes) catalogue.At(IndexOf(catalogue, code)).shown = 1;
}

// ---------------------------------------------------------------------------
// GetSeriesValue: every type and kind over rows written directly.

class SeriesValueTest : public testing::Test {
protected:
    // The accounts go in first and the catalogue is built last, so that KB, O'Neil and P1 have
    // series to look up. Each summary row is keyed by a type number or, for SumBank and SumCash,
    // by an account's abbreviation.
    SeriesValueTest() {
        test::InsertAccount(books_.Db(), "KB", "U");
        test::InsertAccount(books_.Db(), "O'Neil", "U");
        test::InsertAccount(books_.Db(), "P1", "P");

        // The days left out between rows matter: a lookup has to fall back to the latest earlier
        // row. Type 0 has rows on the 2nd and the 5th, so a period ending on the 4th reads 100.
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{0}, "2003-03-02", "100");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{0}, "2003-03-05", "150");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{4}, "2003-03-02", "40");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{4}, "2003-03-06", "45");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{8}, "2003-03-01", "1 000");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{8}, "2003-03-04", "900");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{9}, "2003-03-03", "-50");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{10}, "2003-03-03", "-20");
        // A later row without an amount hides the earlier -20. From the 4th on, VPK is found but
        // has no amount; it must not fall back to the row of the 3rd.
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{10}, "2003-03-04", nullptr);
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{11}, "2003-03-01", "700");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{12}, "2003-03-01", "300");

        // The SumOther rows are running totals by due day, not the sums of single days. Kinds 0
        // and 2 read them, while kind 1 adds up the documents inserted further down.
        test::InsertSum(books_.Db(), "SumOther", std::int64_t{1}, "2003-03-01", "10");
        test::InsertSum(books_.Db(), "SumOther", std::int64_t{1}, "2003-03-03", "30");
        test::InsertSum(books_.Db(), "SumOther", std::int64_t{2}, "2003-02-28", "100");
        test::InsertSum(books_.Db(), "SumOther", std::int64_t{2}, "2003-03-03", "150");
        test::InsertSum(books_.Db(), "SumOther", std::int64_t{3}, "2003-03-02", "5");
        test::InsertSum(books_.Db(), "SumOther", std::int64_t{5}, "2003-03-04", "60");
        test::InsertSum(books_.Db(), "SumOther", std::int64_t{6}, "2003-02-27", "7");
        test::InsertSum(books_.Db(), "SumOther", std::int64_t{7}, "2003-03-05", "8");

        test::InsertSum(books_.Db(), "SumBank", std::string("KB"), "2003-03-02", "500");
        test::InsertSum(books_.Db(), "SumBank", std::string("KB"), "2003-03-06", "650");
        // The apostrophe would break a query that pasted the abbreviation into its text unescaped.
        // The third decimal checks that the stored amount stays exact and is rounded only for
        // display.
        test::InsertSum(books_.Db(), "SumBank", std::string("O'Neil"), "2003-03-03", "1 234,565");
        test::InsertSum(books_.Db(), "SumCash", std::string("p1"), "2003-03-01", "20");  // abbreviations ignore case

        // What falls due within a period is read from the documents, which
        // here need not agree with the summary rows above.
        test::InsertDue(books_.Db(), 1, "2003-03-03", "20");
        // An end taken as midnight of the 7th would lose this document. VFOS over 1 to 7 March
        // expects 20 + 5 = 25,00, and over 1 to 6 March only 20,00.
        test::InsertDue(books_.Db(), 1, "2003-03-07 15:30:00", "5");  // a time of day on the period's last day
        test::InsertDue(books_.Db(), 2, "2003-03-03", "50");
        test::InsertDue(books_.Db(), 3, "2003-03-02", "5");
        test::InsertDue(books_.Db(), 3, "2003-03-05", "1");
        test::InsertDue(books_.Db(), 5, "2003-03-04", "60");
        test::InsertDue(books_.Db(), 7, "2003-03-05", "8");
        test::InsertDue(books_.Db(), 7, "2003-03-08", "1 000");  // one day after the periods below end
        catalogue_ = books_.Catalogue(ui_);
    }

    // Finds the series by code in the fixture's catalogue and asks for its value in the period,
    // both days included. An unknown code throws from IndexOf.
    SeriesValue Value(const std::string& code, const char* from, const char* to) {
        return GetSeriesValue(books_.Db(), ui_, catalogue_, IndexOf(catalogue_, code), D(from), D(to));
    }

    Books books_;
    // Keeps the messages that would be shown to the user, so that a test can tell a plain "not
    // found" from a database error that was reported.
    test::RecordingUserInterface ui_;
    SeriesCatalogue catalogue_;
};

TEST_F(SeriesValueTest, EveryTypeAndKindReadsItsRows) {
    struct Case {
        const char* code;
        const char* from;
        const char* to;
        // Kept apart from the text because a dash alone is ambiguous: it appears both when no row
        // was found and when the row is there without an amount.
        bool found;
        const char* text;  // with two decimals
    };
    // Kinds 0 and 2 read the same rows and differ only in the boundary. VF has rows on 1 and 3
    // March: for a period starting on the 1st, VFPS finds nothing, because that day is not
    // strictly before the start, while VF ending on the 2nd already reads the 10 of the 1st.
    const Case cases[] = {
        // Totals: the last row on or before the period's end.
        {"P", "2003-03-01", "2003-03-01", false, "-"},
        {"P", "2003-03-01", "2003-03-02", true, "100,00"},
        {"P", "2003-03-03", "2003-03-04", true, "100,00"},
        {"P", "2003-03-05", "2003-03-05", true, "150,00"},
        {"V", "2003-03-01", "2003-03-07", true, "45,00"},
        {"FPC", "2003-03-02", "2003-03-03", true, "1 000,00"},
        {"FPC", "2003-03-04", "2003-03-04", true, "900,00"},
        {"VP", "2003-03-01", "2003-03-03", true, "-50,00"},
        {"VPK", "2003-03-03", "2003-03-03", true, "-20,00"},
        {"VPK", "2003-03-04", "2003-03-07", true, "-"},  // the row is there, its amount is missing
        {"BUC", "2003-03-01", "2003-03-01", true, "700,00"},
        {"HC", "2003-02-28", "2003-02-28", false, "-"},
        {"HC", "2003-03-01", "2003-03-10", true, "300,00"},
        // One account or cash desk.
        {"KB", "2003-03-01", "2003-03-01", false, "-"},
        {"KB", "2003-03-02", "2003-03-05", true, "500,00"},
        {"KB", "2003-03-06", "2003-03-06", true, "650,00"},
        {"O'Neil", "2003-03-03", "2003-03-03", true, "1 234,57"},
        {"P1", "2003-03-01", "2003-03-01", true, "20,00"},
        // Expected payments, kind 2: the cumulative row on or before the end.
        {"VF", "2003-03-01", "2003-03-02", true, "10,00"},
        {"VF", "2003-03-03", "2003-03-09", true, "30,00"},
        {"OP", "2003-02-28", "2003-02-28", true, "100,00"},
        {"DOP", "2003-03-02", "2003-03-02", true, "5,00"},
        {"PF", "2003-03-03", "2003-03-03", false, "-"},
        {"PF", "2003-03-04", "2003-03-04", true, "60,00"},
        {"OZ", "2003-03-01", "2003-03-01", true, "7,00"},
        {"DOV", "2003-03-05", "2003-03-05", true, "8,00"},
        // Kind 0: the cumulative row strictly before the start.
        {"VFPS", "2003-03-01", "2003-03-07", false, "-"},
        {"VFPS", "2003-03-02", "2003-03-07", true, "10,00"},
        {"VFPS", "2003-03-04", "2003-03-04", true, "30,00"},
        {"OPPS", "2003-03-01", "2003-03-07", true, "100,00"},
        {"DOPMO", "2003-03-02", "2003-03-07", false, "-"},
        {"DOPMO", "2003-03-03", "2003-03-07", true, "5,00"},
        {"PFPS", "2003-03-05", "2003-03-05", true, "60,00"},
        {"OZPS", "2003-02-27", "2003-03-07", false, "-"},
        {"OZPS", "2003-02-28", "2003-03-07", true, "7,00"},
        {"DOVMO", "2003-03-06", "2003-03-07", true, "8,00"},
        // Kind 1: the documents due from the start to the end, both included.
        {"VFOS", "2003-03-01", "2003-03-07", true, "25,00"},
        {"VFOS", "2003-03-01", "2003-03-06", true, "20,00"},
        {"VFOS", "2003-03-04", "2003-03-07", true, "5,00"},
        {"VFOS", "2003-03-08", "2003-03-09", true, "-"},  // a sum over nothing: found, missing
        {"OPOS", "2003-03-01", "2003-03-07", true, "50,00"},
        {"DOPAO", "2003-03-01", "2003-03-07", true, "6,00"},
        {"DOPAO", "2003-03-05", "2003-03-05", true, "1,00"},  // own expenses of that day not counted
        {"PFOS", "2003-03-04", "2003-03-04", true, "60,00"},
        {"OZOS", "2003-03-01", "2003-03-07", true, "-"},
        {"DOVAO", "2003-03-05", "2003-03-07", true, "8,00"},  // own incomes of that day not counted
        {"DOVAO", "2003-03-01", "2003-03-04", true, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.from + ".." + c.to);
        const SeriesValue value = Value(c.code, c.from, c.to);
        EXPECT_EQ(value.found, c.found);
        // A value that was not found must carry a plain zero and not the null amount, which is
        // reserved for a row found without one.
        if (!value.found) {
            EXPECT_EQ(value.amount, Amount::FromTenThousandths(0));
        }
        EXPECT_EQ(CellText(value, kUnitHundredth), c.text);
    }
    // A period without rows is an ordinary answer, so none of the cases may have raised a message.
    EXPECT_TRUE(ui_.messages.empty());
}

// Compares whole values instead of texts, since the dash in a cell cannot tell a null amount from
// a series that was not found.
TEST_F(SeriesValueTest, MissingAmountIsFoundButNull) {
    EXPECT_EQ(Value("VPK", "2003-03-04", "2003-03-04"), (SeriesValue{true, Amount::Null()}));
    // A sum over no documents is null in SQL and stays null here. No type 6 document was inserted,
    // so OZOS is found without an amount.
    EXPECT_EQ(Value("OZOS", "2003-03-01", "2003-03-07"), (SeriesValue{true, Amount::Null()}));
    // 1 234,565 is held as 12345650 ten-thousandths, with the third decimal intact. The rounding
    // to 1 234,57 belongs to CellText.
    EXPECT_EQ(Value("O'Neil", "2003-03-03", "2003-03-03"), (SeriesValue{true, Amount::FromTenThousandths(12345650)}));
}

// Covers the ways a request can be meaningless: a kind or type that does not exist, an index
// outside the catalogue, and an invalid day. Each must give the default value and raise no
// message.
TEST_F(SeriesValueTest, SeriesWithoutAValueAreNotFoundWithoutAsking) {
    SeriesCatalogue odd = catalogue_;
    const int vf = IndexOf(odd, "VF");
    const int op = IndexOf(odd, "OP");
    const int p = IndexOf(odd, "P");
    const int fpc = IndexOf(odd, "FPC");
    odd.At(vf).kind = 3;  // no such kind of an expected-payments type
    odd.At(op).kind = series_kind::kWhole;
    odd.At(p).type = 13;  // no such type
    odd.At(fpc).type = -1;
    // Count() is the first index past the end, so -1, Count() and Count() + 5 test both sides of
    // the valid range. Such an index has to be caught before the catalogue is read with it.
    for (int index : {vf, op, p, fpc, -1, odd.Count(), odd.Count() + 5}) {
        EXPECT_EQ(GetSeriesValue(books_.Db(), ui_, odd, index, D("2003-03-01"), D("2003-03-31")), SeriesValue{})
            << index;
    }
    // An invalid period boundary gives no value either.
    EXPECT_EQ(GetSeriesValue(books_.Db(), ui_, catalogue_, IndexOf(catalogue_, "P"), D("2003-03-01"), Date()),
              SeriesValue{});
    // P depends on the end of its period and VFOS on the start as well, so each receives the
    // invalid day where its own lookup needs a valid one.
    EXPECT_EQ(GetSeriesValue(books_.Db(), ui_, catalogue_, IndexOf(catalogue_, "VFOS"), Date(), D("2003-03-07")),
              SeriesValue{});
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(SeriesValueTest, KindOfATotalPlaysNoRole) {
    SeriesCatalogue changed = catalogue_;
    const int p = IndexOf(changed, "P");
    // The same change makes an expected-payments series unanswerable, but a total is chosen by its
    // type alone. P still reads the row of 2 March for a period ending on the 3rd.
    changed.At(p).kind = 5;
    EXPECT_EQ(GetSeriesValue(books_.Db(), ui_, changed, p, D("2003-03-01"), D("2003-03-03")),
              (SeriesValue{true, A("100")}));
}

TEST_F(SeriesValueTest, DatabaseErrorIsShownWithoutContextAndGivesNotFound) {
    // With the table gone, the next query on the totals fails inside the database, which is the
    // error this test needs.
    books_.Db().Execute("DROP TABLE SumTotal");
    EXPECT_EQ(Value("P", "2003-03-01", "2003-03-07"), SeriesValue{});
    ASSERT_EQ(ui_.messages.size(), 1u);
    // rfind with position 0 can match only at the very beginning, so this is a "starts with"
    // check. The text must open with the general sentence and go straight on to the cause, with
    // nothing in between about what was being done.
    EXPECT_EQ(ui_.messages[0].text.rfind("Došlo k chybě\n\nPříčina: ", 0), 0u) << ui_.messages[0].text;
    EXPECT_NE(ui_.messages[0].text.find("SumTotal"), std::string::npos) << ui_.messages[0].text;
    EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Stop);
    // Other tables still answer.
    EXPECT_EQ(Value("VF", "2003-03-01", "2003-03-07"), (SeriesValue{true, A("30")}));
    // Still the one message from P: a lookup that succeeds after a failure adds none of its own.
    EXPECT_EQ(ui_.messages.size(), 1u);
}

// Gathers the value and scale queries of all series and reads the plan SQLite makes for each. A
// change to a query or an index that loses the direct lookup fails here, although the values would
// still be right.
TEST_F(SeriesValueTest, EveryQueryUsesAnIndex) {
    // A query that scans a whole table or sorts would cost every cell the
    // size of the books; one that reads its rows from the table besides the
    // index would cost every cell a lookup per row.
    std::vector<GraphItem> items = catalogue_.Items();
    // Adds each expected-payments type in kinds 0, 1 and 2, so the check does not depend on which
    // of these combinations the catalogue happens to hold.
    for (int type : {1, 2, 3, 5, 6, 7}) {
        for (int kind : {0, 1, 2}) items.push_back(GraphItem{type, kind, "x", "", 0, 0, 1, 1});
    }
    std::vector<SeriesQuery> queries;
    for (const GraphItem& item : items) {
        // Both builders may return nothing for an item, and such an item simply adds no query.
        if (auto value = SeriesValueQuery(item, D("2003-03-01"), D("2003-03-07"))) queries.push_back(*value);
        if (auto range = ScaleRangeQueries(item, D("2003-03-01"), D("2003-03-31"))) {
            queries.insert(queries.end(), range->begin(), range->end());
        }
    }
    // Guards against a loop that checks too little. An item gives at most one value query, so
    // there can be more queries than items only if the scale range queries were collected too.
    ASSERT_GT(queries.size(), items.size());
    for (const SeriesQuery& query : queries) {
        // EXPLAIN QUERY PLAN describes how the statement would run without running it, so the
        // tables need no rows.
        Statement plan = books_.Db().Prepare("EXPLAIN QUERY PLAN " + query.sql);
        // SQLite numbers its parameters from 1, the vector from 0.
        for (std::size_t i = 0; i < query.params.size(); ++i) plan.Bind(static_cast<int>(i + 1), query.params[i]);
        // A plan may have several rows. Column 3 holds the readable description of each step, and
        // all of them are joined for the searches below.
        std::string details;
        while (plan.Step()) details += plan.TextAt(3) + std::string("\n");
        EXPECT_NE(details.find("USING COVERING INDEX"), std::string::npos) << query.sql << "\n" << details;
        // Needed besides the check above, because SQLite can also walk a covering index from end
        // to end. It reports that as a SCAN, while a lookup by key is a SEARCH.
        EXPECT_EQ(details.find("SCAN"), std::string::npos) << query.sql << "\n" << details;
        // A temporary B-tree in the plan means that SQLite sorts the rows itself instead of
        // reading them in index order.
        EXPECT_EQ(details.find("TEMP B-TREE"), std::string::npos) << query.sql << "\n" << details;
    }
}

// ---------------------------------------------------------------------------
// Values from documents through the rebuilds.

TEST(SeriesValueFromDocumentsTest, OverdueAndDueInThePeriodAddUpToEverythingDue) {
    test::RecordingUserInterface ui;
    Books books;
    test::InsertDue(books.Db(), 2, "2003-02-28", "100");
    test::InsertDue(books.Db(), 2, "2003-03-03", "50");
    // The summary tables are derived from the documents, so this has to follow the last insert.
    // Without it OPPS and OP would find no rows, while OPOS, which reads the documents, would
    // still answer.
    books.Rebuild(ui);
    const SeriesCatalogue catalogue = books.Catalogue(ui);
    const auto text = [&](const std::string& code) {
        return CellText(
            GetSeriesValue(books.Db(), ui, catalogue, IndexOf(catalogue, code), D("2003-03-01"), D("2003-03-07")),
            kUnitHundredth);
    };
    EXPECT_EQ(text("OPPS"), "100,00");
    EXPECT_EQ(text("OPOS"), "50,00");
    // Everything due up to 7 March: the 100 due before the period and the 50 due within it.
    EXPECT_EQ(text("OP"), "150,00");
    // A week with no receivable due in it shows no amount, not a zero.
    EXPECT_EQ(CellText(GetSeriesValue(books.Db(), ui, catalogue, IndexOf(catalogue, "OPOS"), D("2003-03-08"),
                                      D("2003-03-14")),
                       kUnitHundredth),
              "-");
    EXPECT_TRUE(ui.messages.empty());
}

// Checks the rule that what is due up to a period's end equals what was due before its start plus
// what falls due within it. Two of the parts come from the rebuilt summaries and one from the
// documents, so a disagreement between the two sources shows here.
TEST(SeriesValueFromDocumentsTest, KindTwoIsKindZeroPlusKindOneForEveryGroupAndPeriod) {
    test::RecordingUserInterface ui;
    Books books;
    for (int type : {1, 2, 3, 5, 6, 7}) {
        const std::string t = std::to_string(type);
        test::InsertDue(books.Db(), type, "2003-01-15", "1 000");
        test::InsertDue(books.Db(), type, "2003-02-28", "250,5");
        test::InsertDue(books.Db(), type, "2003-03-03", "-40");
        test::InsertDue(books.Db(), type, "2003-03-03", "40");  // a day that sums to zero
        test::InsertDue(books.Db(), type, "2003-03-09", "12,34");
        test::InsertDue(books.Db(), type, "2003-03-10", "7");
        // The amount ends in the type's own digit, 331 for type 1 and 335 for type 5, so the
        // totals of the types differ and a query that reads the wrong type does not go unnoticed.
        test::InsertDue(books.Db(), type, "2003-04-01", ("33" + t).c_str());
        test::InsertDue(books.Db(), type, "2003-05-31", "-0,01");
    }
    books.Rebuild(ui);
    const SeriesCatalogue catalogue = books.Catalogue(ui);

    std::vector<PeriodEntry> periods;
    // The periods of several layouts go through the same check, days, weeks and months, with two
    // month layouts starting from the last day of a month, where date arithmetic is most easily
    // off by a day.
    for (const auto& [kind, reference] :
         {std::pair{PeriodKind::Daily, "2003-03-03"}, std::pair{PeriodKind::Weekly, "2003-02-26"},
          std::pair{PeriodKind::Monthly, "2002-12-31"}, std::pair{PeriodKind::Monthly, "2003-04-30"}}) {
        PeriodModel model;
        ASSERT_TRUE(model.Layout(kind, D(reference)));
        // Copied out because the model lives only for this round of the loop.
        periods.insert(periods.end(), model.Entries().begin(), model.Entries().end());
    }
    // Where nothing is due, kinds 0 and 2 are not found while kind 1 is found without an amount.
    // All of them have to count as zero before they can be added.
    const auto orZero = [](const SeriesValue& v) { return v.found && v.amount.IsValid() ? v.amount.value : 0; };
    int nonZeroChecks = 0;
    for (int type : {1, 2, 3, 5, 6, 7}) {
        const int before = catalogue.FindSeries(type, series_kind::kDueBefore);
        const int within = catalogue.FindSeries(type, series_kind::kDueWithin);
        const int upToEnd = catalogue.FindSeries(type, series_kind::kDueUpToEnd);
        for (const PeriodEntry& period : periods) {
            SCOPED_TRACE("type " + std::to_string(type) + " " + PeriodLabel(period));
            const std::int64_t all =
                orZero(GetSeriesValue(books.Db(), ui, catalogue, upToEnd, period.start, period.end));
            // The sums are whole ten-thousandths, so equality is exact, without rounding. For 9
            // March alone, 1 000 + 250,5 - 40 + 40 = 1 250,50 is due before and 12,34 within,
            // which makes 1 262,84 up to the end.
            EXPECT_EQ(all, orZero(GetSeriesValue(books.Db(), ui, catalogue, before, period.start, period.end)) +
                               orZero(GetSeriesValue(books.Db(), ui, catalogue, within, period.start, period.end)));
            if (all != 0) ++nonZeroChecks;
        }
    }
    EXPECT_GT(nonZeroChecks, 50);  // the sums were not all trivially zero
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SeriesValueFromDocumentsTest, AccountWhoseFirstDocumentIsInTheSecondColumn) {
    test::RecordingUserInterface ui;
    Books books;
    test::InsertAccount(books.Db(), "KB", "U");
    // Payments are single movements, and the rebuild turns them into the running balance that the
    // cells show: 1 000 from the 6th and 1 000 - 250 = 750 from the 9th.
    test::InsertPayment(books.Db(), sum_type::kBankAccounts, "KB", "2003-03-06", "1 000");
    test::InsertPayment(books.Db(), sum_type::kBankAccounts, "KB", "2003-03-09", "-250");
    books.Rebuild(ui);
    const SeriesCatalogue catalogue = books.Catalogue(ui);
    PeriodModel model;
    ASSERT_TRUE(model.Layout(PeriodKind::Daily, D("2003-03-05")));
    // The columns are the seven days from 5 to 11 March. The first lies before any row of the
    // account and shows a dash, not a zero; the days between the payments repeat the last balance;
    // the fifth column is the 9th.
    EXPECT_EQ(SeriesCellTexts(books.Db(), ui, catalogue, IndexOf(catalogue, "KB"), model.Entries(), kUnitHundredth),
              (std::vector<std::string>{"-", "1 000,00", "1 000,00", "1 000,00", "750,00", "750,00", "750,00"}));
    EXPECT_TRUE(ui.messages.empty());
}

// ---------------------------------------------------------------------------
// Cell texts and refreshes.

TEST(CellTextTest, RoundsToTheRefreshUnitOrShowsADash) {
    struct Case {
        SeriesValue value;
        std::int64_t unit;
        const char* text;
    };
    // A half is rounded away from zero on both sides: 1 234,565 gives 1 234,57 and its negative -1
    // 234,57. Rounding goes straight to the unit asked for, so 1 234,4999 in tenths is 1 234,5. A
    // found zero is printed as a number, and a value not found gives a dash even if it carries an
    // amount.
    const Case cases[] = {
        {{true, Amount::FromTenThousandths(12345650)}, kUnitHundredth, "1 234,57"},
        {{true, Amount::FromTenThousandths(12345650)}, kUnitTenth, "1 234,6"},
        {{true, Amount::FromTenThousandths(-12345650)}, kUnitHundredth, "-1 234,57"},
        {{true, Amount::FromTenThousandths(12344999)}, kUnitTenth, "1 234,5"},
        {{true, Amount::FromTenThousandths(0)}, kUnitHundredth, "0,00"},
        {{true, Amount::Null()}, kUnitHundredth, "-"},
        {{true, Amount::Invalid()}, kUnitHundredth, "-"},
        {{false, Amount::FromTenThousandths(0)}, kUnitHundredth, "-"},
        {{false, Amount::FromTenThousandths(10000)}, kUnitTenth, "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellText(c.value, c.unit), c.text) << c.value.amount.value << " / " << c.unit;
    }
}

// Checks which table rows each kind of refresh rewrites and whether it calls for a new scale.
TEST(RefreshPlanTest, EachRefreshRewritesItsRows) {
    test::RecordingUserInterface ui;
    Books books;
    test::InsertAccount(books.Db(), "KB", "U");
    const SeriesCatalogue catalogue = books.Catalogue(ui);
    // Turns codes into the catalogue index of each table row. "?" becomes Count(), the first index
    // that no series has.
    const auto rows = [&](const std::vector<std::string>& codes) {
        std::vector<int> series;
        for (const std::string& code : codes)
            series.push_back(code == "?" ? catalogue.Count() : IndexOf(catalogue, code));
        return series;
    };
    struct Case {
        const char* name;
        CellRefresh refresh;
        std::vector<std::string> rowCodes;  // "?": an index outside the catalogue
        // Positions in the table, counted from 0, not indexes in the catalogue.
        std::vector<int> rows;
        bool newScale;
    };
    const std::vector<std::string> table = {"P",  "VF",  "DOPAO", "V",  "DOVMO", "FPC",
                                            "VP", "VPK", "BUC",   "KB", "?",     "VPK"};
    // A full refresh takes in even row 10, whose series does not exist, and asks for a new scale
    // on an empty table too. Own items ask for one only if some row is fed by them. VPK stands in
    // rows 7 and 11: own items rewrite both, the coefficient only the first.
    const Case cases[] = {
        {"all", CellRefresh::AllValues, table, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, true},
        {"own items", CellRefresh::OwnItems, table, {0, 2, 3, 4, 6, 7, 11}, true},
        {"coefficient", CellRefresh::Coefficient, table, {7}, false},
        {"own items, none fed", CellRefresh::OwnItems, {"VF", "FPC", "KB"}, {}, false},
        {"coefficient, no VPK", CellRefresh::Coefficient, {"P", "VP"}, {}, false},
        {"all, empty table", CellRefresh::AllValues, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RefreshPlan plan = PlanRefresh(c.refresh, catalogue, rows(c.rowCodes));
        EXPECT_EQ(plan.rows, c.rows);
        EXPECT_EQ(plan.newScale, c.newScale);
    }
}

// ---------------------------------------------------------------------------
// The scale range over 10 .. 16 March 2003.

class ScaleRangeTest : public testing::Test {
protected:
    ScaleRangeTest() {
        test::InsertAccount(books_.Db(), "KB", "U");
        test::InsertAccount(books_.Db(), "O'Neil", "U");
        test::InsertAccount(books_.Db(), "P1", "P");
        // The rows fall before, within and after the ten to sixteen March range, because each
        // position counts differently. Of the rows before it, only the value carried into the
        // first day can matter.
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{8}, "2003-03-05", "1 500");  // carried in
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{8}, "2003-03-12", "2 000");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{8}, "2003-03-14", "-300");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{11}, "2003-03-11", "5 000");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{0}, "2003-03-12", "1 200");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{9}, "2003-03-01",
                        "3 000");  // carried in, above everything in the range
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{9}, "2003-03-12", "100");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{10}, "2003-03-09", "-800");  // carried in below zero
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{10}, "2003-03-11", nullptr);
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{10}, "2003-03-13", "50");
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{12}, "2003-03-09",
                        nullptr);  // carried in without an amount
        test::InsertSum(books_.Db(), "SumTotal", std::int64_t{12}, "2003-03-17", "99 999");  // after the range
        test::InsertSum(books_.Db(), "SumOther", std::int64_t{1}, "2003-03-10", "6 000");    // on the first day
        test::InsertSum(books_.Db(), "SumOther", std::int64_t{5}, "2003-03-16", "7 000");    // on the last day
        test::InsertSum(books_.Db(), "SumBank", std::string("KB"), "2003-03-15", "4 000");
        test::InsertSum(books_.Db(), "SumBank", std::string("O'Neil"), "2003-03-10", "4 500");
        test::InsertSum(books_.Db(), "SumCash", std::string("P1"), "2003-03-16", "-900");
        catalogue_ = books_.Catalogue(ui_);
    }

    // Sets the shown flags anew on each call, so the cases do not influence one another, and asks
    // for the fixed range the rows were written around.
    ScaleRange Range(const std::vector<std::string>& shown) {
        ShowOnly(catalogue_, shown);
        return FindScaleRange(books_.Db(), ui_, catalogue_, D("2003-03-10"), D("2003-03-16"));
    }

    Books books_;
    test::RecordingUserInterface ui_;
    SeriesCatalogue catalogue_;
};

TEST_F(ScaleRangeTest, WidensFromZeroToOneThousandByTheShownSeries) {
    struct Case {
        std::vector<std::string> shown;
        const char* min;
        const char* max;
    };
    // The range starts at 0 to 1 000 and is only ever widened. A series can mark other types as
    // covered, and those are then left out even if their values lie further out: V has no rows
    // here, yet with it shown the 7 000 of PF no longer counts. In the last case -300 comes from
    // FPC and 3 000 is carried in by VP, while the -800 carried in by VPK and the -900 of the
    // marked P1 are ignored.
    const Case cases[] = {
        {{}, "0", "1 000"},
        {{"FPC"}, "-300", "2 000"},
        {{"BUC"}, "0", "5 000"},
        {{"FPC", "BUC"}, "-300", "2 000"},  // FPC marked type 11
        {{"FPC", "KB"}, "-300", "2 000"},   // ... and with it the bank accounts
        {{"FPC", "P1"}, "-300", "2 000"},   // ... and type 12 with the cash desks
        {{"VP"}, "0", "3 000"},             // the value carried in raises max
        {{"VPK"}, "0", "1 000"},            // ... but never lowers min
        {{"HC"}, "0", "1 000"},             // rows after the range and missing amounts count for nothing
        {{"VF"}, "0", "6 000"},
        {{"VFOS"}, "0", "6 000"},  // due in the period: the cumulative rows
        {{"VFPS"}, "0", "6 000"},
        {{"P", "VF"}, "0", "1 200"},  // P marked types 1, 2 and 3
        {{"P", "DOPAO"}, "0", "1 200"},
        {{"PF"}, "0", "7 000"},
        {{"V", "PF"}, "0", "1 000"},  // V marked types 5, 6 and 7
        {{"KB"}, "0", "4 000"},
        {{"KB", "O'Neil"}, "0", "4 500"},  // an account marks nothing
        {{"O'Neil"}, "0", "4 500"},
        {{"P1"}, "-900", "1 000"},
        {{"VP", "VPK", "FPC", "P1"}, "-300", "3 000"},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& code : c.shown) name += code + " ";
        SCOPED_TRACE(name);
        EXPECT_EQ(Range(c.shown), (ScaleRange{A(c.min), A(c.max)}));
    }
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ScaleRangeTest, DatabaseErrorSkipsTheRestOfThatSeriesOnly) {
    // P and FPC lose their table, VF and P1 keep theirs. As FPC fails too, it does not mark the
    // cash desks, so the -900 of P1 now sets the minimum and the 6 000 of VF the maximum.
    books_.Db().Execute("DROP TABLE SumTotal");
    // P fails and so marks nothing: VF is examined after it.
    EXPECT_EQ(Range({"P", "VF", "FPC", "P1"}), (ScaleRange{A("-900"), A("6 000")}));
    // One message for each failing series: after its first failed query the remaining ones of that
    // series are not tried.
    ASSERT_EQ(ui_.messages.size(), 2u);  // P and FPC
    for (const auto& message : ui_.messages) {
        EXPECT_EQ(message.text.rfind("Došlo k chybě\n\n", 0), 0u) << message.text;
        EXPECT_EQ(message.icon, MessageIcon::Stop);
    }
}

TEST_F(ScaleRangeTest, InvalidDaysLeaveTheStartingRange) {
    // BUC would raise the maximum to 5 000 on valid days, so an unchanged 1 000 shows that no row
    // was taken into account.
    ShowOnly(catalogue_, {"BUC"});
    EXPECT_EQ(FindScaleRange(books_.Db(), ui_, catalogue_, Date(), D("2003-03-16")), (ScaleRange{A("0"), A("1 000")}));
    EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace brisvale
