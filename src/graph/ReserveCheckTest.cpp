// The first day below the reserve over hand-written summary rows, and the
// main window's status text.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "graph/BalanceRowsFixture.h"
#include "graph/ReserveCheck.h"
#include "graph/SeriesValues.h"
#include "series/GraphItem.h"
#include "series/SeriesCatalogue.h"
#include "support/RecordingUserInterface.h"
#include "support/Values.h"

namespace brisvale {

// Readable failures: the day and the amount, not the bytes.
void PrintTo(const ReserveBreach& breach, std::ostream* out) {
    *out << FormatDate(breach.day) << ";" << FormatAmount(breach.amount, 1);
}

namespace {

using test::A;
using test::D;
using test::kBankSeries;
using test::kCashSeries;
using test::kVpkSeries;

using ReserveCheckTest = test::BalanceRowsFixture;

// Breaches compare through the defaulted operator==, so a case passes only when both the day and
// the amount match.
ReserveBreach Breach(const char* day, const char* amount) {
    return ReserveBreach{D(day), A(amount)};
}

// The range starts on 4 January 2027 and counts that day, so 7 days end on 10 January and 8 days
// on 11 January. A row dated before the start reaches the search as the value carried into the
// first day. This is why a balance of 100 from 20 December is reported on 4 January, not on its
// own day.
TEST_F(ReserveCheckTest, FirstDayBelowTheReserve) {
    struct Case {
        const char* name;
        std::vector<test::SummaryRow> rows;
        const char* reserve;
        int days;  // from Monday 4 January 2027
        std::optional<ReserveBreach> expected;
    };
    // The cases sit in pairs around each edge: 500 against 499,9999 for the strict comparison, and
    // the same 11 January row with 7 and with 8 days for the end of the range. The dip has 400 on
    // 6 January and 300 on 7 January, and the earlier day has to win over the lower amount.
    const Case cases[] = {
        {"below from before the first day", {{"2026-12-20", "100"}}, "500", 7, Breach("2027-01-04", "100")},
        {"a dip in the middle",
         {{"2026-12-20", "1000"}, {"2027-01-06", "400"}, {"2027-01-07", "300"}},
         "500",
         7,
         Breach("2027-01-06", "400")},
        {"equal to the reserve is not below", {{"2026-12-20", "500"}}, "500", 7, std::nullopt},
        {"just below it is", {{"2026-12-20", "499,9999"}}, "500", 7, Breach("2027-01-04", "499,9999")},
        {"below the day after the last day", {{"2026-12-20", "1000"}, {"2027-01-11", "0"}}, "500", 7, std::nullopt},
        {"one day more reaches it", {{"2026-12-20", "1000"}, {"2027-01-11", "0"}}, "500", 8, Breach("2027-01-11", "0")},
        {"below on the last day", {{"2026-12-20", "1000"}, {"2027-01-10", "10"}}, "500", 7, Breach("2027-01-10", "10")},
        {"one day only", {{"2027-01-04", "-1"}, {"2027-01-05", "-2"}}, "0", 1, Breach("2027-01-04", "-1")},
        {"below only before the first day", {{"2026-12-20", "1"}, {"2027-01-04", "800"}}, "500", 7, std::nullopt},
        {"no values", {}, "500", 92, std::nullopt},
        {"values only from the middle on: the days before are not below",
         {{"2027-01-08", "100"}},
         "500",
         7,
         Breach("2027-01-08", "100")},
        {"a row without a value is not below", {{"2026-12-20", std::nullopt}}, "500", 7, std::nullopt},
        {"a negative reserve (an overdraft limit)",
         {{"2026-12-20", "-500"}, {"2027-01-05", "-1500"}},
         "-1000",
         7,
         Breach("2027-01-05", "-1500")},
        {"a time of day on a day of the range",
         {{"2026-12-20", "1000"}, {"2027-01-05 16:30:00", "10"}},
         "500",
         7,
         Breach("2027-01-05", "10")},
    };
    // The outcome may depend only on the rows and the reserve, so the whole table runs again for
    // each of the three series.
    for (const GraphItem& item : {kVpkSeries, kBankSeries, kCashSeries}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(item.code + ": " + c.name);
            // Each case has to start from its own rows alone, because a row left from the case
            // before would count as a value too.
            SetRows(item, c.rows);
            EXPECT_EQ(FindFirstDayBelow(Db(), item, A(c.reserve), D("2027-01-04"), c.days), c.expected);
        }
    }
}

// Ties the search over many days to the single-day lookup behind the period table, so the two
// cannot drift apart. With a reserve of 680, the days read 900 on 1 January, 700 on 2 January and
// 650 on 3 January, which is the first one below.
TEST_F(ReserveCheckTest, TheDayValueIsTheOneOfGetSeriesValue) {
    SetRows(kVpkSeries, {{"2026-12-01", "900"}, {"2027-01-02", "700"}, {"2027-01-03", "650"}, {"2027-01-09", "200"}});
    test::RecordingUserInterface ui;
    const SeriesCatalogue catalogue;
    const int vpk = catalogue.FindSeries(sum_type::kFreeMoneyWithCoefficient, series_kind::kWhole);
    // Ten days from 1 January reach 10 January, so the 200 of 9 January is in range as well and
    // must not be picked over the earlier 650.
    const std::optional<ReserveBreach> breach = FindFirstDayBelow(Db(), kVpkSeries, A("680"), D("2027-01-01"), 10);
    // An assertion that stops the test, since the lines below dereference the result.
    ASSERT_TRUE(breach);
    EXPECT_EQ(*breach, Breach("2027-01-03", "650"));
    // With the same day as both ends of the period, GetSeriesValue gives the last row on or before
    // that day, which is the day value the search has to agree with.
    for (Date day = D("2027-01-01"); day < breach->day; day = day.AddDays(1)) {
        EXPECT_GE(GetSeriesValue(Db(), ui, catalogue, vpk, day, day).amount.value, A("680").value);
    }
    EXPECT_EQ(GetSeriesValue(Db(), ui, catalogue, vpk, breach->day, breach->day), (SeriesValue{true, A("650")}));
}

// Counting 17 December 2026 as the first day, the 92nd is 18 March 2027. A drop on 18 March must
// be reported, and one on 19 March must leave the reserve held.
TEST_F(ReserveCheckTest, StatusOfTheMainWindow) {
    struct Case {
        const char* name;
        std::vector<test::SummaryRow> rows;
        const char* reserve;
        const char* today;
        // An empty text stands for a status that was not checked.
        const char* text;
    };
    const Case cases[] = {
        {"held over the 92 days", {{"2026-12-01", "80000"}}, "50 000", "2026-12-17", "Rezerva držena do 18.03.2027"},
        {"below on the 92nd day",
         {{"2026-12-01", "80000"}, {"2027-03-18", "100"}},
         "50 000",
         "2026-12-17",
         "Pod rezervou od 18.03.2027"},
        {"below the day after the 92nd",
         {{"2026-12-01", "80000"}, {"2027-03-19", "100"}},
         "50 000",
         "2026-12-17",
         "Rezerva držena do 18.03.2027"},
        {"below in January",
         {{"2026-12-01", "80000"}, {"2027-01-12", "49 999,99"}},
         "50 000",
         "2026-12-17",
         "Pod rezervou od 12.01.2027"},
        {"below today already", {{"2026-12-01", "10"}}, "50 000", "2026-12-17", "Pod rezervou od 17.12.2026"},
        {"no reserve", {{"2026-12-01", "-80000"}}, "0", "2026-12-17", ""},
        {"no values: nothing to hold", {}, "50 000", "2026-12-17", ""},
        {"only a row without a value", {{"2026-12-01", std::nullopt}}, "50 000", "2026-12-17", ""},
    };
    const SeriesCatalogue catalogue;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRows(kVpkSeries, c.rows);
        // A fresh recorder for every case keeps the check for no messages tied to that case.
        test::RecordingUserInterface ui;
        const ReserveStatus status = CheckReserve(Db(), ui, catalogue, A(c.reserve), D(c.today));
        EXPECT_EQ(ReserveStatusText(status), c.text);
        // Ties the flag to the text: the two have to be empty and false together.
        EXPECT_EQ(status.checked, std::string(c.text) != "");
        if (status.checked) {
            // 91 and not 92, because today is itself one of the days.
            EXPECT_EQ(status.lastDay, D(c.today).AddDays(91));
        }
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(ReserveCheckTest, OnlyTheFreeMoneyWithTheCoefficientIsWatched) {
    // Other balances below the reserve do not count for the main window.
    SetRows(kBankSeries, {{"2026-12-01", "1"}});
    // The watched series stays at 100, above the reserve of 50, while the other two stand at 1.
    // Reading either of those by mistake would turn the text into a breach.
    AddRows(kVpkSeries, {{"2026-12-01", "100"}});
    // This series has its rows in the same summary table as the watched one, so only the type in
    // the filter keeps them apart.
    AddRow(GraphItem{sum_type::kFreeMoney, series_kind::kWhole, "VP", "", 0, 0, 1, 1}, "2026-12-01 00:00:00", A("1"));
    test::RecordingUserInterface ui;
    const SeriesCatalogue catalogue;
    EXPECT_EQ(ReserveStatusText(CheckReserve(Db(), ui, catalogue, A("50"), D("2027-01-04"))),
              "Rezerva držena do 05.04.2027");

    // A catalogue without that series watches nothing.
    SeriesCatalogue without;
    // Changing the type in place leaves the entry in the catalogue but makes the lookup by type
    // and kind fail.
    without.At(without.FindSeries(sum_type::kFreeMoneyWithCoefficient, series_kind::kWhole)).type =
        sum_type::kFreeMoney;
    // The stored 100 is below 500, so a check that still found the series would come back as
    // checked.
    EXPECT_FALSE(CheckReserve(Db(), ui, without, A("500"), D("2027-01-04")).checked);
    EXPECT_TRUE(ui.messages.empty());
}

// The same failure is seen at both levels: FindFirstDayBelow lets the Error through, while
// CheckReserve catches it, reports it once and returns an unchecked status.
TEST_F(ReserveCheckTest, DatabaseErrorIsShownAndNothingIsSaid) {
    Db().Execute("DROP TABLE SumTotal");
    EXPECT_THROW(FindFirstDayBelow(Db(), kVpkSeries, A("1"), D("2027-01-04"), 92), Error);
    test::RecordingUserInterface ui;
    const ReserveStatus status = CheckReserve(Db(), ui, SeriesCatalogue(), A("1"), D("2027-01-04"));
    EXPECT_FALSE(status.checked);
    EXPECT_EQ(ReserveStatusText(status), "");
    // Asserted before the first message is read, as the vector could otherwise be empty.
    ASSERT_EQ(ui.messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(ui.messages[0].text.rfind("Došlo k chybě", 0), 0u) << ui.messages[0].text;
}

// The text depends on the status alone. When there is a breach its day is shown and lastDay is
// ignored, so 18 March does not appear in the first text.
TEST(ReserveStatusTextTest, Texts) {
    EXPECT_EQ(ReserveStatusText(ReserveStatus{true, Breach("2027-01-12", "5"), D("2027-03-18")}),
              "Pod rezervou od 12.01.2027");
    EXPECT_EQ(ReserveStatusText(ReserveStatus{true, std::nullopt, D("2027-03-18")}), "Rezerva držena do 18.03.2027");
    EXPECT_EQ(ReserveStatusText(ReserveStatus{}), "");
}

}  // namespace
}  // namespace brisvale
