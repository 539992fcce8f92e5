// The import of one Money table, over every accounting year of the agenda,
// into the local table of the same name: the filters that keep paid, void
// and deleted documents out, the maps from Money's fields to the local
// columns, and for bank and cash documents the accounts with their opening
// balance in each year.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace brisvale {

class Database;
class ProgressWindow;
class UserInterface;

// Partners' bank accounts ("account/bank code") by address-book number.
using PartnerAccounts = std::unordered_map<std::int32_t, std::string>;

// The tables in the order the import fills them; the number is the kind.
inline constexpr const char* kImportTables[] = {"VFaktury", "PFaktury", "KnihZav", "KnihPohl", "BankKnih", "PoklKnih"};
inline constexpr int kImportKinds = 6;

// The year folders of an agenda: its sub-folders named Rok.* (without regard
// to case), in the order of their names compared without regard to case,
// each in normal form (ending in the separator).
std::vector<std::string> YearFolders(const std::string& agendaFolder);

// The accounting year a year folder's Rok.ini names ([Global] "Účetní rok"),
// 0 when it names none.
int AccountingYear(const std::string& yearFolder);

// Imports the table of kind (0..5) from every year folder of agendaFolder
// into the local table, emptied first, with its own progress window; bank
// and cash documents add the accounts they use to SzUcPokl. A year folder
// without the table is reported and skipped; so are the bank and cash
// documents of a year folder whose accounting year cannot be read, since
// their opening balances could not be dated. A kind out of range does
// nothing. Throws StepError (led by the table's path) on an error and
// CancelRequest on Storno, leaving what it wrote to the caller's savepoint:
// the import run undoes the whole run then.
void ImportTable(int kind, const PartnerAccounts& partners, Database& db, UserInterface& ui,
                 const std::string& agendaFolder);

// ImportTable reporting to progress, a window (or a share of one) that the
// caller holds, instead of a window of its own: the bar runs once over all
// year folders, each taking a share by its record count.
void ImportTable(int kind, const PartnerAccounts& partners, Database& db, UserInterface& ui,
                 const std::string& agendaFolder, ProgressWindow& progress);

// The first line the progress window shows while the table of kind (0..5)
// is read from the year folder of year ("Importuji vystavené faktury za
// rok 2026"); empty for a kind out of range.
std::string ImportLine(int kind, int year);

// The record count (deleted records included) of the table of kind (0..5)
// in each year folder of agendaFolder, in YearFolders' order: 0 for a
// folder whose table cannot be opened or is damaged, which the import
// itself reports. Reads only the tables' headers; tells the user nothing.
std::vector<std::int64_t> MoneyRecordCounts(int kind, const std::string& agendaFolder);

}  // namespace brisvale
