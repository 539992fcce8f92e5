// brisvale-cli table: the graph view's period table without its window. The
// values are those a full refresh writes into the cells; the series are the
// built-in ones and the database's accounts, no settings file is read.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "graph/PeriodModel.h"

namespace brisvale {

class UserInterface;

// The usage line of the command, without a line break.
const char* TableUsage();

// What `DB --date YYYY-MM-DD [--period day|week|month] [--series
// CODE,CODE...]` asks for: the database, the periods laid out from the date
// (daily by default), and the codes named, in their order.
struct PeriodTableRequest {
    std::string database;
    PeriodModel periods;
    std::optional<std::vector<std::string>> codes;  // nullopt: every series
};

// Reads the arguments above, which the table and the lowest points share;
// nullopt for wrong arguments: another option or positional argument, a
// missing or repeated option, a date that is not "YYYY-MM-DD" (no time of
// day), a period other than the three words, an empty code in the list, or
// periods that would leave the calendar.
std::optional<PeriodTableRequest> ParsePeriodTableRequest(const std::vector<std::string>& args);

// Runs `table DB --date YYYY-MM-DD [--period day|week|month]
// [--series CODE,CODE...] [--csv]` with args being everything after "table".
//
// Writes the table to out: with outIsTerminal false, lines of fields
// separated by ';' (a field holding ';', '"' or a line break is put in double
// quotes, inner quotes doubled), the first line "Řada" and the period labels,
// then one line per series, its code and its value for every period with two
// decimals, "-" where there is none. With outIsTerminal true the same table
// is aligned in columns separated by two spaces. Lines end in LF. With --csv
// (anywhere among the options, once), terminal or not, the same table as
// "Export tabulky..." writes it (PeriodTableCsv: a byte order mark, CR LF,
// numbers without group spaces, empty cells for "-").
//
// The series are the whole catalogue in its order, or those named by
// --series in the order named (a code matches exactly, or else without
// regard to letter case; the first match in catalogue order wins).
//
// Returns 0 when the table was written and no error message was shown; 1
// when an error message went to ui (the database cannot be opened, or a
// code names no series: nothing is written then; the accounts could not be
// read: the table has the series found until then; a value could not be
// read: its cell shows "-"); 2 for wrong arguments, with the usage line on
// err and nothing on out.
int RunTableCommand(const std::vector<std::string>& args, UserInterface& ui, std::ostream& out, std::ostream& err,
                    bool outIsTerminal);

}  // namespace brisvale
