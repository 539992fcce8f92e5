// Money S3's tables as the program writes them for demo agendas: for each
// table its file name, the xBase version and its fields (name, type, length,
// decimals, null flag) in the order of their values in a record. Agendas
// converted over the years hold their tables in different versions, so these
// layouts mix them on purpose: most tables are Visual FoxPro, received
// invoices and cash documents FoxPro 2, receivables dBase III with a memo;
// amounts are currency in some tables and numbers with two decimals in
// others, and a deleted flag may be a nullable logical or a number.
//
// The import reads every field by its name, so a layout may hold more
// fields than the import reads, in any order.
#pragma once

#include <cstdint>
#include <span>

#include "common/Date.h"
#include "demo/XBaseWriter.h"

namespace brisvale {

// One field of a Money table, as XBaseWriter::AddField takes it.
struct MoneyField {
    const char* name;
    char type;
    int length = 0;  // 0: the usual length of the type
    int decimals = 0;
    bool nullable = false;
};

// One Money table: its file is "<name>.dbf" (in the agenda folder for the
// address book, in each year folder for the others).
struct MoneyTableLayout {
    const char* name;
    std::uint8_t version;
    std::span<const MoneyField> fields;
};

namespace money_layout {

extern const MoneyTableLayout kAddressBook;       // AdresarF: the partners and their bank accounts
extern const MoneyTableLayout kIssuedInvoices;    // VFaktury
extern const MoneyTableLayout kReceivedInvoices;  // PFaktury
extern const MoneyTableLayout kLiabilities;       // KnihZav: other liabilities
extern const MoneyTableLayout kReceivables;       // KnihPohl: other receivables, with a memo
extern const MoneyTableLayout kBankDocuments;     // BankKnih
extern const MoneyTableLayout kCashDocuments;     // PoklKnih
extern const MoneyTableLayout kAccounts;          // SzUcPokl: bank accounts and cash desks

}  // namespace money_layout

// A writer of layout's table in code page 1250 (Money's), with every field of
// the layout added and the header's last update set to lastUpdate. Throws as
// XBaseWriter's constructor, AddField and SetLastUpdate do.
XBaseWriter MoneyTableWriter(const MoneyTableLayout& layout, Date lastUpdate);

}  // namespace brisvale
