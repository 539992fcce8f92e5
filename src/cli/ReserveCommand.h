// brisvale-cli reserve: the first day on which a balance falls below a
// reserve, as the main window warns of it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/Date.h"

namespace brisvale {

class UserInterface;

// The usage line of the command, without a line break.
const char* ReserveUsage();

// Runs `reserve DB --amount AMOUNT [--from YYYY-MM-DD] [--days N]
// [--series CODE]` with args being everything after "reserve".
//
// AMOUNT is written the Czech way (ParseAmount: "50 000,00", "-1500");
// --from defaults to today; --days (a whole number from 1) to 92 and counts
// the days from --from on, --from included; --series names one balance
// series (types 8 to 12), VPK by default, matched as `table` matches codes.
//
// Writes one line "DD.MM.YYYY;value\n" for the first of those days on which
// the series' day value (its last summary row on or before the day) is below
// the amount, the value as `table` writes a cell (two decimals, FormatAmount);
// writes nothing when there is no such day.
//
// Returns 0 in both cases; 1 when an error message went to ui (the database
// cannot be opened or read, the code names no series (the message of
// `table`) or a series that is not a balance), with nothing on out; 2 for
// wrong arguments (a bad amount, date or number, days that would leave the
// calendar), with the usage line on err and nothing on out.
int RunReserveCommand(const std::vector<std::string>& args, UserInterface& ui, std::ostream& out, std::ostream& err,
                      const Date& today);

}  // namespace brisvale
