// The reserve warning: the first day on which a balance (by default the
// free money with the coefficient) falls below the reserve the user keeps,
// looked for over the coming days from one query (see DayValues.h).
#pragma once

#include <optional>
#include <string>

#include "common/Amount.h"
#include "common/Date.h"

namespace brisvale {

class Database;
class SeriesCatalogue;
class UserInterface;
struct GraphItem;

// The days the main window looks ahead, today included.
inline constexpr int kReserveHorizonDays = 92;

// A day below the reserve and the day value on it.
struct ReserveBreach {
    Date day;
    Amount amount;

    friend bool operator==(const ReserveBreach&, const ReserveBreach&) = default;
};

// The first of the days from .. from + days − 1 on which the day value of
// item (its last summary row on or before that day, as GetSeriesValue gives
// it for that one day) is strictly below reserve, with that value; nullopt
// when there is none. A day on which the series has no value is never below.
// Throws Error. Preconditions: IsBalanceType(item.type), from valid,
// days >= 1 and from + days − 1 a valid day, reserve valid.
std::optional<ReserveBreach> FindFirstDayBelow(Database& db, const GraphItem& item, Amount reserve, const Date& from,
                                               int days);

// What the main window shows about the reserve.
struct ReserveStatus {
    // False when nothing was looked at: no reserve (0), no series of the
    // free money with the coefficient in the catalogue, a series without any
    // value over the days, or a database error.
    bool checked = false;
    std::optional<ReserveBreach> breach;  // the first day below, when checked
    Date lastDay;                         // the last day looked at, when checked
};

// Looks over today .. today + kReserveHorizonDays − 1 for the first day on
// which the first series of the free money with the coefficient (type 10)
// is below reserve. A reserve of 0 (or one that is not a valid amount) means
// no warning: not checked. A database error is shown through ReportError
// without a leading text: not checked. Precondition: today valid, with the
// horizon inside the calendar.
ReserveStatus CheckReserve(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, Amount reserve,
                           const Date& today);

// "Pod rezervou od %s" with the first day below; "Rezerva držena do %s" with
// the last day looked at; empty text when not checked.
std::string ReserveStatusText(const ReserveStatus& status);

}  // namespace brisvale
