// One import run: the local database gets the current content of the chosen
// Money agenda in place of the previous one.
#pragma once

#include <string>

namespace brisvale {

class Database;
class UserInterface;

inline constexpr char kAgendaMissingMessage[] = "Nemohu nalézt adresář s daty Money. Proveďte nastavení agendy!";

// The import half of one import run: empties the sums (but the own-item
// sums) and the seven import tables, reads the partners' bank accounts from
// the address book and imports the six document tables in order. What goes
// wrong is shown on the way: an agenda folder without Agenda.ini, a table
// that cannot be opened, a database or reader error, a Storno. OwnCash is
// never touched. True when all six tables went through.
bool ImportAgendaTables(Database& db, UserInterface& ui, const std::string& agendaFolder);

}  // namespace brisvale
