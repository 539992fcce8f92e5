// The two kinds of pass from which every summary rebuild is made.
//
// A running-sum pass reads a grouped query of day sums (SumCelkem, SumDate
// and perhaps a group key), or the day totals a keyed pass gathered, keeps a
// running sum that starts again by its reset rule, and appends one row per
// calendar day to a summary table.
// Adjacent query rows of one key and one calendar day count as one day (a
// query may group by a stored day that carries a time of day).
//
// A merge pass reads the rows of some component series in day order, keeps
// the latest value of each component, and appends one row of a result series
// per day on which any component has a row.
//
// Both report progress to a progress window in the same way (at most about
// 150 updates a pass) and throw CancelRequest when Storno was pressed, and
// Error on any database failure and on a sum beyond the range of an
// amount (ErrorKind::OutOfRange), before a row with it is written.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/Amount.h"
#include "common/Date.h"
#include "common/ProgressStepper.h"
#include "common/Variant.h"

namespace brisvale {

class Database;
class ProgressWindow;
class Recordset;

// A sum the program cannot hold ends a pass as a database error would, so the
// rebuild cleans up and says so; a wrapped number is never stored. Throws
// Error (ErrorKind::OutOfRange) for the passes and their combine
// functions.
[[noreturn]] void ThrowAmountOutOfRange();

enum class ResetRule {
    Never,            // one sum over all days
    KeyChange,        // starts again for each group key
    KeyOrYearChange,  // starts again for each group key and calendar year
    YearChange,       // starts again each calendar year
};

struct RunningSumPass {
    std::string name;      // the first line of the progress window
    std::string query;     // columns SumCelkem, SumDate and, with a key, keyField, ordered by key and day;
                           // unused by a pass over DayTotals
    std::string keyField;  // empty for a pass without a group key
    ResetRule reset = ResetRule::Never;
    bool skipZeroDays = false;
    // Sets the series columns of a new row: the key column or sum_type.
    std::function<void(Recordset& target, const Variant& key)> writeSeries;
};

struct MergePass {
    std::string name;
    std::string query;  // rows of the component series ordered by sum_date
    int resultType = 0;
    // Holder i takes the rows of sum_type componentTypes[i]; a row of any
    // other type goes to the last holder.
    std::vector<int> componentTypes;
    // The result from the holders' latest values: a sum of the holders, each
    // weighed by a factor of magnitude at most one (a sum, a difference, a
    // share). The pass calls it only when the holders' magnitudes together
    // fit 64 bits, so it cannot overflow; otherwise the pass throws Error.
    std::function<Amount(const std::vector<Amount>& holders)> combine;
};

// The day sums of a keyed pass's rows added up over every key, by calendar
// day: the input the same table's pass without a key would read, gathered
// while the keyed pass reads the table, so a large table is read once.
class DayTotals {
public:
    // Adds a row's day sum (none: every amount was null). Never throws: a
    // total beyond the range of an amount is noted and reported by the pass
    // that reads it.
    void Add(const Date& day, const std::optional<Amount>& sum);

    struct Total {
        std::optional<Amount> sum;  // none while every part was null
        bool outOfRange = false;
    };
    // The days in calendar order.
    const std::map<Date, Total>& Days() const { return days_; }

private:
    std::map<Date, Total> days_;
};

// Runs a running-sum pass, appending to target (opened for appending).
// currentName is set to the pass's name when it sets its first line. With
// totals, each row's day sum is also added to them.
void RunPass(Database& db, ProgressWindow& progress, Recordset& target, const RunningSumPass& pass,
             std::string& currentName, DayTotals* totals = nullptr);

// Runs a running-sum pass without a key over totals instead of its query:
// the same rows as that query would give the pass.
void RunPass(ProgressWindow& progress, Recordset& target, const RunningSumPass& pass, const DayTotals& totals,
             std::string& currentName);

// Runs a merge pass, appending rows of pass.resultType to target.
void RunPass(Database& db, ProgressWindow& progress, Recordset& target, const MergePass& pass,
             std::string& currentName);

}  // namespace brisvale
