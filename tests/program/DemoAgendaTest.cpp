// The demo agenda as the import will meet it: read back through the
// project's xBase reader and profile functions, never through the writer's
// own idea of the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/DemoCommand.h"
#include "common/CodePage.h"
#include "common/ProfileFile.h"
#include "common/TextCase.h"
#include "demo/DemoAgenda.h"
#include "import/XBaseFormat.h"
#include "import/XBaseTable.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

namespace fs = std::filesystem;
using test::RecordingUserInterface;
using test::TempFolder;

// A fixed day in place of the clock: three year folders then run from 2023 to 2025, and the dates,
// windows and counts expected below stay the same on every run.
const Date kToday = Date::FromYmd(2025, 3, 12);

// The tables whose records count as documents. Their record counts over all years must add up to
// the number of documents asked for; the address book and the account list stay out of that sum.
const std::vector<std::string> kDocumentTables = {"VFaktury", "PFaktury", "KnihZav",
                                                  "KnihPohl", "BankKnih", "PoklKnih"};

// The fields the import reads, table by table.
const std::map<std::string, std::vector<std::string>> kImportedFields = {
    {"AdresarF", {"Cislo", "Ucet", "KodBanky"}},
    {"VFaktury",
     {"Doklad", "VarSymbol", "O_NazevOb", "Odberatel", "Vystaveno", "PlnenoDPH", "Splatno", "Uhrazeno", "KUhradeSDP",
      "Proplatit", "Stredisko", "Zakazka", "Cinnost", "Popis", "Storno", "FlagDel"}},
    {"PFaktury",
     {"Doklad", "VarSymbol", "D_NazevOb", "Dodavatel", "Vystaveno", "PlnenoDPH", "Splatno", "Uhrazeno", "KUhradeSDP",
      "Proplatit", "Stredisko", "Zakazka", "Cinnost", "Popis", "Storno", "FlagDel"}},
    {"KnihZav",
     {"Doklad", "VarSym", "AdNazev", "AdCislo", "DatVyst", "DatPln", "DatSpl", "Celkem", "UhZbyva", "Stred", "Zakazka",
      "Cinnost", "Popis", "Storno", "Del"}},
    {"KnihPohl",
     {"Doklad", "VarSym", "AdNazev", "AdCislo", "DatVyst", "DatPln", "DatSpl", "Celkem", "UhZbyva", "Stred", "Zakazka",
      "Cinnost", "Popis", "Storno", "Del"}},
    {"BankKnih",
     {"Ucet", "Doklad", "VarSym", "AdNazev", "DatVyst", "DatPln", "DatPlat", "Celkem", "Vydej", "Del", "Stred",
      "Zakazka", "Cinnost", "Popis"}},
    {"PoklKnih",
     {"Pokl", "Doklad", "VarSym", "AdNazev", "DatVyst", "DatPln", "DatPlat", "Celkem", "Vydej", "Del", "Stred",
      "Zakazka", "Cinnost", "Popis"}},
    {"SzUcPokl", {"Zkrat", "UcPokl", "Popis", "PocStav"}},
};

// Arguments left out give seed 1 and kToday, so a test names just the values it is about. The
// order follows the members of DemoOptions, which is filled by position.
DemoOptions Options(int years, int documents, int seed = 1, Date today = kToday) {
    return DemoOptions{years, documents, seed, today};
}

using Row = std::map<std::string, Variant>;

// Every record that is not deleted, with the fields the import reads.
std::vector<Row> ReadRows(const fs::path& folder, const std::string& table) {
    // The table must have an entry in kImportedFields, since at() throws for a name it does not
    // know. Other columns, such as Firma in AdresarF, are not in the rows, and a test that needs
    // one opens the table itself.
    XBaseTable t;
    t.Open(XBaseTable::FindTableFile(folder, table));
    std::vector<Row> rows;
    for (; !t.AtEnd(); t.MoveNext()) {
        Row row;
        for (const std::string& field : kImportedFields.at(table)) row[field] = t.FieldValue(field);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Takes the count from the reader without walking the records, so it needs no field list and stays
// quick for the cases with many documents.
std::uint32_t RecordCount(const fs::path& folder, const std::string& table) {
    XBaseTable t;
    t.Open(XBaseTable::FindTableFile(folder, table));
    return t.RecordCount();
}

// The year folders in the order of their names, as the import takes them.
std::vector<fs::path> YearFolders(const fs::path& agenda) {
    // A directory iterator gives its entries in no set order, so the sort is what makes the result
    // usable: tests take back() as the current year and carry balances from one folder to the
    // next. Both the prefix test and the comparison fold case, so Rok.2024 and ROK.2025 would
    // still be found and stand in order of their years.
    std::vector<fs::path> folders;
    for (const fs::directory_entry& e : fs::directory_iterator(agenda)) {
        if (e.is_directory() && FoldCase(e.path().filename().string()).rfind("rok.", 0) == 0)
            folders.push_back(e.path());
    }
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return FoldCase(a.filename().string()) < FoldCase(b.filename().string());
    });
    return folders;
}

// The profile holds Windows-1250 bytes, so the section and key are encoded before the lookup. A
// missing key gives 0, which matches no expected year and so fails the test.
int AccountingYear(const fs::path& yearFolder) {
    return ReadProfileInt(yearFolder / "Rok.ini", EncodeCp1250("Global"), EncodeCp1250("Účetní rok"), 0);
}

// Null and every other type come back as an empty string, so a caller cannot tell a null field
// from an empty one here.
std::string TextOf(const Variant& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

// Anything that is not a date, null included, becomes an empty Date. Callers ask IsValid() first
// where a missing date is allowed, as with bank documents not yet posted.
Date DateOf(const Variant& v) {
    const auto* d = std::get_if<Date>(&v);
    return d ? *d : Date();
}

// Money in hundredths, from currency or from a number field with decimals.
std::int64_t HalOf(const Variant& v) {
    // An Amount counts ten-thousandths, so 12.34 is held as 123400 and gives 1234. A double has to
    // be rounded, not cut: 0.29 * 100 comes out just below 29. An integer is whole units, widened
    // before the multiplication so that it cannot overflow. Null or text fails the test and yields
    // 0.
    if (const auto* a = std::get_if<Amount>(&v)) return a->value / 100;
    if (const auto* d = std::get_if<double>(&v)) return std::llround(*d * 100.0);
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::int64_t{*i} * 100;
    ADD_FAILURE() << "not an amount";
    return 0;
}

// A flag as the import reads it: set when non-zero, never when null.
bool IsSet(const Variant& v) {
    // Looks at the raw value and not at IsTrue(), so any non-zero value counts as set. Null
    // matches neither alternative and falls through to false.
    if (const auto* b = std::get_if<VariantBool>(&v)) return b->raw != 0;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i != 0;
    return false;
}

// Vydej counts only as -1.
bool IsExpense(const Variant& v) {
    // Stricter than IsSet: the number 1 is set, yet it is no expense. The balance and payment
    // tests take the sign of an amount from this.
    if (const auto* b = std::get_if<VariantBool>(&v)) return b->IsTrue();
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i == -1;
    return false;
}

// Keeps the temporary folder together with what the writer reported about it. Path() is built from
// folder, so a test holds on to the Agenda for as long as it reads the files.
struct Agenda {
    TempFolder folder;
    DemoAgendaSummary summary;
    fs::path Path() const { return folder / "Agenda.Demo"; }
};

// The target folder does not exist beforehand; the writer has to create it. An exception from the
// writer passes through to the test and fails it.
std::unique_ptr<Agenda> WriteAgenda(const DemoOptions& options) {
    auto agenda = std::make_unique<Agenda>();
    agenda->summary = WriteDemoAgenda(agenda->Path(), options);
    return agenda;
}

// The rows of one table over all year folders.
std::vector<Row> AllRows(const fs::path& agenda, const std::string& table) {
    // Rows come year by year, oldest first, and in file order within a year.
    // PaymentsSettleTheInvoicesTheyName depends on this, as a later payment overwrites the date of
    // an earlier one. The rows do not say which year they came from.
    std::vector<Row> rows;
    for (const fs::path& year : YearFolders(agenda)) {
        for (Row& r : ReadRows(year, table)) rows.push_back(std::move(r));
    }
    return rows;
}

// Every file under folder with its bytes, by path relative to folder.
std::map<std::string, std::string> Files(const fs::path& folder) {
    // Relative paths as keys let agendas in two different temporary folders compare equal.
    // Directories are not recorded, so an empty one would go unnoticed.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = test::ReadFile(e.path());
    }
    return files;
}

// ---------------------------------------------------------------------------
// Files and fields

TEST(DemoAgendaFiles, EveryYearFolderHoldsTheTablesWithTheFieldsTheImportReads) {
    const auto agenda = WriteAgenda(Options(3, 2000));
    const std::vector<fs::path> years = YearFolders(agenda->Path());
    ASSERT_EQ(years.size(), 3u);
    // Collects the first byte of each year table, which marks the dBase or FoxPro variant. The
    // cast to unsigned char matters because markers above 127 would otherwise turn negative where
    // char is signed. The final comparison asks for exactly three variants: one missing fails just
    // as an unexpected one does.
    std::set<int> versions;
    for (const fs::path& year : years) {
        for (const auto& [table, fields] : kImportedFields) {
            // The address book lies in the agenda folder and not in the year folders, so it is
            // checked separately after the loop.
            if (table == "AdresarF") continue;
            SCOPED_TRACE(year.filename().string() + "/" + table);
            const fs::path file = XBaseTable::FindTableFile(year, table);
            // An empty path means the table was not found. The test stops here, since opening it
            // would only hide the real cause.
            ASSERT_FALSE(file.empty());
            XBaseTable t;
            t.Open(file);
            for (const std::string& field : fields) EXPECT_TRUE(t.HasField(field)) << field;
            versions.insert(static_cast<unsigned char>(test::ReadFile(file).at(0)));
        }
    }
    XBaseTable addresses;
    addresses.Open(XBaseTable::FindTableFile(agenda->Path(), "AdresarF"));
    for (const std::string& field : kImportedFields.at("AdresarF")) EXPECT_TRUE(addresses.HasField(field)) << field;
    // Visual FoxPro, FoxPro 2 and dBase III with a memo file.
    EXPECT_EQ(versions, (std::set<int>{xbase::kVisualFoxPro, xbase::kDBase3WithMemo, xbase::kFoxPro2}));
}

TEST(DemoAgendaFiles, AgendaAndYearsNameThemselvesInCodePage1250) {
    const auto agenda = WriteAgenda(Options(3, 600));
    const fs::path ini = agenda->Path() / "Agenda.ini";
    // The fallback text differs from the agenda's name, so a missing section or key cannot pass
    // for a match.
    const std::string name = ReadProfileString(ini, EncodeCp1250("Údaje o firmě"), EncodeCp1250("Název"), "<není>");
    EXPECT_EQ(DecodeCp1250(name), kDemoAgendaName);
    // Searches the raw bytes as well, so the name must really lie in the file in code page 1250
    // and not merely survive a round trip through the profile functions.
    EXPECT_NE(test::ReadFile(ini).find(EncodeCp1250(kDemoAgendaName)), std::string::npos);

    std::vector<int> years;
    for (const fs::path& folder : YearFolders(agenda->Path())) years.push_back(AccountingYear(folder));
    // Checks two things at once: the years end with that of kToday, and sorting the folders by
    // name also sorts them by year. The summary must list them in the same order.
    EXPECT_EQ(years, (std::vector<int>{2023, 2024, 2025}));
    EXPECT_EQ(agenda->summary.years, years);
}

TEST(DemoAgendaFiles, CzechTextSurvivesTheCodePage) {
    const auto agenda = WriteAgenda(Options(2, 1500));
    // Firma is not among the imported fields, so the table is walked directly instead of through
    // ReadRows. The names are compared as UTF-8, the form the reader delivers.
    std::set<std::string> names;
    XBaseTable addresses;
    addresses.Open(XBaseTable::FindTableFile(agenda->Path(), "AdresarF"));
    for (; !addresses.AtEnd(); addresses.MoveNext()) names.insert(TextOf(addresses.FieldValue("Firma")));
    EXPECT_TRUE(names.contains("Řeznictví Pospíšil s.r.o."));
    EXPECT_TRUE(names.contains("Všeobecná zdravotní pojišťovna ČR"));

    const std::vector<std::pair<std::string, std::string>> textFields = {
        {"VFaktury", "O_NazevOb"}, {"PFaktury", "Popis"}, {"KnihZav", "Popis"},
        {"KnihPohl", "AdNazev"},   {"BankKnih", "Popis"}, {"PoklKnih", "Popis"}};
    for (const auto& [table, field] : textFields) {
        SCOPED_TRACE(table + "." + field);
        bool czech = false;
        for (const Row& row : AllRows(agenda->Path(), table)) {
            const std::string text = TextOf(row.at(field));
            EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;  // U+FFFD: a byte without a character
            // In UTF-8 the letters from U+00C0 to U+017F start with byte C3, C4 or C5, and the
            // Czech accented letters lie in that range: ř, U+0159, is C5 99. One such row per
            // table is enough, as plain texts are allowed too.
            czech = czech || text.find_first_of("\xC3\xC4\xC5") != std::string::npos;
        }
        EXPECT_TRUE(czech) << "no letter with a diacritic";
    }
}

// ---------------------------------------------------------------------------
// Options

struct CountCase {
    // The name also becomes the suffix of the test's name, so it has to be unique among the cases
    // and made of letters, digits or underscores.
    const char* name;
    int years;
    int documents;
    Date today;
};

// GoogleTest finds this overload through the type's namespace and shows the name in its messages;
// without it a failing case would be printed as raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

// Has no state of its own; it only carries the parameter to the test body.
class DemoAgendaCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(DemoAgendaCounts, SixDocumentTablesHoldExactlyTheDocumentsAsked) {
    const CountCase& c = GetParam();
    const auto agenda = WriteAgenda(Options(c.years, c.documents, 5, c.today));
    const std::vector<fs::path> years = YearFolders(agenda->Path());
    ASSERT_EQ(years.size(), static_cast<std::size_t>(c.years));
    // The newest folder belongs to the year of today, even when today is January 1st and the year
    // has hardly begun.
    EXPECT_EQ(AccountingYear(years.back()), c.today.Year());
    // The count must be exact. Each table's sum over the years is held against the summary, and
    // the grand total against both the request and the summary, so neither rounding shares between
    // tables nor dropping documents without a free day goes unnoticed.
    std::uint64_t total = 0;
    for (const std::string& table : kDocumentTables) {
        std::uint64_t records = 0;
        for (const fs::path& year : years) records += RecordCount(year, table);
        EXPECT_EQ(agenda->summary.records.at(table), records) << table;
        total += records;
    }
    EXPECT_EQ(total, static_cast<std::uint64_t>(c.documents));
    EXPECT_EQ(agenda->summary.documents, total);
}

// Beside the bounds, the cases pick days where placing documents is hard. On 2026-01-01 the only
// year has a single day so far, and that is a holiday; 2025-03-01 is a Saturday right after a
// month's end; 2025-02-28 is a Friday and so the month's last workday. The count of 777 does not
// divide evenly among tables or years.
INSTANTIATE_TEST_SUITE_P(Cases, DemoAgendaCounts,
                         ::testing::Values(CountCase{"Fewest", kDemoMinYears, kDemoMinDocuments, kToday},
                                           CountCase{"Default", kDemoDefaultYears, kDemoDefaultDocuments, kToday},
                                           CountCase{"OddCount", 2, 777, kToday},
                                           CountCase{"MostYears", kDemoMaxYears, 5000, kToday},
                                           CountCase{"ManyInOneYear", 1, 20000, kToday},
                                           CountCase{"NewYearsDayHoliday", 1, 60, Date::FromYmd(2026, 1, 1)},
                                           CountCase{"FirstWorkdayOfTheYear", 1, 80, Date::FromYmd(2025, 1, 2)},
                                           CountCase{"NewYearsEve", 2, 400, Date::FromYmd(2024, 12, 31)},
                                           CountCase{"LastWorkdayOfAMonth", 1, 300, Date::FromYmd(2025, 2, 28)},
                                           CountCase{"WeekendAfterAMonth", 1, 300, Date::FromYmd(2025, 3, 1)},
                                           CountCase{"LeapDay", 2, 900, Date::FromYmd(2024, 2, 29)}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DemoAgendaOptions, ValuesOutsideTheirBoundsAreRefusedBeforeAnythingIsWritten) {
    // Each case spoils one value and leaves the others valid, so the refusal can only come from
    // that value. Three years ending in 1901 begin in 1899, which makes the last case a matter of
    // the year count and today together.
    const std::vector<std::pair<const char*, DemoOptions>> cases = {
        {"no years", Options(kDemoMinYears - 1, 500)},
        {"too many years", Options(kDemoMaxYears + 1, 500)},
        {"too few documents", Options(2, kDemoMinDocuments - 1)},
        {"too many documents", Options(2, kDemoMaxDocuments + 1)},
        {"negative seed", Options(2, 500, -1)},
        {"no today", Options(2, 500, 1, Date())},
        {"years before 1900", Options(3, 500, 1, Date::FromYmd(1901, 6, 1))},
    };
    for (const auto& [name, options] : cases) {
        SCOPED_TRACE(name);
        // A new folder for each case, so nothing left by one can be taken for the work of another.
        TempFolder folder;
        EXPECT_THROW(WriteDemoAgenda(folder / "demo", options), std::invalid_argument);
        EXPECT_FALSE(fs::exists(folder / "demo"));
    }
}

TEST(DemoAgendaOptions, SameOptionsGiveTheSameBytesAndAnotherSeedOtherBooks) {
    const auto first = WriteAgenda(Options(2, 1200, 42));
    const auto second = WriteAgenda(Options(2, 1200, 42));
    const auto otherSeed = WriteAgenda(Options(2, 1200, 43));
    const std::map<std::string, std::string> files = Files(first->Path());
    EXPECT_EQ(files.size(), 2u + 2u * 9u);  // Agenda.ini, AdresarF; per year Rok.ini, seven tables and a memo file
    // Compared inside EXPECT_TRUE, so a difference does not print the contents of whole binary
    // files.
    EXPECT_TRUE(files == Files(second->Path()));
    const std::map<std::string, std::string> other = Files(otherSeed->Path());
    // Only files that depend on the seed are named; others, such as Agenda.ini, may well be equal
    // for both seeds.
    for (const std::string table : {"Rok.2025/VFaktury.dbf", "Rok.2025/BankKnih.dbf", "AdresarF.dbf"}) {
        ASSERT_TRUE(files.contains(table)) << table;
        EXPECT_NE(files.at(table), other.at(table)) << table;
    }
}

// ---------------------------------------------------------------------------
// The books

TEST(DemoAgendaBooks, DatesLieAroundToday) {
    const auto agenda = WriteAgenda(Options(3, 3000));
    // The first day of the oldest of three years ending in 2025. Both bounds are inclusive: a
    // document may be dated on this day or on today itself.
    const Date first = Date::FromYmd(2023, 1, 1);
    const std::vector<std::pair<std::string, std::vector<std::string>>> issueFields = {
        {"VFaktury", {"Vystaveno"}}, {"PFaktury", {"Vystaveno"}}, {"KnihZav", {"DatVyst"}},
        {"KnihPohl", {"DatVyst"}},   {"BankKnih", {"DatPlat"}},   {"PoklKnih", {"DatPlat", "DatVyst"}}};
    for (const auto& [table, fields] : issueFields) {
        for (const Row& row : AllRows(agenda->Path(), table)) {
            for (const std::string& field : fields) {
                const Date d = DateOf(row.at(field));
                if (!d.IsValid()) continue;  // a bank document not yet posted
                EXPECT_FALSE(d < first || kToday < d) << table << "." << field << " " << d.ToSqlText();
            }
        }
    }

    // Open items as the import keeps them, by the 30-day window they fall due
    // in: window 0 starts today, -1 is the month before.
    std::map<int, int> openByWindow;
    for (const std::string table : {"VFaktury", "PFaktury", "KnihZav", "KnihPohl"}) {
        SCOPED_TRACE(table);
        // The second letter tells the two naming schemes apart: VFaktury and PFaktury have an F
        // there, KnihZav and KnihPohl an n. The row lookups below rely on it, because at() throws
        // for a field of the other scheme.
        const bool invoice = table[1] == 'F';
        int oldPaid = 0;
        int old = 0;
        int overdue = 0;
        for (const Row& row : AllRows(agenda->Path(), table)) {
            const Date due = DateOf(row.at(invoice ? "Splatno" : "DatSpl"));
            const Date issued = DateOf(row.at(invoice ? "Vystaveno" : "DatVyst"));
            const std::int64_t left = HalOf(row.at(invoice ? "Proplatit" : "UhZbyva"));
            // Cancelled and deleted items still have to carry sound dates, so those are checked
            // first; only the statistics leave them out.
            const bool dropped = IsSet(row.at("Storno")) || IsSet(row.at(invoice ? "FlagDel" : "Del"));
            ASSERT_TRUE(due.IsValid());
            EXPECT_FALSE(due < issued) << due.ToSqlText();
            // With today at 2025-03-12 the latest due date allowed is 2025-06-20.
            EXPECT_FALSE(kToday.AddDays(100) < due) << due.ToSqlText();
            // Old means issued before 2024-11-12, long enough ago that most such items should be
            // settled by now.
            if (issued < kToday.AddDays(-120) && !dropped) {
                ++old;
                oldPaid += left == 0 ? 1 : 0;
            }
            if (dropped || left == 0) continue;
            const std::int32_t days = due.Serial() - kToday.Serial();
            // Rounds away from zero for past days, because plain division would put days -29 to -1
            // into window 0 with the coming month. So 0 to 29 give 0, 30 gives 1, -1 and -30 give
            // -1, and -31 gives -((31 + 29) / 30) = -2.
            ++openByWindow[days >= 0 ? days / 30 : -((-days + 29) / 30)];
            overdue += days < 0 ? 1 : 0;
        }
        EXPECT_GT(overdue, 0);
        // More than 85 percent, in integers: 86 of 100 passes as 8600 > 8500, while 85 of 100 does
        // not. A table without any old item fails too, since 0 > 0 is false.
        EXPECT_GT(oldPaid * 100, old * 85) << oldPaid << " of " << old << " old ones paid";
    }
    // Most open items fall due in the coming month, and more of them than in
    // any month before.
    for (const auto& [window, count] : openByWindow) {
        // Window 0 must beat every other window, later ones included. Should it be missing,
        // operator[] adds it with 0, which a map allows during iteration, and the comparison then
        // fails.
        if (window != 0) {
            EXPECT_GT(openByWindow[0], count) << "window " << window;
        }
    }
    EXPECT_GE(openByWindow[0], 40);
}

TEST(DemoAgendaBooks, LiabilitiesAreBookedAtTheEndOfEveryMonthThatIsOver) {
    // lastBooked is the last workday of the newest month that is over. On 2025-02-27 February
    // still runs, so January 31st is the last booking; one day later, on the final day itself,
    // February counts. November 30th 2024 is a Saturday, hence the 29th.
    struct Case {
        Date today;
        Date lastBooked;
    };
    const Case cases[] = {
        {Date::FromYmd(2025, 2, 27), Date::FromYmd(2025, 1, 31)},
        {Date::FromYmd(2025, 2, 28), Date::FromYmd(2025, 2, 28)},
        {Date::FromYmd(2025, 3, 2), Date::FromYmd(2025, 2, 28)},
        {Date::FromYmd(2024, 12, 31), Date::FromYmd(2024, 12, 31)},
        {Date::FromYmd(2024, 12, 1), Date::FromYmd(2024, 11, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.ToSqlText());
        const auto agenda = WriteAgenda(Options(2, 1500, 1, c.today));
        std::set<std::string> months;
        Date last;
        for (const Row& row : AllRows(agenda->Path(), "KnihZav")) {
            const Date booked = DateOf(row.at("DatVyst"));
            const Date due = DateOf(row.at("DatSpl"));
            ASSERT_TRUE(booked.IsValid() && due.IsValid());
            // Counts months across the turn of the year: booked in December 2024 is 24300 and due
            // in January 2025 is 24301, a difference of 1.
            EXPECT_EQ((due.Year() * 12 + due.Month()) - (booked.Year() * 12 + booked.Month()), 1) << due.ToSqlText();
            // An empty date marks that no row has been seen yet; after that the latest booking is
            // kept, whatever the order of the rows.
            if (!last.IsValid() || last < booked) last = booked;
            months.insert(booked.ToSqlText().substr(0, 7));
        }
        EXPECT_EQ(last, c.lastBooked);
        // The set keeps the year and month of each booking, the first seven characters of
        // YYYY-MM-DD. Two years give the 12 months of the earlier one plus those booked in the
        // current one: 13 for a last booking in January, 23 for one in November. A skipped month
        // makes the set too small.
        EXPECT_EQ(months.size(), static_cast<std::size_t>(12 + c.lastBooked.Month()));
    }
}

TEST(DemoAgendaBooks, OpeningBalancesContinueThePreviousYear) {
    // The books depend on the seed, so several are tried; one alone might keep its balances
    // positive by luck.
    for (const int seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        const auto agenda = WriteAgenda(Options(4, 4000, seed));
        std::map<std::string, std::int64_t> balance;  // account -> what the books say so far
        bool firstYear = true;
        for (const fs::path& year : YearFolders(agenda->Path())) {
            SCOPED_TRACE(year.filename().string());
            std::map<std::string, std::int64_t> opening;
            for (const Row& row : ReadRows(year, "SzUcPokl"))
                opening[TextOf(row.at("Zkrat"))] = HalOf(row.at("PocStav"));
            if (!firstYear) {
                // Comparing whole maps also demands the same accounts in each year, not just equal
                // sums.
                EXPECT_EQ(opening, balance);
            }
            firstYear = false;
            // Starts again from the balances in the file. When the check above passed this changes
            // nothing; when it failed, the error is not carried into the following years.
            balance = opening;
            // Bank accounts and cash desks share one map, because both tables name the account by
            // the value that SzUcPokl holds in Zkrat.
            for (const auto& [table, accountField] : {std::pair{"BankKnih", "Ucet"}, std::pair{"PoklKnih", "Pokl"}}) {
                for (const Row& row : ReadRows(year, table)) {
                    // Deleted documents and those without a payment date move no money, so they
                    // must not enter the balance.
                    if (IsSet(row.at("Del")) || !DateOf(row.at("DatPlat")).IsValid()) continue;
                    const std::string account = TextOf(row.at(accountField));
                    // Comes before the indexing below, which would otherwise add an unknown
                    // account with a balance of 0.
                    ASSERT_TRUE(balance.contains(account)) << account;
                    const std::int64_t amount = HalOf(row.at("Celkem"));
                    EXPECT_GT(amount, 0);
                    // Amounts are stored as positive numbers and Vydej alone gives the direction:
                    // from 100000, an expense of 25000 leaves 75000 and an income of 25000 gives
                    // 125000.
                    balance[account] += IsExpense(row.at("Vydej")) ? -amount : amount;
                }
            }
            for (const auto& [account, hal] : opening) EXPECT_GT(hal, 0) << "opening balance of " << account;
        }
        for (const auto& [account, hal] : balance) EXPECT_GT(hal, 0) << "balance today of " << account;
    }
}

TEST(DemoAgendaBooks, AccountsAndCashDesksAreThoseOfTheBanksNamed) {
    const auto agenda = WriteAgenda(Options(2, 800));
    for (const fs::path& year : YearFolders(agenda->Path())) {
        // Counted anew in each year, so every year's list must be complete by itself.
        int banks = 0;
        int desks = 0;
        for (const Row& row : ReadRows(year, "SzUcPokl")) {
            const std::string kind = TextOf(row.at("UcPokl"));
            banks += kind == "U" ? 1 : 0;
            desks += kind == "P" ? 1 : 0;
            if (kind == "U") {
                EXPECT_TRUE(std::set<std::string>({"KB", "FIO", "CSOB"}).contains(TextOf(row.at("Zkrat"))));
            }
        }
        EXPECT_TRUE(banks == 2 || banks == 3) << banks;
        EXPECT_TRUE(desks == 1 || desks == 2) << desks;
    }
}

TEST(DemoAgendaBooks, PaymentsSettleTheInvoicesTheyName) {
    const auto agenda = WriteAgenda(Options(2, 2500, 9));
    std::map<std::string, Row> invoices;
    for (const std::string table : {"VFaktury", "PFaktury"}) {
        // Both kinds of invoice share one map, so a document number may not occur in both tables.
        // The key is read before the row is moved, since the move only happens in the assignment
        // itself.
        for (Row& row : AllRows(agenda->Path(), table)) invoices[TextOf(row.at("Doklad"))] = std::move(row);
    }
    std::map<std::string, std::int64_t> paid;
    std::map<std::string, Date> paidOn;
    int payments = 0;
    for (const std::string table : {"BankKnih", "PoklKnih"}) {
        for (const Row& row : AllRows(agenda->Path(), table)) {
            const std::string text = TextOf(row.at("Popis"));
            // Payments are recognised by their text, either with the words inside it or with a
            // capital letter at its start. Rows of any other kind are skipped.
            const std::size_t at = text.find("úhrada F");
            if (at == std::string::npos && text.rfind("Úhrada F", 0) != 0) continue;
            // The number runs from the first capital F to the end of the text, so nothing may
            // follow it and no other capital F may come before it.
            const std::string doklad = text.substr(text.find('F'));
            ASSERT_TRUE(invoices.contains(doklad)) << text;
            const Row& invoice = invoices.at(doklad);
            EXPECT_EQ(TextOf(row.at("VarSym")), TextOf(invoice.at("VarSymbol"))) << doklad;
            EXPECT_EQ(TextOf(row.at("AdNazev")),
                      TextOf(invoice.at(doklad.rfind("FV", 0) == 0 ? "O_NazevOb" : "D_NazevOb")));
            const std::int64_t amount = HalOf(row.at("Celkem"));
            // The sign depends on the kind of invoice. For FV numbers income pays and an expense
            // gives money back, as for a credit note with a negative total; for the others it is
            // the reverse. An expense of 500 on a received invoice therefore adds 500, and the
            // same expense on an FV invoice takes 500 away.
            paid[doklad] += IsExpense(row.at("Vydej")) == (doklad.rfind("FV", 0) == 0) ? -amount : amount;
            // An invoice paid in parts keeps the date of the payment read last.
            paidOn[doklad] = DateOf(row.at("DatPlat"));
            ++payments;
        }
    }
    // Guards the recognition by text: if the wording changed, the loop would skip the rows and
    // check almost nothing.
    EXPECT_GT(payments, 400);
    for (const auto& [doklad, invoice] : invoices) {
        SCOPED_TRACE(doklad);
        const std::int64_t total = HalOf(invoice.at("KUhradeSDP"));
        const std::int64_t left = HalOf(invoice.at("Proplatit"));
        // An invoice no payment names gets 0 from operator[], so its whole total must still be
        // open. With 121000 to pay and 50000 paid, 71000 must be left.
        EXPECT_EQ(left, total - paid[doklad]);
        if (left == 0) {
            EXPECT_EQ(DateOf(invoice.at("Uhrazeno")), paidOn[doklad]);
        } else {
            // A partly paid invoice has no date of payment; the field is filled only once nothing
            // is left.
            EXPECT_FALSE(DateOf(invoice.at("Uhrazeno")).IsValid());
        }
    }
}

TEST(DemoAgendaBooks, EveryFilterOfTheImportHasRecordsToKeepOut) {
    const auto agenda = WriteAgenda(Options(3, 4000));
    // One kind of record the import has to tell apart, with the table to look in and a test for a
    // single row.
    struct Case {
        const char* what;
        const char* table;
        std::function<bool(const Row&)> holds;
    };
    // Comparing with a Variant demands the same type as well as the same value, so these cases
    // also fix how a flag is stored: as a logical value, a number or null. IsSet and IsExpense
    // would blur that difference.
    const std::vector<Case> cases = {
        {"cancelled invoice", "VFaktury", [](const Row& r) { return IsSet(r.at("Storno")); }},
        {"deleted invoice", "VFaktury", [](const Row& r) { return IsSet(r.at("FlagDel")); }},
        {"deleted flag stored as null", "VFaktury",
         [](const Row& r) { return std::holds_alternative<VariantNull>(r.at("FlagDel")); }},
        {"credit note", "VFaktury", [](const Row& r) { return HalOf(r.at("KUhradeSDP")) < 0; }},
        {"paid invoice", "PFaktury", [](const Row& r) { return HalOf(r.at("Proplatit")) == 0; }},
        {"deleted received invoice as a number", "PFaktury",
         [](const Row& r) { return r.at("FlagDel") == Variant(std::int32_t{1}); }},
        {"cancelled liability", "KnihZav", [](const Row& r) { return IsSet(r.at("Storno")); }},
        {"liability deleted flag stored as null", "KnihZav",
         [](const Row& r) { return std::holds_alternative<VariantNull>(r.at("Del")); }},
        {"partly paid receivable", "KnihPohl",
         [](const Row& r) {
             // Partly paid means that something is left, but not the whole amount.
             const std::int64_t left = HalOf(r.at("UhZbyva"));
             return left != 0 && left != HalOf(r.at("Celkem"));
         }},
        {"deleted bank document", "BankKnih", [](const Row& r) { return IsSet(r.at("Del")); }},
        {"bank document not yet posted", "BankKnih", [](const Row& r) { return !DateOf(r.at("DatPlat")).IsValid(); }},
        {"bank expense", "BankKnih", [](const Row& r) { return r.at("Vydej") == Variant(VariantBool::From(true)); }},
        {"cash expense as the number -1", "PoklKnih",
         [](const Row& r) { return r.at("Vydej") == Variant(std::int32_t{-1}); }},
        {"cash income", "PoklKnih", [](const Row& r) { return r.at("Vydej") == Variant(std::int32_t{0}); }},
    };
    for (const Case& c : cases) {
        const std::vector<Row> rows = AllRows(agenda->Path(), c.table);
        // The condition must hold for some rows but not for all, so that a filter has something to
        // drop and something to keep. An empty table fails both checks.
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), c.holds)) << c.what;
        EXPECT_FALSE(std::all_of(rows.begin(), rows.end(), c.holds)) << c.what;
    }
}

TEST(DemoAgendaBooks, AddressBookHasPartnersWithAndWithoutAccounts) {
    const auto agenda = WriteAgenda(Options(2, 1000));
    XBaseTable t;
    t.Open(XBaseTable::FindTableFile(agenda->Path(), "AdresarF"));
    std::set<std::int32_t> numbers;
    std::set<std::string> bankCodes;
    int withoutAccount = 0;
    int blanksOnly = 0;  // the reader drops trailing blanks: an account of blanks reads empty beside a bank code
    for (; !t.AtEnd(); t.MoveNext()) {
        // std::get throws when the field is not an integer, so this also checks the type of the
        // number field.
        const std::int32_t number = std::get<std::int32_t>(t.FieldValue("Cislo"));
        EXPECT_TRUE(numbers.insert(number).second) << number;
        const std::string account = TextOf(t.FieldValue("Ucet"));
        const std::string bank = TextOf(t.FieldValue("KodBanky"));
        // Two different cases: no account and no bank at all, or a bank code beside an account
        // that reads as empty. The second kind must occur exactly once.
        withoutAccount += account.empty() && bank.empty() ? 1 : 0;
        blanksOnly += account.empty() && !bank.empty() ? 1 : 0;
        if (!bank.empty()) bankCodes.insert(bank);
    }
    EXPECT_EQ(numbers.size(), 40u);
    EXPECT_GE(withoutAccount, 1);
    EXPECT_EQ(blanksOnly, 1);
    // The codes have to keep their leading zero, which works only while they are handled as text.
    for (const char* code : {"0100", "0710"}) EXPECT_TRUE(bankCodes.contains(code)) << code;
    EXPECT_GE(bankCodes.size(), 5u);

    const std::vector<std::pair<std::string, std::string>> partnerFields = {
        {"VFaktury", "Odberatel"}, {"PFaktury", "Dodavatel"}, {"KnihZav", "AdCislo"}, {"KnihPohl", "AdCislo"}};
    // Added only after the size check above, which would otherwise count 41 numbers.
    numbers.insert(0);  // employees are not in the address book
    for (const auto& [table, field] : partnerFields) {
        for (const Row& row : AllRows(agenda->Path(), table)) {
            EXPECT_TRUE(numbers.contains(std::get<std::int32_t>(row.at(field)))) << table;
        }
    }
}

// ---------------------------------------------------------------------------
// The tool's command

TEST(DemoCommand, WrongArgumentsShowTheUsageAndWriteNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a", "b"},
        {"DIR", "--years"},
        {"DIR", "--years", "0"},
        {"DIR", "--years", "21"},
        {"DIR", "--years", "two"},
        {"DIR", "--documents", "49"},
        {"DIR", "--documents", "10000001"},
        {"DIR", "--documents", "1e6"},
        {"DIR", "--seed", "-1"},
        {"DIR", "--colour", "red"},
        {"DIR", "--years", "1", "--years", "2"},
        {"DIR", "--today", "2026-02-30"},
        {"DIR", "--today", "2026-06-15 10:00:00"},
        {"DIR", "--today"},
        {""},
    };
    // Taken by value, because the placeholder DIR is replaced in the arguments by a path that
    // differs for each case.
    for (std::vector<std::string> args : cases) {
        TempFolder folder;
        const std::string dir = (folder / "demo").string();
        std::string shown;
        for (std::string& a : args) {
            if (a == "DIR") a = dir;
            shown += a + " ";
        }
        SCOPED_TRACE(shown);
        RecordingUserInterface ui;
        // The capture ends before the first check, so a failing check cannot leave stderr
        // redirected for later tests.
        testing::internal::CaptureStderr();
        const int status = RunDemoCommand(args, ui, kToday);
        const std::string errors = testing::internal::GetCapturedStderr();
        // Status 2 stands for wrong arguments, while a run that fails on its folder returns 1. The
        // usage goes to stderr and not to the user interface, which must stay without messages.
        EXPECT_EQ(status, 2);
        EXPECT_EQ(errors,
                  "usage: brisvale-cli demo AGENDA [--years N] [--documents N] [--seed N] [--today YYYY-MM-DD]\n");
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_FALSE(fs::exists(folder / "demo"));
    }
}

TEST(DemoCommand, WritesTheAgendaWithItsOptionsAndShowsProgress) {
    TempFolder folder;
    RecordingUserInterface ui;
    testing::internal::CaptureStdout();
    // The trailing slash is deliberate input: the agenda must still land in demo itself, where the
    // checks below look for it.
    const int status =
        RunDemoCommand({(folder / "demo/").string(), "--years", "2", "--documents", "300", "--seed", "7"}, ui, kToday);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_NE(output.find("300"), std::string::npos) << output;

    const std::vector<fs::path> years = YearFolders(folder / "demo");
    ASSERT_EQ(years.size(), 2u);
    std::uint64_t documents = 0;
    for (const fs::path& year : years) {
        for (const std::string& table : kDocumentTables) documents += RecordCount(year, table);
    }
    EXPECT_EQ(documents, 300u);
    TempFolder again;
    // The command may add nothing of its own to the files: the same options passed straight to the
    // writer give the same bytes.
    WriteDemoAgenda(again / "demo", Options(2, 300, 7));
    EXPECT_TRUE(Files(folder / "demo") == Files(again / "demo"));

    ASSERT_EQ(ui.progress.size(), 1u);
    // There must be one progress display for the whole run, not one per year, and it must be
    // closed at the end.
    const test::RecordedProgress& p = *ui.progress.front();
    EXPECT_FALSE(p.open);
    EXPECT_EQ(p.high, 150);
    EXPECT_EQ(p.firstLines, (std::vector<std::string>{"Zapisuji rok 2024", "Zapisuji rok 2025"}));
    // Needed before back(), which is undefined on an empty vector. Positions may repeat but never
    // go back, and the last one must reach the upper limit.
    ASSERT_FALSE(p.positions.empty());
    EXPECT_TRUE(std::is_sorted(p.positions.begin(), p.positions.end()));
    EXPECT_EQ(p.positions.back(), 150);
}

// --today stands in for the clock, so the same arguments write the same
// agenda on any day.
TEST(DemoCommand, TodayFixesTheAgendaToThatDay) {
    TempFolder folder;
    RecordingUserInterface ui;
    testing::internal::CaptureStdout();
    // The clock argument is still kToday in 2025, so a result from 2021 shows that --today wins
    // over it.
    const int status = RunDemoCommand(
        {(folder / "demo").string(), "--years", "2", "--documents", "300", "--today", "2021-06-15"}, ui, kToday);
    // The output is of no interest here, but the capture has to be ended before the first check
    // that can leave the test.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
    TempFolder again;
    // The command got no seed, so its own default is named here and not the default of Options.
    DemoOptions options = Options(2, 300, kDemoDefaultSeed);
    options.today = Date::FromYmd(2021, 6, 15);
    WriteDemoAgenda(again / "demo", options);
    EXPECT_TRUE(Files(folder / "demo") == Files(again / "demo"));
    EXPECT_NE(YearFolders(folder / "demo").back().filename().string().find("2021"), std::string::npos);
}

TEST(DemoCommand, FolderWithAnAgendaOrAFileIsRefused) {
    TempFolder folder;
    fs::create_directories(folder / "money");
    // Written in capitals although the writer's own file is Agenda.ini, so an existing agenda must
    // be recognised whatever the case of its name.
    test::WriteFile(folder / "money" / "AGENDA.INI", "precious");
    test::WriteFile(folder / "soubor", "a file");
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {folder / "money", "už obsahuje agendu Money"},
        {folder / "soubor", "není adresář"},
    };
    for (const auto& [path, words] : cases) {
        SCOPED_TRACE(path.string());
        // The same refusal is checked at both levels: the writer throws, and the command turns
        // that into status 1 and one stop message that names the reason and the path.
        EXPECT_THROW(WriteDemoAgenda(path, Options(1, 100)), DemoAgendaError);
        RecordingUserInterface ui;
        EXPECT_EQ(RunDemoCommand({path.string()}, ui, kToday), 1);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Stop);
        EXPECT_NE(ui.messages[0].text.find(words), std::string::npos) << ui.messages[0].text;
        EXPECT_NE(ui.messages[0].text.find(path.string()), std::string::npos) << ui.messages[0].text;
    }
    // A refusal has to come before any writing: no file may be added beside the old one, and the
    // contents stay as they were.
    EXPECT_EQ(Files(folder / "money").size(), 1u);
    EXPECT_EQ(test::ReadFile(folder / "money" / "AGENDA.INI"), "precious");
    EXPECT_EQ(test::ReadFile(folder / "soubor"), "a file");

    // A demo agenda is an agenda too: a second run does not write over it.
    const fs::path demo = folder / "demo";
    WriteDemoAgenda(demo, Options(1, 100));
    const std::map<std::string, std::string> before = Files(demo);
    RecordingUserInterface ui;
    // The options differ from the first run, so if the agenda were written again its bytes would
    // change and the comparison would show it.
    EXPECT_EQ(RunDemoCommand({demo.string(), "--seed", "8"}, ui, kToday), 1);
    EXPECT_TRUE(Files(demo) == before);
}

TEST(DemoCommand, UnwritableFolderIsAnErrorMessage) {
    TempFolder folder;
    // The parent of the target is a file, so the folder cannot be created even by a user with all
    // rights. Missing permissions would not stop such a user.
    test::WriteFile(folder / "soubor", "a file");
    RecordingUserInterface ui;
    EXPECT_EQ(RunDemoCommand({(folder / "soubor" / "demo").string()}, ui, kToday), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("nelze zapsat"), std::string::npos) << ui.messages[0].text;
}

}  // namespace
}  // namespace brisvale
