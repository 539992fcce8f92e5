// For the tests of the lowest point and the reserve: an empty database
// whose summary rows a test writes by hand, one series at a time, so that
// each case shows its rows and nothing else.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "db/Database.h"
#include "graph/SeriesValues.h"
#include "series/GraphItem.h"
#include "support/ScratchDatabase.h"
#include "support/Values.h"

namespace brisvale::test {

// A summary row as a test writes it: the day "YYYY-MM-DD" (a time of day may
// follow) and the amount in the Czech form, nullopt for a row without one.
struct SummaryRow {
    const char* day;
    std::optional<const char*> amount;
};

inline const GraphItem kVpkSeries{sum_type::kFreeMoneyWithCoefficient, series_kind::kWhole, "VPK", "", 0, 0, 1, 1};
inline const GraphItem kBankSeries{sum_type::kBankAccounts, 1, "KB", "", 0, 0, 1, 1};
// An apostrophe in the code: it must be bound, never pasted.
inline const GraphItem kCashSeries{sum_type::kCashDesks, 2, "O'Brien", "", 0, 0, 1, 1};

class BalanceRowsFixture : public testing::Test {
protected:
    Database& Db() { return scratch_.Db(); }

    // Replaces every summary row with rows of item.
    void SetRows(const GraphItem& item, const std::vector<SummaryRow>& rows) {
        for (const char* table : {"SumTotal", "SumBank", "SumCash", "SumOther"}) {
            Db().Execute(std::string("DELETE FROM ") + table);
        }
        AddRows(item, rows);
    }

    // Appends rows of item in the order given.
    void AddRows(const GraphItem& item, const std::vector<SummaryRow>& rows) {
        for (const SummaryRow& row : rows) {
            const std::string day = std::string(row.day).size() == 10 ? std::string(row.day) + " 00:00:00" : row.day;
            AddRow(item, day, row.amount ? Variant(A(*row.amount)) : Variant(VariantNull{}));
        }
    }

    void AddRow(const GraphItem& item, const std::string& storedDay, const Variant& amount) {
        const SummaryRows where = SummaryRowsOf(item);
        // The filter names the key column first: "Ucet = ?", "sum_type = ?".
        const std::string filter = where.filter;
        const std::string column = filter.substr(0, filter.find(' '));
        Db().Execute(
            std::string("INSERT INTO ") + where.table + " (" + column + ", sum_date, sum_amount) VALUES (?, ?, ?)",
            {where.key, storedDay, amount});
    }

    ScratchDatabase scratch_;
};

}  // namespace brisvale::test
