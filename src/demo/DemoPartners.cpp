/*
 * Turns a fixed table of names, towns and roles into the partner list of the demo agenda, and
 * writes that list out as its address book. MakePartners walks the table in order and draws what a
 * row lacks, the partner number, company number and bank account, from one random stream, so the
 * result depends on the seed and on the order of the draws. WriteAddressBook then stores the
 * finished list, one record per partner.
 */
#include "demo/DemoPartners.h"

#include "demo/DemoRandom.h"
#include "demo/DemoTables.h"
#include "demo/MoneyLayouts.h"

namespace brisvale::demo {

namespace {

struct PartnerSeed {
    const char* name;
    const char* town;
    Role role;
    const char* purchase;  // what we buy from a supplier, or pay an institution for
    bool monthly;          // its invoices name the month
};

// The order matters: customers stand at 0 to 21, suppliers at 22 to 35, institutions at 36 to 39.
// MakePartners picks from the first two ranges by plain numbers and the header names single
// positions, so adding or moving a row means changing both.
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

// Stops the build when rows have shifted and a named index lands on another role. Only roles are
// compared, so the indexes need a look after suppliers change places.
static_assert(kPartnerSeeds[kEnergySupplier].role == Role::Supplier &&
              kPartnerSeeds[kLandlord].role == Role::Supplier && kPartnerSeeds[kLeasing].role == Role::Supplier &&
              kPartnerSeeds[kInsurer].role == Role::Supplier);
static_assert(kPartnerSeeds[kTaxOffice].role == Role::Institution &&
              kPartnerSeeds[kSocialSecurity].role == Role::Institution &&
              kPartnerSeeds[kHealthInsurance].role == Role::Institution &&
              kPartnerSeeds[kCustomsOffice].role == Role::Institution);

// Repeated codes act as weights: Pick draws each slot alike, so 0800, in three of the 14 places,
// comes up three times as often as 0600.
constexpr std::array<const char*, 14> kBankCodes = {"0100", "0300", "0800", "2010", "0600", "5500", "2700",
                                                    "6210", "3030", "0100", "0800", "0300", "2010", "0800"};

// A Czech company number: seven digits and the modulo-11 check digit.
std::string CompanyNumber(Random& r) {
    std::string digits;
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
        // A first digit of at least 1 keeps the number free of leading zeros.
        const int d = i == 0 ? r.Between(1, 9) : r.Between(0, 9);
        digits += static_cast<char>('0' + d);
        sum += d * (8 - i);
    }
    // The weights ran from 8 down to 2. The digits 1000000 give the sum 8 and the check digit (11
    // - 8) % 10 = 3, so 10000003. The last % 10 folds the two-digit results: remainder 0 gives 11,
    // so 1, and remainder 1 gives 10, so 0.
    const int check = (11 - sum % 11) % 10;
    return digits + static_cast<char>('0' + check);
}

// Gives 7 to 10 digits, the first never 0, and in about three cases of ten a prefix before a
// hyphen.
std::string AccountNumber(Random& r) {
    std::string number = std::to_string(r.Between(1, 9));
    const int length = r.Between(6, 9);
    for (int i = 0; i < length; ++i) number += static_cast<char>('0' + r.Between(0, 9));
    if (r.Chance(0.3)) number = std::to_string(r.Between(19, 86000)) + "-" + number;
    return number;
}

}  // namespace

std::vector<Partner> MakePartners(int seed) {
    Random r = StreamOf(seed, Stream::Partners);
    std::vector<Partner> partners;
    for (std::size_t i = 0; i < kPartnerSeeds.size(); ++i) {
        const PartnerSeed& s = kPartnerSeeds[i];
        Partner p;
        // Each row has a block of three numbers, so they leave gaps but never collide: row 0 draws
        // from 101 to 103, row 1 from 104 to 106.
        p.number = 101 + static_cast<int>(i) * 3 + r.Between(0, 2);
        p.name = s.name;
        p.ico = CompanyNumber(r);
        p.town = s.town;
        p.role = s.role;
        p.purchase = s.purchase;
        p.monthly = s.monthly;
        p.account = AccountNumber(r);
        // Institutions make no draw here, so changing a row's role also shifts the random values
        // of the rows after it.
        p.bankCode = s.role == Role::Institution ? "0710" : r.Pick(kBankCodes);
        partners.push_back(std::move(p));
    }
    // Some customers give no account, and one address holds an account of
    // blanks, as typed into Money by mistake.
    for (int k = 0; k < 3; ++k) {
        // The same customer may come up again, so one to three of them end up without an account.
        Partner& p = partners[r.Below(22)];
        p.account.clear();
        p.bankCode.clear();
    }
    // One of the 14 suppliers. Its bank code stays beside the blank account.
    Partner& blanks = partners[22 + r.Below(14)];
    blanks.account = "          ";
    return partners;
}

void WriteAddressBook(const std::filesystem::path& folder, const std::vector<Partner>& partners, Date lastUpdate) {
    XBaseWriter addressBook = MoneyTableWriter(money_layout::kAddressBook, lastUpdate);
    for (const Partner& p : partners) {
        // The values carry no field names, so their order has to follow the columns of the layout.
        addressBook.AddRecord(
            {Number(p.number), Text(p.name), Text(p.ico), Text(p.town), Text(p.account), Text(p.bankCode)});
    }
    addressBook.Write(TablePath(folder, money_layout::kAddressBook));
}

}  // namespace brisvale::demo
