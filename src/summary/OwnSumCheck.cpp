#include "summary/OwnSumCheck.h"

#include <string>

#include "common/Error.h"
#include "common/UserInterface.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "series/GraphItem.h"
#include "summary/SummaryPasses.h"

namespace brisvale {

namespace {

constexpr char kFreshTable[] = "brisvale_own_sum_check";

// The temporary table the fresh rows go to, with SumOther's columns and
// declared types, so that its values are stored in the same form. It lives
// in the connection's temporary database, never in the file.
class FreshRows {
public:
    explicit FreshRows(Database& db) : db_(db) {
        db_.Execute(std::string("CREATE TEMP TABLE ") + kFreshTable +
                    " (sum_type LONG, sum_date DATETIME, sum_amount CURRENCY)");
    }
    ~FreshRows() { db_.ExecuteQuietly(std::string("DROP TABLE IF EXISTS temp.") + kFreshTable); }
    FreshRows(const FreshRows&) = delete;
    FreshRows& operator=(const FreshRows&) = delete;

private:
    Database& db_;
};

}  // namespace

bool OwnItemSumsAgree(Database& db) {
    // OwnCash and its sums read at one moment.
    ReadTransaction read(db);
    FreshRows fresh(db);
    {
        SilentProgressWindow progress;
        Recordset target;
        target.Open(db, kFreshTable, RecordsetType::AppendOnlyTable);
        std::string passName;
        RunPass(db, progress, target, OwnItemSumsPass(), passName);
    }
    // Grouped with their counts, so that a row stored twice is a difference
    // too; EXCEPT alone compares sets.
    const std::string stored =
        "SELECT sum_type, sum_date, sum_amount, count(*) FROM main.SumOther WHERE sum_type = 3 OR sum_type = 7 "
        "GROUP BY sum_type, sum_date, sum_amount";
    const std::string computed = std::string("SELECT sum_type, sum_date, sum_amount, count(*) FROM temp.") +
                                 kFreshTable + " GROUP BY sum_type, sum_date, sum_amount";
    const Variant differs = db.QueryValue("SELECT EXISTS (" + stored + " EXCEPT " + computed + ") OR EXISTS (" +
                                          computed + " EXCEPT " + stored + ")");
    const auto* flag = std::get_if<std::int64_t>(&differs);
    return flag && *flag == 0;
}

RebuildOutcome RepairOwnItemSums(Database& db, UserInterface& ui, int coefficient) {
    try {
        if (OwnItemSumsAgree(db)) return RebuildOutcome::Done;
    } catch (const Error&) {
        // The rebuild meets the same fault and tells the user in its words.
    }
    return RebuildOwnItemSums(db, ui, coefficient);
}

}  // namespace brisvale
