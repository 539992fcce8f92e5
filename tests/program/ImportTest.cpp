// The import run over a tiny agenda of xBase files made here: what reaches
// the local tables, what is filtered out, and what stays after a missing
// agenda, a missing or damaged table, or a Storno.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

#include "common/CodePage.h"
#include "common/Error.h"
#include "common/ProgressPlan.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "demo/XBaseWriter.h"
#include "import/ImportRun.h"
#include "import/TableImport.h"
#include "import/XBaseFormat.h"
#include "store/DataStore.h"
#include "summary/Rebuilds.h"
#include "support/FileModes.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

namespace fs = std::filesystem;

Variant Text(const char* s) {
    return std::string(s);
}
Variant Day(int y, int m, int d) {
    return Date::FromYmd(y, m, d);
}
Variant Money(double units) {
    return units;
}
const Variant kTrue = VariantBool{-1};
const Variant kFalse = VariantBool{0};
const Variant kBlank = VariantEmpty{};

// A field of a fixture table, as XBaseWriter::AddField takes it.
struct FieldDef {
    const char* name;
    char type;
    int length = 0;
    int decimals = 0;
    bool nullable = false;
};
using Fields = std::vector<FieldDef>;

// fields with the named one of another type, as a table written by another
// program may have it.
Fields Retyped(Fields fields, const std::string& name, char type, int length = 0, int decimals = 0) {
    for (FieldDef& field : fields) {
        if (field.name == name) field = {field.name, type, length, decimals, field.nullable};
    }
    return fields;
}

// Writes a table; the rows at the indexes in deleted become deleted records.
void WriteTable(const fs::path& path, std::uint8_t version, const Fields& fields,
                std::vector<std::vector<Variant>> rows, const std::set<std::size_t>& deleted = {}) {
    XBaseWriter w(version);
    for (const FieldDef& f : fields) w.AddField(f.name, f.type, f.length, f.decimals, f.nullable);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (deleted.count(i) != 0) {
            w.AddDeletedRecord(std::move(rows[i]));
        } else {
            w.AddRecord(std::move(rows[i]));
        }
    }
    w.Write(path);
}

// Writes the tables of one tiny agenda. Its layouts are not the demo agenda's
// (MoneyLayouts.h) on purpose: field names in capitals, other lengths, field
// orders and versions, a memo Popis, a nullable DatPlat and numbers for
// Storno and Del show that the import reads every field by its name, whatever
// the layout around it.
class AgendaBuilder {
public:
    explicit AgendaBuilder(fs::path folder) : folder_(std::move(folder)) { fs::create_directories(folder_); }

    void AgendaIni(const std::string& name) {
        test::WriteFile(folder_ / "Agenda.ini", EncodeCp1250("[Údaje o firmě]\nNázev=" + name + "\n"));
    }

    void AddressBook(std::vector<std::vector<Variant>> partners) {
        XBaseWriter w(xbase::kVisualFoxPro);
        w.AddField("CISLO", 'N', 8).AddField("UCET", 'C', 20).AddField("KODBANKY", 'C', 4);
        for (auto& p : partners) w.AddRecord(std::move(p));
        w.Write(folder_ / "AdresarF.dbf");
    }

    fs::path Year(const std::string& folderName, int year) {
        const fs::path year_folder = folder_ / folderName;
        fs::create_directories(year_folder);
        test::WriteFile(year_folder / "Rok.ini", EncodeCp1250("[Global]\nÚčetní rok=" + std::to_string(year) + "\n"));
        return year_folder;
    }

    static Fields InvoiceFields(const char* partnerName, const char* partnerNumber) {
        return {{"DOKLAD", 'C', 10},        {"VARSYMBOL", 'C', 10}, {partnerName, 'C', 40}, {partnerNumber, 'N', 8},
                {"VYSTAVENO", 'D'},         {"PLNENODPH", 'D'},     {"SPLATNO", 'D'},       {"UHRAZENO", 'D'},
                {"KUHRADESDP", 'N', 12, 2}, {"PROPLATIT", 'Y'},     {"STREDISKO", 'C', 5},  {"ZAKAZKA", 'C', 5},
                {"CINNOST", 'C', 5},        {"POPIS", 'C', 40},     {"STORNO", 'L'},        {"FLAGDEL", 'L'}};
    }
    static void Invoices(const fs::path& year, const char* table, const char* partnerName, const char* partnerNumber,
                         std::vector<std::vector<Variant>> rows) {
        WriteTable(year / (std::string(table) + ".dbf"), xbase::kVisualFoxPro,
                   InvoiceFields(partnerName, partnerNumber), std::move(rows));
    }

    static Fields OpenItemFields() {
        return {{"DOKLAD", 'C', 10},     {"VARSYM", 'C', 10}, {"ADNAZEV", 'C', 40}, {"ADCISLO", 'N', 8},
                {"DATVYST", 'D'},        {"DATPLN", 'D'},     {"DATSPL", 'D'},      {"CELKEM", 'N', 12, 2},
                {"UHZBYVA", 'N', 12, 2}, {"STRED", 'C', 5},   {"ZAKAZKA", 'C', 5},  {"CINNOST", 'C', 5},
                {"POPIS", 'C', 40},      {"STORNO", 'N', 1},  {"DEL", 'N', 1}};
    }
    static void OpenItems(const fs::path& year, const char* table, std::vector<std::vector<Variant>> rows) {
        WriteTable(year / (std::string(table) + ".dbf"), xbase::kFoxPro2, OpenItemFields(), std::move(rows));
    }

    static Fields PaymentFields(const char* accountField) {
        return {{accountField, 'C', 6},       {"DOKLAD", 'C', 10}, {"VARSYM", 'C', 10},
                {"ADNAZEV", 'C', 40},         {"DATVYST", 'D'},    {"DATPLN", 'D'},
                {"DATPLAT", 'D', 0, 0, true}, {"CELKEM", 'Y'},     {"VYDEJ", 'L'},
                {"DEL", 'L', 0, 0, true},     {"STRED", 'C', 5},   {"ZAKAZKA", 'C', 5},
                {"CINNOST", 'C', 5},          {"POPIS", 'M'}};
    }
    static void Payments(const fs::path& year, const char* table, const char* accountField,
                         std::vector<std::vector<Variant>> rows) {
        WriteTable(year / (std::string(table) + ".dbf"), xbase::kVisualFoxPro, PaymentFields(accountField),
                   std::move(rows));
    }

    static Fields AccountFields() {
        return {{"UCPOKL", 'C', 1}, {"ZKRAT", 'C', 6}, {"POPIS", 'C', 30}, {"POCSTAV", 'N', 12, 2}};
    }
    static void Accounts(const fs::path& year, std::vector<std::vector<Variant>> rows) {
        WriteTable(year / "SzUcPokl.dbf", xbase::kDBase3, AccountFields(), std::move(rows));
    }

    const fs::path& Folder() const { return folder_; }
    std::string FolderText() const { return folder_.string() + "/"; }

private:
    fs::path folder_;
};

// One invoice row: number, partner, dates, the rest to pay and the flags.
std::vector<Variant> Invoice(const char* number, int partner, Variant due, double rest, Variant storno = kFalse,
                             Variant deleted = kFalse) {
    return {Text(number),
            Text("2026001"),
            Text("Novák Stavby s.r.o."),
            std::int32_t{partner},
            Day(2026, 1, 5),
            Day(2026, 1, 5),
            std::move(due),
            kBlank,
            Money(rest + 100),
            Amount::FromDouble(rest),
            Text("S1"),
            Text("Z1"),
            Text("C1"),
            Text("Fasádní práce"),
            std::move(storno),
            std::move(deleted)};
}

std::vector<Variant> OpenItem(const char* number, Variant due, double rest, int deleted = 0) {
    return {Text(number),    Text("77"),      Text("Pekárna U Mlýna"),
            std::int32_t{2}, Day(2026, 1, 2), Day(2026, 1, 2),
            std::move(due),  Money(rest),     Money(rest),
            Text(""),        Text(""),        Text(""),
            Text("Půjčka"),  std::int32_t{0}, std::int32_t{deleted}};
}

std::vector<Variant> Payment(const char* account, const char* number, Variant paid, std::int64_t amount,
                             Variant expense, Variant deleted = kFalse) {
    return {Text(account),      Text(number),          Text("1"),       Text("Novák"),
            Day(2026, 2, 1),    Day(2026, 2, 1),       std::move(paid), Amount::FromTenThousandths(amount),
            std::move(expense), std::move(deleted),    Text(""),        Text(""),
            Text(""),           Text("Úhrada faktury")};
}

// Where the row helpers above put the values the import checks.
constexpr std::size_t kInvoiceToPay = 8;    // KUhradeSDP
constexpr std::size_t kInvoiceRest = 9;     // Proplatit
constexpr std::size_t kOpenItemIssued = 4;  // DatVyst
constexpr std::size_t kOpenItemTotal = 7;   // Celkem
constexpr std::size_t kOpenItemRest = 8;    // UhZbyva
constexpr std::size_t kPaymentAmount = 7;   // Celkem

std::vector<Variant> With(std::vector<Variant> row, std::size_t at, Variant value) {
    row.at(at) = std::move(value);
    return row;
}

// Points the memo field that ends each record (a Visual FoxPro block number
// of 4 bytes) far past the end of the memo file.
void PointLastMemoPastItsFile(std::string& b) {
    const std::size_t header =
        static_cast<unsigned char>(b[8]) | static_cast<std::size_t>(static_cast<unsigned char>(b[9])) << 8;
    const std::size_t length =
        static_cast<unsigned char>(b[10]) | static_cast<std::size_t>(static_cast<unsigned char>(b[11])) << 8;
    const std::size_t at = header + length - 4;
    b[at] = b[at + 1] = b[at + 2] = static_cast<char>(0x7F);
}

// Every row of a local table without its ID, one line each, in ID order.
std::string Dump(Database& db, const std::string& table) {
    Recordset rows;
    rows.Open(db, "SELECT * FROM " + table + " ORDER BY ID", RecordsetType::Snapshot);
    std::string out;
    for (; !rows.AtEnd(); rows.MoveNext()) {
        std::string line;
        for (const char* column : {"Ucet", "Pokl", "Zkrat", "UcPokl", "Doklad", "DatPlat", "Splatno", "DatSpl",
                                   "Celkem", "Proplatit", "UhZbyva", "BankUcet", "Popis"}) {
            try {
                line += std::string(line.empty() ? "" : "|") + VariantToText(rows.Field(column));
            } catch (const Error&) {
            }
        }
        out += line + "\n";
    }
    return out;
}

std::int64_t Count(Database& db, const std::string& table) {
    return std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM " + table));
}

class ImportTest : public testing::Test {
protected:
    ImportTest() : agenda_(folder_ / "Money" / "Agenda.001") {
        Database::Create(folder_ / "Brisvale.mdb");
        store_ = std::make_unique<DataStore>(folder_.Path(), ui_);
        EXPECT_TRUE(store_->OpenDatabase());
        Db().Execute(
            "INSERT INTO OwnCash (Prijem, Castka, Datum, Popis) VALUES (-1, 50000, '2026-03-01 00:00:00', 'Dotace')");
        RebuildOwnItemSums(store_->GetDatabase(), store_->Ui(), store_->Coefficient());
        ui_.progress.clear();
    }

    Database& Db() { return store_->GetDatabase(); }

    // Every row of every table an import run writes or must leave alone, for
    // telling that a run changed nothing.
    std::string WholeDatabase() {
        std::string out;
        for (const std::string& table : Database::TableNames()) {
            Statement rows = Db().Prepare("SELECT * FROM " + table + " ORDER BY rowid");
            out += table + "\n";
            while (rows.Step()) {
                for (int c = 0; c < rows.ColumnCount(); ++c) {
                    out += std::string(c ? "|" : "") +
                           (rows.TypeAt(c) == StoredType::Null ? std::string("NULL") : rows.TextAt(c));
                }
                out += "\n";
            }
        }
        return out;
    }

    // Imports the agenda once, as the run before the one a test spoils, and
    // forgets what that run showed.
    void ImportFirst() {
        ASSERT_TRUE(store_->ImportData(agenda_.FolderText()));
        ASSERT_TRUE(ui_.messages.empty());
        ui_.progress.clear();
    }

    // What a run that stopped before its end must have left: one message
    // ending in the words that the previous data stay, the database as it was
    // and the account series of that data.
    void ExpectStoppedRun(bool imported, const std::string& before, int seriesBefore) {
        EXPECT_FALSE(imported);
        ASSERT_EQ(ui_.messages.size(), 1u);
        const std::string& text = ui_.messages[0].text;
        const std::string kept = std::string("\n\n") + kImportKeptText;
        EXPECT_TRUE(text.size() > kept.size() && text.compare(text.size() - kept.size(), kept.size(), kept) == 0)
            << text;
        EXPECT_EQ(WholeDatabase(), before);
        EXPECT_EQ(store_->Catalogue().Count(), seriesBefore);
        for (const auto& window : ui_.progress) EXPECT_FALSE(window->open);
    }

    // Two accounting years with one of everything; 2026 in a folder of small letters.
    void BuildAgenda() {
        agenda_.AgendaIni("Tolmark s.r.o.");
        agenda_.AddressBook({{std::int32_t{1}, Text("123456789"), Text("0100")},
                             {std::int32_t{2}, Text("   "), Text("0300")},
                             {std::int32_t{3}, Text("111"), Text("0800")},
                             {std::int32_t{3}, Text("222"), Text("2010")}});
        const fs::path y2025 = agenda_.Year("Rok.2025", 2025);
        const fs::path y2026 = agenda_.Year("rok.2026", 2026);
        for (const fs::path& year : {y2025, y2026}) {
            AgendaBuilder::OpenItems(year, "KnihZav", {});
            AgendaBuilder::Invoices(year, "PFaktury", "D_NAZEVOB", "DODAVATEL", {});
            AgendaBuilder::Payments(year, "PoklKnih", "POKL", {});
        }
        AgendaBuilder::Invoices(
            y2025, "VFaktury", "O_NAZEVOB", "ODBERATEL",
            {Invoice("F1", 1, Day(2025, 12, 20), 1000), Invoice("F2", 1, Day(2025, 12, 20), 0),  // paid
             Invoice("F3", 3, Day(2025, 12, 21), 500, kTrue),                                    // void
             Invoice("F4", 3, Day(2025, 12, 22), 500, kFalse, kTrue),                            // deleted
             Invoice("F5", 3, kBlank, 500)});                                                    // no due day
        AgendaBuilder::Invoices(y2026, "VFaktury", "O_NAZEVOB", "ODBERATEL",
                                {Invoice("F6", 3, Day(2026, 1, 31), 250.5), Invoice("F7", 2, Day(2026, 2, 1), 10),
                                 Invoice("F8", 9, Day(2026, 2, 2), -20)});
        AgendaBuilder::OpenItems(y2025, "KnihPohl", {});
        AgendaBuilder::OpenItems(y2026, "KnihPohl",
                                 {OpenItem("P1", Day(2026, 3, 10), 200), OpenItem("P2", Day(2026, 3, 12), 300, 1)});
        AgendaBuilder::Invoices(y2026, "PFaktury", "D_NAZEVOB", "DODAVATEL", {Invoice("D1", 1, Day(2026, 2, 5), 70)});
        AgendaBuilder::Accounts(y2025, {{Text("U"), Text("KB"), Text("Komerční banka"), Money(1000)},
                                        {Text("P"), Text("HP"), Text("Hlavní pokladna"), Money(30)}});
        AgendaBuilder::Accounts(y2026, {{Text("u"), Text("KB"), Text("Komerční banka 2026"), Money(1500)},
                                        {Text("U"), Text("FIO"), Text("Fio"), kBlank},
                                        {Text("P"), Text("HP"), Text("Hlavní pokladna"), Money(40)}});
        AgendaBuilder::Payments(y2025, "BankKnih", "UCET",
                                {Payment("KB", "B1", Day(2025, 6, 1), 15000000, kFalse),
                                 Payment("KB", "B2", Day(2025, 6, 2), 10000000, kTrue),
                                 Payment("KB", "B3", Day(2025, 6, 3), 999, kFalse, kTrue),  // deleted
                                 Payment("KB", "B4", VariantNull{}, 999, kFalse)});         // no payment day
        AgendaBuilder::Payments(y2026, "BankKnih", "UCET", {Payment("FIO", "B5", Day(2026, 1, 15), 10000, kTrue)});
        AgendaBuilder::Payments(y2026, "PoklKnih", "POKL", {Payment("HP", "H1", Day(2026, 1, 3), 25000, kTrue)});
    }

    test::TempFolder folder_;
    test::RecordingUserInterface ui_;
    std::unique_ptr<DataStore> store_;
    AgendaBuilder agenda_;
};

TEST_F(ImportTest, TheAgendaReachesTheLocalTablesFilteredAndSigned) {
    BuildAgenda();
    EXPECT_TRUE(store_->ImportData(agenda_.FolderText()));
    for (const auto& m : ui_.messages) ADD_FAILURE() << m.text;

    EXPECT_EQ(Dump(Db(), "VFaktury"),
              "F1|20.12.2025|1 000,00|123456789/0100|Fasádní práce\n"
              "F6|31.01.2026|250,50|222/2010|Fasádní práce\n"  // the later record of address 3 wins
              "F7|01.02.2026|10,00||Fasádní práce\n"           // an account of blanks gives no entry
              "F8|02.02.2026|-20,00||Fasádní práce\n");        // an unknown address neither
    EXPECT_EQ(Dump(Db(), "PFaktury"), "D1|05.02.2026|70,00|123456789/0100|Fasádní práce\n");
    EXPECT_EQ(Dump(Db(), "KnihPohl"), "P1|10.03.2026|200,00|200,00||Půjčka\n");
    EXPECT_EQ(Count(Db(), "KnihZav"), 0);
    EXPECT_EQ(Dump(Db(), "BankKnih"),
              "KB|-|01.01.2025|1 000,00|Počáteční stav účtu 'KB'\n"
              "KB|B1|01.06.2025|1 500,00|Úhrada faktury\n"
              "KB|B2|02.06.2025|-1 000,00|Úhrada faktury\n"  // an expense is negative
              "KB|-|01.01.2026|1 500,00|Počáteční stav účtu 'KB'\n"
              "FIO|-|01.01.2026||Počáteční stav účtu 'FIO'\n"  // a missing opening balance stays null
              "FIO|B5|15.01.2026|-1,00|Úhrada faktury\n");
    EXPECT_EQ(Dump(Db(), "PoklKnih"),
              "HP|-|01.01.2026|40,00|Počáteční stav účtu 'HP'\n"  // 2025 has no cash documents
              "HP|H1|03.01.2026|-2,50|Úhrada faktury\n");
    // Each account once, from the first year that lists it.
    EXPECT_EQ(Dump(Db(), "SzUcPokl"), "KB|U|Komerční banka\nFIO|U|Fio\nHP|P|Hlavní pokladna\n");

    // The account series follow, the sums are built, OwnCash is as it was.
    EXPECT_EQ(store_->Catalogue().FindSeries(11, 1), 25);  // KB, behind FIO in the order of the codes
    EXPECT_EQ(store_->Catalogue().At(24).code, "FIO");
    EXPECT_EQ(Count(Db(), "OwnCash"), 1);
    EXPECT_GT(Count(Db(), "SumBank"), 0);
    EXPECT_EQ(std::get<std::int64_t>(Db().QueryValue("SELECT count(*) FROM SumOther WHERE sum_type = 3")), 1);
    EXPECT_TRUE(fs::exists(folder_ / "Brisvale.ini"));  // the settings were written first

    // A second run gives the same rows, never twice.
    const std::string before = Dump(Db(), "BankKnih") + Dump(Db(), "VFaktury") + Dump(Db(), "SzUcPokl");
    EXPECT_TRUE(store_->ImportData(agenda_.FolderText()));
    EXPECT_EQ(Dump(Db(), "BankKnih") + Dump(Db(), "VFaktury") + Dump(Db(), "SzUcPokl"), before);
}

TEST_F(ImportTest, ProgressShowsEachTableAndYear) {
    BuildAgenda();
    store_->ImportData(agenda_.FolderText());
    // One window for the whole run, its bar running once from empty to full.
    ASSERT_EQ(ui_.progress.size(), 1u);
    const test::RecordedProgress& window = *ui_.progress.front();
    EXPECT_EQ(window.title, kImportWindowTitle);
    EXPECT_TRUE(window.cancelable);
    EXPECT_EQ(window.high, kPlanRange);
    EXPECT_TRUE(std::is_sorted(window.positions.begin(), window.positions.end()));
    EXPECT_EQ(window.positions.front(), 0);
    EXPECT_GT(window.positions.back(), kPlanRange * 9 / 10);  // into the rebuild, the run's last part
    const auto lines = ui_.AllFirstLines();
    EXPECT_EQ(lines.front(), kAddressBookLine);
    EXPECT_EQ(lines.back(), std::string(kRebuildLead) + ": Volné peníze s koeficientem");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Importuji vystavené faktury za rok 2025"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Importuji bankovní doklady za rok 2026"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Importuji pokladní doklady za rok 2026"), lines.end());
    // An empty table has no line of its own.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Importuji tabulku závazků za rok 2026"), lines.end());
}

TEST_F(ImportTest, AFolderWithoutAgendaIniKeepsThePreviousImport) {
    BuildAgenda();
    ImportFirst();
    const std::string before = WholeDatabase();
    fs::remove(agenda_.Folder() / "Agenda.ini");
    ExpectStoppedRun(store_->ImportData(agenda_.FolderText()), before, store_->Catalogue().Count());
    EXPECT_EQ(ui_.messages[0].text,
              std::string("Nemohu nalézt adresář s daty Money. Proveďte nastavení agendy!\n\n") + kImportKeptText);
    EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Exclamation);
}

// A table of one year folder that the reader cannot open: gone, a folder in
// its place, or a file (the table or its memo file) without read permission.
// Each is reported by its table's path and that year folder is skipped; the
// run goes on.
enum class Spoil { Remove, Folder, NoReadPermission };

struct UnopenableTable {
    const char* name;
    const char* file;       // in the agenda folder
    const char* tablePath;  // as the message names it, in the agenda folder
    Spoil spoil;
    const char* table;
    std::int64_t rowsLeft;    // of the table, from the other year
    std::size_t seriesAfter;  // the catalogue, rebuilt at the end of a complete run
};

void PrintTo(const UnopenableTable& c, std::ostream* out) {
    *out << c.name;
}

class UnopenableTableTest : public ImportTest, public testing::WithParamInterface<UnopenableTable> {};

TEST_P(UnopenableTableTest, IsReportedAndItsYearSkipped) {
    const UnopenableTable& c = GetParam();
    BuildAgenda();
    const fs::path file = agenda_.Folder() / c.file;
    test::FileModesBind modesBind;
    switch (c.spoil) {
        case Spoil::Remove: fs::remove(file); break;
        case Spoil::Folder:
            fs::remove(file);
            fs::create_directory(file);
            break;
        case Spoil::NoReadPermission:
            fs::permissions(file, fs::perms::none);
            if (!test::CannotRead(file)) GTEST_SKIP() << "this file system lets " << file << " be read";
            break;
    }
    store_->ImportData(agenda_.FolderText());
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Nemohu otevřít tabulku Money \"" + agenda_.FolderText() + c.tablePath + "\"");
    EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Stop);
    EXPECT_EQ(Count(Db(), c.table), c.rowsLeft);
    EXPECT_EQ(Count(Db(), "VFaktury"), 4);
    EXPECT_EQ(store_->Catalogue().Count(), c.seriesAfter);  // the run went on to the end
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnopenableTableTest,
    testing::Values(
        UnopenableTable{"missing", "rok.2026/PFaktury.dbf", "rok.2026/PFaktury", Spoil::Remove, "PFaktury", 0, 28},
        UnopenableTable{"folder", "rok.2026/PFaktury.dbf", "rok.2026/PFaktury", Spoil::Folder, "PFaktury", 0, 28},
        UnopenableTable{"no_read_permission", "rok.2026/PFaktury.dbf", "rok.2026/PFaktury", Spoil::NoReadPermission,
                        "PFaktury", 0, 28},
        // The cash desk HP first appears in 2026, so skipping 2026 leaves it out.
        UnopenableTable{"memo_without_read_permission", "rok.2026/PoklKnih.fpt", "rok.2026/PoklKnih",
                        Spoil::NoReadPermission, "PoklKnih", 0, 27}),
    [](const testing::TestParamInfo<UnopenableTable>& c) { return std::string(c.param.name); });

TEST_F(ImportTest, AnAddressBookThatCannotBeOpenedStopsTheRunAndKeepsThePreviousImport) {
    BuildAgenda();
    ImportFirst();
    const std::string before = WholeDatabase();
    const fs::path book = agenda_.Folder() / "AdresarF.dbf";
    test::FileModesBind modesBind;
    fs::permissions(book, fs::perms::none);
    if (!test::CannotRead(book)) GTEST_SKIP() << "this file system lets " << book << " be read";
    ExpectStoppedRun(store_->ImportData(agenda_.FolderText()), before, store_->Catalogue().Count());
    EXPECT_EQ(ui_.messages[0].text,
              "Nemohu otevřít tabulku Money \"" + agenda_.FolderText() + "AdresarF\"\n\n" + kImportKeptText);
}

// A year folder whose accounting year cannot be read has nothing to date its
// opening balances with: its bank and cash documents are reported, naming the
// folder, and left out rather than imported without their balances. The
// other tables date their rows themselves and are imported.
struct UndatedYear {
    const char* name;
    const char* rokIni;  // nullptr: no Rok.ini at all
};

void PrintTo(const UndatedYear& c, std::ostream* out) {
    *out << c.name;
}

class UndatedYearTest : public ImportTest, public testing::WithParamInterface<UndatedYear> {};

TEST_P(UndatedYearTest, IsReportedAndItsBankAndCashDocumentsSkipped) {
    BuildAgenda();
    const fs::path ini = agenda_.Folder() / "rok.2026" / "Rok.ini";
    if (GetParam().rokIni == nullptr) {
        fs::remove(ini);
    } else {
        test::WriteFile(ini, EncodeCp1250(GetParam().rokIni));
    }
    store_->ImportData(agenda_.FolderText());
    const std::string folder = agenda_.FolderText() + "rok.2026/";
    std::vector<std::string> texts;
    for (const auto& m : ui_.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Nemohu zjistit účetní rok složky Money \"" + folder +
                             "\" (Rok.ini), počáteční stavy účtů by nebylo čím datovat. Tabulka BankKnih z této "
                             "složky nebude importována.",
                         "Nemohu zjistit účetní rok složky Money \"" + folder +
                             "\" (Rok.ini), počáteční stavy účtů by nebylo čím datovat. Tabulka PoklKnih z této "
                             "složky nebude importována."}));
    // Only 2025 in the bank and cash documents; never an undated row.
    EXPECT_EQ(Dump(Db(), "BankKnih"),
              "KB|-|01.01.2025|1 000,00|Počáteční stav účtu 'KB'\n"
              "KB|B1|01.06.2025|1 500,00|Úhrada faktury\n"
              "KB|B2|02.06.2025|-1 000,00|Úhrada faktury\n");
    EXPECT_EQ(Count(Db(), "PoklKnih"), 0);
    EXPECT_EQ(Count(Db(), "VFaktury"), 4);  // invoices carry their own days
    EXPECT_EQ(std::get<std::int64_t>(Db().QueryValue("SELECT count(*) FROM BankKnih WHERE DatPlat IS NULL")), 0);
    EXPECT_EQ(store_->Catalogue().Count(), 26);  // a complete run: the series of KB alone
}

INSTANTIATE_TEST_SUITE_P(Cases, UndatedYearTest,
                         testing::Values(UndatedYear{"no_rok_ini", nullptr}, UndatedYear{"no_key", "[Global]\n"},
                                         UndatedYear{"zero", "[Global]\nÚčetní rok=0\n"},
                                         UndatedYear{"no_number", "[Global]\nÚčetní rok=dva\n"}),
                         [](const testing::TestParamInfo<UndatedYear>& c) { return std::string(c.param.name); });

TEST_F(ImportTest, AnAgendaWithoutYearsOrAddressesImportsEmptyTablesAsAComplete) {
    agenda_.AgendaIni("Prázdná");
    agenda_.AddressBook({});
    Db().Execute("INSERT INTO SzUcPokl (UcPokl, Zkrat, Popis) VALUES ('U', 'OLD', 'Stará banka')");
    store_->RebuildAccountSeries();
    ASSERT_EQ(store_->Catalogue().Count(), 26);
    store_->ImportData(agenda_.FolderText());
    EXPECT_TRUE(ui_.messages.empty());
    for (const char* table : kImportTables) EXPECT_EQ(Count(Db(), table), 0) << table;
    EXPECT_EQ(store_->Catalogue().Count(), 25);  // the account series were rebuilt
}

// Damages one table of the agenda, as the bytes a broken disk or copy leave.
struct Damage {
    const char* name;
    std::function<void(std::string& bytes)> apply;
};

class DamagedTableTest : public ImportTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedTableTest, IsReportedAndEndsTheRunWithThePreviousImportKept) {
    BuildAgenda();
    ImportFirst();
    const std::string before = WholeDatabase();
    const int series = store_->Catalogue().Count();
    const fs::path table = agenda_.Folder() / "rok.2026" / "BankKnih.dbf";
    std::string bytes = test::ReadFile(table);
    GetParam().apply(bytes);
    test::WriteFile(table, bytes);

    ExpectStoppedRun(store_->ImportData(agenda_.FolderText()), before, series);
    const std::string& text = ui_.messages[0].text;
    EXPECT_EQ(text.rfind("Během importu tabulky '" + agenda_.FolderText() +
                             "rok.2026/BankKnih' došlo k chybě COM\n\n"
                             "Příčina: soubor je poškozený nebo to není soubor, jaký program čeká\nPopis: ",
                         0),
              0u)
        << text;
    EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Stop);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTableTest,
    testing::Values(Damage{"cut_short", [](std::string& b) { b.resize(b.size() / 2); }},
                    Damage{"header_only", [](std::string& b) { b.resize(20); }},
                    Damage{"wrong_version", [](std::string& b) { b[0] = 0x7F; }},
                    Damage{"record_length_off", [](std::string& b) { b[10] = static_cast<char>(b[10] + 3); }},
                    Damage{"absurd_count", [](std::string& b) { b[4] = b[5] = b[6] = static_cast<char>(0xFF); }},
                    // Popis, a memo the import reads, is the last field.
                    Damage{"memo_pointer_past_end", PointLastMemoPastItsFile}),
    [](const testing::TestParamInfo<Damage>& damage) { return std::string(damage.param.name); });

// One table of the agenda written anew, in place of the one BuildAgenda wrote.
struct TableRewrite {
    const char* yearFolder;
    const char* table;
    std::uint8_t version;
    Fields fields;
    std::vector<std::vector<Variant>> rows;
    std::set<std::size_t> deleted = {};                    // rows written as deleted records
    std::function<void(const fs::path& file)> spoil = {};  // done to the written file, if given
};

const std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
const std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
const char* const kRange = "od -922 337 203 685 477,5808 do 922 337 203 685 477,5807 Kč";

Fields InvoiceFields() {
    return AgendaBuilder::InvoiceFields("O_NAZEVOB", "ODBERATEL");
}

class ContentTest : public ImportTest {
protected:
    // Builds the agenda with the table rewritten; the path of its file.
    std::string BuildAgendaWith(const TableRewrite& rewrite) {
        BuildAgenda();
        return Rewrite(rewrite);
    }

    // Rewrites the table of the agenda built before; the path of its file.
    std::string Rewrite(const TableRewrite& rewrite) {
        const fs::path file = agenda_.Folder() / rewrite.yearFolder / (std::string(rewrite.table) + ".dbf");
        WriteTable(file, rewrite.version, rewrite.fields, rewrite.rows, rewrite.deleted);
        if (rewrite.spoil) rewrite.spoil(file);
        return agenda_.FolderText() + rewrite.yearFolder + "/" + rewrite.table + ".dbf";
    }
};

// A document the import would drop or change silently stops the run, with
// a message that names the table and its file, the field or the account
// code, and the record as the table numbers it (deleted records counted).
struct RefusedContent {
    const char* name;
    TableRewrite rewrite;
    const char* stoppedTable;  // the import that stops, in the year folder of the rewrite
    ErrorKind code;
    std::string description;  // "{file}" stands for the rewritten table's file
};

void PrintTo(const RefusedContent& c, std::ostream* out) {
    *out << c.name;
}

class RefusedContentTest : public ContentTest, public testing::WithParamInterface<RefusedContent> {};

TEST_P(RefusedContentTest, StopsTheRunWithAMessageNamingTableFieldAndRecord) {
    const RefusedContent& c = GetParam();
    BuildAgenda();
    ImportFirst();
    const std::string before = WholeDatabase();
    const int series = store_->Catalogue().Count();
    const std::string file = Rewrite(c.rewrite);

    ExpectStoppedRun(store_->ImportData(agenda_.FolderText()), before, series);

    std::string description = c.description;
    description.replace(description.find("{file}"), 6, file);
    const std::string leading = "Během importu tabulky '" + agenda_.FolderText() + c.rewrite.yearFolder + "/" +
                                c.stoppedTable + "' došlo k chybě COM";
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, ErrorText(Error(c.code, "Money", description), leading) + "\n\n" + kImportKeptText);
    EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Stop);
    // No table after the one that stopped was begun.
    const auto stopped = std::find_if(std::begin(kImportTables), std::end(kImportTables),
                                      [&](const char* t) { return std::string(t) == c.stoppedTable; });
    const std::vector<std::string> lines = ui_.AllFirstLines();
    for (int kind = static_cast<int>(stopped - std::begin(kImportTables)) + 1; kind < kImportKinds; ++kind) {
        for (int year : {2025, 2026}) {
            EXPECT_EQ(std::find(lines.begin(), lines.end(), ImportLine(kind, year)), lines.end()) << kind;
        }
    }
    EXPECT_EQ(ui_.progress.size(), 1u);  // the run's one window
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedContentTest,
    testing::Values(
        RefusedContent{"invoice_rest_beyond_the_range",
                       {"Rok.2025",
                        "VFaktury",
                        xbase::kVisualFoxPro,
                        Retyped(InvoiceFields(), "PROPLATIT", 'N', 20),
                        {With(Invoice("F1", 1, Day(2025, 12, 20), 1000), kInvoiceRest, std::int64_t{1000}),
                         With(Invoice("F2", 1, Day(2025, 12, 20), 0), kInvoiceRest, std::int64_t{0}),
                         With(Invoice("F3", 1, Day(2025, 12, 21), 0), kInvoiceRest, std::int64_t{1000000000000000})},
                        {1}},
                       "VFaktury",
                       ErrorKind::OutOfRange,
                       std::string("Tabulka 'VFaktury' ({file}): pole 'Proplatit' v záznamu č. 3 má částku mimo "
                                   "rozsah, v němž program počítá (") +
                           kRange + "). Opravte částku v Money a spusťte import znovu."},
        RefusedContent{"open_item_rest_of_1e308",
                       {"rok.2026",
                        "KnihPohl",
                        xbase::kVisualFoxPro,
                        Retyped(AgendaBuilder::OpenItemFields(), "UHZBYVA", 'B'),
                        {OpenItem("P1", Day(2026, 3, 10), 200),
                         With(OpenItem("P2", Day(2026, 3, 12), 300), kOpenItemRest, 1e308)}},
                       "KnihPohl",
                       ErrorKind::OutOfRange,
                       std::string("Tabulka 'KnihPohl' ({file}): pole 'UhZbyva' v záznamu č. 2 má částku mimo "
                                   "rozsah, v němž program počítá (") +
                           kRange + "). Opravte částku v Money a spusťte import znovu."},
        RefusedContent{"payment_amount_not_a_number",
                       {"rok.2026",
                        "PoklKnih",
                        xbase::kVisualFoxPro,
                        Retyped(AgendaBuilder::PaymentFields("POKL"), "CELKEM", 'B'),
                        {With(Payment("HP", "H1", Day(2026, 1, 3), 0, kTrue), kPaymentAmount,
                              std::numeric_limits<double>::quiet_NaN())}},
                       "PoklKnih",
                       ErrorKind::Failed,
                       "Tabulka 'PoklKnih' ({file}): pole 'Celkem' v záznamu č. 1 neobsahuje číslo, ale hodnotu "
                       "NaN. Opravte částku v Money a spusťte import znovu."},
        // The lowest amount has no positive counterpart to become as an expense.
        RefusedContent{"expense_of_the_lowest_amount",
                       {"Rok.2025",
                        "BankKnih",
                        xbase::kVisualFoxPro,
                        AgendaBuilder::PaymentFields("UCET"),
                        {Payment("KB", "B1", Day(2025, 6, 1), 15000000, kFalse),
                         Payment("KB", "B2", Day(2025, 6, 2), kLowest, kTrue)}},
                       "BankKnih",
                       ErrorKind::OutOfRange,
                       std::string("Tabulka 'BankKnih' ({file}): pole 'Celkem' v záznamu č. 2 má jako výdaj částku "
                                   "mimo rozsah, v němž program počítá (") +
                           kRange + "). Opravte částku v Money a spusťte import znovu."},
        // A copied amount would be stored wrapped or empty.
        RefusedContent{"copied_amount_beyond_the_range",
                       {"rok.2026",
                        "PFaktury",
                        xbase::kVisualFoxPro,
                        Retyped(AgendaBuilder::InvoiceFields("D_NAZEVOB", "DODAVATEL"), "KUHRADESDP", 'N', 20),
                        {With(Invoice("D1", 1, Day(2026, 2, 5), 70), kInvoiceToPay, std::int64_t{-1000000000000000})}},
                       "PFaktury",
                       ErrorKind::OutOfRange,
                       std::string("Tabulka 'PFaktury' ({file}): pole 'KUhradeSDP' v záznamu č. 1 má částku mimo "
                                   "rozsah, v němž program počítá (") +
                           kRange + "). Opravte částku v Money a spusťte import znovu."},
        RefusedContent{"opening_balance_beyond_the_range",
                       {"Rok.2025",
                        "SzUcPokl",
                        xbase::kDBase3,
                        Retyped(AgendaBuilder::AccountFields(), "POCSTAV", 'N', 20),
                        {{Text("P"), Text("HP"), Text("Hlavní pokladna"), std::int32_t{30}},
                         {Text("U"), Text("KB"), Text("Komerční banka"), std::int64_t{1000000000000000}}}},
                       "BankKnih",
                       ErrorKind::OutOfRange,
                       std::string("Tabulka 'SzUcPokl' ({file}): pole 'PocStav' v záznamu č. 2 má částku mimo "
                                   "rozsah, v němž program počítá (") +
                           kRange + "). Opravte částku v Money a spusťte import znovu."},
        // A due day kept as text would reach the local table as text and drop
        // out of every sum.
        RefusedContent{"due_day_of_type_c",
                       {"Rok.2025",
                        "VFaktury",
                        xbase::kVisualFoxPro,
                        Retyped(InvoiceFields(), "SPLATNO", 'C', 8),
                        {Invoice("F1", 1, Text("20251220"), 1000)}},
                       "VFaktury",
                       ErrorKind::Failed,
                       "Tabulka 'VFaktury' ({file}): pole 'Splatno' má typ C, datum musí být typu D nebo T. "
                       "Zkontrolujte, zda tabulku nezměnil jiný program; dokud pole nemá správný typ, import nelze "
                       "dokončit."},
        RefusedContent{"copied_day_of_type_n",
                       {"rok.2026",
                        "KnihZav",
                        xbase::kFoxPro2,
                        Retyped(AgendaBuilder::OpenItemFields(), "DATVYST", 'N', 8),
                        {With(OpenItem("Z1", Day(2026, 3, 10), 200), kOpenItemIssued, std::int32_t{20260102})}},
                       "KnihZav",
                       ErrorKind::Failed,
                       "Tabulka 'KnihZav' ({file}): pole 'DatVyst' má typ N, datum musí být typu D nebo T. "
                       "Zkontrolujte, zda tabulku nezměnil jiný program; dokud pole nemá správný typ, import nelze "
                       "dokončit."},
        RefusedContent{"amount_of_type_c",
                       {"rok.2026",
                        "KnihPohl",
                        xbase::kFoxPro2,
                        Retyped(AgendaBuilder::OpenItemFields(), "UHZBYVA", 'C', 12),
                        {With(OpenItem("P1", Day(2026, 3, 10), 200), kOpenItemRest, Text("200,00"))}},
                       "KnihPohl",
                       ErrorKind::Failed,
                       "Tabulka 'KnihPohl' ({file}): pole 'UhZbyva' má typ C, částka musí být typu N, F, Y, B nebo "
                       "I. Zkontrolujte, zda tabulku nezměnil jiný program; dokud pole nemá správný typ, import "
                       "nelze dokončit."},
        RefusedContent{"opening_balance_of_type_d",
                       {"rok.2026",
                        "SzUcPokl",
                        xbase::kDBase3,
                        Retyped(AgendaBuilder::AccountFields(), "POCSTAV", 'D'),
                        {{Text("U"), Text("FIO"), Text("Fio"), kBlank}}},
                       "BankKnih",
                       ErrorKind::Failed,
                       "Tabulka 'SzUcPokl' ({file}): pole 'PocStav' má typ D, částka musí být typu N, F, Y, B nebo "
                       "I. Zkontrolujte, zda tabulku nezměnil jiný program; dokud pole nemá správný typ, import "
                       "nelze dokončit."},
        // Codes compare as the database compares them: KB and kb are one account.
        RefusedContent{"bank_account_twice",
                       {"rok.2026",
                        "SzUcPokl",
                        xbase::kDBase3,
                        AgendaBuilder::AccountFields(),
                        {{Text("u"), Text("KB"), Text("Komerční banka 2026"), Money(1500)},
                         {Text("P"), Text("HP"), Text("Hlavní pokladna"), Money(40)},
                         {Text("U"), Text("FIO"), Text("Fio"), kBlank},
                         {Text("U"), Text("FIO"), Text("Fio"), Money(5)},
                         {Text("U"), Text("kb"), Text("Komerční banka znovu"), Money(10)}},
                        {3}},
                       "BankKnih",
                       ErrorKind::Failed,
                       "Tabulka 'SzUcPokl' ({file}): kód účtu 'KB' je v záznamech č. 1 a 5 dvakrát (podruhé jako "
                       "'kb'; velikost písmen se nerozlišuje), takže by se počáteční stav započítal dvakrát. Opravte "
                       "seznam bankovních účtů v Money a spusťte import znovu."},
        RefusedContent{"cash_desk_twice",
                       {"rok.2026",
                        "SzUcPokl",
                        xbase::kDBase3,
                        AgendaBuilder::AccountFields(),
                        {{Text("P"), Text("HP"), Text("Hlavní pokladna"), Money(40)},
                         {Text("U"), Text("KB"), Text("Komerční banka 2026"), Money(1500)},
                         {Text("P"), Text("HP"), Text("Hlavní pokladna"), Money(40)}}},
                       "PoklKnih",
                       ErrorKind::Failed,
                       "Tabulka 'SzUcPokl' ({file}): kód pokladny 'HP' je v záznamech č. 1 a 3 dvakrát, takže by se "
                       "počáteční stav započítal dvakrát. Opravte seznam pokladen v Money a spusťte import znovu."}),
    [](const testing::TestParamInfo<RefusedContent>& c) { return std::string(c.param.name); });

// What looks like the refused content but loses nothing goes through as
// before.
struct HarmlessContent {
    const char* name;
    TableRewrite rewrite;
    const char* table;  // the local table to look at
    std::string rows;   // its rows after the import (Dump)
};

void PrintTo(const HarmlessContent& c, std::ostream* out) {
    *out << c.name;
}

class HarmlessContentTest : public ContentTest, public testing::WithParamInterface<HarmlessContent> {};

TEST_P(HarmlessContentTest, IsImportedAsBefore) {
    const HarmlessContent& c = GetParam();
    BuildAgendaWith(c.rewrite);
    EXPECT_TRUE(store_->ImportData(agenda_.FolderText()));
    for (const auto& m : ui_.messages) ADD_FAILURE() << m.text;
    EXPECT_EQ(Dump(Db(), c.table), c.rows);
}

const char* const kVFakturyOf2026 =
    "F6|31.01.2026|250,50|222/2010|Fasádní práce\n"
    "F7|01.02.2026|10,00||Fasádní práce\n"
    "F8|02.02.2026|-20,00||Fasádní práce\n";

Fields InvoiceFieldsWithNote() {
    Fields fields = InvoiceFields();
    fields.push_back({"POZNAMKA", 'M'});  // last, for PointLastMemoPastItsFile
    return fields;
}

std::vector<std::vector<Variant>> InvoicesWithNote() {
    std::vector<Variant> f1 = Invoice("F1", 1, Day(2025, 12, 20), 1000);
    f1.push_back(Text("Poznámka, kterou import nečte"));
    return {f1};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HarmlessContentTest,
    testing::Values(
        // A memo the import does not read is never read, so its damage does no harm.
        HarmlessContent{"unread_memo_points_past_its_file",
                        {"Rok.2025",
                         "VFaktury",
                         xbase::kVisualFoxPro,
                         InvoiceFieldsWithNote(),
                         InvoicesWithNote(),
                         {},
                         [](const fs::path& file) {
                             std::string bytes = test::ReadFile(file);
                             PointLastMemoPastItsFile(bytes);
                             test::WriteFile(file, bytes);
                         }},
                        "VFaktury",
                        std::string("F1|20.12.2025|1 000,00|123456789/0100|Fasádní práce\n") + kVFakturyOf2026},
        HarmlessContent{"unread_memo_without_its_file",
                        {"Rok.2025",
                         "VFaktury",
                         xbase::kVisualFoxPro,
                         InvoiceFieldsWithNote(),
                         InvoicesWithNote(),
                         {},
                         [](const fs::path& file) { fs::remove(fs::path(file).replace_extension(".fpt")); }},
                        "VFaktury",
                        std::string("F1|20.12.2025|1 000,00|123456789/0100|Fasádní práce\n") + kVFakturyOf2026},
        // A blank amount is no amount: nothing due, as ever.
        HarmlessContent{"blank_rest_is_nothing_due",
                        {"Rok.2025",
                         "VFaktury",
                         xbase::kVisualFoxPro,
                         Retyped(InvoiceFields(), "PROPLATIT", 'N', 20, 2),
                         {With(Invoice("F1", 1, Day(2025, 12, 20), 1000), kInvoiceRest, 1000.0),
                          With(Invoice("F2", 1, Day(2025, 12, 20), 0), kInvoiceRest, kBlank)}},
                        "VFaktury",
                        std::string("F1|20.12.2025|1 000,00|123456789/0100|Fasádní práce\n") + kVFakturyOf2026},
        HarmlessContent{"payment_day_of_type_t",
                        {"rok.2026",
                         "BankKnih",
                         xbase::kVisualFoxPro,
                         Retyped(AgendaBuilder::PaymentFields("UCET"), "DATPLAT", 'T'),
                         {Payment("FIO", "B5", Day(2026, 1, 15), 10000, kTrue)}},
                        "BankKnih",
                        "KB|-|01.01.2025|1 000,00|Počáteční stav účtu 'KB'\n"
                        "KB|B1|01.06.2025|1 500,00|Úhrada faktury\n"
                        "KB|B2|02.06.2025|-1 000,00|Úhrada faktury\n"
                        "KB|-|01.01.2026|1 500,00|Počáteční stav účtu 'KB'\n"
                        "FIO|-|01.01.2026||Počáteční stav účtu 'FIO'\n"
                        "FIO|B5|15.01.2026|-1,00|Úhrada faktury\n"},
        // Deleted records are no accounts; a bank account and a cash desk may share a code.
        HarmlessContent{"code_twice_but_deleted_or_of_the_other_kind",
                        {"rok.2026",
                         "SzUcPokl",
                         xbase::kDBase3,
                         AgendaBuilder::AccountFields(),
                         {{Text("u"), Text("KB"), Text("Komerční banka 2026"), Money(1500)},
                          {Text("U"), Text("KB"), Text("Smazaná"), Money(7)},
                          {Text("P"), Text("HP"), Text("Hlavní pokladna"), Money(40)},
                          {Text("P"), Text("KB"), Text("Pokladna KB"), Money(3)}},
                         {1}},
                        "PoklKnih",
                        "HP|-|01.01.2026|40,00|Počáteční stav účtu 'HP'\n"
                        "KB|-|01.01.2026|3,00|Počáteční stav účtu 'KB'\n"
                        "HP|H1|03.01.2026|-2,50|Úhrada faktury\n"}),
    [](const testing::TestParamInfo<HarmlessContent>& c) { return std::string(c.param.name); });

// The ends of the range the program sums in are amounts like any other:
// imported to the ten-thousandth. (Only the import runs: sums of such
// amounts would leave the range, which the rebuild reports on its own.)
TEST_F(ContentTest, AmountsAtTheEndsOfTheRangeAreImportedExactly) {
    BuildAgenda();
    const fs::path y2025 = agenda_.Folder() / "Rok.2025";
    WriteTable(y2025 / "VFaktury.dbf", xbase::kVisualFoxPro, InvoiceFields(),
               {With(Invoice("E1", 1, Day(2025, 12, 20), 0), kInvoiceRest, Amount::FromTenThousandths(kHighest)),
                With(Invoice("E2", 1, Day(2025, 12, 20), 0), kInvoiceRest, Amount::FromTenThousandths(kLowest))});
    // The largest whole number of units, and a half, which a double holds
    // exactly up there, though its product with 10 000 is no double.
    WriteTable(agenda_.Folder() / "rok.2026" / "KnihPohl.dbf", xbase::kFoxPro2,
               Retyped(Retyped(AgendaBuilder::OpenItemFields(), "UHZBYVA", 'N', 20), "CELKEM", 'N', 20, 1),
               {With(With(OpenItem("E3", Day(2026, 3, 10), 0), kOpenItemRest, std::int64_t{922337203685477}),
                     kOpenItemTotal, -922337203685477.5)});
    AgendaBuilder::Payments(
        y2025, "BankKnih", "UCET",
        {Payment("KB", "E4", Day(2025, 6, 1), kLowest, kFalse), Payment("KB", "E5", Day(2025, 6, 2), kHighest, kTrue)});
    WriteTable(y2025 / "SzUcPokl.dbf", xbase::kDBase3, Retyped(AgendaBuilder::AccountFields(), "POCSTAV", 'N', 20),
               {{Text("U"), Text("KB"), Text("Komerční banka"), std::int64_t{-922337203685477}}});

    // The tables alone: sums of such amounts would leave the range, so the
    // whole run would stop at its rebuild.
    for (int kind = 0; kind < kImportKinds; ++kind) ImportTable(kind, {}, Db(), ui_, agenda_.FolderText());
    for (const auto& m : ui_.messages) ADD_FAILURE() << m.text;
    const auto stored = [&](const std::string& sql) { return Db().QueryValue(sql); };
    EXPECT_EQ(stored("SELECT Proplatit FROM VFaktury WHERE Doklad = 'E1'"), Variant(kHighest));
    EXPECT_EQ(stored("SELECT Proplatit FROM VFaktury WHERE Doklad = 'E2'"), Variant(kLowest));
    EXPECT_EQ(stored("SELECT UhZbyva FROM KnihPohl WHERE Doklad = 'E3'"), Variant(std::int64_t{9223372036854770000}));
    EXPECT_EQ(stored("SELECT Celkem FROM KnihPohl WHERE Doklad = 'E3'"), Variant(std::int64_t{-9223372036854775000}));
    EXPECT_EQ(stored("SELECT Celkem FROM BankKnih WHERE Doklad = 'E4'"), Variant(kLowest));
    EXPECT_EQ(stored("SELECT Celkem FROM BankKnih WHERE Doklad = 'E5'"), Variant(-kHighest));
    EXPECT_EQ(stored("SELECT Celkem FROM BankKnih WHERE Doklad = '-' AND Ucet = 'KB' ORDER BY ID LIMIT 1"),
              Variant(std::int64_t{-9223372036854770000}));
}

// Storno at any moment of a run, from the first table to the last pass of
// the rebuild, undoes the whole run and says so.
TEST_F(ImportTest, StornoAtAnyMomentKeepsThePreviousImport) {
    BuildAgenda();
    ImportFirst();
    const std::string before = WholeDatabase();
    const int series = store_->Catalogue().Count();
    // A run that went through would change every table.
    AgendaBuilder::Payments(agenda_.Folder() / "rok.2026", "BankKnih", "UCET",
                            {Payment("FIO", "B9", Day(2026, 1, 16), 20000, kFalse)});
    for (const char* line : {"Importuji adresy partnerů", "Importuji vystavené faktury za rok 2025",
                             "Importuji bankovní doklady za rok 2026", "Importuji pokladní doklady za rok 2026",
                             "Aktualizuji součtová data: Bankovní doklady", "Aktualizuji součtová data: Volné peníze",
                             "Aktualizuji součtová data: Volné peníze s koeficientem"}) {
        SCOPED_TRACE(line);
        ui_.messages.clear();
        ui_.progress.clear();
        ui_.cancelAtLine = line;
        ExpectStoppedRun(store_->ImportData(agenda_.FolderText()), before, series);
        EXPECT_EQ(ui_.messages[0].text, std::string(kImportCancelledText) + "\n\n" + kImportKeptText);
        EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Exclamation);
    }
    ui_.cancelAtLine.clear();
    ui_.messages.clear();
    EXPECT_TRUE(store_->ImportData(agenda_.FolderText()));
    EXPECT_NE(WholeDatabase(), before);
}

// A disk that fills during the run: SQLite rolls the whole transaction back by
// itself, and the run stops there with one message instead of going on
// outside it. The disk fills through SQLite's own limit of the file's pages
// on the program's connection.
TEST_F(ImportTest, AFullDiskKeepsThePreviousImport) {
    BuildAgenda();
    ImportFirst();
    const std::string before = WholeDatabase();
    const int series = store_->Catalogue().Count();
    std::vector<std::vector<Variant>> many;
    for (int i = 0; i < 3000; ++i) many.push_back(Payment("FIO", "B", Day(2026, 1, 1 + i % 28), 100 + i, kFalse));
    AgendaBuilder::Payments(agenda_.Folder() / "rok.2026", "BankKnih", "UCET", std::move(many));
    const auto pages = std::get<std::int64_t>(Db().QueryValue("PRAGMA page_count"));
    Db().Execute("PRAGMA max_page_count = " + std::to_string(pages));

    ExpectStoppedRun(store_->ImportData(agenda_.FolderText()), before, series);
    EXPECT_NE(ui_.messages[0].text.find("Příčina: disk je plný\n"), std::string::npos) << ui_.messages[0].text;

    Db().Execute("PRAGMA max_page_count = 1000000");
    ui_.messages.clear();
    EXPECT_TRUE(store_->ImportData(agenda_.FolderText()));
    EXPECT_EQ(Count(Db(), "BankKnih"), 3000 + 2 + 3);  // the two of 2025 and three opening balances
}

}  // namespace
}  // namespace brisvale
