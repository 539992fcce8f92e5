/*
 * Keeps the balances of the bank accounts and cash desks and writes the documents that move them.
 * Settle pays a planned document and PostFillers adds the company's own ones; both end in Post,
 * which changes the balance, numbers the document and adds it to the table of the open year.
 * StartYear has to run before a year's first document, and so does WriteAccounts if it is to
 * record opening balances. Balances carry on from year to year, while document numbers restart.
 * Amounts are in hundredths of a crown.
 */
#include "demo/DemoPayments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "demo/MoneyLayouts.h"

namespace brisvale::demo {

// One bank or cash document as it goes into the books.
struct Payment {
    bool cash = false;
    int account = 0;  // bank account or cash desk
    Date day;         // invalid: a document not yet posted, which the import skips
    Hal amount = 0;   // positive
    bool expense = false;
    // A deleted document is still written and numbered, but left out of the balance.
    bool deleted = false;
    std::string symbol;
    std::string partner;
    std::string text;
    std::string centre;
    std::string job;
    std::string activity;
};

namespace {

struct AccountSeed {
    const char* abbreviation;
    const char* description;
    const char* number;
    const char* bankCode;
    const char* documentPrefix;
};

// Indexed by account, so there can be at most three banks, and two desks in the table below. The
// prefixes have to differ, or two accounts would give out the same document numbers.
constexpr std::array<AccountSeed, 3> kBankSeeds = {{
    {"KB", "Komerční banka – běžný účet", "115-4432870297", "0100", "BK"},
    {"FIO", "Fio banka – provozní účet", "2801456321", "2010", "BF"},
    {"CSOB", "ČSOB – podnikatelský účet", "274618935", "0300", "BC"},
}};
constexpr std::array<AccountSeed, 2> kDeskSeeds = {{
    {"POK", "Hlavní pokladna Brno", "", "", "1"},
    {"POK2", "Pokladna provozovna Olomouc", "", "", "2"},
}};

// A bank or cash document of the company's own, booked at the head office.
Payment Other(bool cash, int account, const Date& day, Hal amount, bool expense, std::string text) {
    // Symbol, partner and job stay empty, as no planned document stands behind these.
    Payment pay;
    pay.cash = cash;
    pay.account = account;
    pay.day = day;
    pay.amount = amount;
    pay.expense = expense;
    pay.text = std::move(text);
    pay.centre = "CENTRALA";
    pay.activity = "SPRAVA";
    return pay;
}

}  // namespace

PaymentBook::PaymentBook(int seed, int banks, int desks, const Calendar& calendar, const DocumentCounts& counts,
                         std::uint64_t fillers)
    : calendar_(calendar), fillers_(StreamOf(seed, Stream::Fillers)), fillerCount_(fillers) {
    // About a month and a half of sales on the banks, and a float in the desks.
    const double months = std::max(1.0, static_cast<double>(calendar.workdays.size()) / 21.0);
    const double monthlySales =
        (static_cast<double>(counts[kIssued]) * 39000.0 + static_cast<double>(counts[kReceivable]) * 13500.0) / months;
    // The float and the cushion are rounded in crowns, and the last factor turns them into
    // hundredths. Monthly sales of 2,000,000 crowns and two banks give a float of 80,000 crowns
    // and a cushion of 200,000. Small sales still give 30,000 and 50,000.
    cashFloat_ = std::max<Hal>(30'000, std::llround(monthlySales * 0.04 / 1000.0) * 1000) * 100;
    cushion_ = std::max<Hal>(50'000, std::llround(monthlySales * 0.2 / banks / 10000.0) * 10000) * 100;
    const auto& shares = IncomeShares(banks);
    for (int i = 0; i < banks; ++i) {
        const double opening = monthlySales * 1.5 * shares[static_cast<std::size_t>(i)];
        // Whole hundreds of crowns, at least 20,000, plus 37.15 crowns times the account's place,
        // so that balances at the minimum still differ.
        bankBalance_.push_back(std::max<Hal>(20'000, std::llround(opening / 100.0) * 100) * 100 + 3'715 * (i + 1));
    }
    // The first desk opens with the whole float and the second with half of it, each plus 482.50
    // crowns.
    for (int i = 0; i < desks; ++i) deskBalance_.push_back(cashFloat_ / (i + 1) + 48'250);
}

// Sizes the counters as well as clearing them: they are empty before the first call, so Post
// cannot run earlier. A desk has two, one for receipts and one for expenses.
void PaymentBook::StartYear() {
    bankNumbers_.assign(bankBalance_.size(), 0);
    cashNumbers_.assign(deskBalance_.size() * 2, 0);
}

std::uint64_t PaymentBook::WriteAccounts(const std::filesystem::path& yearFolder, Date lastUpdate) const {
    XBaseWriter accounts = MoneyTableWriter(money_layout::kAccounts, lastUpdate);
    for (std::size_t i = 0; i < bankBalance_.size(); ++i) {
        const AccountSeed& s = kBankSeeds[i];
        accounts.AddRecord({Text(s.abbreviation), Text("U"), Text(s.description), Text(s.number), Text(s.bankCode),
                            Currency(bankBalance_[i])});
    }
    for (std::size_t i = 0; i < deskBalance_.size(); ++i) {
        const AccountSeed& s = kDeskSeeds[i];
        accounts.AddRecord(
            {Text(s.abbreviation), Text("P"), Text(s.description), Text(""), Text(""), Currency(deskBalance_[i])});
    }
    accounts.Write(TablePath(yearFolder, money_layout::kAccounts));
    return bankBalance_.size() + deskBalance_.size();
}

void PaymentBook::Settle(const Plan& plan, const Date& day, const std::vector<Partner>& partners, YearBooks& books) {
    // A negative payment turns the direction round. An issued invoice with 500 paid gives true ==
    // true, an income; a received one with -500 gives false == false, also an income, because the
    // supplier returns money. The amount itself is stored positive below.
    const bool income = (plan.kind == kIssued || plan.kind == kReceivable) == (plan.paid > 0);
    Payment pay;
    pay.cash = plan.cash;
    // The richest bank is looked up for each payment, so expenses move to another account as one
    // runs down.
    pay.account = plan.cash ? plan.desk : (income ? plan.incomeAccount : RichestBank());
    pay.day = day;
    pay.amount = plan.paid < 0 ? -plan.paid : plan.paid;
    pay.expense = !income;
    pay.symbol = Symbol(plan.symbol);
    pay.partner = PartnerName(partners, plan);
    const bool partly = plan.paid != plan.total;
    pay.text = std::string(partly ? "Částečná úhrada " : "Úhrada ") + plan.number;
    pay.centre = kCentres[static_cast<std::size_t>(plan.centre)];
    pay.job = Job(plan);
    pay.activity = kActivities[static_cast<std::size_t>(plan.activity)];
    Post(pay, books);
}

// The first of equal balances wins. The result can still be overdrawn when all the accounts are.
int PaymentBook::RichestBank() const {
    return static_cast<int>(std::max_element(bankBalance_.begin(), bankBalance_.end()) - bankBalance_.begin());
}

// Writes a bank or cash document and moves the balance the import will
// see: a deleted or undated document moves nothing.
void PaymentBook::Post(const Payment& pay, YearBooks& books) {
    const auto account = static_cast<std::size_t>(pay.account);
    Hal& balance = pay.cash ? deskBalance_[account] : bankBalance_[account];
    if (!pay.deleted && pay.day.IsValid()) balance += pay.expense ? -pay.amount : pay.amount;
    // An undated document gets today in its first two date fields, while the third stays blank.
    const Date statementDay = pay.day.IsValid() ? pay.day : calendar_.today;
    if (pay.cash) {
        // Desk 1 counts receipts in slot 2 and expenses in slot 3. Its first expense of 2024 is
        // PV224000001: PV, the desk's prefix 2, the year 24 and six digits.
        const std::size_t counter = account * 2 + (pay.expense ? 1 : 0);
        const std::string doklad = std::string(pay.expense ? "PV" : "PP") + kDeskSeeds[account].documentPrefix +
                                   books.Yy() + Format("%06d", ++cashNumbers_[counter]);
        // Cash records hold the amount as a double and the direction as -1 or 0; bank records hold
        // a currency value and a flag.
        books.Cash().Append({Text(kDeskSeeds[account].abbreviation), Text(doklad), Text(pay.symbol), Text(pay.partner),
                             Day(statementDay), Day(statementDay), Day(pay.day), Decimal(pay.amount),
                             Number(pay.expense ? -1 : 0), Flag(pay.deleted), Text(pay.centre), Text(pay.job),
                             Text(pay.activity), Text(pay.text)});
    } else {
        const std::string doklad =
            kBankSeeds[account].documentPrefix + books.Yy() + Format("%06d", ++bankNumbers_[account]);
        books.Bank().Append({Text(kBankSeeds[account].abbreviation), Text(doklad), Text(pay.symbol), Text(pay.partner),
                             Day(statementDay), Day(statementDay), Day(pay.day), Currency(pay.amount),
                             Flag(pay.expense), Flag(pay.deleted), Text(pay.centre), Text(pay.job), Text(pay.activity),
                             Text(pay.text)});
    }
    books.Count();
}

// The other bank and cash documents, up to `quota` of them by the end of
// this workday. A pair (a withdrawal, a transfer) that keeps the desks
// and accounts in funds may take one document of the next day's quota;
// the last day never goes beyond the total.
void PaymentBook::PostFillers(const Date& day, std::uint64_t quota, YearBooks& books) {
    // The quota counts from the start of the books, not of the day. Rebalance returns true after
    // posting exactly two documents and PostOneFiller posts exactly one, which keeps
    // fillersPosted_ right.
    while (fillersPosted_ < quota) {
        if (fillerCount_ - fillersPosted_ >= 2 && Rebalance(day, books)) {
            fillersPosted_ += 2;
            continue;
        }
        PostOneFiller(day, books);
        ++fillersPosted_;
    }
}

// Posts at most one pair per call, desks before banks; PostFillers calls again for the next
// imbalance.
bool PaymentBook::Rebalance(const Date& day, YearBooks& books) {
    const std::size_t richest = static_cast<std::size_t>(RichestBank());
    for (std::size_t d = 0; d < deskBalance_.size(); ++d) {
        if (deskBalance_[d] < cashFloat_ * 3 / 10 && bankBalance_[richest] > cashFloat_ + cushion_) {
            // Whole thousands of crowns, plus one more so that the desk ends above its float. With
            // a float of 3,000,000 and 850,000 in the desk, the gap of 2,150,000 becomes
            // 2,200,000.
            const Hal amount = (cashFloat_ - deskBalance_[d]) / 100'000 * 100'000 + 100'000;
            Post(Other(false, static_cast<int>(richest), day, amount, true, "Výběr hotovosti do pokladny"), books);
            Post(Other(true, static_cast<int>(d), day, amount, false, "Příjem hotovosti z banky"), books);
            return true;
        }
        if (deskBalance_[d] > cashFloat_ * 3) {
            // Rounded down, so the desk keeps at least its float: 9,050,000 against a float of
            // 3,000,000 pays in 6,000,000.
            const Hal amount = (deskBalance_[d] - cashFloat_) / 100'000 * 100'000;
            Post(Other(true, static_cast<int>(d), day, amount, true, "Odvod hotovosti do banky"), books);
            Post(Other(false, 0, day, amount, false, "Vklad hotovosti z pokladny"), books);
            return true;
        }
    }
    for (std::size_t b = 0; b < bankBalance_.size(); ++b) {
        if (b == richest || bankBalance_[b] >= 0) continue;
        // Steps of 10,000 crowns, rounded up past the cushion: a balance of -2,350,000 with a
        // cushion of 5,000,000 gets 8,000,000 and ends at 5,650,000.
        const Hal amount = (-bankBalance_[b] + cushion_) / 1'000'000 * 1'000'000 + 1'000'000;
        // Giving up here leaves the overdrawn account to the credit line in PostOneFiller.
        if (bankBalance_[richest] < amount + cushion_) return false;
        const std::string to = kBankSeeds[b].abbreviation;
        const std::string from = kBankSeeds[richest].abbreviation;
        Post(Other(false, static_cast<int>(richest), day, amount, true, "Převod na účet " + to), books);
        Post(Other(false, static_cast<int>(b), day, amount, false, "Převod z účtu " + from), books);
        return true;
    }
    return false;
}

void PaymentBook::PostOneFiller(const Date& day, YearBooks& books) {
    static constexpr std::array<const char*, 4> kCardTexts = {"Platba kartou – PHM", "Platba kartou – parkovné",
                                                              "Platba kartou – jízdenky", "Platba kartou – ubytování"};
    static constexpr std::array<const char*, 8> kCashExpenseTexts = {
        "Poštovné",        "Kancelářské potřeby", "Občerstvení – porada",     "Parkovné",
        "Drobný materiál", "PHM – hotově",        "Kolky a správní poplatky", "Čisticí prostředky"};
    Random& r = fillers_;
    const int bank = static_cast<int>(r.Below(bankBalance_.size()));
    const int desk = static_cast<int>(r.Below(deskBalance_.size()));
    const double u = r.Unit();
    // An account that a transfer could not cover draws on the credit line.
    for (std::size_t b = 0; b < bankBalance_.size(); ++b) {
        // This replaces the document that was drawn, and has no counterpart as a transfer has. The
        // amount is rounded as in Rebalance.
        if (bankBalance_[b] < 0) {
            const Hal amount = (-bankBalance_[b] + cushion_) / 1'000'000 * 1'000'000 + 1'000'000;
            Post(Other(false, static_cast<int>(b), day, amount, false, "Čerpání provozního úvěru"), books);
            return;
        }
    }
    // The thresholds share out the kinds: 25 % fees, 8 % interest, 47 % purchases, 12 % takings,
    // and the last 8 % documents that move no balance.
    if (u < 0.25) {
        Post(Other(false, bank, day, r.Between(85, 450) * 100, true, "Poplatky za vedení účtu"), books);
    } else if (u < 0.33) {
        // Drawn in hundredths, unlike the other amounts, so interest runs from 3 to 250 crowns.
        Post(Other(false, bank, day, r.Between(300, 25'000), false, "Připsané úroky"), books);
    } else if (u < 0.80) {
        const Hal amount = r.Between(80, 3'500) * 100;
        // The same draw decides again: below 0.45 the purchase goes by card. Above it the desk
        // pays, unless it holds too little, so these purchases never overdraw a desk.
        const bool card = u < 0.45 || deskBalance_[static_cast<std::size_t>(desk)] < amount;
        Post(card ? Other(false, bank, day, amount, true, r.Pick(kCardTexts))
                  : Other(true, desk, day, amount, true, r.Pick(kCashExpenseTexts)),
             books);
    } else if (u < 0.92) {
        Post(Other(true, desk, day, r.Between(500, 15'000) * 100, false, "Tržba za hotové"), books);
    } else if (u < 0.96) {
        Payment pay =
            Other(false, bank, day, r.Between(500, 50'000) * 100, r.Chance(0.5), "Chybně zaúčtovaný výpis – zrušeno");
        pay.deleted = true;
        Post(pay, books);
    } else if (u < 0.98) {
        // Without a valid day, Post writes the document but leaves the balance alone.
        Post(Other(false, bank, Date(), r.Between(500, 20'000) * 100, false, "Neidentifikovaná platba – k zaúčtování"),
             books);
    } else {
        Payment pay = Other(true, desk, day, r.Between(80, 2'000) * 100, true, "Stornovaný pokladní doklad");
        // No look at the desk's funds is needed, since a deleted document takes nothing out.
        pay.deleted = true;
        Post(pay, books);
    }
}

}  // namespace brisvale::demo
