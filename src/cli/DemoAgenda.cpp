/*
 * Writes a made-up set of books as Money's tables: an address book, then per year a folder with
 * accounts, four document tables, and bank and cash documents. CheckOptions and CheckFolder run
 * first; BookWriter then walks the days from the first 1 January to today, writing the documents
 * Planner draws for the day, the payments falling on it, and other bank and cash entries up to the
 * requested total. Planner computes a document from the seed, its kind and its position, so
 * BookWriter can count the payments before writing any. Running balances carry over as the next
 * year's opening balances.
 */
#include "cli/DemoAgenda.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <string_view>
#include <system_error>
#include <utility>

#include "cli/Arguments.h"
#include "common/Amount.h"
#include "common/CodePage.h"
#include "common/ProfileFile.h"
#include "common/ProgressStepper.h"
#include "common/TextCase.h"
#include "common/UserInterface.h"
#include "common/Variant.h"
#include "import/MoneyLayouts.h"
#include "import/XBaseWriter.h"

namespace brisvale {
namespace {

namespace fs = std::filesystem;

// Hundredths of a crown (haléře), the unit of the books.
using Hal = std::int64_t;

// ---------------------------------------------------------------------------
// Random numbers

// SplitMix64 with a few draws of our own: the distributions of <random> differ
// between standard libraries, and equal options must give equal bytes.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        // The state is a plain counter with an odd step, so it runs through all 2^64 values before
        // repeating; unsigned overflow wraps by definition. The lines below only scramble it into
        // the result.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1; n > 0.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    int Between(int low, int high) {
        // Both ends are included: Between(0, 3) takes Next() % 4. The range must not be empty, or
        // the remainder would divide by zero.
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    // The top 53 bits fill a double's precision exactly, so the result is a multiple of 2^-53 from
    // 0 to just below 1, and 1 itself is not reached.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    bool Chance(double p) { return Unit() < p; }
    // Close to a standard normal draw: four uniform draws, centred and scaled.
    double Normal() { return (Unit() + Unit() + Unit() + Unit() - 2.0) * 1.7320508075688772; }
    // An index below n that favours the low ones, so that a few partners get
    // much of the business, as they do.
    std::size_t Skewed(std::size_t n) {
        // With n = 22 a draw of 0.5 gives 0.5^1.6 = 0.33, times 22 = 7.26, so index 7: about half
        // the draws fall on the first eight. The cap is there for a product that rounds up to n; n
        // must not be 0.
        return std::min(n - 1, static_cast<std::size_t>(static_cast<double>(n) * std::pow(Unit(), 1.6)));
    }
    template <typename T, std::size_t N>
    const T& Pick(const std::array<T, N>& items) {
        // A value listed more than once in items is drawn that much more often; the tables of
        // terms, delays and bank codes below use this as weights.
        return items[Below(N)];
    }

private:
    std::uint64_t state_;
};

// Multiplying by an odd constant and one step of the generator are both reversible, so for the
// same a different b give different results, and two documents of one seed start from different
// states.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    return Random(a ^ (b * 0xD1B54A32D192ED03ULL)).Next();
}

// Whole crowns around median, spread log-normally.
Hal Crowns(Random& r, double median, double sigma) {
    const double value = median * std::exp(sigma * r.Normal());
    // The result is in hundredths yet a whole number of crowns, at least one; WithVat relies on
    // that for an exact division.
    return std::max<Hal>(1, std::llround(value)) * 100;
}

// A variable symbol as partners choose them: ten digits.
std::uint64_t TenDigitSymbol(Random& r) {
    return 1'000'000'000ULL + r.Next() % 9'000'000'000ULL;
}

// Whole crowns without VAT, to a total with 21 % VAT in hundredths.
Hal WithVat(Hal netHal) {
    // 26 000 crowns are 2 600 000 hundredths; divided by 100 and multiplied by 121 they give 3 146
    // 000, that is 31 460 crowns.
    return netHal / 100 * 121;
}

// Independent streams of random numbers: each document has its own, so its
// fate can be computed without the documents before it.
enum class Stream : std::uint64_t { Partners = 1, Setup, Fillers, Documents };

// Draws added to one stream leave the others as they were, but renumbering Stream would change the
// books that a seed gives.
Random StreamOf(int seed, Stream stream, std::uint64_t index = 0) {
    return Random(Mix(Mix(static_cast<std::uint64_t>(seed), static_cast<std::uint64_t>(stream)), index));
}

// ---------------------------------------------------------------------------
// Calendar

bool IsWorkday(const Date& d) {
    if (d.DayOfWeek() >= 5) return false;
    // Month and day pairs, the same for all years; holidays that move from year to year have no
    // place here and count as workdays.
    static constexpr std::array<std::pair<int, int>, 11> kHolidays = {
        {{1, 1}, {5, 1}, {5, 8}, {7, 5}, {7, 6}, {9, 28}, {10, 28}, {11, 17}, {12, 24}, {12, 25}, {12, 26}}};
    return std::none_of(kHolidays.begin(), kHolidays.end(),
                        [&](const auto& h) { return h.first == d.Month() && h.second == d.Day(); });
}

Date NextWorkday(Date d) {
    while (!IsWorkday(d)) d = d.AddDays(1);
    // A workday is returned unchanged. If 24 December is a Wednesday, three holidays and a weekend
    // are passed and the result is Monday the 29th.
    return d;
}

// The days on which the books move, from 1 January of the first year to today.
struct Calendar {
    Date start;
    Date today;
    // In ascending order and, once the constructor is done, not empty: SpreadSlot takes slots - 1,
    // which would wrap at 0.
    std::vector<Date> workdays;   // Monday to Friday without fixed holidays
    // May be empty when no month is over yet; IssueDay must not be asked for a liability then.
    std::vector<Date> monthEnds;  // the last workday of every month, when not after today

    Calendar(int firstYear, Date day) : start(Date::FromYmd(firstYear, 1, 1)), today(day) {
        Date lastWorkday;
        for (Date d = start; !(today < d); d = d.AddDays(1)) {
            if (!IsWorkday(d)) continue;
            // The first workday of a new month shows that the one before it closed the previous
            // month. Comparing month numbers is enough, because neighbouring workdays lie only
            // days apart.
            if (lastWorkday.IsValid() && lastWorkday.Month() != d.Month()) monthEnds.push_back(lastWorkday);
            workdays.push_back(d);
            lastWorkday = d;
        }
        // The last workday so far closes its month when the next one is in another.
        if (lastWorkday.IsValid() && NextWorkday(lastWorkday.AddDays(1)).Month() != lastWorkday.Month()) {
            monthEnds.push_back(lastWorkday);
        }
        if (workdays.empty()) workdays.push_back(today);  // only a holiday so far: the books still open today
    }
};

// The business grows: at the end of the books it makes kGrowth times as many
// documents a day as at their start, so that the months around today, which
// the program shows first, are the busiest.
constexpr double kGrowth = 3.0;

// The share of all documents made before the fraction t (0..1) of the time,
// with a rate that rises linearly from 1 to kGrowth.
double ShareBefore(double t) {
    // The numerator is the area under the rate up to t and the denominator the area up to 1, so
    // the result runs from 0 to 1. At t = 0.5 with kGrowth 3 it is (0.5 + 0.25) / 2 = 0.375: the
    // first half of the time gets three eighths of the documents.
    return (t + (kGrowth - 1.0) * t * t / 2.0) / (1.0 + (kGrowth - 1.0) / 2.0);
}

// The slot (of `slots` in time order) of the i-th of n items: the inverse of
// ShareBefore at the middle of the item's share.
std::size_t SpreadSlot(std::uint64_t i, std::uint64_t n, std::size_t slots) {
    // n must be above 0 and i below n. The added half places the item in the middle of its share,
    // so a single item falls inside the period and not on its first day.
    const double share = (static_cast<double>(i) + 0.5) / static_cast<double>(n);
    const double g = kGrowth - 1.0;
    // Solves g * t^2 / 2 + t = share * (1 + g / 2) for the positive t. The first of 4 items has
    // share 0.125, so t = (1.414 - 1) / 2 = 0.207, and of 250 slots it gets number 51. The result
    // does not fall as i rises, which IssueDocuments needs to take the documents in order.
    const double t = (std::sqrt(1.0 + 2.0 * g * share * (1.0 + g / 2.0)) - 1.0) / g;
    return std::min(slots - 1, static_cast<std::size_t>(t * static_cast<double>(slots)));
}

// How many of n items fall on slots before `slot`, the counterpart of SpreadSlot.
std::uint64_t ItemsBefore(std::size_t slot, std::uint64_t n, std::size_t slots) {
    // At slot == slots the share is exactly 1 and the answer is n, so a quota taken after the last
    // workday leaves nothing over.
    const double share = ShareBefore(static_cast<double>(slot) / static_cast<double>(slots));
    return std::min(n, static_cast<std::uint64_t>(std::llround(share * static_cast<double>(n))));
}

// ---------------------------------------------------------------------------
// Partners, accounts and texts

enum class Role { Customer, Supplier, Institution };

struct PartnerSeed {
    const char* name;
    const char* town;
    Role role;
    const char* purchase;  // what we buy from a supplier, or pay an institution for
    bool monthly;          // its invoices name the month
};

// The order counts: rows 0 to 21 are customers, 22 to 35 suppliers and 36 to 39 institutions.
// MakePartners picks by these ranges and the constants below name single rows, so a row put in
// between means changing both.
constexpr std::array<PartnerSeed, 40> kPartnerSeeds = {{
    {"Novák Stavby s.r.o.", "Brno", Role::Customer, "", false},
    {"Pekárna U Mlýna s.r.o.", "Tišnov", Role::Customer, "", false},
    {"Stavebniny Horák a syn s.r.o.", "Blansko", Role::Customer, "", false},
    {"Dvořák & Partneři, v.o.s.", "Praha", Role::Customer, "", false},
    {"Hotel Zlatá Hvězda a.s.", "Třebíč", Role::Customer, "", false},
    {"Moravská strojírna a.s.", "Prostějov", Role::Customer, "", false},
    {"Autoservis Černý s.r.o.", "Vyškov", Role::Customer, "", false},
    {"Zahradnictví Kvítek s.r.o.", "Hodonín", Role::Customer, "", false},
    {"Ing. Petr Svoboda", "Znojmo", Role::Customer, "", false},
    {"Restaurace Na Růžku s.r.o.", "Brno", Role::Customer, "", false},
    {"Základní škola Kuřim, p.o.", "Kuřim", Role::Customer, "", false},
    {"Obec Střelice", "Střelice", Role::Customer, "", false},
    {"Elektro Procházka s.r.o.", "Olomouc", Role::Customer, "", false},
    {"Vinařství Šťastný s.r.o.", "Mikulov", Role::Customer, "", false},
    {"Truhlářství Kučera", "Boskovice", Role::Customer, "", false},
    {"Lékárna U Zlatého lva s.r.o.", "Jihlava", Role::Customer, "", false},
    {"Kovo Veselý s.r.o.", "Zlín", Role::Customer, "", false},
    {"Řeznictví Pospíšil s.r.o.", "Kroměříž", Role::Customer, "", false},
    {"Penzion Pod Hradem s.r.o.", "Nedvědice", Role::Customer, "", false},
    {"Správa budov Žabovřesky s.r.o.", "Brno", Role::Customer, "", false},
    {"Textil Marková s.r.o.", "Prostějov", Role::Customer, "", false},
    {"Fitness centrum Líšeň s.r.o.", "Brno", Role::Customer, "", false},
    {"Čerpací stanice Rychlík s.r.o.", "Brno", Role::Supplier, "Pohonné hmoty – vyúčtování karet", true},
    {"Papír Plus s.r.o.", "Brno", Role::Supplier, "Kancelářské potřeby", false},
    {"Dřevo a stavebniny Jelínek s.r.o.", "Kuřim", Role::Supplier, "Stavební materiál dle dodacího listu", false},
    {"Energie Morava a.s.", "Brno", Role::Supplier, "Elektřina a plyn – záloha", true},
    {"Spojení Net s.r.o.", "Olomouc", Role::Supplier, "Telefony a internet", true},
    {"Účetní kancelář Benešová s.r.o.", "Brno", Role::Supplier, "Zpracování účetnictví a mezd", true},
    {"Realitní správa Veveří s.r.o.", "Brno", Role::Supplier, "Nájem kanceláří a skladu", true},
    {"Leasing Moravia a.s.", "Brno", Role::Supplier, "Leasingová splátka – dodávka", true},
    {"Hutní materiál Ostrava s.r.o.", "Ostrava", Role::Supplier, "Hutní materiál – profily a plechy", false},
    {"Softwarové studio Bit s.r.o.", "Zlín", Role::Supplier, "Licence a podpora software", true},
    {"Pneuservis Král s.r.o.", "Vyškov", Role::Supplier, "Pneumatiky a přezutí vozidel", false},
    {"Úklidová služba Čistota s.r.o.", "Brno", Role::Supplier, "Úklid provozovny", true},
    {"Pojišťovna Jistota a.s.", "Praha", Role::Supplier, "Pojištění vozidel a majetku", false},
    {"Velkoobchod Zelenka s.r.o.", "Olomouc", Role::Supplier, "Zboží k dalšímu prodeji", false},
    {"Finanční úřad pro Jihomoravský kraj", "Brno", Role::Institution, "", false},
    {"Okresní správa sociálního zabezpečení Brno-venkov", "Brno", Role::Institution, "", false},
    {"Všeobecná zdravotní pojišťovna ČR", "Praha", Role::Institution, "", false},
    {"Celní úřad pro Jihomoravský kraj", "Brno", Role::Institution, "", false},
}};

// Where the institutions stand in kPartnerSeeds.
constexpr int kTaxOffice = 36;
constexpr int kSocialSecurity = 37;
constexpr int kHealthInsurance = 38;
constexpr int kCustomsOffice = 39;
constexpr int kEnergySupplier = 25;
constexpr int kLandlord = 28;
constexpr int kLeasing = 29;
constexpr int kInsurer = 34;

constexpr std::array<const char*, 12> kEmployees = {
    "Jana Dvořáková", "Petr Novotný",      "Martin Kratochvíl", "Lucie Marešová",   "Tomáš Hájek",  "Eva Šimková",
    "Jiří Růžička",   "Kateřina Benešová", "Pavel Zeman",       "Zdeňka Čermáková", "Ondřej Fiala", "Lenka Urbanová"};

// Repeated codes are weights: 0800 stands three times among the 14, so about 21 % of the draws
// give it.
constexpr std::array<const char*, 14> kBankCodes = {"0100", "0300", "0800", "2010", "0600", "5500", "2700",
                                                    "6210", "3030", "0100", "0800", "0300", "2010", "0800"};

struct Partner {
    int number = 0;  // Cislo in the address book
    std::string name;
    std::string ico;
    std::string town;
    std::string account;  // as the address book holds it: blank, or digits with an optional prefix
    std::string bankCode;
    Role role = Role::Customer;
    std::string purchase;
    bool monthly = false;
};

// A Czech company number: seven digits and the modulo-11 check digit.
std::string CompanyNumber(Random& r) {
    std::string digits;
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
        const int d = i == 0 ? r.Between(1, 9) : r.Between(0, 9);
        digits += static_cast<char>('0' + d);
        sum += d * (8 - i);
    }
    // The weights run from 8 down to 2. For 1000000 the sum is 8 and the check digit 11 - 8 = 3. A
    // remainder of 0 gives 11 and so 1, a remainder of 1 gives 10 and so 0, which keeps the check
    // to one digit.
    const int check = (11 - sum % 11) % 10;
    return digits + static_cast<char>('0' + check);
}

std::string AccountNumber(Random& r) {
    std::string number = std::to_string(r.Between(1, 9));
    const int length = r.Between(6, 9);
    for (int i = 0; i < length; ++i) number += static_cast<char>('0' + r.Between(0, 9));
    if (r.Chance(0.3)) number = std::to_string(r.Between(19, 86000)) + "-" + number;
    return number;
}

// All partners share one stream, so another draw for one partner changes the values of those after
// it. The result keeps the order of kPartnerSeeds, because the plans refer to partners by that
// index.
std::vector<Partner> MakePartners(int seed) {
    Random r = StreamOf(seed, Stream::Partners);
    std::vector<Partner> partners;
    for (std::size_t i = 0; i < kPartnerSeeds.size(); ++i) {
        const PartnerSeed& s = kPartnerSeeds[i];
        Partner p;
        // Each partner draws from its own three numbers, 101 to 103 for the first and 104 to 106
        // for the second, so the numbers rise and do not repeat.
        p.number = 101 + static_cast<int>(i) * 3 + r.Between(0, 2);
        p.name = s.name;
        p.ico = CompanyNumber(r);
        p.town = s.town;
        p.role = s.role;
        p.purchase = s.purchase;
        p.monthly = s.monthly;
        p.account = AccountNumber(r);
        p.bankCode = s.role == Role::Institution ? "0710" : r.Pick(kBankCodes);
        partners.push_back(std::move(p));
    }
    // Some customers give no account, and one address holds an account of
    // blanks, as typed into Money by mistake.
    for (int k = 0; k < 3; ++k) {
        // Below(22) hits customers only. The three draws may meet the same one, so between one and
        // three customers end up without an account.
        Partner& p = partners[r.Below(22)];
        p.account.clear();
        p.bankCode.clear();
    }
    Partner& blanks = partners[22 + r.Below(14)];
    blanks.account = "          ";
    return partners;
}

struct AccountSeed {
    const char* abbreviation;
    const char* description;
    const char* number;
    const char* bankCode;
    const char* documentPrefix;
};

// With two banks only the first two rows are used. The row is also the index into bankBalance_ and
// bankNumbers_, and row 0 takes the cash paid in from the desks.
constexpr std::array<AccountSeed, 3> kBankSeeds = {{
    {"KB", "Komerční banka – běžný účet", "115-4432870297", "0100", "BK"},
    {"FIO", "Fio banka – provozní účet", "2801456321", "2010", "BF"},
    {"CSOB", "ČSOB – podnikatelský účet", "274618935", "0300", "BC"},
}};
constexpr std::array<AccountSeed, 2> kDeskSeeds = {{
    {"POK", "Hlavní pokladna Brno", "", "", "1"},
    {"POK2", "Pokladna provozovna Olomouc", "", "", "2"},
}};
// How incomes are shared among two or three bank accounts.
constexpr std::array<double, 3> kIncomeShareOfThree = {0.5, 0.3, 0.2};
constexpr std::array<double, 3> kIncomeShareOfTwo = {0.6, 0.4, 0.0};

constexpr std::array<const char*, 4> kCentres = {"BRNO", "OLOMOUC", "ZLIN", "CENTRALA"};
constexpr std::array<const char*, 5> kActivities = {"STAVBA", "SERVIS", "PRODEJ", "SPRAVA", "DOPRAVA"};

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
    int partner;    // index into kPartnerSeeds; -1 for an employee
    int dueDay;     // day of the following month
    double median;  // crowns
    double sigma;
};

// The weights add up to 100 and so read as percentages. Entries with the same partner, such as the
// two of kTaxOffice, share a variable symbol.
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
    int partner;  // index into kPartnerSeeds; -1 an employee, -2 a customer
};

constexpr std::array<ReceivableKind, 7> kReceivableKinds = {{
    {"Přeplatek za energie – vyúčtování", 20, kEnergySupplier},
    {"Pojistné plnění – škoda na vozidle", 15, kInsurer},
    {"Vrácení kauce za nájem", 5, kLandlord},
    {"Půjčka zaměstnanci", 15, -1},
    {"Smluvní pokuta za prodlení", 10, -2},
    {"Přefakturace dopravy", 20, -2},
    {"Nadměrný odpočet DPH", 15, kTaxOffice},
}};

template <typename Kind, std::size_t N>
std::size_t PickWeighted(Random& r, const std::array<Kind, N>& kinds) {
    int total = 0;
    for (const Kind& k : kinds) total += k.weight;
    int draw = r.Between(0, total - 1);
    for (std::size_t i = 0; i < N; ++i) {
        // A draw of 45 from kLiabilityKinds becomes 5 after the 40 of the first entry and -7 after
        // the 12 of the second, so the second is taken. A draw of 40 leaves 0, which is not below
        // zero, and moves on to the second too.
        draw -= kinds[i].weight;
        if (draw < 0) return i;
    }
    return N - 1;
}

// The values go straight to snprintf: they must match the format's types, and a std::string has to
// be given as c_str(). Text beyond 255 bytes is cut.
std::string Format(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

std::string MonthText(const Date& d) {
    return Format("%02d/%04d", d.Month(), d.Year());
}

// ---------------------------------------------------------------------------
// The documents and their fates

enum DocumentKind { kIssued, kReceived, kLiability, kReceivable, kDocumentKinds };

// Indexed by DocumentKind, like counts_ and kDocumentLayouts, so a new kind must be added at the
// same place in all of them.
constexpr std::array<const char*, kDocumentKinds> kDocumentPrefixes = {"FV", "FP", "ZV", "PO"};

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
    // Filled in even when paid is 0; only Settled says whether the payment counts.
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

// Draws a Plan from nothing but the constructor's arguments, the kind and the position. BookWriter
// makes each plan twice, first to count the payments and then to write, and both must come out the
// same, so no draw may depend on earlier calls.
class Planner {
public:
    // The calendar and the partners are held by reference and must outlive the planner; the counts
    // are copied, so they have to be final at this point.
    Planner(int seed, const Calendar& calendar, const std::vector<Partner>& partners,
            const std::array<std::uint64_t, kDocumentKinds>& counts, int banks, int desks)
        : seed_(seed), calendar_(calendar), partners_(partners), counts_(counts), banks_(banks), desks_(desks) {
        for (std::size_t i = 0; i < partners.size(); ++i) {
            if (partners[i].role == Role::Customer) customers_.push_back(static_cast<int>(i));
            if (partners[i].role == Role::Supplier) suppliers_.push_back(static_cast<int>(i));
        }
    }

    std::uint64_t Count(int kind) const { return counts_[static_cast<std::size_t>(kind)]; }

    // Documents of each kind are spread over the workdays as the business
    // grows; liabilities are booked on the last workday of a month that is over.
    Date IssueDay(int kind, std::uint64_t k) const {
        const std::uint64_t n = Count(kind);
        // The days do not go back as k rises. monthEnds must not be empty here, which
        // SplitDocuments sees to by planning no liabilities in that case.
        if (kind == kLiability) return calendar_.monthEnds[SpreadSlot(k, n, calendar_.monthEnds.size())];
        return calendar_.workdays[SpreadSlot(k, n, calendar_.workdays.size())];
    }

    // Whether the planned payment has happened by today, so that it is in the
    // books as a bank or cash document and the document is (partly) settled.
    bool Settled(const Plan& p) const { return p.paid != 0 && !(calendar_.today < p.paidOn); }

    Plan Make(int kind, std::uint64_t k) const {
        // The kind takes the lowest two bits: k = 5 of kind 2 gives index 22. Four kinds fit; a
        // fifth would collide with the indexes of other documents.
        Random r = StreamOf(seed_, Stream::Documents, (k << 2) | static_cast<std::uint64_t>(kind));
        Plan p;
        p.kind = kind;
        p.issued = IssueDay(kind, k);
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
        // IssueDocuments queues a payment on the day of issue and PostPayments takes it on its own
        // day, so one dated earlier is moved to the issue day or the next workday.
        if (!(p.paidOn < p.issued)) return p;
        p.paidOn = NextWorkday(p.issued);
        return p;
    }

private:
    int IncomeAccount(Random& r) const {
        const auto& shares = banks_ == 3 ? kIncomeShareOfThree : kIncomeShareOfTwo;
        double u = r.Unit();
        for (int i = 0; i < banks_; ++i) {
            // With three accounts u = 0.7 falls to 0.2 after the share 0.5 and to -0.1 after 0.3,
            // so account 1 gets the income. Should rounding leave u at 0 or above, account 0 is
            // taken below.
            u -= shares[static_cast<std::size_t>(i)];
            if (u < 0) return i;
        }
        return 0;
    }

    // Storno, the deleted flag, and what is paid: nothing, a part or all.
    static void Fate(Random& r, Plan& p, double storno, double deleted, double never, double partial) {
        p.storno = r.Chance(storno);
        p.deleted = r.Chance(deleted);
        // An issued invoice or a liability then stores null in place of false; the other two
        // tables ignore this and store the plain value.
        p.deletedIsNull = !p.deleted && r.Chance(0.3);
        const bool neverPaid = r.Chance(never);
        const bool partly = r.Chance(partial);
        if (p.storno || p.deleted || neverPaid) return;
        // A part is cut to whole crowns: 45 % of 1 536 700 hundredths is 15 367 * 45 / 100 = 6 915
        // crowns, stored as 691 500. A total of a crown or so can come out as 0, which then counts
        // as unpaid.
        p.paid = partly ? p.total / 100 * r.Between(30, 70) / 100 * 100 : p.total;
    }

    void MakeIssued(Random& r, Plan& p) const {
        p.partner = customers_[r.Skewed(customers_.size())];
        const bool creditNote = r.Chance(0.015);
        p.cash = !creditNote && r.Chance(0.06);
        if (creditNote) {
            // The negative total makes the payment negative too, and PostPayments turns that into
            // an expense from a bank account.
            p.total = -WithVat(Crowns(r, 4000, 0.6));
            p.text = "Dobropis – reklamace dodávky";
        } else if (p.cash) {
            p.total = WithVat(Crowns(r, 2400, 0.5));
            p.text = "Prodej za hotové – drobný materiál";
        } else {
            p.total = WithVat(Crowns(r, 26000, 0.65));
            p.text = r.Pick(kSalesTexts);
        }
        p.taxDay = p.issued.AddDays(-r.Between(0, 3));
        static constexpr std::array<int, 7> kTerms = {14, 14, 14, 21, 30, 30, 60};
        p.due = p.cash ? p.issued : p.issued.AddDays(r.Pick(kTerms));
        p.job = r.Chance(0.7) ? r.Between(1, 60) : -1;
        Fate(r, p, 0.015, 0.005, 0.01, 0.02);
        static constexpr std::array<int, 14> kDelays = {-5, -2, 0, 0, 1, 2, 3, 5, 7, 10, 14, 21, 30, 45};
        p.paidOn = p.cash ? p.issued : NextWorkday(p.due.AddDays(r.Pick(kDelays)));
    }

    void MakeReceived(Random& r, Plan& p) const {
        p.partner = suppliers_[r.Skewed(suppliers_.size())];
        const Partner& supplier = partners_[static_cast<std::size_t>(p.partner)];
        p.cash = r.Chance(0.08);
        p.total = WithVat(p.cash ? Crowns(r, 1800, 0.6) : Crowns(r, 21000, 0.65));
        p.text = supplier.purchase;
        if (supplier.monthly) p.text += " " + MonthText(p.issued);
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
        p.employee = static_cast<int>(r.Below(kEmployees.size()));
        p.total = Crowns(r, kind.median, kind.sigma);
        p.text = Format("%s %s", kind.text, MonthText(p.issued).c_str());
        if (kind.partner < 0) {
            p.text += std::string(" – ") + kEmployees[static_cast<std::size_t>(p.employee)];
        } else {
            // An institution knows the company by one symbol for all its payments.
            Random institution(Mix(static_cast<std::uint64_t>(seed_), static_cast<std::uint64_t>(kind.partner)));
            // This generator depends only on the seed and the partner's row, so all liabilities to
            // that partner carry the same symbol, whatever their kind or year.
            p.symbol = TenDigitSymbol(institution);
        }
        p.taxDay = p.issued;
        // A liability booked in December is due in January of the year after: 12 % 12 + 1 gives
        // month 1, and for other months the same formula gives the next one.
        const int year = p.issued.Month() == 12 ? p.issued.Year() + 1 : p.issued.Year();
        const int month = p.issued.Month() % 12 + 1;
        p.due = Date::FromYmd(year, month, kind.dueDay);
        Fate(r, p, 0.01, 0.005, 0.003, 0.0);
        static constexpr std::array<int, 5> kDelays = {-2, -1, 0, 0, 0};
        p.paidOn = NextWorkday(p.due.AddDays(r.Pick(kDelays)));
    }

    void MakeReceivable(Random& r, Plan& p) const {
        const ReceivableKind& kind = kReceivableKinds[PickWeighted(r, kReceivableKinds)];
        p.employee = static_cast<int>(r.Below(kEmployees.size()));
        // A customer is drawn for -2 alone; -1 stays as the mark of an employee, and the other
        // values are rows of kPartnerSeeds, which are also indexes into partners_.
        p.partner = kind.partner == -2 ? customers_[r.Skewed(customers_.size())] : kind.partner;
        p.text = kind.text;
        if (kind.partner == -1) p.text += std::string(" – ") + kEmployees[static_cast<std::size_t>(p.employee)];
        p.total = Crowns(r, 9000, 0.9);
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

// ---------------------------------------------------------------------------
// Tables: their layouts are Money's as MoneyLayouts.h describes them, and
// each record gives its values in the order of the layout's fields.

Variant Text(std::string text) {
    return text;
}
Variant Day(const Date& d) {
    // An invalid date becomes an empty value; the books use this for a document not fully settled
    // and for one not yet posted.
    return d.IsValid() ? Variant(d) : Variant(VariantEmpty{});
}
Variant Currency(Hal hal) {
    // Amount counts ten-thousandths, so one hundredth becomes 100 of them and nothing is rounded.
    return Amount::FromTenThousandths(hal * 100);
}
Variant Decimal(Hal hal) {
    return static_cast<double>(hal) / 100.0;
}
Variant Flag(bool set) {
    return VariantBool::From(set);
}
Variant Number(int n) {
    return static_cast<std::int32_t>(n);
}

// The layouts of the document tables, by DocumentKind.
constexpr std::array<const MoneyTableLayout*, kDocumentKinds> kDocumentLayouts = {
    &money_layout::kIssuedInvoices, &money_layout::kReceivedInvoices, &money_layout::kLiabilities,
    &money_layout::kReceivables};

fs::path TablePath(const fs::path& folder, const MoneyTableLayout& layout) {
    return folder / (std::string(layout.name) + ".dbf");
}

// Creates layout's table in folder and returns the stream of its records.
XBaseStream OpenTable(const fs::path& folder, const MoneyTableLayout& layout, Date lastUpdate) {
    return MoneyTableWriter(layout, lastUpdate).OpenStream(TablePath(folder, layout));
}

// A profile file written in code page 1250, as Money writes its own.
void WriteProfile(const fs::path& path, const std::vector<std::array<std::string, 3>>& entries) {
    ProfileFile file(path);
    for (const auto& [section, key, value] : entries) {
        file.SetString(EncodeCp1250(section), EncodeCp1250(key), EncodeCp1250(value));
    }
    if (!file.Save()) throw std::system_error(errno, std::generic_category(), "cannot write " + path.string());
}

// ---------------------------------------------------------------------------
// Writing the books

// The six document tables of one year folder, open as streams.
struct YearTables {
    YearTables(const fs::path& folder, Date lastUpdate)
        : issued(OpenTable(folder, money_layout::kIssuedInvoices, lastUpdate)),
          received(OpenTable(folder, money_layout::kReceivedInvoices, lastUpdate)),
          liabilities(OpenTable(folder, money_layout::kLiabilities, lastUpdate)),
          receivables(OpenTable(folder, money_layout::kReceivables, lastUpdate)),
          bank(OpenTable(folder, money_layout::kBankDocuments, lastUpdate)),
          cash(OpenTable(folder, money_layout::kCashDocuments, lastUpdate)) {}

    XBaseStream& Documents(int kind) {
        switch (kind) {
            case kIssued: return issued;
            case kReceived: return received;
            case kLiability: return liabilities;
            default: return receivables;
        }
    }

    // Closes every table, then reports the first failure.
    void Close() {
        std::exception_ptr failure;
        for (XBaseStream* s : {&issued, &received, &liabilities, &receivables, &bank, &cash}) {
            try {
                s->Close();
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        if (failure) std::rethrow_exception(failure);
    }

    XBaseStream issued;
    XBaseStream received;
    XBaseStream liabilities;
    XBaseStream receivables;
    XBaseStream bank;
    XBaseStream cash;
};

// A payment waiting for its day.
struct PendingPayment {
    Plan plan;
    std::uint64_t order;  // equal days keep the order of issue
};

// std::priority_queue puts the greatest element on top, so "less" here means later: the top is the
// payment with the earliest day and, within a day, the one queued first.
struct LaterFirstOut {
    bool operator()(const PendingPayment& a, const PendingPayment& b) const {
        if (a.plan.paidOn.Serial() != b.plan.paidOn.Serial()) return b.plan.paidOn < a.plan.paidOn;
        return a.order > b.order;
    }
};

// One bank or cash document as it goes into the books.
struct Payment {
    bool cash = false;
    int account = 0;  // bank account or cash desk
    Date day;         // invalid: a document not yet posted, which the import skips
    Hal amount = 0;   // positive
    bool expense = false;
    bool deleted = false;
    std::string symbol;
    std::string partner;
    std::string text;
    std::string centre;
    std::string job;
    std::string activity;
};

// Holds the state of the books as the days go by: the balances, the document counters of the open
// year and the queue of payments. One object writes one agenda, since Write starts from this state
// and uses it up.
class BookWriter {
public:
    BookWriter(const fs::path& folder, const DemoOptions& options, ProgressWindow* progress)
        : folder_(folder),
          options_(options),
          progress_(progress),
          stepper_(progress ? std::optional<ProgressStepper>(std::in_place, *progress, options.documents)
                            : std::nullopt),
          firstYear_(options.today.Year() - options.years + 1),
          calendar_(firstYear_, options.today),
          partners_(MakePartners(options.seed)),
          fillers_(StreamOf(options.seed, Stream::Fillers)) {
        // The calls below depend on one another: SplitDocuments needs the calendar, the planner
        // copies the counts, CountFillers asks the planner, and the opening balances use the
        // counts and the numbers of banks and desks.
        Random setup = StreamOf(options.seed, Stream::Setup);
        banks_ = setup.Chance(0.6) ? 3 : 2;
        desks_ = setup.Chance(0.5) ? 2 : 1;
        SplitDocuments();
        planner_.emplace(options.seed, calendar_, partners_, counts_, banks_, desks_);
        CountFillers();
        SetOpeningBalances();
    }

    DemoAgendaSummary Write() {
        XBaseWriter addressBook = MoneyTableWriter(money_layout::kAddressBook, options_.today);
        for (const Partner& p : partners_) {
            addressBook.AddRecord(
                {Number(p.number), Text(p.name), Text(p.ico), Text(p.town), Text(p.account), Text(p.bankCode)});
        }
        addressBook.Write(TablePath(folder_, money_layout::kAddressBook));
        summary_.records[money_layout::kAddressBook.name] = partners_.size();

        std::size_t workday = 0;
        // Goes through calendar days and not only workdays, so a last year that has reached no
        // further than its 1 January still gets its folder.
        for (Date day = calendar_.start; !(options_.today < day); day = day.AddDays(1)) {
            if (day.Year() != year_) OpenYear(day.Year());
            // Documents come before payments, as one issued and paid on the same day is queued and
            // posted at once. The fillers follow, so that they see the balances after the day's
            // payments.
            IssueDocuments(day);
            PostPayments(day);
            if (workday < calendar_.workdays.size() && calendar_.workdays[workday] == day) {
                // workday + 1 counts this day as over, so the quota includes it; after the last
                // workday it equals fillerCount_.
                PostFillers(day, ItemsBefore(workday + 1, fillerCount_, calendar_.workdays.size()));
                ++workday;
            }
        }
        CloseYear();
        summary_.documents = written_;
        return summary_;
    }

private:
    // Half the documents are invoices, liabilities and receivables; most of
    // the rest are their payments, and the remainder other bank and cash
    // documents (fees, cash purchases, transfers).
    void SplitDocuments() {
        const auto n = static_cast<std::uint64_t>(options_.documents);
        // For 1 010 documents primary is 505: 202 issued, 181 received, 80 liabilities and 40
        // receivables make 503, and the 2 lost in rounding are added to received, giving 183.
        const std::uint64_t primary = n / 2;
        counts_[kIssued] = primary * 40 / 100;
        counts_[kReceived] = primary * 36 / 100;
        counts_[kLiability] = calendar_.monthEnds.empty() ? 0 : primary * 16 / 100;
        counts_[kReceivable] = primary * 8 / 100;
        // Rounding and a year without a finished month leave the rest to received invoices.
        counts_[kReceived] +=
            primary - counts_[kIssued] - counts_[kReceived] - counts_[kLiability] - counts_[kReceivable];
    }

    // What is left after the documents and those of their payments that have
    // happened by today: known in advance because every fate is drawn from
    // the document's own random numbers.
    void CountFillers() {
        std::uint64_t documents = 0;
        std::uint64_t payments = 0;
        for (int kind = 0; kind < kDocumentKinds; ++kind) {
            for (std::uint64_t k = 0; k < counts_[static_cast<std::size_t>(kind)]; ++k) {
                ++documents;
                // A document has at most one payment, and the documents are at most half the
                // total, so the subtraction below cannot go under zero. Of 1 000 documents, 500
                // with 450 payments leave 50 fillers.
                if (planner_->Settled(planner_->Make(kind, k))) ++payments;
            }
        }
        fillerCount_ = static_cast<std::uint64_t>(options_.documents) - documents - payments;
    }

    // The books start with about a month and a half of sales on the banks
    // and a float in the cash desks.
    void SetOpeningBalances() {
        const double months = std::max(1.0, static_cast<double>(calendar_.workdays.size()) / 21.0);
        // 39 000 crowns is close to the mean of MakeIssued's usual amount, 26 000 * 1.21 *
        // e^(0.65^2 / 2), and 13 500 to that of MakeReceivable, 9 000 * e^(0.9^2 / 2), so these
        // figures go with the medians and spreads there.
        const double monthlySales =
            (static_cast<double>(counts_[kIssued]) * 39000.0 + static_cast<double>(counts_[kReceivable]) * 13500.0) /
            months;
        cashFloat_ = std::max<Hal>(30'000, std::llround(monthlySales * 0.04 / 1000.0) * 1000) * 100;
        // A fifth of the monthly sales divided among the banks, rounded to 10 000 crowns: 3 000
        // 000 crowns and three banks give 200 000. Rebalance treats it as the reserve of an
        // account.
        cushion_ = std::max<Hal>(50'000, std::llround(monthlySales * 0.2 / banks_ / 10000.0) * 10000) * 100;
        const auto& shares = banks_ == 3 ? kIncomeShareOfThree : kIncomeShareOfTwo;
        for (int i = 0; i < banks_; ++i) {
            const double opening = monthlySales * 1.5 * shares[static_cast<std::size_t>(i)];
            bankBalance_.push_back(std::max<Hal>(20'000, std::llround(opening / 100.0) * 100) * 100 + 3'715 * (i + 1));
        }
        for (int i = 0; i < desks_; ++i) deskBalance_.push_back(cashFloat_ / (i + 1) + 48'250);
    }

    void OpenYear(int year) {
        // The previous year's tables must be closed first, because tables_ is about to be replaced
        // and CloseYear is what adds their records to the summary.
        CloseYear();
        year_ = year;
        const fs::path folder = folder_ / Format("Rok.%04d", year);
        fs::create_directories(folder);
        WriteProfile(folder / "Rok.ini", {{"Global", "Účetní rok", std::to_string(year)}});

        // The running balances are written as the year's opening balances, so this has to happen
        // before the year's first Post.
        XBaseWriter accounts = MoneyTableWriter(money_layout::kAccounts, options_.today);
        for (int i = 0; i < banks_; ++i) {
            const AccountSeed& s = kBankSeeds[static_cast<std::size_t>(i)];
            accounts.AddRecord({Text(s.abbreviation), Text("U"), Text(s.description), Text(s.number), Text(s.bankCode),
                                Currency(bankBalance_[static_cast<std::size_t>(i)])});
        }
        for (int i = 0; i < desks_; ++i) {
            const AccountSeed& s = kDeskSeeds[static_cast<std::size_t>(i)];
            accounts.AddRecord({Text(s.abbreviation), Text("P"), Text(s.description), Text(""), Text(""),
                                Currency(deskBalance_[static_cast<std::size_t>(i)])});
        }
        accounts.Write(TablePath(folder, money_layout::kAccounts));
        summary_.records[money_layout::kAccounts.name] += static_cast<std::uint64_t>(banks_ + desks_);
        summary_.years.push_back(year);

        tables_.emplace(folder, options_.today);
        documentNumbers_.fill(0);
        bankNumbers_.assign(static_cast<std::size_t>(banks_), 0);
        // Two counters per desk, receipts at 2 * desk and expenses at 2 * desk + 1, as Post
        // computes them.
        cashNumbers_.assign(static_cast<std::size_t>(desks_) * 2, 0);
        if (progress_) progress_->SetFirstLine(Format("Zapisuji rok %i", year));
    }

    void CloseYear() {
        // Nothing is open yet when OpenYear calls this for the first year.
        if (!tables_) return;
        for (int kind = 0; kind < kDocumentKinds; ++kind) {
            summary_.records[kDocumentLayouts[static_cast<std::size_t>(kind)]->name] +=
                tables_->Documents(kind).RecordCount();
        }
        summary_.records[money_layout::kBankDocuments.name] += tables_->bank.RecordCount();
        summary_.records[money_layout::kCashDocuments.name] += tables_->cash.RecordCount();
        tables_->Close();
        tables_.reset();
    }

    void Count() {
        ++written_;
        // Documents, payments and fillers all count, so the progress ends at options.documents.
        if (stepper_) stepper_->Advance(static_cast<std::int64_t>(written_));
    }

    std::string Yy() const { return Format("%02d", year_ % 100); }

    std::string PartnerName(const Plan& p) const {
        return p.partner >= 0 ? partners_[static_cast<std::size_t>(p.partner)].name
                              : kEmployees[static_cast<std::size_t>(p.employee)];
    }
    int PartnerNumber(const Plan& p) const {
        return p.partner >= 0 ? partners_[static_cast<std::size_t>(p.partner)].number : 0;
    }
    std::string Job(const Plan& p) const {
        // The year is that of issue, not of the open folder, so a payment posted in a later year
        // carries the same code: job 7 issued in a year ending in 25 is Z25-007.
        return p.job < 0 ? std::string() : Format("Z%02d-%03d", p.issued.Year() % 100, p.job);
    }
    static std::string Symbol(std::uint64_t symbol) {
        return symbol == 0 ? std::string() : Format("%llu", static_cast<unsigned long long>(symbol));
    }

    void IssueDocuments(const Date& day) {
        for (int kind = 0; kind < kDocumentKinds; ++kind) {
            std::uint64_t& k = nextDocument_[static_cast<std::size_t>(kind)];
            // Works because IssueDay does not fall as k rises and Write visits all the issue days;
            // a day passed over would block this kind for the rest of the run.
            while (k < planner_->Count(kind) && planner_->IssueDay(kind, k) == day) {
                Plan plan = planner_->Make(kind, k++);
                WriteDocument(plan);
                // Settled is asked before the plan is moved away. A payment planned for after
                // today is not queued, and its document stays open.
                if (planner_->Settled(plan)) pending_.push(PendingPayment{std::move(plan), order_++});
            }
        }
    }

    void WriteDocument(Plan& plan) {
        const int number = ++documentNumbers_[static_cast<std::size_t>(plan.kind)];
        const std::string doklad =
            kDocumentPrefixes[static_cast<std::size_t>(plan.kind)] + Yy() + Format("%06d", number);
        // Our own invoices carry their number as the variable symbol.
        if (plan.kind == kIssued) {
            // Invoice 123 of a year ending in 25 is FV25000123 and gets 25 * 100 000 000 + 123 =
            // 2500000123. PostPayments reads the symbol from the plan, hence the change to the
            // plan itself.
            plan.symbol = static_cast<std::uint64_t>(year_ % 100) * std::uint64_t{100'000'000} +
                          static_cast<std::uint64_t>(number);
        }
        // The record shows the state as of today and not as of the day of issue: a payment made
        // months later already lowers the open amount here, and PostPayments adds the matching
        // bank or cash document when its day comes.
        const bool settled = planner_->Settled(plan);
        const Hal open = plan.total - (settled ? plan.paid : 0);
        const Date settledOn = settled && open == 0 ? plan.paidOn : Date();
        const std::string centre = kCentres[static_cast<std::size_t>(plan.centre)];
        const std::string activity = kActivities[static_cast<std::size_t>(plan.activity)];
        XBaseStream& table = tables_->Documents(plan.kind);
        switch (plan.kind) {
            case kIssued:
                // The values must follow the order of the table's layout. The four kinds differ in
                // whether a settlement day is stored, in the type of the amounts and in how the
                // deleted flag is written.
                table.Append({Text(doklad), Text(Symbol(plan.symbol)), Number(PartnerNumber(plan)),
                              Text(PartnerName(plan)), Day(plan.issued), Day(plan.taxDay), Day(plan.due),
                              Day(settledOn), Currency(plan.total), Currency(open), Text(centre), Text(Job(plan)),
                              Text(activity), Text(plan.text), Flag(plan.storno),
                              plan.deletedIsNull ? Variant(VariantNull{}) : Flag(plan.deleted)});
                break;
            case kReceived:
                table.Append({Text(doklad), Text(Symbol(plan.symbol)), Number(PartnerNumber(plan)),
                              Text(PartnerName(plan)), Day(plan.issued), Day(plan.taxDay), Day(plan.due),
                              Day(settledOn), Decimal(plan.total), Decimal(open), Text(centre), Text(Job(plan)),
                              Text(activity), Text(plan.text), Flag(plan.storno), Number(plan.deleted ? 1 : 0)});
                break;
            case kLiability:
                table.Append({Text(doklad), Text(Symbol(plan.symbol)), Number(PartnerNumber(plan)),
                              Text(PartnerName(plan)), Day(plan.issued), Day(plan.taxDay), Day(plan.due),
                              Currency(plan.total), Currency(open), Text(centre), Text(""), Text("SPRAVA"),
                              Text(plan.text), Flag(plan.storno),
                              plan.deletedIsNull ? Variant(VariantNull{}) : Flag(plan.deleted)});
                break;
            default:
                table.Append({Text(doklad), Text(Symbol(plan.symbol)), Number(PartnerNumber(plan)),
                              Text(PartnerName(plan)), Day(plan.issued), Day(plan.taxDay), Day(plan.due),
                              Decimal(plan.total), Decimal(open), Text(centre), Text(Job(plan)), Text(activity),
                              Text(plan.text), Flag(plan.storno), Flag(plan.deleted), Text(ReminderNote(plan, open))});
                break;
        }
        Count();
        // PostPayments quotes the number in the payment's text, so it has to be set before
        // IssueDocuments queues the plan.
        plan.number = doklad;
    }

    // The note Money's users keep on a receivable they had to chase.
    std::string ReminderNote(const Plan& plan, Hal open) const {
        const Date reminded = plan.due.AddDays(10);
        // An open document was chased if the reminder day lies before today, a settled one if it
        // came before the payment: due on the 1st and paid on the 21st, it was reminded on the
        // 11th.
        const bool chased = open != 0 ? reminded < options_.today : reminded < plan.paidOn;
        if (!chased || plan.storno) return {};
        std::string note = "Upomínka odeslána " + FormatDate(reminded) + ".";
        if (open != 0 && reminded.AddDays(30) < options_.today) note += "\r\nDruhá upomínka, předáno k vymáhání.";
        return note;
    }

    void PostPayments(const Date& day) {
        while (!pending_.empty() && !(day < pending_.top().plan.paidOn)) {
            // Refers to the queue's top element, so all that the payment needs has to be copied
            // before pop.
            const Plan& plan = pending_.top().plan;
            // Issued invoices and receivables bring money when paid is positive, so a credit note
            // makes the comparison false and is an expense; for received invoices and liabilities
            // a positive payment gives false as well. paid is not 0 here, as only settled plans
            // are queued.
            const bool income = (plan.kind == kIssued || plan.kind == kReceivable) == (plan.paid > 0);
            Payment pay;
            pay.cash = plan.cash;
            // An expense leaves the account that is fullest at this moment, so the choice depends
            // on the order of posting.
            pay.account = plan.cash ? plan.desk : (income ? plan.incomeAccount : RichestBank());
            pay.day = day;
            pay.amount = plan.paid < 0 ? -plan.paid : plan.paid;
            pay.expense = !income;
            pay.symbol = Symbol(plan.symbol);
            pay.partner = PartnerName(plan);
            const bool partly = plan.paid != plan.total;
            pay.text = std::string(partly ? "Částečná úhrada " : "Úhrada ") + plan.number;
            pay.centre = kCentres[static_cast<std::size_t>(plan.centre)];
            pay.job = Job(plan);
            pay.activity = kActivities[static_cast<std::size_t>(plan.activity)];
            pending_.pop();
            Post(pay);
        }
    }

    int RichestBank() const {
        return static_cast<int>(std::max_element(bankBalance_.begin(), bankBalance_.end()) - bankBalance_.begin());
    }

    // Writes a bank or cash document and moves the balance the import will
    // see: a deleted or undated document moves nothing.
    void Post(const Payment& pay) {
        const auto account = static_cast<std::size_t>(pay.account);
        Hal& balance = pay.cash ? deskBalance_[account] : bankBalance_[account];
        if (!pay.deleted && pay.day.IsValid()) balance += pay.expense ? -pay.amount : pay.amount;
        // A document without a posting day still needs a day in the two columns before it and
        // takes today's, whatever day is being written.
        const Date statementDay = pay.day.IsValid() ? pay.day : options_.today;
        if (pay.cash) {
            const std::size_t counter = account * 2 + (pay.expense ? 1 : 0);
            const std::string doklad = std::string(pay.expense ? "PV" : "PP") + kDeskSeeds[account].documentPrefix +
                                       Yy() + Format("%06d", ++cashNumbers_[counter]);
            tables_->cash.Append({Text(kDeskSeeds[account].abbreviation), Text(doklad), Text(pay.symbol),
                                  Text(pay.partner), Day(statementDay), Day(statementDay), Day(pay.day),
                                  Decimal(pay.amount), Number(pay.expense ? -1 : 0), Flag(pay.deleted),
                                  Text(pay.centre), Text(pay.job), Text(pay.activity), Text(pay.text)});
        } else {
            const std::string doklad =
                kBankSeeds[account].documentPrefix + Yy() + Format("%06d", ++bankNumbers_[account]);
            tables_->bank.Append({Text(kBankSeeds[account].abbreviation), Text(doklad), Text(pay.symbol),
                                  Text(pay.partner), Day(statementDay), Day(statementDay), Day(pay.day),
                                  Currency(pay.amount), Flag(pay.expense), Flag(pay.deleted), Text(pay.centre),
                                  Text(pay.job), Text(pay.activity), Text(pay.text)});
        }
        Count();
    }

    Payment Other(bool cash, int account, const Date& day, Hal amount, bool expense, std::string text) const {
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

    // The other bank and cash documents, up to `quota` of them by the end of
    // this workday. A pair (a withdrawal, a transfer) that keeps the desks
    // and accounts in funds may take one document of the next day's quota;
    // the last day never goes beyond the total.
    void PostFillers(const Date& day, std::uint64_t quota) {
        // quota counts from the start of the books, not from this day. After a pair has gone one
        // over, the loop does not run until the quota has caught up.
        while (fillersPosted_ < quota) {
            // Compared with the total and not with the quota, since the total is the limit that a
            // pair must not exceed.
            if (fillerCount_ - fillersPosted_ >= 2 && Rebalance(day)) {
                fillersPosted_ += 2;
                continue;
            }
            PostOneFiller(day);
            ++fillersPosted_;
        }
    }

    bool Rebalance(const Date& day) {
        const std::size_t richest = static_cast<std::size_t>(RichestBank());
        for (std::size_t d = 0; d < deskBalance_.size(); ++d) {
            // A withdrawal needs a desk below 30 % of the float and a bank that holds more than
            // float and reserve together; without such a bank the desk waits.
            if (deskBalance_[d] < cashFloat_ * 3 / 10 && bankBalance_[richest] > cashFloat_ + cushion_) {
                // The missing sum is cut to whole thousands of crowns and one thousand added: with
                // a float of 30 000 and 5 000 in the desk it is 25 000 + 1 000 = 26 000, which
                // lifts the desk just above the float.
                const Hal amount = (cashFloat_ - deskBalance_[d]) / 100'000 * 100'000 + 100'000;
                Post(Other(false, static_cast<int>(richest), day, amount, true, "Výběr hotovosti do pokladny"));
                Post(Other(true, static_cast<int>(d), day, amount, false, "Příjem hotovosti z banky"));
                return true;
            }
            if (deskBalance_[d] > cashFloat_ * 3) {
                // Rounded down here, so the desk keeps at least its float: 95 500 crowns against
                // 30 000 gives 65 000 and leaves 30 500.
                const Hal amount = (deskBalance_[d] - cashFloat_) / 100'000 * 100'000;
                Post(Other(true, static_cast<int>(d), day, amount, true, "Odvod hotovosti do banky"));
                Post(Other(false, 0, day, amount, false, "Vklad hotovosti z pokladny"));
                return true;
            }
        }
        for (std::size_t b = 0; b < bankBalance_.size(); ++b) {
            if (b == richest || bankBalance_[b] >= 0) continue;
            // Covers the debt and the reserve in steps of 10 000 crowns: at -12 345 with a reserve
            // of 50 000 the need is 62 345, and 60 000 + 10 000 = 70 000 is sent.
            const Hal amount = (-bankBalance_[b] + cushion_) / 1'000'000 * 1'000'000 + 1'000'000;
            // The giving account must keep its own reserve. If it cannot, nothing is posted and
            // PostOneFiller covers a debt with credit.
            if (bankBalance_[richest] < amount + cushion_) return false;
            const std::string to = kBankSeeds[b].abbreviation;
            const std::string from = kBankSeeds[richest].abbreviation;
            // Both halves carry one amount and day, so the sum over the accounts does not change;
            // PostFillers counts the true result as two documents.
            Post(Other(false, static_cast<int>(richest), day, amount, true, "Převod na účet " + to));
            Post(Other(false, static_cast<int>(b), day, amount, false, "Převod z účtu " + from));
            return true;
        }
        return false;
    }

    void PostOneFiller(const Date& day) {
        static constexpr std::array<const char*, 4> kCardTexts = {
            "Platba kartou – PHM", "Platba kartou – parkovné", "Platba kartou – jízdenky", "Platba kartou – ubytování"};
        static constexpr std::array<const char*, 8> kCashExpenseTexts = {
            "Poštovné",        "Kancelářské potřeby", "Občerstvení – porada",     "Parkovné",
            "Drobný materiál", "PHM – hotově",        "Kolky a správní poplatky", "Čisticí prostředky"};
        Random& r = fillers_;
        const int bank = static_cast<int>(r.Below(bankBalance_.size()));
        const int desk = static_cast<int>(r.Below(deskBalance_.size()));
        const double u = r.Unit();
        // An account that a transfer could not cover draws on the credit line.
        for (std::size_t b = 0; b < bankBalance_.size(); ++b) {
            if (bankBalance_[b] < 0) {
                const Hal amount = (-bankBalance_[b] + cushion_) / 1'000'000 * 1'000'000 + 1'000'000;
                Post(Other(false, static_cast<int>(b), day, amount, false, "Čerpání provozního úvěru"));
                return;
            }
        }
        // The bounds are cumulative: 25 % fees, 8 % interest, 47 % small expenses, 12 % cash
        // sales, 4 % cancelled statements, 2 % unposted payments and 2 % cancelled cash documents.
        if (u < 0.25) {
            Post(Other(false, bank, day, r.Between(85, 450) * 100, true, "Poplatky za vedení účtu"));
        } else if (u < 0.33) {
            // Not multiplied by 100, unlike the other amounts: the draw is in hundredths already,
            // 3 to 250 crowns.
            Post(Other(false, bank, day, r.Between(300, 25'000), false, "Připsané úroky"));
        } else if (u < 0.80) {
            const Hal amount = r.Between(80, 3'500) * 100;
            // Below 0.45 the card is chosen outright; above that cash is, if the desk holds the
            // amount, so this expense cannot push a desk below zero.
            const bool card = u < 0.45 || deskBalance_[static_cast<std::size_t>(desk)] < amount;
            Post(card ? Other(false, bank, day, amount, true, r.Pick(kCardTexts))
                      : Other(true, desk, day, amount, true, r.Pick(kCashExpenseTexts)));
        } else if (u < 0.92) {
            Post(Other(true, desk, day, r.Between(500, 15'000) * 100, false, "Tržba za hotové"));
        } else if (u < 0.96) {
            Payment pay = Other(false, bank, day, r.Between(500, 50'000) * 100, r.Chance(0.5),
                                "Chybně zaúčtovaný výpis – zrušeno");
            pay.deleted = true;
            Post(pay);
        } else if (u < 0.98) {
            // Date() is invalid, which makes this a document not yet posted: it is stored with an
            // empty posting day and moves no balance.
            Post(Other(false, bank, Date(), r.Between(500, 20'000) * 100, false,
                       "Neidentifikovaná platba – k zaúčtování"));
        } else {
            Payment pay = Other(true, desk, day, r.Between(80, 2'000) * 100, true, "Stornovaný pokladní doklad");
            pay.deleted = true;
            Post(pay);
        }
    }

    const fs::path folder_;
    const DemoOptions options_;
    ProgressWindow* progress_;
    std::optional<ProgressStepper> stepper_;
    const int firstYear_;
    const Calendar calendar_;
    const std::vector<Partner> partners_;
    Random fillers_;
    int banks_ = 3;
    int desks_ = 1;
    std::array<std::uint64_t, kDocumentKinds> counts_{};
    // Optional because it can only be built once counts_ is filled. It refers to calendar_ and
    // partners_ in this object, so the planner in a copy of the writer would still point at the
    // original.
    std::optional<Planner> planner_;
    std::uint64_t fillerCount_ = 0;
    std::uint64_t fillersPosted_ = 0;
    Hal cashFloat_ = 0;
    Hal cushion_ = 0;
    std::vector<Hal> bankBalance_;
    std::vector<Hal> deskBalance_;

    int year_ = 0;
    std::optional<YearTables> tables_;
    std::array<int, kDocumentKinds> documentNumbers_{};
    std::vector<int> bankNumbers_;
    std::vector<int> cashNumbers_;
    std::array<std::uint64_t, kDocumentKinds> nextDocument_{};
    // Payments may wait across the end of a year and then go into the new year's tables.
    std::priority_queue<PendingPayment, std::vector<PendingPayment>, LaterFirstOut> pending_;
    std::uint64_t order_ = 0;
    std::uint64_t written_ = 0;
    DemoAgendaSummary summary_;
};

std::string FolderText(const fs::path& folder) {
    return folder.string();
}

void CheckOptions(const DemoOptions& options) {
    if (options.years < kDemoMinYears || options.years > kDemoMaxYears) {
        throw std::invalid_argument("demo agenda: years out of range");
    }
    if (options.documents < kDemoMinDocuments || options.documents > kDemoMaxDocuments) {
        throw std::invalid_argument("demo agenda: documents out of range");
    }
    if (options.seed < 0) throw std::invalid_argument("demo agenda: negative seed");
    // Validity is tested before the year is used. The first year counts too: 4 years ending in
    // 1902 would start in 1899 and are refused.
    if (!options.today.IsValid() || options.today.Year() - options.years + 1 < 1900 || options.today.Year() > 2155) {
        throw std::invalid_argument("demo agenda: today out of range");
    }
}

// Refuses a folder that already holds an agenda, or is no folder.
void CheckFolder(const fs::path& folder) {
    // With an error code the call does not throw; a path that does not exist simply ends the
    // check, as WriteDemoAgenda creates the folder.
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) return;
    if (!fs::is_directory(status)) {
        throw DemoAgendaError("\"" + FolderText(folder) + "\" není adresář, demo agendu do něj nelze zapsat.");
    }
    // An error ends the loop, whether it comes from opening the folder or from a step, and is
    // reported after it.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (EqualsIgnoringCase(it->path().filename().string(), "Agenda.ini")) {
            throw DemoAgendaError("Adresář \"" + FolderText(folder) + "\" už obsahuje agendu Money (" +
                                  it->path().filename().string() +
                                  "). Demo agendu zapisuji jen do nového nebo prázdného adresáře.");
        }
    }
    if (error) {
        throw DemoAgendaError("Adresář \"" + FolderText(folder) + "\" nelze přečíst: " + error.message());
    }
}

int Usage() {
    std::cerr << "usage: brisvale-cli demo AGENDA [--years N] [--documents N] [--seed N] [--today YYYY-MM-DD]\n";
    return 2;
}

}  // namespace

DemoAgendaSummary WriteDemoAgenda(const std::filesystem::path& folder, const DemoOptions& options,
                                  ProgressWindow* progress) {
    // The checks stand outside the try block, so their exceptions reach the caller as thrown, and
    // nothing has been written by then.
    CheckOptions(options);
    CheckFolder(folder);
    try {
        fs::create_directories(folder);
        if (progress) {
            progress->SetRange(0, kProgressRange);
            progress->SetPosition(0);
        }
        BookWriter books(folder, options, progress);
        DemoAgendaSummary summary = books.Write();
        // Written last: if the books fail before this, the folder holds no Agenda.ini from this
        // run, and CheckFolder lets another run write into it.
        WriteProfile(folder / "Agenda.ini", {{"Údaje o firmě", "Název", kDemoAgendaName},
                                             {"Údaje o firmě", "IČO", "27184521"},
                                             {"Údaje o firmě", "Obec", "Brno"}});
        return summary;
    } catch (const std::system_error& error) {
        throw DemoAgendaError("Demo agendu do adresáře \"" + FolderText(folder) + "\" nelze zapsat: " + error.what());
    }
}

int RunDemoCommand(const std::vector<std::string>& args, UserInterface& ui, Date today) {
    const std::optional<Arguments> parsed = Arguments::Parse(args, {"years", "documents", "seed", "today"});
    if (!parsed || parsed->positional.size() != 1 || parsed->positional[0].empty()) return Usage();
    const std::optional<int> years = parsed->Number("years", kDemoDefaultYears, kDemoMinYears, kDemoMaxYears);
    const std::optional<int> documents =
        parsed->Number("documents", kDemoDefaultDocuments, kDemoMinDocuments, kDemoMaxDocuments);
    const std::optional<int> seed = parsed->Number("seed", kDemoDefaultSeed, 0, std::numeric_limits<int>::max());
    if (!years || !documents || !seed) return Usage();
    if (parsed->options.contains("today")) {
        // A fixed day makes the whole agenda reproducible, for golden files.
        const std::optional<Date> fixed = ParseIsoDay(parsed->options.at("today"));
        if (!fixed) return Usage();
        today = *fixed;
    }
    const DemoOptions options{*years, *documents, *seed, today};
    const fs::path folder = parsed->positional[0];
    try {
        std::unique_ptr<ProgressWindow> progress = ui.OpenProgress("Zápis demo agendy", false);
        const DemoAgendaSummary summary = WriteDemoAgenda(folder, options, progress.get());
        // The window object is destroyed before the summary is printed. On an exception the
        // unique_ptr does the same before a handler shows its message.
        progress.reset();
        std::cout << "Demo agenda \"" << kDemoAgendaName << "\": " << summary.documents << " dokladů v letech "
                  << summary.years.front() << "–" << summary.years.back() << ", adresář " << folder.string() << "\n";
        return 0;
    } catch (const DemoAgendaError& error) {
        ui.ShowMessage(error.what(), MessageIcon::Stop);
        return 1;
    } catch (const std::invalid_argument&) {
        // Only today can be out of range here: a clock far outside the calendar.
        ui.ShowMessage("Dnešní datum je mimo rozsah, který demo agenda umí zapsat.", MessageIcon::Stop);
        return 1;
    }
}

Date LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct and not a shared one; tm_year counts from 1900 and
    // tm_mon from 0, hence the corrections below.
    localtime_r(&now, &local);
    return Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace brisvale
