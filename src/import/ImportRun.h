// One import run: the local database gets the current content of the chosen
// Money agenda in place of the previous one, then every sum is rebuilt.
#pragma once

#include <string>

namespace brisvale {

class DataStore;

inline constexpr char kAgendaMissingMessage[] = "Nemohu nalézt adresář s daty Money. Proveďte nastavení agendy!";

// Writes the series settings, empties the sums (but the own-item sums) and
// the seven import tables, reads the partners' bank accounts from the
// address book, imports the six document tables in order, rebuilds the
// account series when all six went through, and in every case rebuilds the
// sums. What goes wrong is shown on the way: an agenda folder without
// Agenda.ini, a table that cannot be opened, a database or reader error, a
// Storno. OwnCash is never touched. Always returns true.
bool ImportData(DataStore& store, const std::string& agendaFolder);

}  // namespace brisvale
