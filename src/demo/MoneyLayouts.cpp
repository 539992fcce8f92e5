/*
 * Defines the field lists of Money's tables and builds a writer from one of them. Each layout
 * pairs a table name and an xBase version with a span over one of the constant arrays.
 * MoneyTableWriter passes a layout to an XBaseWriter field by field. Records added to that writer
 * must give one value per field in the order of the array, so moving an entry here also means
 * changing the code that fills the table.
 */
#include "demo/MoneyLayouts.h"

#include "import/XBaseFormat.h"

namespace brisvale {

namespace {

constexpr MoneyField kAddressBookFields[] = {
    {"Cislo", 'N', 6}, {"Firma", 'C', 60}, {"ICO", 'C', 10}, {"Obec", 'C', 30}, {"Ucet", 'C', 20}, {"KodBanky", 'C', 4},
};

// The nullable FlagDel makes the writer add one byte of null flags to the end of each record; as
// the only nullable field here it owns bit 0.
constexpr MoneyField kIssuedInvoiceFields[] = {
    {"Doklad", 'C', 12},  {"VarSymbol", 'C', 10}, {"Odberatel", 'N', 6},  {"O_NazevOb", 'C', 60},
    {"Vystaveno", 'D'},   {"PlnenoDPH", 'D'},     {"Splatno", 'D'},       {"Uhrazeno", 'D'},
    {"KUhradeSDP", 'Y'},  {"Proplatit", 'Y'},     {"Stredisko", 'C', 10}, {"Zakazka", 'C', 10},
    {"Cinnost", 'C', 10}, {"Popis", 'C', 60},     {"Storno", 'L'},        {"FlagDel", 'L', 0, 0, true},
};

// AddField refuses Y and nullable fields for FoxPro 2, so the amounts are N and FlagDel is a plain
// number. The width of 14 includes point and sign: 12345678901.23 just fits, a negative amount has
// one digit less.
constexpr MoneyField kReceivedInvoiceFields[] = {
    {"Doklad", 'C', 12},        {"VarSymbol", 'C', 10},    {"Dodavatel", 'N', 6},  {"D_NazevOb", 'C', 60},
    {"Vystaveno", 'D'},         {"PlnenoDPH", 'D'},        {"Splatno", 'D'},       {"Uhrazeno", 'D'},
    {"KUhradeSDP", 'N', 14, 2}, {"Proplatit", 'N', 14, 2}, {"Stredisko", 'C', 10}, {"Zakazka", 'C', 10},
    {"Cinnost", 'C', 10},       {"Popis", 'C', 60},        {"Storno", 'L'},        {"FlagDel", 'N', 1},
};

constexpr MoneyField kLiabilityFields[] = {
    {"Doklad", 'C', 12},  {"VarSym", 'C', 10},  {"AdCislo", 'N', 6}, {"AdNazev", 'C', 60}, {"DatVyst", 'D'},
    {"DatPln", 'D'},      {"DatSpl", 'D'},      {"Celkem", 'Y'},     {"UhZbyva", 'Y'},     {"Stred", 'C', 10},
    {"Zakazka", 'C', 10}, {"Cinnost", 'C', 10}, {"Popis", 'C', 60},  {"Storno", 'L'},      {"Del", 'L', 0, 0, true},
};

// Pozn gives no length, so it gets the ten bytes of a memo pointer outside Visual FoxPro; its
// texts go to a .dbt file.
constexpr MoneyField kReceivableFields[] = {
    {"Doklad", 'C', 12},     {"VarSym", 'C', 10}, {"AdCislo", 'N', 6},  {"AdNazev", 'C', 60},
    {"DatVyst", 'D'},        {"DatPln", 'D'},     {"DatSpl", 'D'},      {"Celkem", 'N', 14, 2},
    {"UhZbyva", 'N', 14, 2}, {"Stred", 'C', 10},  {"Zakazka", 'C', 10}, {"Cinnost", 'C', 10},
    {"Popis", 'C', 60},      {"Storno", 'L'},     {"Del", 'L'},         {"Pozn", 'M'},
};

// Vydej is a logical here: true for an expense.
constexpr MoneyField kBankDocumentFields[] = {
    {"Ucet", 'C', 10},  {"Doklad", 'C', 12},  {"VarSym", 'C', 10},  {"AdNazev", 'C', 60}, {"DatVyst", 'D'},
    {"DatPln", 'D'},    {"DatPlat", 'D'},     {"Celkem", 'Y'},      {"Vydej", 'L'},       {"Del", 'L'},
    {"Stred", 'C', 10}, {"Zakazka", 'C', 10}, {"Cinnost", 'C', 10}, {"Popis", 'C', 60},
};

// Vydej is a number here: -1 for an expense, 0 for an income.
constexpr MoneyField kCashDocumentFields[] = {
    {"Pokl", 'C', 10},  {"Doklad", 'C', 12},  {"VarSym", 'C', 10},    {"AdNazev", 'C', 60}, {"DatVyst", 'D'},
    {"DatPln", 'D'},    {"DatPlat", 'D'},     {"Celkem", 'N', 14, 2}, {"Vydej", 'N', 2},    {"Del", 'L'},
    {"Stred", 'C', 10}, {"Zakazka", 'C', 10}, {"Cinnost", 'C', 10},   {"Popis", 'C', 60},
};

constexpr MoneyField kAccountFields[] = {
    {"Zkrat", 'C', 10},     {"UcPokl", 'C', 1},   {"Popis", 'C', 40},
    {"CisloUctu", 'C', 20}, {"KodBanky", 'C', 4}, {"PocStav", 'Y'},
};

}  // namespace

namespace money_layout {

// These constants are visible to other sources only because the header declares them extern first;
// a const at namespace scope is otherwise local to its source.
const MoneyTableLayout kAddressBook{"AdresarF", xbase::kVisualFoxPro, kAddressBookFields};
const MoneyTableLayout kIssuedInvoices{"VFaktury", xbase::kVisualFoxPro, kIssuedInvoiceFields};
const MoneyTableLayout kReceivedInvoices{"PFaktury", xbase::kFoxPro2, kReceivedInvoiceFields};
const MoneyTableLayout kLiabilities{"KnihZav", xbase::kVisualFoxPro, kLiabilityFields};
const MoneyTableLayout kReceivables{"KnihPohl", xbase::kDBase3, kReceivableFields};
const MoneyTableLayout kBankDocuments{"BankKnih", xbase::kVisualFoxPro, kBankDocumentFields};
const MoneyTableLayout kCashDocuments{"PoklKnih", xbase::kFoxPro2, kCashDocumentFields};
const MoneyTableLayout kAccounts{"SzUcPokl", xbase::kVisualFoxPro, kAccountFields};

}  // namespace money_layout

XBaseWriter MoneyTableWriter(const MoneyTableLayout& layout, Date lastUpdate) {
    XBaseWriter writer(layout.version, xbase::kCodePageMarkCp1250, "CP1250");
    writer.SetLastUpdate(lastUpdate);
    for (const MoneyField& field : layout.fields) {
        // AddField checks type and null flag against the version, so a layout that mixes them
        // wrongly throws here, before any record exists.
        writer.AddField(field.name, field.type, field.length, field.decimals, field.nullable);
    }
    return writer;
}

}  // namespace brisvale
