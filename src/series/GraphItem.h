// One series: what it shows (type and kind) and how it is drawn. A value
// record, copied in and out of the catalogue, never shared.
#pragma once

#include <cstdint>
#include <string>

namespace brisvale {

// Colours are 0x00RRGGBB, as the windows draw them: 0xFF0000 is red. The
// settings file keeps them the other way round (see SeriesSettings).
using Colour = std::uint32_t;

// The series types, the same numbers as the sum_type of the summary rows.
namespace sum_type {
inline constexpr int kExpectedIncomes = 0;
inline constexpr int kIssuedInvoices = 1;
inline constexpr int kReceivables = 2;
inline constexpr int kOwnIncomes = 3;
inline constexpr int kExpectedExpenses = 4;
inline constexpr int kReceivedInvoices = 5;
inline constexpr int kLiabilities = 6;
inline constexpr int kOwnExpenses = 7;
inline constexpr int kFinancialMeans = 8;
inline constexpr int kFreeMoney = 9;
inline constexpr int kFreeMoneyWithCoefficient = 10;
inline constexpr int kBankAccounts = 11;
inline constexpr int kCashDesks = 12;
inline constexpr int kCount = 13;
}  // namespace sum_type

// What makes an own item an income, in SQL over OwnCash: Prijem exactly -1,
// true as the books store it. Every other value, a 1 written by another
// program among them, is an expense, as the rebuild of the own items' sums
// (VariantBool::IsTrue) and the own-item list take it; the series values and
// the detail view's lists divide the rows by these two conditions alone.
// The expense condition is two ranges rather than "<>", which SQLite would
// answer by reading the whole table instead of its covering index.
inline constexpr char kOwnIncomeCondition[] = "Prijem = -1";
inline constexpr char kOwnExpenseCondition[] = "(Prijem < -1 OR Prijem > -1)";

// Kinds of the series of expected payments; an account series' kind is the
// ID of its account's SzUcPokl row.
namespace series_kind {
inline constexpr int kWhole = -1;
inline constexpr int kDueBefore = 0;   // what fell due before the period
inline constexpr int kDueWithin = 1;   // what falls due within the period
inline constexpr int kDueUpToEnd = 2;  // everything due up to the period's end
}  // namespace series_kind

struct GraphItem {
    std::int32_t type = 0;  // 0..12, the sum_type of the summary rows
    std::int32_t kind = series_kind::kWhole;
    std::string code;  // short code, e.g. "VFOS"; an account's abbreviation
    std::string caption;
    Colour colour = 0;
    std::int32_t lineStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    std::int32_t lineWidth = 1;  // pixels, 1..5
    std::int32_t shown = 0;      // 1 when a row of the table and a line of the chart

    friend bool operator==(const GraphItem&, const GraphItem&) = default;
};

// Whether type is one of the series types 0 .. 12.
constexpr bool IsKnownType(int type) {
    return type >= 0 && type < sum_type::kCount;
}

// The groups of expected payments (invoices, receivables, liabilities, own
// items), whose series come in the three kinds of series_kind.
constexpr bool IsExpectedPaymentsType(int type) {
    using namespace sum_type;
    return type == kIssuedInvoices || type == kReceivables || type == kOwnIncomes || type == kReceivedInvoices ||
           type == kLiabilities || type == kOwnExpenses;
}

// The series that own expected items feed: their groups, the expected totals
// built from them and the free money.
constexpr bool IsFedByOwnItems(int type) {
    using namespace sum_type;
    return type == kExpectedIncomes || type == kOwnIncomes || type == kExpectedExpenses || type == kOwnExpenses ||
           type == kFreeMoney || type == kFreeMoneyWithCoefficient;
}

// The series whose value is a balance of money on a day: the financial
// means, the free money with and without the coefficient, and the bank and
// cash balances in total or of one account (types 8 to 12, any kind).
constexpr bool IsBalanceType(int type) {
    using namespace sum_type;
    return type == kFinancialMeans || type == kFreeMoney || type == kFreeMoneyWithCoefficient ||
           type == kBankAccounts || type == kCashDesks;
}

// One bank account or cash desk (rather than the total of all of them).
constexpr bool IsAccountSeries(const GraphItem& item) {
    return (item.type == sum_type::kBankAccounts || item.type == sum_type::kCashDesks) &&
           item.kind != series_kind::kWhole;
}

}  // namespace brisvale
