// brisvale-cli own: the user's own expected items as the own-item dialog
// and the detail view's delete command change them, each change followed by
// the own items' rebuild.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brisvale {

class UserInterface;

// The usage lines of the command, without the last line break.
const char* OwnUsage();

// Runs `own DB list|add|edit|delete ...` with args being everything after
// "own":
//
//   own DB list [--with-series]
//   own DB add (--income | --expense) --amount AMOUNT --date YYYY-MM-DD [--every N --until YYYY-MM-DD]
//       [--customer T] [--centre T] [--job T] [--activity T] [--description T] [--coefficient K]
//   own DB edit ID [the options of add, each optional]
//   own DB edit ID [the options of add but --date, --every, --until] --following
//   own DB delete ID [--following] [--coefficient K]
//
// list writes ';'-separated lines ending in LF to out (fields quoted as the
// detail command quotes them): "ID;Směr;Částka;Datum;Zákazník;Středisko;
// Zakázka;Činnost;Popis", then one line per item in ID order: its ID,
// "Příjem" or "Výdaj", the amount with two decimals and spaces between
// thousands, the day as DD.MM.YYYY (empty cells for a missing amount or day)
// and the five texts; with --with-series a last field "Řada", the item's
// series number (empty for an item of no series).
//
// Every action first repairs sums of the own items that disagree with
// OwnCash (RepairOwnItemSums with coefficient K, 100 for list); a failed
// repair is told and the action still runs.
//
// add stores a new item (the day at midnight) and writes its ID and an LF to
// out once it is committed; with --every N --until D it stores the series
// (AddOwnSeriesWithSums) and writes the IDs one per line in day order. edit
// changes what its options name and keeps the rest (a new day keeps the
// stored time of day); delete removes the item. With --following, edit and
// delete act on the item and every later item of its series
// (FollowingOwnItems); without it the item alone changes and stays in its
// series.
// Each change and the own items' rebuild with coefficient K (0 .. 100,
// default 100) are one transaction: a failed or cancelled rebuild keeps
// nothing of the change and is told in one message, and a kill leaves the
// change with its sums or neither.
//
// AMOUNT is read as the dialog reads it (Czech form, "1 500,50"); a text
// that is no amount, a zero amount or one beyond 999 999 999 999,99 either
// way is refused with the dialog's message, and so is a day outside the
// years 1900 .. 9999. A text longer than its field is refused with a message
// naming the field. edit and delete of an ID that does not exist are refused;
// nothing is written in any of these cases.
//
// Returns 0 when the work was done and no error message was shown (messages
// go to ui); 1 when one was shown (the refusals above, a database error, a
// failed save, a failed or cancelled rebuild, a failed repair); 2 for wrong
// arguments, with the usage lines on err and nothing done: among them
// --every without --until or the other way round, N outside 1 .. 12, an
// until day before --date or a series of more than 120 items (each with its
// reason on a line before the usage), --date, --every or --until with
// --following, --every or --until with edit, --with-series but with list.
int RunOwnCommand(const std::vector<std::string>& args, UserInterface& ui, std::ostream& out, std::ostream& err);

}  // namespace brisvale
