#include "import/TableImport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>

#include "common/CodePage.h"
#include "common/Error.h"
#include "common/Files.h"
#include "common/ProfileFile.h"
#include "common/ProgressPlan.h"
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

// What the import takes a Money field for, which its xBase type must fit.
enum class FieldMeaning { Day, Amount, Other };

// The meaning of a local column by its declared type in the schema, so that
// a column that becomes a date or an amount there is checked without a list
// of its own here.
FieldMeaning MeaningOfColumn(Database& db, const char* table, const char* column) {
    const Variant declared = db.QueryValue("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE",
                                           {std::string(table), std::string(column)});
    switch (ColumnKindFromDeclaredType(VariantToText(declared).c_str())) {
        case ColumnKind::DateTime: return FieldMeaning::Day;
        case ColumnKind::Currency: return FieldMeaning::Amount;
        default: return FieldMeaning::Other;
    }
}

// The local columns a table's rows fill, looked up once for the run.
struct LocalColumns {
    LocalColumns(const TableSpec& tableSpec, Database& db, const Recordset& local)
        : amount(local.ColumnIndex(FamilyFieldsOf(tableSpec.family).amount)) {
        for (const char* field : tableSpec.copied) {
            copied.push_back(local.ColumnIndex(field));
            copiedMeanings.push_back(MeaningOfColumn(db, tableSpec.table, field));
        }
        if (tableSpec.partnerField) partnerAccount = local.ColumnIndex("BankUcet");
    }

    std::vector<std::size_t> copied;           // in the order of TableSpec::copied
    std::vector<FieldMeaning> copiedMeanings;  // the same order
    std::size_t amount;
    std::size_t partnerAccount = 0;  // with a partnerField only
};

// The start of every message about what a Money table holds: the table as
// the import names it and the file it was read from, whose name may be
// written in any case.
std::string TableInMessage(const char* table, const XBaseTable& money) {
    return "Tabulka '" + std::string(table) + "' (" + money.Path().string() + "): ";
}

[[noreturn]] void ThrowContentError(ErrorKind kind, const char* table, const XBaseTable& money,
                                    const std::string& what) {
    throw Error(kind, "Money", TableInMessage(table, money) + what);
}

bool TypeFits(FieldMeaning meaning, char type) {
    switch (meaning) {
        case FieldMeaning::Day: return type == 'D' || type == 'T';
        case FieldMeaning::Amount: return type == 'N' || type == 'F' || type == 'Y' || type == 'B' || type == 'I';
        case FieldMeaning::Other: break;
    }
    return true;
}

// Refuses a field whose xBase type does not fit what the import takes it
// for: a day kept as text would reach its DATETIME column as text and drop
// out of every sum unseen, and text in an amount field is no amount Money
// wrote. A field the table lacks is left to its first read, which names it.
void CheckFieldType(const char* table, const XBaseTable& money, const XBaseTable::FieldRef& field,
                    FieldMeaning meaning) {
    const char type = money.FieldType(field);
    if (type == '\0' || TypeFits(meaning, type)) return;
    const char* const fitting =
        meaning == FieldMeaning::Day ? "datum musí být typu D nebo T" : "částka musí být typu N, F, Y, B nebo I";
    ThrowContentError(ErrorKind::Failed, table, money,
                      "pole '" + field.Name() + "' má typ " + std::string(1, type) + ", " + fitting +
                          ". Zkontrolujte, zda tabulku nezměnil jiný program; dokud pole nemá správný typ, "
                          "import nelze dokončit.");
}

// Stops the import at an amount of the current record that the program
// cannot hold (NaN, infinite, or beyond the 64-bit range of ten-thousandths
// it sums in): stored, it would be lost or change; asExpense says that it
// fell out of range only by the sign an expense takes.
[[noreturn]] void ThrowAmountOutOfRange(const char* table, const XBaseTable& money, const XBaseTable::FieldRef& field,
                                        const Variant& value, bool asExpense = false) {
    const std::string where = "pole '" + field.Name() + "' v záznamu č. " + std::to_string(money.RecordNumber()) + " ";
    const auto* number = std::get_if<double>(&value);
    if (number && std::isnan(*number)) {
        ThrowContentError(ErrorKind::Failed, table, money,
                          where + "neobsahuje číslo, ale hodnotu NaN. Opravte částku v Money a spusťte import znovu.");
    }
    const std::string range =
        "od " + FormatAmount(Amount::FromTenThousandths(std::numeric_limits<std::int64_t>::min()), 1) + " do " +
        FormatAmount(Amount::FromTenThousandths(std::numeric_limits<std::int64_t>::max()), 1) + " Kč";
    ThrowContentError(ErrorKind::OutOfRange, table, money,
                      where + "má " + (asExpense ? "jako výdaj " : "") + "částku mimo rozsah, v němž program počítá (" +
                          range + "). Opravte částku v Money a spusťte import znovu.");
}

// The amount a value read from an amount field gives: null for a null or
// blank field, which is no amount at all; throws (ThrowAmountOutOfRange) for
// one that the program cannot hold.
Amount CheckedAmount(const char* table, const XBaseTable& money, const XBaseTable::FieldRef& field,
                     const Variant& value) {
    if (IsNullOrEmpty(value)) return Amount::Null();
    const Amount amount = MoneyAmount(value);
    if (!amount.IsValid()) ThrowAmountOutOfRange(table, money, field, value);
    return amount;
}

// The Money fields the import reads, looked up once for each opened table.
// A field whose type does not fit its meaning stops the import here, before
// any record is read; a field the table lacks fails at the first record that
// reads it.
struct MoneyFields {
    MoneyFields(const TableSpec& tableSpec, const LocalColumns& columns, const XBaseTable& money)
        : table(tableSpec.table), copiedMeanings(columns.copiedMeanings) {
        const FamilyFields names = FamilyFieldsOf(tableSpec.family);
        if (names.storno) storno = money.FieldRefOf(names.storno);
        deleted = money.FieldRefOf(names.deleted);
        day = money.FieldRefOf(names.day);
        CheckFieldType(table, money, day, FieldMeaning::Day);
        amount = money.FieldRefOf(names.amount);
        CheckFieldType(table, money, amount, FieldMeaning::Amount);
        if (tableSpec.family == Family::Payments) outgoing = money.FieldRefOf("Vydej");
        for (std::size_t i = 0; i < tableSpec.copied.size(); ++i) {
            copied.push_back(money.FieldRefOf(tableSpec.copied[i]));
            CheckFieldType(table, money, copied.back(), copiedMeanings[i]);
        }
        if (tableSpec.partnerField) partner = money.FieldRefOf(tableSpec.partnerField);
    }

    const char* table;  // as messages name it
    std::optional<XBaseTable::FieldRef> storno;
    XBaseTable::FieldRef deleted;
    XBaseTable::FieldRef day;
    XBaseTable::FieldRef amount;
    std::optional<XBaseTable::FieldRef> outgoing;
    std::vector<XBaseTable::FieldRef> copied;
    std::vector<FieldMeaning> copiedMeanings;  // in the order of copied
    std::optional<XBaseTable::FieldRef> partner;
};

// Whether the current Money record goes into the local table: not void, not
// deleted, with its day, and unless it is a payment with an amount due (an
// empty amount is none). Throws Error for an amount the program cannot
// hold, rather than take it for none.
bool Passes(Family family, const MoneyFields& fields, const XBaseTable& money) {
    if (fields.storno && MoneyFlagSet(money.FieldValue(*fields.storno))) return false;
    if (MoneyFlagSet(money.FieldValue(fields.deleted))) return false;
    if (!MoneyHasDate(money.FieldValue(fields.day))) return false;
    if (family == Family::Payments) return true;
    const Amount due = CheckedAmount(fields.table, money, fields.amount, money.FieldValue(fields.amount));
    return due.IsValid() && due.value != 0;
}

// Fills a new local row from the current Money record. Throws Error for
// an amount (the family's or a copied one) that the program cannot hold.
void MapRow(Family family, const MoneyFields& fields, const LocalColumns& columns, const XBaseTable& money,
            const PartnerAccounts& partners, Recordset& local) {
    for (std::size_t i = 0; i < fields.copied.size(); ++i) {
        const Variant value = money.FieldValue(fields.copied[i]);
        if (fields.copiedMeanings[i] == FieldMeaning::Amount) {
            // As an Amount, so that a double takes MoneyAmount's exact rounding.
            local.SetFieldAt(columns.copied[i], CheckedAmount(fields.table, money, fields.copied[i], value));
        } else {
            local.SetFieldAt(columns.copied[i], value);
        }
    }
    const Variant value = money.FieldValue(fields.amount);
    Amount amount = CheckedAmount(fields.table, money, fields.amount, value);
    if (family == Family::Payments) {
        amount = AmountOrZero(amount);
        if (MoneyIsTrueValue(money.FieldValue(*fields.outgoing))) {
            // The lowest amount has no positive counterpart.
            if (amount.value == std::numeric_limits<std::int64_t>::min()) {
                ThrowAmountOutOfRange(fields.table, money, fields.amount, value, true);
            }
            amount.value = -amount.value;
        }
    }
    local.SetFieldAt(columns.amount, amount);
    if (fields.partner) {
        const auto it = partners.find(MoneyInteger(money.FieldValue(*fields.partner)));
        local.SetFieldAt(columns.partnerAccount, it == partners.end() ? std::string() : it->second);
    }
}

// The opening balance of every account of the family's kind in the year's
// SzUcPokl, and the accounts the local SzUcPokl does not know yet. False when
// the year's SzUcPokl cannot be opened (the year is then skipped). Throws
// Error when an opening balance is not of an amount's type or cannot be
// held, and when a code of that kind appears twice (compared as the
// database compares codes), since its balance would count twice.
bool ImportAccounts(const TableSpec& tableSpec, const std::string& yearFolder, int year, Database& db,
                    UserInterface& ui, Recordset& local) {
    constexpr const char* kTable = "SzUcPokl";
    XBaseTable accounts;
    if (!OpenMoneyTable(accounts, yearFolder, kTable, ui)) return false;
    const XBaseTable::FieldRef openingField = accounts.FieldRefOf("PocStav");
    CheckFieldType(kTable, accounts, openingField, FieldMeaning::Amount);
    const Date yearStart = Date::FromYmd(year, 1, 1);
    Recordset knownAccounts;
    knownAccounts.Open(db, kTable, RecordsetType::AppendOnlyTable);
    struct FirstSeen {
        std::uint32_t record;
        std::string code;
    };
    std::unordered_map<std::string, FirstSeen> codes;  // by the code in capitals
    for (; !accounts.AtEnd(); accounts.MoveNext()) {
        if (AsciiUpperText(VariantToText(accounts.FieldValue("UcPokl"))) != tableSpec.accountKind) continue;
        const Variant code = accounts.FieldValue("Zkrat");
        const std::string codeText = VariantToText(code);
        const auto [first, isNew] =
            codes.try_emplace(AsciiUpperText(codeText), FirstSeen{accounts.RecordNumber(), codeText});
        if (!isNew) {
            const bool bank = std::string_view(tableSpec.accountKind) == "U";
            ThrowContentError(ErrorKind::Failed, kTable, accounts,
                              std::string(bank ? "kód účtu '" : "kód pokladny '") + first->second.code +
                                  "' je v záznamech č. " + std::to_string(first->second.record) + " a " +
                                  std::to_string(accounts.RecordNumber()) + " dvakrát" +
                                  (codeText != first->second.code
                                       ? " (podruhé jako '" + codeText + "'; velikost písmen se nerozlišuje)"
                                       : "") +
                                  ", takže by se počáteční stav započítal dvakrát. Opravte " +
                                  (bank ? "seznam bankovních účtů" : "seznam pokladen") +
                                  " v Money a spusťte import znovu.");
        }

        local.AddNew();
        local.SetField(tableSpec.accountColumn, code);
        const Amount opening = CheckedAmount(kTable, accounts, openingField, accounts.FieldValue(openingField));
        if (tableSpec.family == Family::Payments && std::string_view(tableSpec.table) == "PoklKnih") {
            local.SetField("Celkem", AmountOrZero(opening));
        } else {
            local.SetField("Celkem", opening);  // a null amount stays null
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

std::string ImportLine(int kind, int year) {
    if (kind < 0 || kind >= kImportKinds) return {};
    return Printf(TableSpecOf(kind).progressText, year);
}

std::vector<std::int64_t> MoneyRecordCounts(int kind, const std::string& agendaFolder) {
    std::vector<std::int64_t> counts;
    if (kind < 0 || kind >= kImportKinds) return counts;
    for (const std::string& yearFolder : YearFolders(agendaFolder)) {
        XBaseTable table;
        std::int64_t count = 0;
        try {
            if (!TryOpenMoneyTable(table, yearFolder, TableSpecOf(kind).table)) count = table.RecordCount();
        } catch (const Error&) {
            count = 0;  // the import names the damage when it reaches the table
        }
        counts.push_back(std::max<std::int64_t>(count, 0));
    }
    return counts;
}

void ImportTable(int kind, const PartnerAccounts& partners, Database& db, UserInterface& ui,
                 const std::string& agendaFolder) {
    if (kind < 0 || kind >= kImportKinds) return;
    const auto window = ui.OpenProgress("Import dat z Money", true);
    ImportTable(kind, partners, db, ui, agendaFolder, *window);
}

void ImportTable(int kind, const PartnerAccounts& partners, Database& db, UserInterface& ui,
                 const std::string& agendaFolder, ProgressWindow& progress) {
    if (kind < 0 || kind >= kImportKinds) return;
    const TableSpec& tableSpec = TableSpecOf(kind);
    const std::vector<std::string> yearFolders = YearFolders(agendaFolder);
    // The years share the bar by their records, so it never starts over.
    std::vector<std::int64_t> counts = MoneyRecordCounts(kind, agendaFolder);
    counts.resize(yearFolders.size());
    ProgressPlan years(progress, counts);

    std::string tablePath = tableSpec.table;  // named in an error message
    try {
        db.Execute(std::string("DELETE FROM ") + tableSpec.table);
        DeferredIndexes indexes(db, tableSpec.table);
        Recordset local;
        local.Open(db, tableSpec.table, RecordsetType::AppendOnlyTable);
        const LocalColumns columns(tableSpec, db, local);
        XBaseTable money;
        for (const std::string& yearFolder : yearFolders) {
            ProgressShare window = years.NextPart();
            window.SetRange(0, kProgressRange);
            const int year = AccountingYear(yearFolder);
            tablePath = MoneyTablePath(yearFolder, tableSpec.table);
            if (!OpenMoneyTable(money, yearFolder, tableSpec.table, ui)) continue;
            const std::int64_t n = money.RecordCount();
            if (n < 1) continue;
            ProgressStepper stepper(window, n);
            window.SetPosition(0);
            money.MoveFirst();
            window.SetFirstLine(ImportLine(kind, year));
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

            const MoneyFields fields(tableSpec, columns, money);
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
    } catch (const Error& error) {
        throw StepError(error, "Během importu tabulky '" + tablePath + "' došlo k chybě COM");
    }
}

}  // namespace brisvale
