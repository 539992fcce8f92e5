// The rebuilds of the summary tables. Each is all or nothing: it runs in a
// savepoint of its own, so after an error or a Storno every summary table is
// as it was before it began, whatever it had written; and all appends of one
// rebuild reach the disk in one transaction. One progress window
// ("Aktualizuji součtová data") shows a whole rebuild.
//
// The reporting forms tell the user of a failure in one message (the pass
// that failed, the error, and that the sums stayed as they were) and say how
// the rebuild ended. RunSummariesRebuild is the silent form for a caller that
// folds the rebuild into a larger unit of its own (the import run) and
// reports that unit's failure itself.
#pragma once

#include "series/GraphItem.h"
#include "summary/SummaryPasses.h"

namespace brisvale {

class Database;
class ProgressWindow;
class UserInterface;

// The last paragraph of a rebuild's error message.
inline constexpr char kSumsKeptText[] = "Součtová data zůstala beze změny.";
// The message of a rebuild ended by Storno, for callers that must say so.
inline constexpr char kRebuildCancelledMessage[] =
    "Aktualizace součtových dat byla přerušena. Součtová data zůstala beze změny.";

// How a rebuild ended.
enum class RebuildOutcome {
    Done,       // everything rebuilt, no message shown
    Cancelled,  // Storno: every summary table as before, no message shown
    Failed,     // one error message was shown; every summary table as before
};

// Rebuilds everything that depends on the documents: the expected payments,
// the balances of every account and cash desk and their totals, the
// financial means, then the totals (as RebuildTotals). Own-item sums stay.
// coefficient is k in whole percent. Throws StepError (naming the pass) on a
// failure and CancelRequest on Storno, with every summary table as before.
void RunSummariesRebuild(Database& db, UserInterface& ui, int coefficient);

// RunSummariesRebuild reporting to progress, a window (or a share of one)
// that the caller holds, instead of a window of its own. Its bar runs once
// over all passes, each an even share.
void RunSummariesRebuild(Database& db, ProgressWindow& progress, int coefficient);

// RunSummariesRebuild, reporting a failure.
RebuildOutcome RebuildSummaries(Database& db, UserInterface& ui, int coefficient);

// Rebuilds the own-item sums (types 3 and 7) from OwnCash, then the totals.
RebuildOutcome RebuildOwnItemSums(Database& db, UserInterface& ui, int coefficient);

// The pass that writes the own-item sums from OwnCash: the rebuild's, and
// the one its check at opening compares with (OwnSumCheck.h).
RunningSumPass OwnItemSumsPass();

// Rebuilds the expected incomes and expenses in total and the free money
// (types 0, 4, 9), then the free money with the coefficient.
RebuildOutcome RebuildTotals(Database& db, UserInterface& ui, int coefficient);

// Rebuilds the free money with the coefficient (type 10): free money plus
// coefficient percent of the expected incomes, cut toward zero.
RebuildOutcome RebuildCoefficientSeries(Database& db, UserInterface& ui, int coefficient);

}  // namespace brisvale
