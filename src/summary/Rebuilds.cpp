#include "summary/Rebuilds.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "common/Error.h"
#include "common/ProgressPlan.h"
#include "common/ProgressStepper.h"
#include "common/UserInterface.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "summary/SummaryPasses.h"

namespace brisvale {

namespace {

constexpr char kWindowTitle[] = "Aktualizuji součtová data";

// How many passes each rebuild runs; each takes an even share of its bar.
constexpr std::size_t kCoefficientPasses = 1;
constexpr std::size_t kTotalsPasses = 3 + kCoefficientPasses;
constexpr std::size_t kOwnItemPasses = 1 + kTotalsPasses;
constexpr std::size_t kSummariesPasses = 9 + kTotalsPasses;

std::unique_ptr<ProgressWindow> OpenWindow(UserInterface& ui) {
    return ui.OpenProgress(kWindowTitle, true);
}

// The bar of one rebuild: one even share per pass, so that it runs once
// from empty to full however many passes there are.
ProgressPlan PassPlan(ProgressWindow& window, std::size_t passes) {
    return ProgressPlan(window, std::vector<std::int64_t>(passes, 1));
}

// The next pass's share, with the range its rows report in.
ProgressShare NextPass(ProgressPlan& plan) {
    ProgressShare share = plan.NextPart();
    share.SetRange(0, kProgressRange);
    return share;
}

// The leading text for an error in the named pass; without a name (the
// savepoint's own start or its commit) it names no pass.
std::string PassErrorText(const std::string& passName) {
    if (passName.empty()) return "Během aktualizace součtových dat došlo k chybě COM";
    return "Během aktualizace součtových dat '" + passName + "' došlo k chybě COM";
}

constexpr char kOwnItemsErrorText[] = "Během aktualizace tabulky 'Očekávané příjmy a výdaje' došlo k chybě COM";
constexpr char kCoefficientErrorText[] = "Během aktualizace tabulky 'Volné peníze s koeficientem' došlo k chybě COM";

// Runs one reporting rebuild: work throws StepError, or a Error that
// fallbackText leads (the savepoint's own failure), or CancelRequest, each
// after its savepoint undid everything it wrote.
template <class Work>
RebuildOutcome Reported(UserInterface& ui, const std::string& fallbackText, Work&& work) {
    try {
        work();
        return RebuildOutcome::Done;
    } catch (const StepError& error) {
        ui.ShowMessage(ErrorText(error, error.LeadingText()) + "\n\n" + kSumsKeptText, MessageIcon::Stop);
    } catch (const Error& error) {
        ui.ShowMessage(ErrorText(error, fallbackText) + "\n\n" + kSumsKeptText, MessageIcon::Stop);
    } catch (const CancelRequest&) {
        return RebuildOutcome::Cancelled;
    }
    return RebuildOutcome::Failed;
}

// Sums of a table's amounts by the stored value of a day column: columns
// SumCelkem, SumDate and, when given, the key column. Grouped by the column
// as it is stored, the sums come from the table's index on (key,) day and
// amount in its order, without a sort; a stored time of day can split one
// calendar day into adjacent rows, which the running-sum pass joins again.
std::string DaySumQuery(const std::string& table, const std::string& amount, const std::string& day,
                        const std::string& key = {}) {
    const std::string keyPart = key.empty() ? "" : key + ", ";
    return "SELECT SUM(" + amount + ") AS SumCelkem, " + keyPart + day + " AS SumDate FROM " + table + " GROUP BY " +
           keyPart + day + " ORDER BY " + keyPart + day;
}

std::function<void(Recordset&, const Variant&)> WriteType(int type) {
    return [type](Recordset& target, const Variant&) { target.SetField("sum_type", std::int32_t{type}); };
}

std::function<void(Recordset&, const Variant&)> WriteKeyInto(const std::string& column) {
    return [column](Recordset& target, const Variant& key) { target.SetField(column, key); };
}

std::string ComponentQuery(const std::string& table, std::initializer_list<int> types) {
    std::string where;
    for (int t : types) where += (where.empty() ? "" : " OR ") + std::string("sum_type=") + std::to_string(t);
    return "SELECT * FROM " + table + " WHERE (" + where + ") ORDER BY sum_date";
}

// The totals' arithmetic: exact, or the pass ends with the range error.
Amount Plus(Amount a, Amount b) {
    const std::optional<Amount> sum = AddAmounts(a, b);
    if (!sum) ThrowAmountOutOfRange();
    return *sum;
}

Amount Minus(Amount a, Amount b) {
    if (b.value == std::numeric_limits<std::int64_t>::min()) ThrowAmountOutOfRange();
    return Plus(a, Amount::FromTenThousandths(-b.value));
}

// The free money with the coefficient, inside the caller's savepoint.
// Throws StepError and CancelRequest.
void CoefficientSeries(Database& db, ProgressPlan& passes, int coefficient) {
    std::string passName;
    try {
        db.Execute("DELETE FROM SumTotal WHERE (sum_type = ?)", {std::int32_t{sum_type::kFreeMoneyWithCoefficient}});
        Recordset target;
        target.Open(db, "SumTotal", RecordsetType::AppendOnlyTable);
        const Amount factor = Amount::FromTenThousandths(std::int64_t{coefficient} * 100);
        const MergePass pass{"Volné peníze s koeficientem",
                             ComponentQuery("SumTotal", {sum_type::kFreeMoney, sum_type::kExpectedIncomes}),
                             sum_type::kFreeMoneyWithCoefficient,
                             {sum_type::kFreeMoney, sum_type::kExpectedIncomes},
                             [factor](const std::vector<Amount>& h) { return Plus(h[0], MulAmount(h[1], factor)); }};
        ProgressShare window = NextPass(passes);
        RunPass(db, window, target, pass, passName);
    } catch (const Error& error) {
        throw StepError(error, kCoefficientErrorText);
    }
}

// The totals and free money, then the coefficient series, inside the
// caller's savepoint. Throws StepError and CancelRequest.
void Totals(Database& db, ProgressPlan& passes, int coefficient) {
    std::string passName;
    try {
        db.Execute("DELETE FROM SumTotal WHERE (sum_type = ? OR sum_type = ? OR sum_type = ?)",
                   {std::int32_t{sum_type::kExpectedIncomes}, std::int32_t{sum_type::kExpectedExpenses},
                    std::int32_t{sum_type::kFreeMoney}});
        Recordset target;
        target.Open(db, "SumTotal", RecordsetType::AppendOnlyTable);
        const auto sumOfThree = [](const std::vector<Amount>& h) { return Plus(Plus(h[0], h[1]), h[2]); };
        using namespace sum_type;
        const MergePass totals[] = {
            {"Celkové příjmy",
             ComponentQuery("SumOther", {kIssuedInvoices, kReceivables, kOwnIncomes}),
             kExpectedIncomes,
             {kIssuedInvoices, kReceivables, kOwnIncomes},
             sumOfThree},
            {"Celkové výdaje",
             ComponentQuery("SumOther", {kReceivedInvoices, kLiabilities, kOwnExpenses}),
             kExpectedExpenses,
             {kReceivedInvoices, kLiabilities, kOwnExpenses},
             sumOfThree},
            {"Volné peníze",
             ComponentQuery("SumTotal", {kFinancialMeans, kExpectedExpenses}),
             kFreeMoney,
             {kFinancialMeans, kExpectedExpenses},
             [](const std::vector<Amount>& h) { return Minus(h[0], h[1]); }},
        };
        for (const MergePass& pass : totals) {
            ProgressShare window = NextPass(passes);
            RunPass(db, window, target, pass, passName);
        }
    } catch (const Error& error) {
        throw StepError(error, PassErrorText(passName));
    }
    CoefficientSeries(db, passes, coefficient);
}

// The four statements that leave only the own-item sums.
void ClearDocumentSums(Database& db) {
    db.Execute("DELETE FROM SumOther WHERE (sum_type<>? AND sum_type<>?)",
               {std::int32_t{sum_type::kOwnIncomes}, std::int32_t{sum_type::kOwnExpenses}});
    db.Execute("DELETE FROM SumTotal");
    db.Execute("DELETE FROM SumBank");
    db.Execute("DELETE FROM SumCash");
}

void SummariesPasses(Database& db, ProgressPlan& passes, std::string& passName) {
    using namespace sum_type;
    Recordset other;
    other.Open(db, "SumOther", RecordsetType::AppendOnlyTable);
    const RunningSumPass expected[] = {
        {"Vystavené faktury", DaySumQuery("VFaktury", "Proplatit", "Splatno"), "", ResetRule::Never, true,
         WriteType(kIssuedInvoices)},
        {"Pohledávky", DaySumQuery("KnihPohl", "UhZbyva", "DatSpl"), "", ResetRule::Never, true,
         WriteType(kReceivables)},
        {"Přijaté faktury", DaySumQuery("PFaktury", "Proplatit", "Splatno"), "", ResetRule::Never, true,
         WriteType(kReceivedInvoices)},
        {"Závazky", DaySumQuery("KnihZav", "UhZbyva", "DatSpl"), "", ResetRule::Never, true, WriteType(kLiabilities)},
    };
    for (const RunningSumPass& pass : expected) {
        ProgressShare window = NextPass(passes);
        RunPass(db, window, other, pass, passName);
    }

    // The totals of all accounts and of all cash desks are summed from the
    // per-account passes' day sums, so each document table is read once.
    DayTotals bankDays;
    Recordset bank;
    bank.Open(db, "SumBank", RecordsetType::AppendOnlyTable);
    ProgressShare bankWindow = NextPass(passes);
    RunPass(db, bankWindow, bank,
            {"Bankovní doklady", DaySumQuery("BankKnih", "Celkem", "DatPlat", "Ucet"), "Ucet",
             ResetRule::KeyOrYearChange, false, WriteKeyInto("Ucet")},
            passName, &bankDays);
    DayTotals cashDays;
    Recordset cash;
    cash.Open(db, "SumCash", RecordsetType::AppendOnlyTable);
    ProgressShare cashWindow = NextPass(passes);
    RunPass(db, cashWindow, cash,
            {"Pokladní doklady", DaySumQuery("PoklKnih", "Celkem", "DatPlat", "Pokl"), "Pokl",
             ResetRule::KeyOrYearChange, false, WriteKeyInto("Pokl")},
            passName, &cashDays);

    Recordset total;
    total.Open(db, "SumTotal", RecordsetType::AppendOnlyTable);
    ProgressShare bankTotalWindow = NextPass(passes);
    RunPass(bankTotalWindow, total,
            {"Bankovní doklady celkem", "", "", ResetRule::YearChange, false, WriteType(kBankAccounts)}, bankDays,
            passName);
    ProgressShare cashTotalWindow = NextPass(passes);
    RunPass(cashTotalWindow, total,
            {"Pokladní doklady celkem", "", "", ResetRule::YearChange, false, WriteType(kCashDesks)}, cashDays,
            passName);
    ProgressShare meansWindow = NextPass(passes);
    RunPass(db, meansWindow, total,
            MergePass{"Finanční prostředky celkem",
                      ComponentQuery("SumTotal", {kBankAccounts, kCashDesks}),
                      kFinancialMeans,
                      {kBankAccounts, kCashDesks},
                      [](const std::vector<Amount>& h) { return Plus(h[0], h[1]); }},
            passName);
}

}  // namespace

void RunSummariesRebuild(Database& db, UserInterface& ui, int coefficient) {
    const auto window = OpenWindow(ui);
    RunSummariesRebuild(db, *window, coefficient);
}

void RunSummariesRebuild(Database& db, ProgressWindow& progress, int coefficient) {
    ProgressPlan passes = PassPlan(progress, kSummariesPasses);
    std::string passName;
    try {
        Savepoint savepoint(db);
        ClearDocumentSums(db);
        SummariesPasses(db, passes, passName);
        Totals(db, passes, coefficient);
        passName.clear();
        savepoint.Release();
    } catch (const StepError&) {
        throw;
    } catch (const Error& error) {
        throw StepError(error, PassErrorText(passName));
    }
}

RebuildOutcome RebuildSummaries(Database& db, UserInterface& ui, int coefficient) {
    return Reported(ui, PassErrorText(""), [&] { RunSummariesRebuild(db, ui, coefficient); });
}

RebuildOutcome RebuildOwnItemSums(Database& db, UserInterface& ui, int coefficient) {
    return Reported(ui, kOwnItemsErrorText, [&] {
        const auto window = OpenWindow(ui);
        ProgressPlan passes = PassPlan(*window, kOwnItemPasses);
        Savepoint savepoint(db);
        try {
            db.Execute("DELETE FROM SumOther WHERE (sum_type = ? OR sum_type = ?)",
                       {std::int32_t{sum_type::kOwnIncomes}, std::int32_t{sum_type::kOwnExpenses}});
            std::string passName;
            Recordset other;
            other.Open(db, "SumOther", RecordsetType::AppendOnlyTable);
            ProgressShare own = NextPass(passes);
            RunPass(db, own, other, OwnItemSumsPass(), passName);
        } catch (const Error& error) {
            throw StepError(error, kOwnItemsErrorText);
        }
        Totals(db, passes, coefficient);
        savepoint.Release();
    });
}

RunningSumPass OwnItemSumsPass() {
    return RunningSumPass{"Očekávané příjmy a výdaje",
                          DaySumQuery("OwnCash", "Castka", "Datum", "Prijem"),
                          "Prijem",
                          ResetRule::KeyChange,
                          true,
                          [](Recordset& target, const Variant& key) {
                              const auto* flag = std::get_if<VariantBool>(&key);
                              const bool income = flag && flag->IsTrue();
                              target.SetField("sum_type",
                                              std::int32_t{income ? sum_type::kOwnIncomes : sum_type::kOwnExpenses});
                          }};
}

RebuildOutcome RebuildTotals(Database& db, UserInterface& ui, int coefficient) {
    return Reported(ui, PassErrorText(""), [&] {
        const auto window = OpenWindow(ui);
        ProgressPlan passes = PassPlan(*window, kTotalsPasses);
        Savepoint savepoint(db);
        Totals(db, passes, coefficient);
        savepoint.Release();
    });
}

RebuildOutcome RebuildCoefficientSeries(Database& db, UserInterface& ui, int coefficient) {
    return Reported(ui, kCoefficientErrorText, [&] {
        const auto window = OpenWindow(ui);
        ProgressPlan passes = PassPlan(*window, kCoefficientPasses);
        Savepoint savepoint(db);
        CoefficientSeries(db, passes, coefficient);
        savepoint.Release();
    });
}

}  // namespace brisvale
