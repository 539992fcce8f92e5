// The rebuilds of the summary tables. Each opens its own progress window
// ("Aktualizuji součtová data"), reports its own failures to the user, and
// leaves the tables in a defined state after an error or a Storno:
//
// - RebuildSummaries: after an error (reported with the running pass's name)
//   or a Storno, SumCash, SumBank and SumTotal are empty and SumOther holds
//   only the own-item sums (types 3 and 7).
// - RebuildOwnItemSums: after an error in its own pass, or a Storno, every
//   summary table is as it was before the rebuild began (the sums of the
//   documents are never lost for a fault in the own items); an error in the
//   totals it runs afterwards is handled as RebuildTotals handles it.
// - RebuildTotals: after an error types 0, 4 and 9 are empty and type 10 is
//   as before.
// - RebuildCoefficientSeries: after an error type 10 is empty; after a Storno
//   it is as it was before.
//
// A Storno inside a rebuild that another one called ends the caller too.
// All appends of one rebuild go to disk in one transaction.
#pragma once

#include "series/GraphItem.h"

namespace brisvale {

class Database;
class UserInterface;

// Rebuilds everything that depends on the documents: the expected payments,
// the balances of every account and cash desk and their totals, the
// financial means, then the totals (RebuildTotals). Own-item sums stay.
// coefficient is k in whole percent.
void RebuildSummaries(Database& db, UserInterface& ui, int coefficient);

// How a rebuild ended.
enum class RebuildOutcome {
    Done,       // everything rebuilt, no message shown
    Cancelled,  // Storno: every summary table as before, no message shown
    Failed,     // an error message was shown; the tables as said above
};

// Rebuilds the own-item sums (types 3 and 7) from OwnCash, then the totals.
// Failed when any error message was shown: then, for an error in the own
// items' pass (or in the statement that clears their old sums), every
// summary table is as it was; for an error in the totals the new own-item
// sums stay and the totals are as RebuildTotals leaves them after an error.
RebuildOutcome RebuildOwnItemSums(Database& db, UserInterface& ui, int coefficient);

// Rebuilds the expected incomes and expenses in total and the free money
// (types 0, 4, 9), then the free money with the coefficient.
void RebuildTotals(Database& db, UserInterface& ui, int coefficient);

// Rebuilds the free money with the coefficient (type 10): free money plus
// coefficient percent of the expected incomes, cut toward zero.
void RebuildCoefficientSeries(Database& db, UserInterface& ui, int coefficient);

}  // namespace brisvale
