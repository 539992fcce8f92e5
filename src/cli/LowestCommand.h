// brisvale-cli lowest: the lowest day value of every balance series in each
// period of the period table, with the first day it holds, as the graph view
// shows it for weeks and months.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brisvale {

class UserInterface;

// The usage line of the command, without a line break.
const char* LowestUsage();

// Runs `lowest DB --date YYYY-MM-DD [--period day|week|month]
// [--series CODE,CODE...]` with args being everything after "lowest"; the
// arguments mean what they mean for `table` (ParsePeriodTableRequest).
//
// Writes the period table's header line ("Řada" and the period labels), then
// one line per series: its code and for every period its lowest day value
// and the first day of it (LowestPoint) as "12 345,00@08.01.2027" (two
// decimals, FormatAmount and FormatDate), "-" when the series has no value
// in the period. The series are the balances (types 8 to 12) of the
// catalogue in its order, or those named by --series in the order named.
// Fields and lines as `table` writes them: ';'-separated with LF, or aligned
// when outIsTerminal.
//
// Returns 0 when written without an error message; 1 when an error message
// went to ui: the database cannot be opened, a code names no series (the
// message of `table`), or a named series is not a balance (nothing is
// written then); the values of a series could not be read (its cells show
// "-"); 2 for wrong arguments, with the usage line on err and nothing on out.
int RunLowestCommand(const std::vector<std::string>& args, UserInterface& ui, std::ostream& out, std::ostream& err,
                     bool outIsTerminal);

}  // namespace brisvale
