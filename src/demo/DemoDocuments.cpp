/*
 * Turns a seed, a calendar and a partner list into the invoices, liabilities and receivables of
 * the books, written day by day. SplitDocuments sets how many there are of each kind, and the
 * Planner computes any one of them from its kind and index alone, so counting payments ahead and
 * writing later see the same documents. DocumentBook writes the plans due for issue and queues
 * those settled by today until their payment day. Call StartYear before the first Issue of a year,
 * pass the days to Issue in rising order, and after each Issue empty TakePaymentDue for that day.
 */
#include "demo/DemoDocuments.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brisvale::demo {

namespace {

// The business grows: at the end of the books it makes kGrowth times as many
// documents a day as at their start, so that the months around today, which
// the program shows first, are the busiest.
constexpr double kGrowth = 3.0;

// The share of all documents made before the fraction t (0..1) of the time,
// with a rate that rises linearly from 1 to kGrowth.
double ShareBefore(double t) {
    // The integral of the rising rate, divided by its value at t = 1 so that the result ends at 1.
    // With kGrowth 3 it is (t + t²) / 2: the first half of the time gets 0.375 of the documents,
    // the second half 0.625.
    return (t + (kGrowth - 1.0) * t * t / 2.0) / (1.0 + (kGrowth - 1.0) / 2.0);
}

// The slot (of `slots` in time order) of the i-th of n items: the inverse of
// ShareBefore at the middle of the item's share.
std::size_t SpreadSlot(std::uint64_t i, std::uint64_t n, std::size_t slots) {
    // The half centres an item in its share, so neither the first nor the last item sits on the
    // very edge of the time. n must not be 0; callers only ask for items with i below n.
    const double share = (static_cast<double>(i) + 0.5) / static_cast<double>(n);
    const double g = kGrowth - 1.0;
    // Solves ShareBefore(t) = share for t, a quadratic equation. Four items over ten slots have
    // the shares 0.125, 0.375, 0.625 and 0.875 and land in slots 2, 5, 7 and 9, closer together
    // towards the end. The result never falls as i grows, which DocumentBook::Issue depends on.
    const double t = (std::sqrt(1.0 + 2.0 * g * share * (1.0 + g / 2.0)) - 1.0) / g;
    // With very many items t may round up to 1, which would index one past the last slot. slots
    // must be at least 1, or slots - 1 wraps around.
    return std::min(slots - 1, static_cast<std::size_t>(t * static_cast<double>(slots)));
}

constexpr std::array<const char*, 12> kSalesTexts = {"Dodávka a montáž vzduchotechniky",
                                                     "Servisní prohlídka kotelny",
                                                     "Stavební práce dle smlouvy o dílo",
                                                     "Dodávka stavebního materiálu",
                                                     "Elektroinstalace – rozšíření rozvodů",
                                                     "Projektová dokumentace – 1. etapa",
                                                     "Pronájem lešení a techniky",
                                                     "Doprava materiálu na stavbu",
                                                     "Revize elektrických zařízení",
                                                     "Údržba zeleně a areálu",
                                                     "Opravy střešní krytiny",
                                                     "Zámečnické práce – zábradlí"};

struct LiabilityKind {
    const char* text;  // "%s %02d/%04d" with the month booked
    int weight;
    int partner;    // index into the partners; -1 for an employee
    int dueDay;     // day of the following month
    double median;  // crowns
    double sigma;
};

// The weights add up to 100. The due days stay at 25 or below, so the date MakeLiability builds
// exists in any following month, February included.
constexpr std::array<LiabilityKind, 8> kLiabilityKinds = {{
    {"Mzda", 40, -1, 12, 31000, 0.25},
    {"Sociální pojištění", 12, kSocialSecurity, 20, 12500, 0.3},
    {"Zdravotní pojištění", 12, kHealthInsurance, 20, 5400, 0.3},
    {"DPH za", 10, kTaxOffice, 25, 42000, 0.6},
    {"Nájem", 10, kLandlord, 5, 38000, 0.05},
    {"Splátka leasingu", 8, kLeasing, 15, 11800, 0.1},
    {"Záloha na daň z příjmů", 4, kTaxOffice, 15, 18000, 0.4},
    {"Silniční daň", 4, kCustomsOffice, 15, 2900, 0.3},
}};

struct ReceivableKind {
    const char* text;
    int weight;
    int partner;  // index into the partners; -1 an employee, -2 a customer
};

// The weights add up to 100: 55 for named partners, 15 for employees and 30 for customers drawn
// anew for each document.
constexpr std::array<ReceivableKind, 7> kReceivableKinds = {{
    {"Přeplatek za energie – vyúčtování", 20, kEnergySupplier},
    {"Pojistné plnění – škoda na vozidle", 15, kInsurer},
    {"Vrácení kauce za nájem", 5, kLandlord},
    {"Půjčka zaměstnanci", 15, -1},
    {"Smluvní pokuta za prodlení", 10, -2},
    {"Přefakturace dopravy", 20, -2},
    {"Nadměrný odpočet DPH", 15, kTaxOffice},
}};

std::string MonthText(const Date& d) {
    return Format("%02d/%04d", d.Month(), d.Year());
}

// Indexed by the document kind, so the order here must follow the order of the kinds.
constexpr std::array<const char*, kDocumentKinds> kDocumentPrefixes = {"FV", "FP", "ZV", "PO"};

// How incomes are shared among two or three bank accounts.
constexpr std::array<double, 3> kIncomeShareOfThree = {0.5, 0.3, 0.2};
// The third share only fills the array up to the common type; with two banks IncomeAccount stops
// before reading it.
constexpr std::array<double, 3> kIncomeShareOfTwo = {0.6, 0.4, 0.0};

// An employee is not in the address book and gets the number 0; the document then names the person
// through PartnerName only.
int PartnerNumber(const std::vector<Partner>& partners, const Plan& p) {
    return p.partner >= 0 ? partners[static_cast<std::size_t>(p.partner)].number : 0;
}

}  // namespace

bool IsWorkday(const Date& d) {
    // Days count from Monday as 0, so 5 and 6 are the weekend.
    if (d.DayOfWeek() >= 5) return false;
    // Pairs of month and day, the same in any year. Easter moves and is not listed, so its Friday
    // and Monday count as workdays.
    static constexpr std::array<std::pair<int, int>, 11> kHolidays = {
        {{1, 1}, {5, 1}, {5, 8}, {7, 5}, {7, 6}, {9, 28}, {10, 28}, {11, 17}, {12, 24}, {12, 25}, {12, 26}}};
    return std::none_of(kHolidays.begin(), kHolidays.end(),
                        [&](const auto& h) { return h.first == d.Month() && h.second == d.Day(); });
}

// Takes as many steps as needed: 24 December on a Tuesday passes the three holidays and gives
// Friday 27 December.
Date NextWorkday(Date d) {
    while (!IsWorkday(d)) d = d.AddDays(1);
    return d;
}

Calendar::Calendar(int firstYear, Date day) : start(Date::FromYmd(firstYear, 1, 1)), today(day) {
    Date lastWorkday;
    for (Date d = start; !(today < d); d = d.AddDays(1)) {
        if (!IsWorkday(d)) continue;
        // A month is closed when the first workday of another month turns up. Comparing months
        // without years is enough, because two successive workdays are only days apart.
        if (lastWorkday.IsValid() && lastWorkday.Month() != d.Month()) monthEnds.push_back(lastWorkday);
        workdays.push_back(d);
        lastWorkday = d;
    }
    // The last workday so far closes its month when the next one is in another.
    if (lastWorkday.IsValid() && NextWorkday(lastWorkday.AddDays(1)).Month() != lastWorkday.Month()) {
        monthEnds.push_back(lastWorkday);
    }
    // SpreadSlot needs at least one slot. This happens when the books start this year and today
    // is, for example, 1 January; monthEnds then stays empty.
    if (workdays.empty()) workdays.push_back(today);  // only a holiday so far: the books still open today
}

// The counterpart of SpreadSlot.
std::uint64_t ItemsBefore(std::size_t slot, std::uint64_t n, std::size_t slots) {
    // slot may run from 0 to slots, giving 0 and n at the ends, so the differences between
    // neighbouring slots add up to n. For 100 items and slot 5 of 10 the share is 0.375, and 37.5
    // rounds to 38. slots must not be 0.
    const double share = ShareBefore(static_cast<double>(slot) / static_cast<double>(slots));
    return std::min(n, static_cast<std::uint64_t>(std::llround(share * static_cast<double>(n))));
}

const std::array<double, 3>& IncomeShares(int banks) {
    return banks == 3 ? kIncomeShareOfThree : kIncomeShareOfTwo;
}

DocumentCounts SplitDocuments(int documents, const Calendar& calendar) {
    DocumentCounts counts{};
    const auto n = static_cast<std::uint64_t>(documents);
    // The other half is left for bank and cash documents. 2000 documents give 1000 here: 400
    // issued, 360 received, 160 liabilities and 80 receivables.
    const std::uint64_t primary = n / 2;
    counts[kIssued] = primary * 40 / 100;
    counts[kReceived] = primary * 36 / 100;
    // Liabilities are booked on month ends only. Without one the count must be 0, or IssueDay
    // would index an empty list.
    counts[kLiability] = calendar.monthEnds.empty() ? 0 : primary * 16 / 100;
    counts[kReceivable] = primary * 8 / 100;
    // Rounding and a year without a finished month leave the rest to received invoices.
    counts[kReceived] += primary - counts[kIssued] - counts[kReceived] - counts[kLiability] - counts[kReceivable];
    return counts;
}

std::string PartnerName(const std::vector<Partner>& partners, const Plan& p) {
    return p.partner >= 0 ? partners[static_cast<std::size_t>(p.partner)].name
                          : kEmployees[static_cast<std::size_t>(p.employee)];
}

std::string Job(const Plan& p) {
    // The year is that of the issue day: job 7 of a document issued in 2025 gives Z25-007.
    return p.job < 0 ? std::string() : Format("Z%02d-%03d", p.issued.Year() % 100, p.job);
}

std::string Symbol(std::uint64_t symbol) {
    return symbol == 0 ? std::string() : Format("%llu", static_cast<unsigned long long>(symbol));
}

// Computes plans without remembering any: nothing changes after construction, and the same kind
// and index give the same Plan however often and in whatever order they are asked for. It holds
// references to the calendar and the partners, which must outlive it.
class DocumentBook::Planner {
public:
    Planner(int seed, const Calendar& calendar, const std::vector<Partner>& partners,
            const std::array<std::uint64_t, kDocumentKinds>& counts, int banks, int desks)
        : seed_(seed), calendar_(calendar), partners_(partners), counts_(counts), banks_(banks), desks_(desks) {
        // The lists hold indexes into partners, the form Plan::partner uses. Issued invoices need
        // at least one customer and received ones at least one supplier, since a pick from an
        // empty list would read outside it.
        for (std::size_t i = 0; i < partners.size(); ++i) {
            if (partners[i].role == Role::Customer) customers_.push_back(static_cast<int>(i));
            if (partners[i].role == Role::Supplier) suppliers_.push_back(static_cast<int>(i));
        }
    }

    std::uint64_t Count(int kind) const { return counts_[static_cast<std::size_t>(kind)]; }

    // Documents of each kind are spread over the workdays as the business
    // grows; liabilities are booked on the last workday of a month that is over.
    Date IssueDay(int kind, std::uint64_t k) const {
        // k must be below the count of the kind. The day never goes back as k grows, so Issue can
        // walk the documents with a single counter per kind.
        const std::uint64_t n = Count(kind);
        if (kind == kLiability) return calendar_.monthEnds[SpreadSlot(k, n, calendar_.monthEnds.size())];
        return calendar_.workdays[SpreadSlot(k, n, calendar_.workdays.size())];
    }

    // Whether the planned payment has happened by today, so that it is in the
    // books as a bank or cash document and the document is (partly) settled.
    bool Settled(const Plan& p) const { return p.paid != 0 && !(calendar_.today < p.paidOn); }

    Plan Make(int kind, std::uint64_t k) const {
        // The two low bits hold the kind and the rest the index, so each document has a stream
        // number of its own: index 5 of kind 2 gives 22. A fifth kind would not fit: kind 4 at
        // index 0 would share number 4 with kind 0 at index 1.
        Random r = StreamOf(seed_, Stream::Documents, (k << 2) | static_cast<std::uint64_t>(kind));
        Plan p;
        p.kind = kind;
        p.issued = IssueDay(kind, k);
        // The order of the draws is part of the result. Adding, removing or moving one changes the
        // later values of the same document, though not other documents, as each has its own
        // stream.
        p.centre = static_cast<int>(r.Below(kCentres.size()));
        p.activity = static_cast<int>(r.Below(kActivities.size()));
        p.incomeAccount = IncomeAccount(r);
        p.desk = desks_ > 1 && r.Chance(0.3) ? 1 : 0;
        switch (kind) {
            case kIssued: MakeIssued(r, p); break;
            case kReceived: MakeReceived(r, p); break;
            case kLiability: MakeLiability(r, p); break;
            default: MakeReceivable(r, p); break;
        }
        // A payment must not precede its document, because Issue puts it in the queue only on the
        // day of issue.
        if (!(p.paidOn < p.issued)) return p;
        p.paidOn = NextWorkday(p.issued);
        return p;
    }

private:
    int IncomeAccount(Random& r) const {
        const auto& shares = IncomeShares(banks_);
        // Walks the shares until the drawn number is used up. With three banks 0.7 becomes 0.2
        // after the first share and -0.1 after the second, so the income goes to account 1.
        double u = r.Unit();
        for (int i = 0; i < banks_; ++i) {
            u -= shares[static_cast<std::size_t>(i)];
            if (u < 0) return i;
        }
        // Reached when rounding leaves a remainder after the last share.
        return 0;
    }

    // Storno, the deleted flag, and what is paid: nothing, a part or all.
    static void Fate(Random& r, Plan& p, double storno, double deleted, double never, double partial) {
        p.storno = r.Chance(storno);
        p.deleted = r.Chance(deleted);
        p.deletedIsNull = !p.deleted && r.Chance(0.3);
        const bool neverPaid = r.Chance(never);
        const bool partly = r.Chance(partial);
        // paid stays 0 here, which Settled reads as no payment planned. The draws above come
        // first, so the outcome does not shift the numbers drawn after Fate.
        if (p.storno || p.deleted || neverPaid) return;
        // With an integer Hal the order of the divisions cuts the part down to a multiple of 100:
        // 1234550 at 45 percent goes through 12345, 555525 and 5555 to 555500. The part keeps the
        // sign of the total, so it works for credit notes too.
        p.paid = partly ? p.total / 100 * r.Between(30, 70) / 100 * 100 : p.total;
    }

    void MakeIssued(Random& r, Plan& p) const {
        p.partner = customers_[r.Skewed(customers_.size())];
        const bool creditNote = r.Chance(0.015);
        p.cash = !creditNote && r.Chance(0.06);
        // A credit note has a negative total and so a negative payment. Settled therefore compares
        // paid with 0 for inequality, not for being greater.
        if (creditNote) {
            p.total = -WithVat(Crowns(r, 4000, 0.6));
            p.text = "Dobropis – reklamace dodávky";
        } else if (p.cash) {
            p.total = WithVat(Crowns(r, 2400, 0.5));
            p.text = "Prodej za hotové – drobný materiál";
        } else {
            p.total = WithVat(Crowns(r, 26000, 0.65));
            p.text = r.Pick(kSalesTexts);
        }
        // The tax day may lie in the month or year before the issue: 2 January less 3 days is 30
        // December. The document still belongs to the books of its issue day.
        p.taxDay = p.issued.AddDays(-r.Between(0, 3));
        // Repeated values act as weights: 14 days come up in three of seven picks.
        static constexpr std::array<int, 7> kTerms = {14, 14, 14, 21, 30, 30, 60};
        p.due = p.cash ? p.issued : p.issued.AddDays(r.Pick(kTerms));
        p.job = r.Chance(0.7) ? r.Between(1, 60) : -1;
        Fate(r, p, 0.015, 0.005, 0.01, 0.02);
        static constexpr std::array<int, 14> kDelays = {-5, -2, 0, 0, 1, 2, 3, 5, 7, 10, 14, 21, 30, 45};
        // The delay counts from the due day, negative meaning early, and then moves to a workday.
        // A day after today is kept in the plan, but Settled is false for it and the invoice is
        // written as open.
        p.paidOn = p.cash ? p.issued : NextWorkday(p.due.AddDays(r.Pick(kDelays)));
    }

    void MakeReceived(Random& r, Plan& p) const {
        p.partner = suppliers_[r.Skewed(suppliers_.size())];
        const Partner& supplier = partners_[static_cast<std::size_t>(p.partner)];
        p.cash = r.Chance(0.08);
        p.total = WithVat(p.cash ? Crowns(r, 1800, 0.6) : Crowns(r, 21000, 0.65));
        p.text = supplier.purchase;
        if (supplier.monthly) p.text += " " + MonthText(p.issued);
        // The supplier chooses this symbol, so it is random here, while Write derives the symbol
        // of an issued invoice from its number.
        p.symbol = TenDigitSymbol(r);
        p.taxDay = p.issued.AddDays(-r.Between(0, 2));
        static constexpr std::array<int, 6> kTerms = {10, 14, 14, 14, 21, 30};
        p.due = p.cash ? p.issued : p.issued.AddDays(r.Pick(kTerms));
        p.job = r.Chance(0.3) ? r.Between(1, 60) : -1;
        Fate(r, p, 0.01, 0.005, 0.005, 0.015);
        static constexpr std::array<int, 11> kDelays = {-3, -1, 0, 0, 0, 1, 2, 3, 5, 7, 10};
        p.paidOn = p.cash ? p.issued : NextWorkday(p.due.AddDays(r.Pick(kDelays)));
    }

    void MakeLiability(Random& r, Plan& p) const {
        const LiabilityKind& kind = kLiabilityKinds[PickWeighted(r, kLiabilityKinds)];
        p.partner = kind.partner;
        // Drawn for institutions as well, where PartnerName ignores it, so the kind does not shift
        // the draws that follow.
        p.employee = static_cast<int>(r.Below(kEmployees.size()));
        p.total = Crowns(r, kind.median, kind.sigma);
        p.text = Format("%s %s", kind.text, MonthText(p.issued).c_str());
        // A wage keeps symbol 0, which is written as an empty text.
        if (kind.partner < 0) {
            p.text += std::string(" – ") + kEmployees[static_cast<std::size_t>(p.employee)];
        } else {
            // An institution knows the company by one symbol for all its payments.
            Random institution(Mix(static_cast<std::uint64_t>(seed_), static_cast<std::uint64_t>(kind.partner)));
            // The generator is seeded from the seed and the partner only and leaves r untouched.
            // VAT and the income tax advance both go to kTaxOffice and so carry the same symbol.
            p.symbol = TenDigitSymbol(institution);
        }
        p.taxDay = p.issued;
        // The due day is in the month after the booking, and December rolls over: 12 % 12 + 1
        // gives month 1 of the next year.
        const int year = p.issued.Month() == 12 ? p.issued.Year() + 1 : p.issued.Year();
        const int month = p.issued.Month() % 12 + 1;
        p.due = Date::FromYmd(year, month, kind.dueDay);
        // The last argument is 0, so a liability is paid in full or not at all.
        Fate(r, p, 0.01, 0.005, 0.003, 0.0);
        static constexpr std::array<int, 5> kDelays = {-2, -1, 0, 0, 0};
        p.paidOn = NextWorkday(p.due.AddDays(r.Pick(kDelays)));
    }

    void MakeReceivable(Random& r, Plan& p) const {
        const ReceivableKind& kind = kReceivableKinds[PickWeighted(r, kReceivableKinds)];
        p.employee = static_cast<int>(r.Below(kEmployees.size()));
        // The -2 must be replaced by a real customer here, because later code takes any negative
        // partner for an employee.
        p.partner = kind.partner == -2 ? customers_[r.Skewed(customers_.size())] : kind.partner;
        p.text = kind.text;
        if (kind.partner == -1) p.text += std::string(" – ") + kEmployees[static_cast<std::size_t>(p.employee)];
        p.total = Crowns(r, 9000, 0.9);
        // Unlike a cash invoice, a cash receivable keeps its term and is paid around the due day,
        // not on the day of issue.
        p.cash = kind.partner == -1 && r.Chance(0.5);
        p.taxDay = p.issued;
        static constexpr std::array<int, 4> kTerms = {7, 14, 14, 30};
        p.due = p.issued.AddDays(r.Pick(kTerms));
        p.symbol = r.Chance(0.5) ? TenDigitSymbol(r) : 0;
        Fate(r, p, 0.02, 0.005, 0.03, 0.03);
        static constexpr std::array<int, 7> kDelays = {-3, 0, 2, 5, 10, 20, 35};
        p.paidOn = NextWorkday(p.due.AddDays(r.Pick(kDelays)));
    }

    int seed_;
    const Calendar& calendar_;
    const std::vector<Partner>& partners_;
    std::array<std::uint64_t, kDocumentKinds> counts_;
    int banks_;
    int desks_;
    std::vector<int> customers_;
    std::vector<int> suppliers_;
};

bool DocumentBook::LaterFirstOut::operator()(const PendingPayment& a, const PendingPayment& b) const {
    // The priority queue keeps its greatest element on top, so the comparison is reversed: a ranks
    // below b when it is paid later. On equal days the higher order ranks below, which brings out
    // the document issued first.
    if (a.plan.paidOn.Serial() != b.plan.paidOn.Serial()) return b.plan.paidOn < a.plan.paidOn;
    return a.order > b.order;
}

DocumentBook::DocumentBook(int seed, const Calendar& calendar, const std::vector<Partner>& partners,
                           const DocumentCounts& counts, int banks, int desks)
    : calendar_(calendar),
      partners_(partners),
      planner_(std::make_unique<Planner>(seed, calendar, partners, counts, banks, desks)) {}

// Defined here because unique_ptr needs the complete Planner to delete it, and the header only
// declares that class.
DocumentBook::~DocumentBook() = default;

std::uint64_t DocumentBook::PaymentsByToday() const {
    std::uint64_t payments = 0;
    for (int kind = 0; kind < kDocumentKinds; ++kind) {
        // Builds and drops each plan, so memory stays small, at the price of a full pass:
        // 10,000,000 documents mean 5,000,000 plans. The counters of Issue are not touched, so the
        // call may come before any writing.
        for (std::uint64_t k = 0; k < planner_->Count(kind); ++k) {
            if (planner_->Settled(planner_->Make(kind, k))) ++payments;
        }
    }
    return payments;
}

void DocumentBook::StartYear() {
    // Only the numbers restart. The positions in next_ and the waiting payments run on across
    // years, as an invoice of December may be paid in January.
    numbers_.fill(0);
}

void DocumentBook::Issue(const Date& day, YearBooks& books) {
    for (int kind = 0; kind < kDocumentKinds; ++kind) {
        std::uint64_t& k = next_[static_cast<std::size_t>(kind)];
        // The day is compared for equality, so no day with documents may be skipped: the counter
        // would stop at the missed document and nothing more of that kind would be written.
        while (k < planner_->Count(kind) && planner_->IssueDay(kind, k) == day) {
            Plan plan = planner_->Make(kind, k++);
            // Write comes before the push because it fills in the number and, for issued invoices,
            // the symbol, which the queued copy must carry to the payment.
            Write(plan, books);
            if (planner_->Settled(plan)) pending_.push(PendingPayment{std::move(plan), order_++});
        }
    }
}

std::optional<Plan> DocumentBook::TakePaymentDue(const Date& day) {
    // Hands out one payment per call, so call it until it returns nothing. A cash invoice is
    // payable on its own issue day, which is why Issue for that day has to run first.
    if (pending_.empty() || day < pending_.top().plan.paidOn) return std::nullopt;
    // top() gives only a const reference, so the plan is copied before pop destroys it.
    Plan plan = pending_.top().plan;
    pending_.pop();
    return plan;
}

void DocumentBook::Write(Plan& plan, YearBooks& books) {
    // Numbers start at 1, so the first issued invoice of a year is FV, the year digits of the
    // books and 000001. Numbers above 999999 are not cut; the text just grows longer.
    const int number = ++numbers_[static_cast<std::size_t>(plan.kind)];
    const std::string doklad =
        kDocumentPrefixes[static_cast<std::size_t>(plan.kind)] + books.Yy() + Format("%06d", number);
    // Our own invoices carry their number as the variable symbol.
    if (plan.kind == kIssued) {
        // Invoice 17 of 2025 gets 2500000017. That exceeds 32 bits, hence the 64-bit arithmetic.
        plan.symbol = static_cast<std::uint64_t>(books.Year() % 100) * std::uint64_t{100'000'000} +
                      static_cast<std::uint64_t>(number);
    }
    const bool settled = planner_->Settled(plan);
    // A payment planned after today does not lower the open amount. Of a total of 12100 with 5000
    // paid by today, 7100 stays open.
    const Hal open = plan.total - (settled ? plan.paid : 0);
    // Partly paid documents get an empty date, as only a payment that brings the open amount to 0
    // settles them.
    const Date settledOn = settled && open == 0 ? plan.paidOn : Date();
    const std::string centre = kCentres[static_cast<std::size_t>(plan.centre)];
    const std::string activity = kActivities[static_cast<std::size_t>(plan.activity)];
    XBaseStream& table = books.Documents(plan.kind);
    switch (plan.kind) {
        case kIssued:
            table.Append({Text(doklad), Text(Symbol(plan.symbol)), Number(PartnerNumber(partners_, plan)),
                          Text(PartnerName(partners_, plan)), Day(plan.issued), Day(plan.taxDay), Day(plan.due),
                          Day(settledOn), Currency(plan.total), Currency(open), Text(centre), Text(Job(plan)),
                          Text(activity), Text(plan.text), Flag(plan.storno),
                          plan.deletedIsNull ? Variant(VariantNull{}) : Flag(plan.deleted)});
            break;
        case kReceived:
            // This table differs from that of issued invoices: amounts are decimals, and the
            // deleted flag is a number 0 or 1, so deletedIsNull has no effect here.
            table.Append({Text(doklad), Text(Symbol(plan.symbol)), Number(PartnerNumber(partners_, plan)),
                          Text(PartnerName(partners_, plan)), Day(plan.issued), Day(plan.taxDay), Day(plan.due),
                          Day(settledOn), Decimal(plan.total), Decimal(open), Text(centre), Text(Job(plan)),
                          Text(activity), Text(plan.text), Flag(plan.storno), Number(plan.deleted ? 1 : 0)});
            break;
        case kLiability:
            // Liabilities carry no settlement date and no job, and their activity is fixed, so the
            // drawn plan.activity is not used.
            table.Append({Text(doklad), Text(Symbol(plan.symbol)), Number(PartnerNumber(partners_, plan)),
                          Text(PartnerName(partners_, plan)), Day(plan.issued), Day(plan.taxDay), Day(plan.due),
                          Currency(plan.total), Currency(open), Text(centre), Text(""), Text("SPRAVA"), Text(plan.text),
                          Flag(plan.storno), plan.deletedIsNull ? Variant(VariantNull{}) : Flag(plan.deleted)});
            break;
        default:
            table.Append({Text(doklad), Text(Symbol(plan.symbol)), Number(PartnerNumber(partners_, plan)),
                          Text(PartnerName(partners_, plan)), Day(plan.issued), Day(plan.taxDay), Day(plan.due),
                          Decimal(plan.total), Decimal(open), Text(centre), Text(Job(plan)), Text(activity),
                          Text(plan.text), Flag(plan.storno), Flag(plan.deleted), Text(ReminderNote(plan, open))});
            break;
    }
    books.Count();
    // The payment refers to the document by this number once TakePaymentDue returns the plan.
    plan.number = doklad;
}

// The note Money's users keep on a receivable they had to chase.
std::string DocumentBook::ReminderNote(const Plan& plan, Hal open) const {
    const Date reminded = plan.due.AddDays(10);
    // An open or partly paid document is judged by today, a settled one by its payment day. If due
    // on 1 March the reminder falls on 11 March: payment on the 11th or earlier leaves no note,
    // payment on the 20th leaves one.
    const bool chased = open != 0 ? reminded < calendar_.today : reminded < plan.paidOn;
    if (!chased || plan.storno) return {};
    std::string note = "Upomínka odeslána " + FormatDate(reminded) + ".";
    // The second reminder needs more than 40 days since the due day, 10 and then 30, and an amount
    // still open.
    if (open != 0 && reminded.AddDays(30) < calendar_.today) note += "\r\nDruhá upomínka, předáno k vymáhání.";
    return note;
}

}  // namespace brisvale::demo
