// The import never touches the user's own expected items: after an import
// that went through, one cancelled with Storno at any stage, and one that
// failed on a damaged table, every OwnCash row is byte for byte as it was,
// and so are the sums built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "db/Database.h"
#include "demo/DemoAgenda.h"
#include "import/ImportRun.h"
#include "store/DataStore.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

namespace fs = std::filesystem;

// Every value of every row of a query with its storage class, one line a row.
std::string Dump(Database& db, const std::string& query) {
    Statement rows = db.Prepare(query);
    std::string out;
    const int columns = rows.ColumnCount();
    while (rows.Step()) {
        for (int c = 0; c < columns; ++c) {
            out += c ? "|" : "";
            switch (rows.TypeAt(c)) {
                case StoredType::Null: out += "NULL"; break;
                case StoredType::Integer: out += "i" + std::to_string(rows.Int64At(c)); break;
                case StoredType::Real: out += "f" + std::to_string(rows.DoubleAt(c)); break;
                default: out += "t" + rows.TextAt(c);
            }
        }
        out += "\n";
    }
    return out;
}

class ImportOwnItemsTest : public testing::Test {
protected:
    ImportOwnItemsTest() : agenda_(folder_ / "Money" / "Agenda.001") {
        DemoOptions options;
        options.years = 2;
        options.documents = 300;
        options.seed = 11;
        options.today = Date::FromYmd(2026, 6, 15);
        WriteDemoAgenda(agenda_, options);

        Database::Create(folder_ / "Brisvale.mdb");
        store_ = std::make_unique<DataStore>(folder_.Path(), ui_);
        EXPECT_TRUE(store_->OpenDatabase());
        Database& db = store_->GetDatabase();
        // Own items of every shape: both directions, a time of day, a
        // negative amount, empty and missing texts, a Prijem that is not the
        // true value, and one on a day the demo's documents fall due too.
        db.Execute(
            "INSERT INTO OwnCash (Prijem, Castka, Datum, Zakaznik, Stredisko, Zakazka, Cinnost, Popis) VALUES "
            "(-1, 15000000, '2026-06-20 14:07:09', 'Fond \"EU\"; grant', 'S1', 'Z1', 'Č1', 'Dotace\nřádek 2'), "
            "(0, -2500000, '2026-06-15 00:00:00', '', '', '', '', ''), "
            "(0, 120000, '2026-07-01 00:00:00', NULL, NULL, NULL, NULL, NULL), "
            "(1, 10000, '2025-12-31 23:59:59', 'Jednička', NULL, NULL, NULL, 'Prijem 1')");
        EXPECT_EQ(RebuildOwnItemSums(store_->GetDatabase(), store_->Ui(), store_->Coefficient()), RebuildOutcome::Done);
        ownCash_ = OwnCash();
        ownSums_ = OwnSums();
        EXPECT_NE(ownSums_, "");
        ui_.messages.clear();
        ui_.progress.clear();
    }

    std::string OwnCash() { return Dump(store_->GetDatabase(), "SELECT * FROM OwnCash ORDER BY ID"); }
    std::string OwnSums() {
        return Dump(store_->GetDatabase(), "SELECT * FROM SumOther WHERE sum_type IN (3, 7) ORDER BY rowid");
    }
    std::int64_t Count(const char* table) {
        return std::get<std::int64_t>(store_->GetDatabase().QueryValue(std::string("SELECT count(*) FROM ") + table));
    }
    std::string AgendaText() const { return agenda_.string() + "/"; }

    test::TempFolder folder_;
    fs::path agenda_;
    test::RecordingUserInterface ui_;
    std::unique_ptr<DataStore> store_;
    std::string ownCash_;
    std::string ownSums_;
};

TEST_F(ImportOwnItemsTest, AnImportThatWentThroughLeavesTheOwnItemsAsTheyWere) {
    store_->ImportData(AgendaText());
    for (const auto& m : ui_.messages) ADD_FAILURE() << m.text;
    EXPECT_GT(Count("VFaktury"), 0);  // the import did bring documents
    EXPECT_EQ(OwnCash(), ownCash_);
    EXPECT_EQ(OwnSums(), ownSums_);
    // A second run over the filled tables neither.
    store_->ImportData(AgendaText());
    EXPECT_EQ(OwnCash(), ownCash_);
    EXPECT_EQ(OwnSums(), ownSums_);
}

TEST_F(ImportOwnItemsTest, AnImportCancelledAtAnyStageLeavesTheOwnItemsAsTheyWere) {
    store_->ImportData(AgendaText());  // documents in place, so a cancel has something to undo
    for (const char* line : {"Importuji adresy partnerů", "Importuji vystavené faktury za rok 2025",
                             "Importuji tabulku závazků za rok 2026", "Importuji bankovní doklady za rok 2026",
                             "Importuji pokladní doklady za rok 2026", "Aktualizuji součtová data: Vystavené faktury",
                             "Aktualizuji součtová data: Bankovní doklady", "Aktualizuji součtová data: Celkové příjmy",
                             "Aktualizuji součtová data: Volné peníze s koeficientem"}) {
        SCOPED_TRACE(line);
        ui_.progress.clear();
        ui_.messages.clear();
        ui_.cancelAtLine = line;
        EXPECT_FALSE(store_->ImportData(AgendaText()));
        const auto lines = ui_.AllFirstLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end());  // the cancel came where meant
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text, std::string(kImportCancelledText) + "\n\n" + kImportKeptText);
        EXPECT_EQ(OwnCash(), ownCash_);
        EXPECT_EQ(OwnSums(), ownSums_);
    }
}

TEST_F(ImportOwnItemsTest, AnImportThatFailsOnADamagedTableLeavesTheOwnItemsAsTheyWere) {
    for (const char* table : {"VFaktury.dbf", "BankKnih.dbf", "PoklKnih.dbf"}) {
        SCOPED_TRACE(table);
        const fs::path path = agenda_ / "Rok.2026" / table;
        const std::string bytes = test::ReadFile(path);
        ASSERT_FALSE(bytes.empty());
        test::WriteFile(path, bytes.substr(0, bytes.size() / 2));
        ui_.messages.clear();
        store_->ImportData(AgendaText());
        test::WriteFile(path, bytes);
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_NE(ui_.messages[0].text.find("Během importu tabulky"), std::string::npos) << ui_.messages[0].text;
        EXPECT_EQ(OwnCash(), ownCash_);
        EXPECT_EQ(OwnSums(), ownSums_);
    }
}

}  // namespace
}  // namespace brisvale
