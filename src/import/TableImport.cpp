#include "import/TableImport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/CodePage.h"
#include "common/ComError.h"
#include "common/Files.h"
#include "common/ProfileFile.h"
#include "common/ProgressStepper.h"
#include "common/TextCase.h"
#include "common/UserInterface.h"
#include "db/Database.h"
#include "db/DeferredIndexes.h"
#include "db/Recordset.h"
#include "import/AgendaDiscovery.h"
#include "import/MoneyTable.h"
#include "import/MoneyValues.h"
#include "import/XBaseTable.h"

namespace brisvale {

namespace {

enum class Family { Invoices, OpenItems, Payments };

// What differs between the six tables.
struct TableSpec {
    const char* table;
    const char* progressText;  // with %i for the year
    Family family;
    std::vector<const char*> copied;  // fields copied as they are
    const char* partnerField;         // address number for BankUcet, or null
    const char* accountColumn;        // payments: Ucet or Pokl
    const char* accountKind;          // payments: "U" or "P"
};

// The fields that decide whether a record is imported, and its amount (a
// field and a local column of the same name), by family.
struct FamilyFields {
    const char* storno;  // null when the family has none
    const char* deleted;
    const char* day;  // a record without it is left out
    const char* amount;
};

FamilyFields FamilyFieldsOf(Family family) {
    switch (family) {
        case Family::Invoices: return {"Storno", "FlagDel", "Splatno", "Proplatit"};
        case Family::OpenItems: return {"Storno", "Del", "DatSpl", "UhZbyva"};
        case Family::Payments: break;
    }
    return {nullptr, "Del", "DatPlat", "Celkem"};
}

const TableSpec& TableSpecOf(int kind) {
    static const TableSpec kSpecs[] = {
        {"VFaktury",
         "Importuji vystavené faktury za rok %i",
         Family::Invoices,
         {"Doklad", "VarSymbol", "O_NazevOb", "Vystaveno", "PlnenoDPH", "Splatno", "Uhrazeno", "KUhradeSDP",
          "Stredisko", "Zakazka", "Cinnost", "Popis"},
         "Odberatel",
         nullptr,
         nullptr},
        {"PFaktury",
         "Importuji přijaté faktury za rok %i",
         Family::Invoices,
         {"Doklad", "VarSymbol", "D_NazevOb", "Vystaveno", "PlnenoDPH", "Splatno", "Uhrazeno", "KUhradeSDP",
          "Stredisko", "Zakazka", "Cinnost", "Popis"},
         "Dodavatel",
         nullptr,
         nullptr},
        {"KnihZav",
         "Importuji tabulku závazků za rok %i",
         Family::OpenItems,
         {"Doklad", "VarSym", "AdNazev", "DatVyst", "DatPln", "DatSpl", "Celkem", "Stred", "Zakazka", "Cinnost",
          "Popis"},
         "AdCislo",
         nullptr,
         nullptr},
        {"KnihPohl",
         "Importuji tabulku pohledávek za rok %i",
         Family::OpenItems,
         {"Doklad", "VarSym", "AdNazev", "DatVyst", "DatPln", "DatSpl", "Celkem", "Stred", "Zakazka", "Cinnost",
          "Popis"},
         "AdCislo",
         nullptr,
         nullptr},
        {"BankKnih",
         "Importuji bankovní doklady za rok %i",
         Family::Payments,
         {"Ucet", "Doklad", "VarSym", "AdNazev", "DatVyst", "DatPln", "DatPlat", "Stred", "Zakazka", "Cinnost",
          "Popis"},
         nullptr,
         "Ucet",
         "U"},
        {"PoklKnih",
         "Importuji pokladní doklady za rok %i",
         Family::Payments,
         {"Pokl", "Doklad", "VarSym", "AdNazev", "DatVyst", "DatPln", "DatPlat", "Stred", "Zakazka", "Cinnost",
          "Popis"},
         nullptr,
         "Pokl",
         "P"},
    };
    return kSpecs[kind];
}

std::string Printf(const char* format, int value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The local columns a table's rows fill, looked up once for the run.
struct LocalColumns {
    LocalColumns(const TableSpec& tableSpec, const Recordset& local)
        : amount(local.ColumnIndex(FamilyFieldsOf(tableSpec.family).amount)) {
        for (const char* field : tableSpec.copied) copied.push_back(local.ColumnIndex(field));
        if (tableSpec.partnerField) partnerAccount = local.ColumnIndex("BankUcet");
    }

    std::vector<std::size_t> copied;  // in the order of TableSpec::copied
    std::size_t amount;
    std::size_t partnerAccount = 0;  // with a partnerField only
};

// The Money fields the import reads, looked up once for each opened table;
// a field the table lacks fails at the first record that reads it.
struct MoneyFields {
    MoneyFields(const TableSpec& tableSpec, const XBaseTable& money) {
        const FamilyFields names = FamilyFieldsOf(tableSpec.family);
        if (names.storno) storno = money.FieldRefOf(names.storno);
        deleted = money.FieldRefOf(names.deleted);
        day = money.FieldRefOf(names.day);
        amount = money.FieldRefOf(names.amount);
        if (tableSpec.family == Family::Payments) outgoing = money.FieldRefOf("Vydej");
        for (const char* field : tableSpec.copied) copied.push_back(money.FieldRefOf(field));
        if (tableSpec.partnerField) partner = money.FieldRefOf(tableSpec.partnerField);
    }

    std::optional<XBaseTable::FieldRef> storno;
    XBaseTable::FieldRef deleted;
    XBaseTable::FieldRef day;
    XBaseTable::FieldRef amount;
    std::optional<XBaseTable::FieldRef> outgoing;
    std::vector<XBaseTable::FieldRef> copied;
    std::optional<XBaseTable::FieldRef> partner;
};

// Whether the current Money record goes into the local table: not void, not
// deleted, with its day, and unless it is a payment with an amount due.
bool Passes(Family family, const MoneyFields& fields, const XBaseTable& money) {
    if (fields.storno && MoneyFlagSet(money.FieldValue(*fields.storno))) return false;
    if (MoneyFlagSet(money.FieldValue(fields.deleted))) return false;
    if (!MoneyHasDate(money.FieldValue(fields.day))) return false;
    if (family == Family::Payments) return true;
    const Amount due = MoneyAmount(money.FieldValue(fields.amount));
    return due.IsValid() && due.value != 0;
}

// Fills a new local row from the current Money record.
void MapRow(Family family, const MoneyFields& fields, const LocalColumns& columns, const XBaseTable& money,
            const PartnerAccounts& partners, Recordset& local) {
    for (std::size_t i = 0; i < fields.copied.size(); ++i) {
        local.SetFieldAt(columns.copied[i], money.FieldValue(fields.copied[i]));
    }
    Amount amount = MoneyAmount(money.FieldValue(fields.amount));
    if (family == Family::Payments) {
        amount = AmountOrZero(amount);
        if (MoneyIsTrueValue(money.FieldValue(*fields.outgoing))) amount.value = -amount.value;
    }
    local.SetFieldAt(columns.amount, amount);
    if (fields.partner) {
        const auto it = partners.find(MoneyInteger(money.FieldValue(*fields.partner)));
        local.SetFieldAt(columns.partnerAccount, it == partners.end() ? std::string() : it->second);
    }
}

// The opening balance of every account of the family's kind in the year's
// SzUcPokl, and the accounts the local SzUcPokl does not know yet. False when
// the year's SzUcPokl cannot be opened (the year is then skipped).
bool ImportAccounts(const TableSpec& tableSpec, const std::string& yearFolder, int year, Database& db,
                    UserInterface& ui, Recordset& local) {
    XBaseTable accounts;
    if (!OpenMoneyTable(accounts, yearFolder, "SzUcPokl", ui)) return false;
    const Date yearStart = Date::FromYmd(year, 1, 1);
    Recordset knownAccounts;
    knownAccounts.Open(db, "SzUcPokl", RecordsetType::Table, kAppendOnly);
    for (; !accounts.AtEnd(); accounts.MoveNext()) {
        if (AsciiUpperText(VariantToText(accounts.FieldValue("UcPokl"))) != tableSpec.accountKind) continue;
        const Variant code = accounts.FieldValue("Zkrat");
        const std::string codeText = VariantToText(code);

        local.AddNew();
        local.SetField(tableSpec.accountColumn, code);
        const Variant opening = accounts.FieldValue("PocStav");
        if (tableSpec.family == Family::Payments && std::string_view(tableSpec.table) == "PoklKnih") {
            local.SetField("Celkem", AmountOrZero(MoneyAmount(opening)));
        } else {
            local.SetField("Celkem", opening);
        }
        local.SetField("DatPlat", yearStart);
        local.SetField("Doklad", std::string("-"));
        local.SetField("Popis", "Počáteční stav účtu '" + codeText + "'");
        local.Update();

        const Variant known = db.QueryValue("SELECT ID FROM SzUcPokl WHERE UcPokl = ? AND Zkrat = ? LIMIT 1",
                                            {std::string(tableSpec.accountKind), codeText});
        if (!std::holds_alternative<VariantEmpty>(known)) continue;
        knownAccounts.AddNew();
        knownAccounts.SetField("Zkrat", code);
        knownAccounts.SetField("UcPokl", std::string(tableSpec.accountKind));
        knownAccounts.SetField("Popis", accounts.FieldValue("Popis"));
        knownAccounts.Update();
    }
    return true;
}

}  // namespace

std::vector<std::string> YearFolders(const std::string& agendaFolder) {
    std::vector<std::pair<std::string, std::string>> folders;  // folded name, folder
    std::error_code ec;
    for (std::filesystem::directory_iterator it(agendaFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 4 || FoldCase(name.substr(0, 4)) != "rok." || !it->is_directory(ec)) continue;
        folders.emplace_back(FoldCase(name), NormaliseFolder(it->path().string()));
    }
    std::sort(folders.begin(), folders.end());
    std::vector<std::string> result;
    for (auto& folder : folders) result.push_back(std::move(folder.second));
    return result;
}

int AccountingYear(const std::string& yearFolder) {
    const std::optional<std::filesystem::path> ini = FindIgnoringCase(yearFolder, "Rok.ini");
    if (!ini) return 0;
    return ReadProfileInt(*ini, "Global", EncodeCp1250("Účetní rok"), 0);
}

void ImportTable(int kind, const PartnerAccounts& partners, Database& db, UserInterface& ui,
                 const std::string& agendaFolder) {
    if (kind < 0 || kind >= kImportKinds) return;
    const TableSpec& tableSpec = TableSpecOf(kind);
    const auto window = ui.OpenProgress("Import dat z Money", true);
    window->SetRange(0, kProgressRange);

    std::string tablePath = tableSpec.table;  // named in an error message
    try {
        db.Execute(std::string("DELETE FROM ") + tableSpec.table);
        DeferredIndexes indexes(db, tableSpec.table);
        Recordset local;
        local.Open(db, tableSpec.table, RecordsetType::Table, kAppendOnly);
        const LocalColumns columns(tableSpec, local);
        XBaseTable money;
        for (const std::string& yearFolder : YearFolders(agendaFolder)) {
            const int year = AccountingYear(yearFolder);
            tablePath = MoneyTablePath(yearFolder, tableSpec.table);
            if (!OpenMoneyTable(money, yearFolder, tableSpec.table, ui)) continue;
            const std::int64_t n = money.RecordCount();
            if (n < 1) continue;
            ProgressStepper stepper(*window, n);
            window->SetPosition(0);
            money.MoveFirst();
            window->SetFirstLine(Printf(tableSpec.progressText, year));
            if (tableSpec.family == Family::Payments) {
                if (!Date::FromYmd(year, 1, 1).IsValid()) {
                    // Opening balances are dated 1 January of the accounting
                    // year; undated, they would drop out of every sum unseen,
                    // so the year's documents are left out as a whole, and
                    // said so, as when the year's accounts cannot be read.
                    ui.ShowMessage("Nemohu zjistit účetní rok složky Money \"" + yearFolder +
                                       "\" (Rok.ini), počáteční stavy účtů by nebylo čím datovat. Tabulka " +
                                       tableSpec.table + " z této složky nebude importována.",
                                   MessageIcon::Stop);
                    continue;
                }
                if (!ImportAccounts(tableSpec, yearFolder, year, db, ui, local)) continue;
            }

            const MoneyFields fields(tableSpec, money);
            for (std::int64_t k = 0; !money.AtEnd(); ++k, money.MoveNext()) {
                if (stepper.Cancelled(k + 1)) throw CancelRequest();
                if (!Passes(tableSpec.family, fields, money)) continue;
                local.AddNew();
                MapRow(tableSpec.family, fields, columns, money, partners, local);
                local.Update();
            }
        }
        money.Close();
        indexes.Build();
    } catch (const ComError& error) {
        throw StepError(error, "Během importu tabulky '" + tablePath + "' došlo k chybě COM");
    }
}

}  // namespace brisvale
