// Whether the sums of the own expected items (SumOther types 3 and 7) are
// what OwnCash gives, and their repair when a database is opened. An own-item
// change and the rebuild of these sums are one transaction now, but a file
// that an earlier version left with a change and without its sums stays so
// until something rebuilds them; every opening of a database for work checks
// and repairs it.
#pragma once

#include "summary/Rebuilds.h"

namespace brisvale {

class Database;
class UserInterface;

// True when the stored rows of types 3 and 7 are exactly (as a multiset of
// type, day and amount) the rows the own items' rebuild would write from
// OwnCash now. Only reads the database: the fresh rows go to a temporary
// table of the connection, so the file itself is neither locked for writing
// nor changed. Throws Error on a database error and when OwnCash holds
// sums beyond the range of an amount (then no stored rows can agree).
bool OwnItemSumsAgree(Database& db);

// Rebuilds the own items' sums and the totals (RebuildOwnItemSums with
// coefficient, its progress window and messages through ui) when they do not
// agree with OwnCash, or when the check itself failed; does nothing when they
// agree. Done when they agree now, otherwise what the rebuild returned (a
// failure was shown through ui, and the tables are as the rebuild leaves them).
RebuildOutcome RepairOwnItemSums(Database& db, UserInterface& ui, int coefficient);

}  // namespace brisvale
