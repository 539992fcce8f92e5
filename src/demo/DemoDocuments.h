// The documents of the demo agenda and their calendar: invoices issued and
// received, other liabilities and receivables, spread over the workdays from
// the first year to today as a growing business makes them. Each document is
// drawn from random numbers of its own, with its fate (storno, deletion, the
// payment that settles it in full or in part, or none), so the number of
// payments that happen by today is known before anything is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "common/Date.h"
#include "demo/DemoPartners.h"
#include "demo/DemoRandom.h"
#include "demo/DemoTables.h"

namespace brisvale::demo {

// ---- The calendar ------------------------------------------------------------------

// Monday to Friday, without the fixed Czech holidays.
bool IsWorkday(const Date& d);
// d, or the first workday after it.
Date NextWorkday(Date d);

// The days on which the books move, from 1 January of the first year to today.
struct Calendar {
    // The books of the years from firstYear to day's, up to day.
    Calendar(int firstYear, Date day);

    Date start;
    Date today;
    std::vector<Date> workdays;   // never empty: a day without a workday so far still has today
    std::vector<Date> monthEnds;  // the last workday of every month, when not after today
};

// How many of n items fall on the first `slot` of `slots` days in time order,
// as the growing business makes them: more often towards today, the way the
// documents are spread over the workdays.
std::uint64_t ItemsBefore(std::size_t slot, std::uint64_t n, std::size_t slots);

// ---- What documents carry ------------------------------------------------------------

inline constexpr std::array<const char*, 4> kCentres = {"BRNO", "OLOMOUC", "ZLIN", "CENTRALA"};
inline constexpr std::array<const char*, 5> kActivities = {"STAVBA", "SERVIS", "PRODEJ", "SPRAVA", "DOPRAVA"};

// How incomes are shared among the company's two or three bank accounts.
const std::array<double, 3>& IncomeShares(int banks);

// Documents of each kind, by DocumentKind.
using DocumentCounts = std::array<std::uint64_t, kDocumentKinds>;

// How many of the documents asked for are invoices, liabilities and
// receivables: half of them; most of the rest are their payments, and the
// remainder other bank and cash documents (fees, cash purchases, transfers).
DocumentCounts SplitDocuments(int documents, const Calendar& calendar);

// Everything about one invoice, liability or receivable, drawn from its own
// random numbers: the document and the payment that settles it.
struct Plan {
    int kind = kIssued;
    Date issued;
    Date taxDay;
    Date due;
    Hal total = 0;
    bool storno = false;
    bool deleted = false;
    bool deletedIsNull = false;  // the deleted flag stored as null, which is not set
    Hal paid = 0;                // what the payment carries; 0 when none is planned
    Date paidOn;
    bool cash = false;
    int partner = -1;  // index into the partners; -1 for an employee
    int employee = 0;
    std::string text;
    int centre = 0;
    int activity = 0;
    int job = -1;              // none
    int incomeAccount = 0;     // the bank account an income arrives on
    int desk = 0;              // the cash desk of a cash payment
    std::uint64_t symbol = 0;  // variable symbol given by the partner; 0 for none
    std::string number;        // the document's number, once it is written
};

// The name of the document's partner (or employee), as documents and their
// payments carry it.
std::string PartnerName(const std::vector<Partner>& partners, const Plan& plan);
// The job ("zakázka") of a document; empty for none.
std::string Job(const Plan& plan);
// A variable symbol as text; empty for none (0).
std::string Symbol(std::uint64_t symbol);

// ---- Writing the documents -------------------------------------------------------

// The documents of the books, written day by day, with the payments that
// settle them by today waiting for their day.
class DocumentBook {
public:
    // The documents of counts over calendar, for a company of `banks` bank
    // accounts and `desks` cash desks. calendar and partners must outlive the
    // book.
    DocumentBook(int seed, const Calendar& calendar, const std::vector<Partner>& partners, const DocumentCounts& counts,
                 int banks, int desks);
    ~DocumentBook();
    DocumentBook(const DocumentBook&) = delete;
    DocumentBook& operator=(const DocumentBook&) = delete;

    // How many documents are paid by today.
    std::uint64_t PaymentsByToday() const;

    // A new year: document numbers start again from 1.
    void StartYear();

    // Writes the documents issued on day into the year's books and keeps
    // those paid by today for their payment day. Days come in order.
    void Issue(const Date& day, YearBooks& books);

    // The next document whose payment falls on day or before, in the order
    // of payment days and, within a day, of issue; nothing when none is left.
    std::optional<Plan> TakePaymentDue(const Date& day);

private:
    class Planner;

    // A payment waiting for its day.
    struct PendingPayment {
        Plan plan;
        std::uint64_t order;  // equal days keep the order of issue
    };
    struct LaterFirstOut {
        bool operator()(const PendingPayment& a, const PendingPayment& b) const;
    };

    void Write(Plan& plan, YearBooks& books);
    std::string ReminderNote(const Plan& plan, Hal open) const;

    const Calendar& calendar_;
    const std::vector<Partner>& partners_;
    std::unique_ptr<Planner> planner_;
    std::array<int, kDocumentKinds> numbers_{};
    std::array<std::uint64_t, kDocumentKinds> next_{};
    std::priority_queue<PendingPayment, std::vector<PendingPayment>, LaterFirstOut> pending_;
    std::uint64_t order_ = 0;
};

}  // namespace brisvale::demo
