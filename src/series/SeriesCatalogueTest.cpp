// The series catalogue: the built-in list, and the account series from the
// database placed behind their whole series.
#include <gtest/gtest.h>

#include "db/Database.h"
#include "series/SeriesCatalogue.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

// Reduces the catalogue to its codes in index order, so that one comparison checks both content
// and sequence.
std::vector<std::string> Codes(const SeriesCatalogue& catalogue) {
    std::vector<std::string> codes;
    for (const GraphItem& item : catalogue.Items()) codes.push_back(item.code);
    return codes;
}

class SeriesCatalogueTest : public testing::Test {
protected:
    // The file has to be created before a connection to it can be opened.
    SeriesCatalogueTest() {
        Database::Create(folder_ / "db.mdb");
        db_ = std::make_unique<Database>(folder_ / "db.mdb");
    }
    // Leaves the ID to the database, which numbers the rows from 1 in the order they are added.
    // The tests expect these numbers as the kind of the account series.
    void AddAccount(const char* kind, const char* code, const char* description) {
        db_->Execute("INSERT INTO SzUcPokl (UcPokl, Zkrat, Popis) VALUES (?, ?, ?)",
                     {std::string(kind), std::string(code), std::string(description)});
    }
    // Declared before db_ and so destroyed after it: the connection is closed before the folder
    // goes.
    test::TempFolder folder_;
    std::unique_ptr<Database> db_;
    test::RecordingUserInterface ui_;
};

TEST_F(SeriesCatalogueTest, BuiltInListAndLookups) {
    SeriesCatalogue catalogue;
    ASSERT_EQ(catalogue.Count(), 25);
    EXPECT_EQ(Codes(catalogue),
              (std::vector<std::string>{"P",     "VF",    "VFOS", "VFPS", "OP",   "OPOS", "OPPS", "DOP",  "DOPAO",
                                        "DOPMO", "V",     "PF",   "PFOS", "PFPS", "OZ",   "OZOS", "OZPS", "DOV",
                                        "DOVAO", "DOVMO", "FPC",  "VP",   "VPK",  "BUC",  "HC"}));
    EXPECT_EQ(catalogue.At(22), (GraphItem{10, -1, "VPK", "Volné peníze s koeficientem", 0x00E8E8, 0, 2, 1}));
    EXPECT_EQ(catalogue.At(2), (GraphItem{1, 1, "VFOS", "Vystavené faktury v období splatné", 0x00C000, 2, 1, 1}));
    EXPECT_EQ(catalogue.FindSeries(11, -1), 23);
    EXPECT_EQ(catalogue.FindSeries(5, 0), 13);
    // Kind 7 would be a single bank account, and a new catalogue has none until a rebuild.
    EXPECT_EQ(catalogue.FindSeries(11, 7), -1);

    // Values that no built-in series has, so any write by a refused GetSeries would show in the
    // comparison.
    GraphItem item{99, 99, "x", "x", 1, 1, 1, 1};
    const GraphItem untouched = item;
    EXPECT_FALSE(catalogue.GetSeries(-1, item));
    EXPECT_FALSE(catalogue.GetSeries(25, item));
    EXPECT_EQ(item, untouched);
    EXPECT_TRUE(catalogue.GetSeries(24, item));
    EXPECT_EQ(item.code, "HC");
}

TEST_F(SeriesCatalogueTest, AccountSeriesStandBehindTheirWholeSeriesInCodeOrder) {
    SeriesCatalogue catalogue;
    catalogue.RebuildAccountSeries(*db_, ui_);
    EXPECT_EQ(catalogue.Count(), 25);  // no accounts yet

    // B2 goes in before A1, so B2 gets ID 1 and A1 gets ID 2. Code order then differs from ID
    // order, and the expected A1 before B2 can only come from sorting by code.
    AddAccount("U", "B2", "Raiffeisen");
    AddAccount("U", "A1", "Komerční banka");
    AddAccount("P", "HP", "Hlavní pokladna");
    catalogue.At(23).colour = 0x123456;  // BUC as the user set it
    catalogue.At(23).shown = 1;
    catalogue.RebuildAccountSeries(*db_, ui_);
    catalogue.RebuildAccountSeries(*db_, ui_);  // a second rebuild replaces, never doubles
    // The 25 built-in series plus two bank accounts and one cash desk.
    ASSERT_EQ(catalogue.Count(), 28);
    EXPECT_EQ(Codes(catalogue)[23], "BUC");
    // Colour, line style and shown flag come from the changed "BUC", while the width is 1 instead
    // of its 2. The kind is the row's ID.
    EXPECT_EQ(catalogue.At(24), (GraphItem{11, 2, "A1", "Komerční banka", 0x123456, 0, 1, 1}));
    EXPECT_EQ(catalogue.At(25), (GraphItem{11, 1, "B2", "Raiffeisen", 0x123456, 0, 1, 1}));
    EXPECT_EQ(Codes(catalogue)[26], "HC");
    // Takes its style from "HC", so the changes made to "BUC" must not appear here: the colour
    // stays black and the series hidden.
    EXPECT_EQ(catalogue.At(27), (GraphItem{12, 3, "HP", "Hlavní pokladna", 0x000000, 0, 1, 0}));
    EXPECT_EQ(catalogue.FindSeries(12, 3), 27);
    EXPECT_EQ(catalogue.FindSeries(11, -1), 23);

    db_->Execute("DELETE FROM SzUcPokl WHERE Zkrat = 'B2'");
    // The rebuild starts from the table again, so the deleted account disappears and the count
    // drops from 28 to 27.
    catalogue.RebuildAccountSeries(*db_, ui_);
    EXPECT_EQ(catalogue.Count(), 27);
    EXPECT_EQ(catalogue.FindSeries(11, 1), -1);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(SeriesCatalogueTest, DatabaseErrorKeepsWhatWasAddedAndIsShown) {
    AddAccount("U", "A1", "Komerční banka");
    // A cash desk table that cannot be read: the bank accounts come first.
    db_->Execute("ALTER TABLE SzUcPokl RENAME COLUMN Popis TO Nazev");
    SeriesCatalogue catalogue;
    catalogue.RebuildAccountSeries(*db_, ui_);
    // Exactly one message, although both account types were due to be read: the first error ends
    // the whole rebuild.
    ASSERT_EQ(ui_.messages.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the heading and has no text before it.
    EXPECT_EQ(ui_.messages[0].text.rfind("Došlo k chybě\n\n", 0), 0u);
    // The queries do not name Popis, so the error comes when the caption of the first row is read.
    // That is before the insert, so A1 is not added and the built-in series remain alone.
    EXPECT_EQ(catalogue.Count(), 25);
    EXPECT_EQ(Codes(catalogue).back(), "HC");
}

}  // namespace
}  // namespace brisvale
