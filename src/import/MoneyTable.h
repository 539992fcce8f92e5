// Opening one of Money's tables in a folder of the agenda.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brisvale {

class UserInterface;
class XBaseTable;

inline constexpr char kMoneyReaderMissing[] =
    "Na tomto počítači pravděpodobně není komponenta Money (mon2kdbe.dll). Program bude ukončen!";

// Whether Money's tables can be read on this machine: the reader itself is
// built in, but the text of the tables can only be read while the system's
// converter from code page 1250 (the agendas' code page) is there.
bool MoneyReaderAvailable();

// The path under which a table is named to the user: the folder (ending in
// the separator) followed by the table name.
std::string MoneyTablePath(std::string_view folder, std::string_view table);

// Closes table, then opens the table named table in folder. When there is no
// such table, it (or its memo file) cannot be opened for reading, or the
// reader cannot work on this machine, returns the message that tells the
// user so ("Nemohu otevřít tabulku Money ..."); nullopt when the table is
// open. A table that is there but damaged throws Error, which the import
// reports like any other error.
std::optional<std::string> TryOpenMoneyTable(XBaseTable& reader, std::string_view folder, std::string_view table);

// TryOpenMoneyTable that shows its message (stop icon) and returns false
// when the table cannot be opened.
bool OpenMoneyTable(XBaseTable& reader, std::string_view folder, std::string_view table, UserInterface& ui);

}  // namespace brisvale
