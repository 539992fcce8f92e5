// One import run: the local database gets the current content of the chosen
// Money agenda in place of the previous one, all or nothing.
#pragma once

#include <string>

namespace brisvale {

class Database;
class UserInterface;

inline constexpr char kAgendaMissingMessage[] = "Nemohu nalézt adresář s daty Money. Proveďte nastavení agendy!";
// The last paragraph of the message of a run that stopped before its end.
inline constexpr char kImportKeptText[] = "Import nebyl dokončen, data předchozího importu zůstávají beze změny.";
// The first paragraph of the message of a run ended by Storno.
inline constexpr char kImportCancelledText[] = "Import byl přerušen.";

// The title of the run's one progress window, the first line while it
// reads the address book, and what leads the first lines of its rebuild.
inline constexpr char kImportWindowTitle[] = "Import dat z Money";
inline constexpr char kAddressBookLine[] = "Importuji adresy partnerů";
inline constexpr char kRebuildLead[] = "Aktualizuji součtová data";

// One import run of the agenda folder into db, as one savepoint: empties the
// sums (but the own-item sums) and the seven import tables, reads the
// partners' bank accounts from the address book, imports the six document
// tables in order and rebuilds the summaries with coefficient (k in whole
// percent). OwnCash is never touched. One progress window (kImportWindowTitle)
// shows the whole run, its bar running once over the address book, every
// table and year and the rebuild; its first line names the table and year.
//
// A run that reaches its end commits, also when it skipped a year folder or
// a table with a message on the way. A run that stops before its end (an
// agenda folder without Agenda.ini, an address book that cannot be opened, a
// damaged table, a database error, a full disk, a failed rebuild, Storno)
// leaves every table as it was before the run and tells the user so in one
// message: the reason, then kImportKeptText. True when the run committed.
bool RunImport(Database& db, UserInterface& ui, const std::string& agendaFolder, int coefficient);

}  // namespace brisvale
