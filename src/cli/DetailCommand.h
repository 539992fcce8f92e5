// brisvale-cli detail: the detail view's document list and total for one
// node of the category tree and one period, without the window.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brisvale {

class UserInterface;

// The usage line of the command, without a line break.
const char* DetailUsage();

// Runs `detail DB --from YYYY-MM-DD --to YYYY-MM-DD --series CODE` with args
// being everything after "detail".
//
// The node is the one of the series with catalogue code CODE (built-in
// series and the database's accounts; an exact match first, else one
// without regard to letter case). Writes to out, as ';'-separated lines
// ending in LF (a field holding ';', '"', CR or LF in double quotes, inner
// quotes doubled): "ID" and the 13 column headings; one line per list row in
// list order, the record's ID and its 13 cells; "Celkem" and the total
// label's text without its surrounding spaces ("-" for zero).
//
// Returns 0 when all was written and no error message was shown; 1 when an
// error message went to ui: the database cannot be opened, CODE names no
// series, or a series without a tree node (the free money), with nothing
// written; an error while reading, with the rows read until then and the
// total written. 2 for wrong arguments (a missing option, a day that is not
// a bare YYYY-MM-DD, --from after --to), with the usage line on err and
// nothing on out.
int RunDetailCommand(const std::vector<std::string>& args, UserInterface& ui, std::ostream& out, std::ostream& err);

}  // namespace brisvale
