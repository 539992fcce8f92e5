// Series of own items: the days of the rule, its limits and preview line;
// a series stored with its sums in one transaction or not at all; "this one
// and every following one" after items of the series were edited and
// deleted one by one; the place of each item in its series.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "db/CommitCounter.h"
#include "db/Database.h"
#include "detail/OwnItems.h"
#include "detail/OwnSeries.h"
#include "summary/OwnSumCheck.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::A;
using test::D;

std::string Days(const std::vector<Date>& days) {
    std::string text;
    for (const Date& day : days) text += (text.empty() ? "" : " ") + FormatDate(day);
    return text;
}

TEST(OwnSeriesRuleTest, DaysKeepTheFirstDaysDayOfMonthOrTheMonthsLastDay) {
    struct Case {
        const char* first;
        int every;
        const char* until;
        const char* days;
    };
    const Case cases[] = {
        // The 31st monthly: the last day of the shorter months, and back to
        // the 31st after them (never carried from the month before).
        {"2027-01-31", 1, "2027-06-30", "31.01.2027 28.02.2027 31.03.2027 30.04.2027 31.05.2027 30.06.2027"},
        {"2028-01-31", 1, "2028-03-31", "31.01.2028 29.02.2028 31.03.2028"},  // a leap year
        // The 30th: only February is shorter.
        {"2027-01-30", 1, "2027-04-30", "30.01.2027 28.02.2027 30.03.2027 30.04.2027"},
        // 29 February of a leap year yearly: the 28th in common years.
        {"2028-02-29", 12, "2032-03-01", "29.02.2028 28.02.2029 28.02.2030 28.02.2031 29.02.2032"},
        // The 15th quarterly and yearly, across the turn of the year.
        {"2027-11-15", 3, "2028-08-15", "15.11.2027 15.02.2028 15.05.2028 15.08.2028"},
        {"2027-01-15", 12, "2029-01-15", "15.01.2027 15.01.2028 15.01.2029"},
        // The until day on an occurrence takes it; one day before does not.
        {"2027-01-15", 1, "2027-03-15", "15.01.2027 15.02.2027 15.03.2027"},
        {"2027-01-15", 1, "2027-03-14", "15.01.2027 15.02.2027"},
        {"2027-01-31", 1, "2027-02-27", "31.01.2027"},
        // Until on the first day: one item; before it: none.
        {"2027-01-15", 3, "2027-01-15", "15.01.2027"},
        {"2027-01-15", 1, "2027-01-14", ""},
        // Every 5 months from the 31st: the shorter months met on the way.
        {"2027-01-31", 5, "2028-01-31", "31.01.2027 30.06.2027 30.11.2027"},
        // The last year a day may have ends the series.
        {"9999-11-30", 1, "9999-12-31", "30.11.9999 30.12.9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " every " + std::to_string(c.every) + " until " + c.until);
        EXPECT_EQ(Days(OwnSeriesDays(D(c.first), c.every, D(c.until))), c.days);
    }
    // A limit stops the days early; no valid rule gives none.
    EXPECT_EQ(OwnSeriesDays(D("2027-01-01"), 1, D("2099-01-01"), 3).size(), 3u);
    EXPECT_TRUE(OwnSeriesDays(D("2027-01-01"), 0, D("2028-01-01")).empty());
    EXPECT_TRUE(OwnSeriesDays(Date(), 1, D("2028-01-01")).empty());
}

TEST(OwnSeriesRuleTest, TheLimitsAndThePreviewLine) {
    struct Case {
        const char* first;
        int every;
        const char* until;
        const char* refusal;  // nullptr: stored
    };
    const Case cases[] = {
        {"2027-01-15", 1, "2036-12-15", nullptr},                    // 120 months: the most
        {"2027-01-15", 1, "2037-01-15", kOwnSeriesTooManyMessage},   // 121
        {"2027-01-15", 12, "9999-01-15", kOwnSeriesTooManyMessage},  // yearly for ages
        {"2027-01-15", 0, "2027-06-15", kOwnSeriesIntervalMessage},
        {"2027-01-15", 13, "2028-06-15", kOwnSeriesIntervalMessage},
        {"2027-01-15", 1, "2027-01-14", kOwnSeriesUntilBeforeFirstMessage},
        {"2027-01-15", 12, "2027-01-15", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " every " + std::to_string(c.every) + " until " + c.until);
        const char* refusal = OwnSeriesRefusal(D(c.first), c.every, D(c.until));
        EXPECT_EQ(refusal ? std::string(refusal) : "", c.refusal ? std::string(c.refusal) : "");
    }
    EXPECT_EQ(OwnSeriesPreviewText(OwnSeriesDays(D("2027-01-15"), 1, D("2027-12-31"))),
              "12 položek, 15.01.2027 – 15.12.2027");
    EXPECT_EQ(OwnSeriesPreviewText(OwnSeriesDays(D("2027-01-15"), 3, D("2027-12-31"))),
              "4 položky, 15.01.2027 – 15.10.2027");
    EXPECT_EQ(OwnSeriesPreviewText(OwnSeriesDays(D("2027-01-15"), 12, D("2027-12-31"))), "1 položka, 15.01.2027");
    EXPECT_EQ(OwnSeriesPreviewText({}), "");
}

OwnItem Rent() {
    OwnItem item;
    item.income = false;
    item.amount = A("12 000");
    item.date = D("2027-01-31");
    item.secondOfDay = 8 * 3600;
    item.description = "Nájem";
    return item;
}

// ID, amount, day and series of every row, one line each in ID order.
std::string Rows(Database& db) {
    std::string text;
    for (const OwnItem& item : ListOwnItems(db)) {
        text += std::to_string(item.id) + " " + FormatAmount(item.amount, kUnitHundredth) + " " +
                FormatDate(item.date) + " " + std::to_string(item.series) + " " + item.description + "\n";
    }
    return text;
}

class OwnSeriesStoreTest : public testing::Test {
protected:
    Database& Db() { return scratch_.Db(); }

    test::ScratchDatabase scratch_;
    test::RecordingUserInterface ui_;
};

TEST_F(OwnSeriesStoreTest, ASeriesIsStoredAsOrdinaryItemsWithItsSumsInOneCommit) {
    // An item of its own first, so the series' number is not 1.
    OwnItem single = Rent();
    single.description = "Jednou";
    ASSERT_TRUE(SaveOwnItemWithSums(Db(), ui_, single, 100));
    std::optional<std::vector<std::int64_t>> ids;
    {
        const CommitCounter commits(Db());
        ids = AddOwnSeriesWithSums(Db(), ui_, Rent(), 1, D("2027-04-30"), 100);
        EXPECT_EQ(commits.Count(), 1);
    }
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, (std::vector<std::int64_t>{2, 3, 4, 5}));
    EXPECT_EQ(Rows(Db()),
              "1 12 000,00 31.01.2027 0 Jednou\n"
              "2 12 000,00 31.01.2027 2 Nájem\n"
              "3 12 000,00 28.02.2027 2 Nájem\n"
              "4 12 000,00 31.03.2027 2 Nájem\n"
              "5 12 000,00 30.04.2027 2 Nájem\n");
    EXPECT_EQ(LoadOwnItem(Db(), 3)->secondOfDay, 8 * 3600);
    EXPECT_EQ(Db().QueryValue("SELECT Mesicu || ' ' || DatumDo FROM OwnSeries WHERE ID = 2"),
              Variant(std::string("1 2027-04-30 00:00:00")));
    EXPECT_TRUE(OwnItemSumsAgree(Db()));
    EXPECT_TRUE(ui_.messages.empty());

    const auto places = OwnSeriesPlaces(Db());
    EXPECT_EQ(places.size(), 4u);
    EXPECT_FALSE(places.contains(1));
    EXPECT_EQ(OwnSeriesPlaceText(places.at(4)), "3/4");
}

TEST_F(OwnSeriesStoreTest, ASeriesRefusedOrWhoseRebuildFailsKeepsNothing) {
    const std::string before = Rows(Db());
    // More than the most items: refused with the rule's words, nothing kept.
    EXPECT_FALSE(AddOwnSeriesWithSums(Db(), ui_, Rent(), 1, D("2040-01-01"), 100));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find(kOwnSeriesTooManyMessage), std::string::npos);
    // An item the single item would refuse.
    OwnItem tooLarge = Rent();
    tooLarge.amount = A("99 999 999 999 999");
    EXPECT_FALSE(AddOwnSeriesWithSums(Db(), ui_, tooLarge, 1, D("2027-05-01"), 100));
    EXPECT_NE(ui_.messages.back().text.find(kOwnAmountTooLargeMessage), std::string::npos);
    // The rebuild cancelled.
    ui_.cancelAtLine = "Očekávané příjmy a výdaje";
    EXPECT_FALSE(AddOwnSeriesWithSums(Db(), ui_, Rent(), 1, D("2027-05-01"), 100));
    ui_.cancelAtLine.clear();
    EXPECT_EQ(ui_.messages.back().text, kOwnNotSavedCancelledMessage);
    EXPECT_EQ(Rows(Db()), before);
    EXPECT_EQ(Db().QueryValue("SELECT count(*) FROM OwnSeries"), Variant(std::int64_t{0}));
}

TEST_F(OwnSeriesStoreTest, FollowingMeansTheLaterItemsThatStillExist) {
    ASSERT_TRUE(AddOwnSeriesWithSums(Db(), ui_, Rent(), 1, D("2027-06-30"), 100));  // 1 .. 6
    // One item moved by hand before its predecessor, one deleted alone.
    OwnItem moved = *LoadOwnItem(Db(), 5);
    moved.date = D("2027-03-15");
    ASSERT_TRUE(SaveOwnItemWithSums(Db(), ui_, moved, 100));
    ASSERT_TRUE(DeleteOwnItemWithSums(Db(), ui_, 2, 100));
    // An item of its own beside them.
    ASSERT_TRUE(SaveOwnItemWithSums(Db(), ui_, Rent(), 100));  // 7

    struct Case {
        std::int64_t id;
        std::vector<std::int64_t> following;
    };
    const Case cases[] = {
        {1, {1, 5, 3, 4, 6}},  // by day: 5 now lies on 15 March, before 3
        {5, {5, 3, 4, 6}},
        {3, {3, 4, 6}},
        {4, {4, 6}},
        {6, {6}},
        {7, {7}},  // no series: the item alone
        {2, {}},   // gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(FollowingOwnItems(Db(), c.id), c.following);
    }
    EXPECT_EQ(OwnSeriesPlaceText(OwnSeriesPlaces(Db()).at(5)), "2/5");

    // Editing the following of 5: its amount and text carried to 3, 4 and
    // 6; each keeps its day.
    const OwnItem before = *LoadOwnItem(Db(), 5);
    OwnItem after = before;
    after.amount = A("13 500");
    after.description = "Nájem od března";
    std::vector<OwnItem> items;
    for (const std::int64_t id : FollowingOwnItems(Db(), 5)) {
        OwnItem item = *LoadOwnItem(Db(), id);
        CarryOverChanges(before, after, item);
        items.push_back(item);
    }
    ASSERT_TRUE(SaveOwnItemsWithSums(Db(), ui_, items, 100));
    EXPECT_EQ(Rows(Db()),
              "1 12 000,00 31.01.2027 1 Nájem\n"
              "3 13 500,00 31.03.2027 1 Nájem od března\n"
              "4 13 500,00 30.04.2027 1 Nájem od března\n"
              "5 13 500,00 15.03.2027 1 Nájem od března\n"
              "6 13 500,00 30.06.2027 1 Nájem od března\n"
              "7 12 000,00 31.01.2027 0 Nájem\n");
    EXPECT_TRUE(OwnItemSumsAgree(Db()));

    // Deleting the following of 3, then of 1: the series goes with its last item.
    ASSERT_TRUE(DeleteOwnItemsWithSums(Db(), ui_, FollowingOwnItems(Db(), 3), 100));
    EXPECT_EQ(Rows(Db()),
              "1 12 000,00 31.01.2027 1 Nájem\n5 13 500,00 15.03.2027 1 Nájem od března\n"
              "7 12 000,00 31.01.2027 0 Nájem\n");
    EXPECT_EQ(Db().QueryValue("SELECT count(*) FROM OwnSeries"), Variant(std::int64_t{1}));
    ASSERT_TRUE(DeleteOwnItemsWithSums(Db(), ui_, FollowingOwnItems(Db(), 1), 100));
    EXPECT_EQ(Db().QueryValue("SELECT count(*) FROM OwnSeries"), Variant(std::int64_t{0}));
    EXPECT_TRUE(OwnItemSumsAgree(Db()));
    EXPECT_TRUE(ui_.messages.empty());
}

TEST(OwnSeriesCarryTest, OnlyWhatTheEditChangedIsCarriedOver) {
    OwnItem before = Rent();
    OwnItem other = Rent();
    other.date = D("2027-05-31");
    other.description = "Nájem (upraveno)";
    other.customer = "Pronajímatel";

    OwnItem after = before;
    after.income = true;
    after.date = D("2027-02-01");  // the day stays the other's
    CarryOverChanges(before, after, other);
    EXPECT_TRUE(other.income);
    EXPECT_EQ(other.date, D("2027-05-31"));
    EXPECT_EQ(other.description, "Nájem (upraveno)");  // unchanged by the edit
    EXPECT_EQ(other.customer, "Pronajímatel");

    after = before;
    after.amount = A("1");
    after.centre = "PRAHA";
    CarryOverChanges(before, after, other);
    EXPECT_EQ(other.amount, A("1"));
    EXPECT_EQ(other.centre, "PRAHA");
    EXPECT_EQ(other.description, "Nájem (upraveno)");
}

}  // namespace
}  // namespace brisvale
