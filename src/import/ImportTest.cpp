// The import run over a tiny agenda of xBase files made here: what reaches
// the local tables, what is filtered out, and what stays after a missing
// agenda, a missing or damaged table, or a Storno.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/CodePage.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "demo/XBaseWriter.h"
#include "import/ImportRun.h"
#include "import/TableImport.h"
#include "import/XBaseFormat.h"
#include "store/DataStore.h"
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
            } catch (const ComError&) {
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
        store_->RebuildOwnItemSums();
        ui_.progress.clear();
    }

    Database& Db() { return store_->GetDatabase(); }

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
    EXPECT_EQ(store_->FindSeries(11, 1), 25);  // KB, behind FIO in the order of the codes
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
    std::vector<std::string> titles;
    for (const auto& window : ui_.progress) titles.push_back(window->title);
    EXPECT_EQ(titles.front(), "Import adres z Money");
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Import dat z Money"), 6);
    const auto lines = ui_.AllFirstLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Importuji vystavené faktury za rok 2025"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Importuji bankovní doklady za rok 2026"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Importuji pokladní doklady za rok 2026"), lines.end());
    // An empty table has no line of its own.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Importuji tabulku závazků za rok 2026"), lines.end());
}

TEST_F(ImportTest, AFolderWithoutAgendaIniImportsNothingButTheSumsAreRebuilt) {
    BuildAgenda();
    store_->ImportData(agenda_.FolderText());
    fs::remove(agenda_.Folder() / "Agenda.ini");
    ui_.messages.clear();
    store_->ImportData(agenda_.FolderText());
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Nemohu nalézt adresář s daty Money. Proveďte nastavení agendy!");
    EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Exclamation);
    for (const char* table : kImportTables) EXPECT_EQ(Count(Db(), table), 0) << table;
    EXPECT_EQ(Count(Db(), "SzUcPokl"), 0);
    EXPECT_EQ(Count(Db(), "OwnCash"), 1);
    // Only the own items remain in the sums.
    EXPECT_EQ(std::get<std::int64_t>(Db().QueryValue("SELECT count(*) FROM SumTotal WHERE sum_type = 0")), 1);
    EXPECT_EQ(Count(Db(), "SumBank"), 0);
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

TEST_F(ImportTest, AnAddressBookThatCannotBeOpenedStopsTheRunAsAMissingOne) {
    BuildAgenda();
    const fs::path book = agenda_.Folder() / "AdresarF.dbf";
    test::FileModesBind modesBind;
    fs::permissions(book, fs::perms::none);
    if (!test::CannotRead(book)) GTEST_SKIP() << "this file system lets " << book << " be read";
    store_->ImportData(agenda_.FolderText());
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Nemohu otevřít tabulku Money \"" + agenda_.FolderText() + "AdresarF\"");
    for (const char* table : kImportTables) EXPECT_EQ(Count(Db(), table), 0) << table;
    EXPECT_EQ(Count(Db(), "OwnCash"), 1);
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

TEST_P(DamagedTableTest, IsReportedAndEndsTheRunWithTheLaterTablesEmpty) {
    BuildAgenda();
    const fs::path table = agenda_.Folder() / "rok.2026" / "BankKnih.dbf";
    std::string bytes = test::ReadFile(table);
    GetParam().apply(bytes);
    test::WriteFile(table, bytes);

    store_->ImportData(agenda_.FolderText());
    ASSERT_EQ(ui_.messages.size(), 1u) << GetParam().name;
    const std::string& text = ui_.messages[0].text;
    EXPECT_EQ(text.rfind("Během importu tabulky '" + agenda_.FolderText() +
                             "rok.2026/BankKnih' došlo k chybě COM\n\n"
                             "Kód chyby: 80004005\nPříčina: Nespecifikovaná chyba\nZdroj: Money\nPopis: ",
                         0),
              0u)
        << text;
    EXPECT_EQ(Count(Db(), "BankKnih"), 0);
    EXPECT_EQ(Count(Db(), "PoklKnih"), 0);  // not imported after the failure
    EXPECT_EQ(Count(Db(), "VFaktury"), 4);  // imported before it
    // The bank accounts the failing table added (at least KB of 2025) stay.
    EXPECT_EQ(std::get<std::int64_t>(Db().QueryValue("SELECT count(*) FROM SzUcPokl WHERE Zkrat = 'KB'")), 1);
    EXPECT_EQ(Count(Db(), "OwnCash"), 1);
    // The account series follow the accounts that are there after the run.
    EXPECT_EQ(store_->Catalogue().Count(), 25 + Count(Db(), "SzUcPokl"));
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

TEST_F(ImportTest, StornoEmptiesTheTableOrTheWholeRun) {
    BuildAgenda();
    ui_.cancelAtLine = "Importuji bankovní doklady za rok 2026";
    store_->ImportData(agenda_.FolderText());
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(Count(Db(), "BankKnih"), 0);  // not with 2025 in it
    EXPECT_EQ(Count(Db(), "PoklKnih"), 0);
    EXPECT_EQ(Count(Db(), "VFaktury"), 4);
    EXPECT_EQ(Count(Db(), "OwnCash"), 1);
}

}  // namespace
}  // namespace brisvale
