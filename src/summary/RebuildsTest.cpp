// The summary engine. Golden cases (testdata/*.case: documents in, summary
// rows out, side by side) cover the arithmetic; the tests below them cover
// progress, Storno and database errors, and what each leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/ProgressPlan.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {
namespace {

// Adds one document or own item written as in the case files.
void AddInputLine(Database& db, const std::string& line) {
    // A line is the table, then the series key or the kind of own item where the table has one,
    // then the day, then the amount. For "BankKnih KB 2026-01-01 1 000" that gives first = KB,
    // second = the day and rest = "1 000".
    std::istringstream in(line);
    std::string table, first, second, rest;
    in >> table >> first;
    // Only these three tables have a word before the day. For the invoice and ledger tables, first
    // is already the day and second stays empty.
    if (table == "BankKnih" || table == "PoklKnih" || table == "OwnCash") in >> second;
    // The amount is read to the end of the line, not as one word, because its thousands are
    // separated by spaces: "600 000 000 000 000" would otherwise be read as 600.
    std::getline(in >> std::ws, rest);
    // Matters only to the BankKnih and PoklKnih branch below, whose inserts differ in nothing but
    // the name of this column.
    const std::string column = table == "BankKnih" ? "Ucet" : "Pokl";
    if (table == "VFaktury" || table == "PFaktury") {
        db.Execute("INSERT INTO " + table + " (Splatno, Proplatit) VALUES (?, ?)",
                   {Date::FromIsoText(first), test::A(rest)});
    } else if (table == "KnihPohl" || table == "KnihZav") {
        db.Execute("INSERT INTO " + table + " (DatSpl, UhZbyva) VALUES (?, ?)",
                   {Date::FromIsoText(first), test::A(rest)});
    } else if (table == "BankKnih" || table == "PoklKnih") {
        db.Execute("INSERT INTO " + table + " (" + column + ", DatPlat, Celkem) VALUES (?, ?, ?)",
                   {first, Date::FromIsoText(second), test::A(rest)});
    } else if (table == "OwnCash") {
        // Any word other than "income" is stored as an expense, so a misspelt kind in a case file
        // shows up only in the sums.
        db.Execute("INSERT INTO OwnCash (Prijem, Datum, Castka) VALUES (?, ?, ?)",
                   {VariantBool::From(first == "income"), Date::FromIsoText(second), test::A(rest)});
    } else {
        // An unknown table ends the test instead of being skipped, since a dropped document would
        // look like a wrong sum.
        throw std::runtime_error("unknown input line: " + line);
    }
}

// Every summary row in the order it was appended, one line each.
std::string DumpSummaries(Database& db) {
    // Two dumps are equal only if the tables hold the same rows with the same amounts in the same
    // order. That lets the tests below compare a dump from before a failed or cancelled rebuild
    // with one from after it.
    std::string out;
    // Each table is paired with the column that tells its series apart: the account, the cash desk
    // or the numeric type. The order here is the order of the tables in the case files and in the
    // expected text below.
    const std::pair<const char*, const char*> tables[] = {
        {"SumOther", "sum_type"}, {"SumBank", "Ucet"}, {"SumCash", "Pokl"}, {"SumTotal", "sum_type"}};
    for (const auto& [table, series] : tables) {
        Recordset rows;
        // Ordering by rowid keeps the order of appending, so the dump also checks the order in
        // which the passes wrote: in SumTotal, types 11, 12 and 8 come before the totals 0, 4, 9
        // and 10.
        rows.Open(db, std::string("SELECT * FROM ") + table + " ORDER BY rowid", RecordsetType::Snapshot);
        for (; !rows.AtEnd(); rows.MoveNext()) {
            const Date day = std::get<Date>(rows.Field("sum_date"));
            // The day is written year first, in the same form as the input lines. Ten characters
            // and the closing zero fit into the 16.
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.Year(), day.Month(), day.Day());
            // Amounts are printed with four decimals, as in "1 010,0000", so a difference smaller
            // than a haléř is visible too.
            out += std::string(table) + " " + VariantToText(rows.Field(series)) + " " + date + " " +
                   FormatAmount(std::get<Amount>(rows.Field("sum_amount")), 1) + "\n";
        }
    }
    return out;
}

std::int64_t Count(Database& db, const std::string& sql) {
    return std::get<std::int64_t>(db.QueryValue(sql));
}

// The parameter is the path of one case file.
class RebuildGoldenTest : public testing::TestWithParam<std::string> {};

// Loads the documents of one case into a new database, runs both rebuilds and compares the whole
// dump with the expected rows. A missing, surplus or misplaced row fails it as much as a wrong
// amount.
TEST_P(RebuildGoldenTest, DocumentsInSummaryRowsOut) {
    std::ifstream file(GetParam());
    ASSERT_TRUE(file) << GetParam();
    test::TempFolder folder;
    Database::Create(folder / "db.mdb");
    Database db(folder / "db.mdb");

    // Used when the case has no coefficient line. At 100 percent, type 10 is the free money plus
    // the whole of the expected incomes.
    int coefficient = 100;
    std::string section, line, expected;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The coefficient is recognised in either section, before the headings are looked at. The
        // 12 is the length of "coefficient " with its space, so "coefficient 50" leaves "50" for
        // stoi.
        if (line.rfind("coefficient ", 0) == 0) {
            coefficient = std::stoi(line.substr(12));
        } else if (line == "input" || line == "expected") {
            section = line;
        } else if (section == "input") {
            AddInputLine(db, line);
        } else if (section == "expected") {
            // The expected text is put together with the same line ends as DumpSummaries writes,
            // so both can be compared as single strings.
            expected += line + "\n";
        }
    }

    test::RecordingUserInterface ui;
    // The own items go first, because RebuildSummaries does not write types 3 and 7 but its totals
    // include them. In the opposite order the totals would be appended last by the own-item
    // rebuild, and the rows of SumTotal would stand in another order.
    RebuildOwnItemSums(db, ui, coefficient);
    RebuildSummaries(db, ui, coefficient);
    EXPECT_EQ(DumpSummaries(db), expected);
    EXPECT_TRUE(ui.messages.empty());
    // Each of the two rebuilds must have used windows of this title that can be cancelled, run
    // over the whole plan range and are closed at the end.
    for (const auto& window : ui.progress) {
        EXPECT_EQ(window->title, "Aktualizuji součtová data");
        EXPECT_TRUE(window->cancelable);
        EXPECT_EQ(window->high, kPlanRange);
        EXPECT_FALSE(window->open);
    }
}

// Supplies the parameters of the golden test, so a new case needs only a new .case file in the
// folder. If the folder cannot be read, directory_iterator throws.
std::vector<std::string> CaseFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(BRISVALE_SOURCE_DIR "/src/summary/testdata")) {
        if (entry.path().extension() == ".case") files.push_back(entry.path().string());
    }
    // The order of directory_iterator is unspecified; sorting gives the cases the same order on
    // every machine.
    std::sort(files.begin(), files.end());
    return files;
}

INSTANTIATE_TEST_SUITE_P(Cases, RebuildGoldenTest, testing::ValuesIn(CaseFiles()),
                         [](const testing::TestParamInfo<std::string>& caseFile) {
                             std::string name = std::filesystem::path(caseFile.param).stem().string();
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter name, so the hyphens of file names are replaced. Two
                             // files that differ only in "-" and "_" would get the same name,
                             // which GoogleTest rejects.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Sums beyond the range of an amount (about ±922 trillion crowns): the pass
// that meets one reports it and the rebuild is undone as after any database
// error, so the sums of the last good rebuild stay; no wrapped number is
// ever stored.
struct OverflowCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Documents added after the good rebuild, in the form AddInputLine reads.
    std::vector<const char*> input;
    // The first paragraph of the message, which names the pass that must be the one to fail.
    const char* leadingText;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OverflowCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OverflowCase& c, std::ostream* out) {
    *out << c.name;
}

class RebuildOverflowTest : public testing::TestWithParam<OverflowCase> {};

// Makes one good rebuild of small sums, adds the documents of the case and rebuilds again. The
// second rebuild must end as Failed with exactly one message, and the dump must equal that of the
// first.
TEST_P(RebuildOverflowTest, IsAnErrorThatKeepsTheLastSums) {
    const OverflowCase& c = GetParam();
    test::TempFolder folder;
    Database::Create(folder / "db.mdb");
    Database db(folder / "db.mdb");
    // Small amounts on a day before those of the cases give the failed rebuild something to lose;
    // with empty tables, keeping the sums would prove little.
    for (const char* line : {"VFaktury 2025-12-01 1", "BankKnih KB 2025-12-01 2", "PoklKnih P1 2025-12-01 3"}) {
        AddInputLine(db, line);
    }
    test::RecordingUserInterface ui;
    // An assertion, because without a finished first rebuild there would be no last good sums to
    // compare with.
    ASSERT_EQ(RebuildSummaries(db, ui, 100), RebuildOutcome::Done);
    const std::string before = DumpSummaries(db);
    for (const char* line : c.input) AddInputLine(db, line);
    EXPECT_EQ(RebuildSummaries(db, ui, 100), RebuildOutcome::Failed);
    // Must stop the test if it fails, since the next lines read messages[0].
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, std::string(c.leadingText) +
                                       "\n\nPříčina: hodnota je mimo rozsah, v němž program počítá\n"
                                       "Popis: Součet částek přesahuje rozsah, v němž program počítá.\n\n" +
                                       kSumsKeptText);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Stop);
    EXPECT_EQ(DumpSummaries(db), before);
}

// Each case overflows in one chosen pass while the earlier ones still fit: 600 + 600 = 1 200
// trillion is over the limit of about 922, but 600 alone is not. "KB" and "kb" count as one
// account, or that case would fail only in the bank total. Free money overflows by subtracting a
// negative expense, 600 - (-600). For the coefficient series, free money of 600 and incomes of 400
// each fit, but 600 + 100 % of 400 = 1 000 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RebuildOverflowTest,
    testing::Values(
        OverflowCase{"running_sum",
                     {"VFaktury 2026-01-01 600 000 000 000 000", "VFaktury 2026-01-02 600 000 000 000 000"},
                     "Během aktualizace součtových dat 'Vystavené faktury' došlo k chybě COM"},
        OverflowCase{"negative_running_sum",
                     {"KnihZav 2026-01-01 -600 000 000 000 000", "KnihZav 2026-01-02 -600 000 000 000 000"},
                     "Během aktualizace součtových dat 'Závazky' došlo k chybě COM"},
        OverflowCase{"account_balance",
                     {"BankKnih KB 2026-01-01 600 000 000 000 000", "BankKnih kb 2026-01-02 600 000 000 000 000"},
                     "Během aktualizace součtových dat 'Bankovní doklady' došlo k chybě COM"},
        OverflowCase{"bank_total_of_one_day",
                     {"BankKnih KB 2026-01-01 600 000 000 000 000", "BankKnih CS 2026-01-01 600 000 000 000 000"},
                     "Během aktualizace součtových dat 'Bankovní doklady celkem' došlo k chybě COM"},
        OverflowCase{"financial_means",
                     {"BankKnih KB 2026-01-01 600 000 000 000 000", "PoklKnih P1 2026-01-02 600 000 000 000 000"},
                     "Během aktualizace součtových dat 'Finanční prostředky celkem' došlo k chybě COM"},
        OverflowCase{"expected_incomes",
                     {"VFaktury 2026-01-01 600 000 000 000 000", "KnihPohl 2026-01-02 600 000 000 000 000"},
                     "Během aktualizace součtových dat 'Celkové příjmy' došlo k chybě COM"},
        OverflowCase{"free_money",
                     {"BankKnih KB 2026-01-01 600 000 000 000 000", "PFaktury 2026-01-02 -600 000 000 000 000"},
                     "Během aktualizace součtových dat 'Volné peníze' došlo k chybě COM"},
        OverflowCase{"coefficient_series",
                     {"BankKnih KB 2026-01-01 600 000 000 000 000", "VFaktury 2026-01-02 400 000 000 000 000"},
                     "Během aktualizace tabulky 'Volné peníze s koeficientem' došlo k chybě COM"}),
    [](const testing::TestParamInfo<OverflowCase>& c) { return std::string(c.param.name); });

// The passes group by the stored day. The import stores every document day
// at midnight, but own items carry a time of day, and rows may come from
// elsewhere: a calendar day still gets exactly the rows and sums it gets
// when every row of it is stored at midnight.
TEST(RebuildTimeOfDayTest, AStoredTimeOfDaySplitsNoDay) {
    struct Row {
        const char* table;
        const char* key;  // Prijem, Ucet or Pokl
        // Bound as text, not as a Date, so the table holds exactly this spelling: with a space,
        // with a T, or the day alone.
        const char* stored;
        const char* amount;  // null for a missing amount
    };
    // Rows of one day differ only in their time, so grouping by the stored text would give two
    // rows for that day. The lone KnihZav row without an amount must give no row at all.
    const Row rows[] = {
        {"OwnCash", "-1", "2026-03-10 08:00:00", "300"},
        {"OwnCash", "-1", "2026-03-10 17:30:00", "-300"},  // the day sums to zero: no row
        {"OwnCash", "-1", "2026-03-11 09:00:00", "100"},
        {"OwnCash", "-1", "2026-03-11 10:15:00", nullptr},  // no amount: the day's sum is the others'
        {"OwnCash", "0", "2026-03-11 23:59:59", "50"},
        {"OwnCash", "0", "2026-03-11", "25"},
        {"BankKnih", "KB", "2026-01-01 00:00:00", "1 000"},
        {"BankKnih", "KB", "2026-01-01 12:00:00", "10"},
        {"BankKnih", "KB", "2026-01-02T08:00:00", "5"},
        {"PoklKnih", "P1", "2026-02-01 07:00:00", "20"},
        {"PoklKnih", "P1", "2026-02-01 19:00:00", "-20"},  // a balance keeps its zero day
        {"VFaktury", nullptr, "2026-03-10 09:00:00", "100"},
        {"VFaktury", nullptr, "2026-03-10", "50"},
        {"KnihZav", nullptr, "2026-03-12 06:00:00", nullptr},
    };
    // Creates a database at path, fills it with the rows and returns its dump after both rebuilds.
    // With atMidnight every row of a day gets the same stored text, which makes that run the
    // yardstick for the other.
    const auto rebuilt = [&](bool atMidnight, const std::filesystem::path& path) {
        Database::Create(path);
        Database db(path);
        for (const Row& row : rows) {
            const std::string table = row.table;
            // The first ten characters are the day in all three spellings, so cutting there and
            // adding midnight works for each.
            const std::string day = atMidnight ? std::string(row.stored, 10) + " 00:00:00" : row.stored;
            const Variant amount = row.amount ? Variant(test::A(row.amount)) : Variant(VariantNull{});
            if (table == "OwnCash") {
                // Prijem is written as the number itself, -1 for an income and 0 for an expense.
                db.Execute("INSERT INTO OwnCash (Prijem, Datum, Castka) VALUES (?, ?, ?)",
                           {std::int64_t{std::stoi(row.key)}, day, amount});
            } else if (table == "BankKnih" || table == "PoklKnih") {
                db.Execute("INSERT INTO " + table + " (" + (table == "BankKnih" ? "Ucet" : "Pokl") +
                               ", DatPlat, Celkem) VALUES (?, ?, ?)",
                           {std::string(row.key), day, amount});
            } else if (table == "VFaktury") {
                db.Execute("INSERT INTO VFaktury (Splatno, Proplatit) VALUES (?, ?)", {day, amount});
            } else {
                db.Execute("INSERT INTO " + table + " (DatSpl, UhZbyva) VALUES (?, ?)", {day, amount});
            }
        }
        test::RecordingUserInterface ui;
        EXPECT_EQ(RebuildOwnItemSums(db, ui, 100), RebuildOutcome::Done);
        RebuildSummaries(db, ui, 100);
        EXPECT_TRUE(ui.messages.empty());
        return DumpSummaries(db);
    };
    test::TempFolder folder;
    const std::string withTimes = rebuilt(false, folder / "times.mdb");
    // Equal dumps show that the time of day changes nothing; the written-out rows that follow rule
    // out that both runs are wrong in the same way.
    EXPECT_EQ(withTimes, rebuilt(true, folder / "midnight.mdb"));
    // On 10 March only the incomes move, so type 9 has no row there while type 10 has 1 015 + 150
    // = 1 165. On 11 March the expenses take 75 off, 1 015 - 75 = 940, and with the incomes of 250
    // type 10 is 1 190.
    EXPECT_EQ(withTimes,
              "SumOther 3 2026-03-11 100,0000\n"
              "SumOther 7 2026-03-11 75,0000\n"
              "SumOther 1 2026-03-10 150,0000\n"
              "SumBank KB 2026-01-01 1 010,0000\n"
              "SumBank KB 2026-01-02 1 015,0000\n"
              "SumCash P1 2026-02-01 0,0000\n"
              "SumTotal 11 2026-01-01 1 010,0000\n"
              "SumTotal 11 2026-01-02 1 015,0000\n"
              "SumTotal 12 2026-02-01 0,0000\n"
              "SumTotal 8 2026-01-01 1 010,0000\n"
              "SumTotal 8 2026-01-02 1 015,0000\n"
              "SumTotal 8 2026-02-01 1 015,0000\n"
              "SumTotal 0 2026-03-10 150,0000\n"
              "SumTotal 0 2026-03-11 250,0000\n"
              "SumTotal 4 2026-03-11 75,0000\n"
              "SumTotal 9 2026-01-01 1 010,0000\n"
              "SumTotal 9 2026-01-02 1 015,0000\n"
              "SumTotal 9 2026-02-01 1 015,0000\n"
              "SumTotal 9 2026-03-11 940,0000\n"
              "SumTotal 10 2026-01-01 1 010,0000\n"
              "SumTotal 10 2026-01-02 1 015,0000\n"
              "SumTotal 10 2026-02-01 1 015,0000\n"
              "SumTotal 10 2026-03-10 1 165,0000\n"
              "SumTotal 10 2026-03-11 1 190,0000\n");
}

// Totals are exact wherever the result fits, however large the parts: the
// free money of 600 trillion in the bank less 600 trillion of expenses is 0.
TEST(RebuildOverflow, TotalsThatFitAreKeptWhateverTheirParts) {
    test::TempFolder folder;
    Database::Create(folder / "db.mdb");
    Database db(folder / "db.mdb");
    AddInputLine(db, "BankKnih KB 2026-01-01 600 000 000 000 000");
    AddInputLine(db, "PFaktury 2026-01-01 600 000 000 000 000");
    test::RecordingUserInterface ui;
    RebuildSummaries(db, ui, 100);
    EXPECT_TRUE(ui.messages.empty());
    const std::string rows = DumpSummaries(db);
    EXPECT_NE(rows.find("SumTotal 9 2026-01-01 0,0000\n"), std::string::npos) << rows;
    // There are no expected incomes here, so the coefficient adds nothing and type 10 equals the
    // free money.
    EXPECT_NE(rows.find("SumTotal 10 2026-01-01 0,0000\n"), std::string::npos) << rows;
}

// A database with some of everything, rebuilt once.
class RebuildTest : public testing::Test {
protected:
    // The documents give 1 000 - 10 + 30 = 1 020 in financial means, 100 + 50 + 40 = 190 in
    // expected incomes and 70 + 20 + 5 = 95 in expected expenses. The tests below count on these
    // sums.
    RebuildTest() {
        Database::Create(folder_ / "db.mdb");
        db_ = std::make_unique<Database>(folder_ / "db.mdb");
        for (const char* line :
             {"VFaktury 2026-03-05 100", "KnihPohl 2026-03-06 50", "PFaktury 2026-03-07 70", "KnihZav 2026-03-08 20",
              "BankKnih KB 2026-01-01 1 000", "BankKnih KB 2026-03-02 -10", "PoklKnih P1 2026-03-03 30",
              "OwnCash income 2026-03-09 40", "OwnCash expense 2026-03-10 5"}) {
            AddInputLine(*db_, line);
        }
        // The same order as in the golden test: the own-item sums must exist before the full
        // rebuild adds up the totals.
        RebuildOwnItemSums(*db_, ui_, 100);
        RebuildSummaries(*db_, ui_, 100);
        EXPECT_TRUE(ui_.messages.empty());
        // Drops the windows of these two rebuilds, so that a test sees only the windows it caused
        // itself.
        ui_.progress.clear();
    }

    // Reads the rows of both tables keyed by sum_type that match the condition. They are sorted by
    // type and day, not by rowid, so a series that was rewritten with the same values compares
    // equal.
    std::string Rows(const std::string& where) {
        std::string out;
        for (const char* table : {"SumOther", "SumTotal"}) {
            Recordset rows;
            rows.Open(*db_, std::string("SELECT * FROM ") + table + " WHERE " + where + " ORDER BY sum_type, sum_date",
                      RecordsetType::Snapshot);
            for (; !rows.AtEnd(); rows.MoveNext()) {
                out += VariantToText(rows.Field("sum_type")) + " " + VariantToText(rows.Field("sum_date")) + " " +
                       VariantToText(rows.Field("sum_amount")) + "\n";
            }
        }
        return out;
    }

    // Shows the own items themselves, so that the error tests can check that a failed rebuild
    // changes nothing in the table it reads.
    std::string OwnCash() {
        std::string out;
        Recordset rows;
        rows.Open(*db_, "SELECT * FROM OwnCash ORDER BY ID", RecordsetType::Snapshot);
        for (; !rows.AtEnd(); rows.MoveNext()) {
            out += VariantToText(rows.Field("Prijem")) + VariantToText(rows.Field("Castka")) + "\n";
        }
        return out;
    }

    // Makes the rebuild fail at the first row it appends for one series. RAISE(ABORT) undoes only
    // the failing statement and leaves the transaction open, so the earlier passes are undone only
    // if the rebuild does it. The trigger has a fixed name and must be dropped before the next
    // call.
    void FailInsertsOf(const std::string& table, int type) {
        db_->Execute("CREATE TRIGGER fail BEFORE INSERT ON " + table + " WHEN NEW.sum_type = " + std::to_string(type) +
                     " BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    }

    std::string OnlyOwnItemSums() const { return "sum_type IN (3, 7)"; }

    // Declared before db_ and so destroyed after it: the database is closed before its folder
    // object goes.
    test::TempFolder folder_;
    // A pointer, because the file must first be created in the constructor's body before a
    // Database can open it.
    std::unique_ptr<Database> db_;
    test::RecordingUserInterface ui_;
};

TEST_F(RebuildTest, OwnItemRebuildLeavesTheDocumentSeriesAlone) {
    // These are the series fed by documents alone. Types 0, 4, 9 and 10 are left out, as they
    // include the own items and have to change.
    const std::string documentRows = Rows("sum_type IN (1, 2, 5, 6, 8, 11, 12)");
    const std::int64_t bank = Count(*db_, "SELECT count(*) FROM SumBank");
    // Amounts are stored in ten-thousandths, so 10000 is one crown; the running sum of type 3
    // therefore goes from 40 to 41.
    db_->Execute("INSERT INTO OwnCash (Prijem, Datum, Castka) VALUES (-1, '2026-03-11 00:00:00', 10000)");
    EXPECT_EQ(RebuildOwnItemSums(*db_, ui_, 100), RebuildOutcome::Done);
    EXPECT_EQ(Rows("sum_type IN (1, 2, 5, 6, 8, 11, 12)"), documentRows);
    EXPECT_EQ(Count(*db_, "SELECT count(*) FROM SumBank"), bank);
    EXPECT_EQ(Rows("sum_type = 3"), "3 09.03.2026 40,00\n3 11.03.2026 41,00\n");
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(RebuildTest, ChangingTheCoefficientChangesOnlyItsSeries) {
    // The fixture was built with a coefficient of 100, so rebuilding with 50 must change type 10
    // and no other type.
    const std::string others = Rows("sum_type <> 10");
    const std::string before = Rows("sum_type = 10");
    RebuildCoefficientSeries(*db_, ui_, 50);
    EXPECT_EQ(Rows("sum_type <> 10"), others);
    EXPECT_NE(Rows("sum_type = 10"), before);
    // 9 March: free money 1 020 - 90 = 930, expected incomes 190, half of it 95.
    EXPECT_NE(Rows("sum_type = 10").find("10 09.03.2026 1 025,00\n"), std::string::npos) << Rows("sum_type = 10");
}

TEST_F(RebuildTest, ProgressOfAPassIsUpdatedAboutOneHundredFiftyTimes) {
    // One transaction for all 400 inserts spares a disk commit for each.
    Transaction transaction(*db_);
    for (int day = 0; day < 400; ++day) {
        db_->Execute("INSERT INTO BankKnih (Ucet, DatPlat, Celkem) VALUES ('X', ?, 10000)",
                     {Date::FromYmd(2020, 1, 1).AddDays(day)});
    }
    transaction.Commit();
    RebuildSummaries(*db_, ui_, 100);
    ASSERT_FALSE(ui_.progress.empty());
    const auto& window = *ui_.progress.front();
    // The bank pass reads 400 + 2 day sums (X and KB): step 2, so 201 updates.
    const auto& lines = window.secondLines;
    // With a step of 2 the odd rows are shown: 1, 3 and so on up to 401. Row 2 is the first one
    // left out.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "1 z 402"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "401 z 402"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "2 z 402"), lines.end());
    EXPECT_EQ(window.firstLines,
              (std::vector<std::string>{"Vystavené faktury", "Pohledávky", "Přijaté faktury", "Závazky",
                                        "Bankovní doklady", "Pokladní doklady", "Bankovní doklady celkem",
                                        "Pokladní doklady celkem", "Finanční prostředky celkem", "Celkové příjmy",
                                        "Celkové výdaje", "Volné peníze", "Volné peníze s koeficientem"}));
    EXPECT_EQ(ui_.progress.size(), 1u);  // one window for the whole rebuild
    // Its bar runs once over all passes, never starting over.
    EXPECT_TRUE(std::is_sorted(window.positions.begin(), window.positions.end()));
    // The bar must start at zero; together with the sorted positions and the last check this shows
    // one run over the whole window.
    EXPECT_EQ(window.positions.front(), 0);
    EXPECT_GE(window.positions.back(), window.high * 12 / 13);  // into the last of 13 passes
}

TEST_F(RebuildTest, StornoInTheFullRebuildLeavesEverySummaryTableAsBefore) {
    // A new document, so that a rebuild that went through would change the sums.
    AddInputLine(*db_, "BankKnih KB 2026-03-04 7");
    const std::string before = DumpSummaries(*db_);
    // The passes are picked from early to last, so the later a Storno comes, the more tables the
    // rebuild has already rewritten and must restore.
    for (const char* line :
         {"Bankovní doklady", "Finanční prostředky celkem", "Volné peníze", "Volné peníze s koeficientem"}) {
        ui_.cancelAtLine = line;
        EXPECT_EQ(RebuildSummaries(*db_, ui_, 100), RebuildOutcome::Cancelled) << line;
        EXPECT_EQ(DumpSummaries(*db_), before) << line;
        EXPECT_TRUE(ui_.messages.empty()) << line;
        for (const auto& window : ui_.progress) EXPECT_FALSE(window->open);
    }
    // Without the Storno the same rebuild goes through and changes the dump. This shows that the
    // equal dumps above came from undoing and not from a lack of changes.
    ui_.cancelAtLine.clear();
    EXPECT_EQ(RebuildSummaries(*db_, ui_, 100), RebuildOutcome::Done);
    EXPECT_NE(DumpSummaries(*db_), before);
}

TEST_F(RebuildTest, StornoInAnOwnItemOrCoefficientRebuildLeavesEverythingAsBefore) {
    const std::string before = DumpSummaries(*db_);
    // Not yet in any sum, so a rebuild that kept part of its work would differ from the dump taken
    // above, which reads only the summary tables.
    db_->Execute("INSERT INTO OwnCash (Prijem, Datum, Castka) VALUES (-1, '2026-03-11 00:00:00', 10000)");
    // One pass from each stage of this rebuild: the own-item sums, the totals and the coefficient
    // series.
    for (const char* line : {"Očekávané příjmy a výdaje", "Celkové výdaje", "Volné peníze s koeficientem"}) {
        ui_.cancelAtLine = line;
        EXPECT_EQ(RebuildOwnItemSums(*db_, ui_, 100), RebuildOutcome::Cancelled) << line;
        EXPECT_EQ(DumpSummaries(*db_), before) << line;
    }
    ui_.cancelAtLine = "Volné peníze s koeficientem";
    // Uses 10 in place of the fixture's 100, so rows left behind by the cancelled rebuild would
    // differ from the old ones.
    RebuildCoefficientSeries(*db_, ui_, 10);
    EXPECT_EQ(DumpSummaries(*db_), before);
    EXPECT_TRUE(ui_.messages.empty());
}

// A failure anywhere in a rebuild is one message naming the pass, and every
// summary table is as it was before the rebuild began.
TEST_F(RebuildTest, DatabaseErrorInAnyRebuildNamesThePassAndKeepsEverySummaryTable) {
    // The new own item and the new bank document make sure that each kind of full or partial
    // rebuild would change sums if it were not undone.
    db_->Execute("INSERT INTO OwnCash (Prijem, Datum, Castka) VALUES (-1, '2026-03-11 00:00:00', 10000)");
    AddInputLine(*db_, "BankKnih KB 2026-03-04 7");
    const std::string before = DumpSummaries(*db_);
    const std::string ownCash = OwnCash();
    struct Case {
        const char* name;
        // Called only after the trigger is in place, so each case can run a different rebuild
        // through the same loop.
        std::function<RebuildOutcome()> rebuild;
        const char* failingInsert;  // table and sum_type
        const char* messageStart;
    };
    // The failing series lies at different depths: after several finished passes, in the totals
    // that follow the own-item pass, in the first pass of the totals, and in the only pass of the
    // coefficient rebuild.
    const Case cases[] = {
        {"full rebuild, bank total", [&] { return RebuildSummaries(*db_, ui_, 100); }, "SumTotal 12",
         "Během aktualizace součtových dat 'Pokladní doklady celkem' došlo k chybě COM\n\nPříčina: "},
        {"full rebuild, free money", [&] { return RebuildSummaries(*db_, ui_, 100); }, "SumTotal 9",
         "Během aktualizace součtových dat 'Volné peníze' došlo k chybě COM\n\n"},
        {"own items, their totals", [&] { return RebuildOwnItemSums(*db_, ui_, 100); }, "SumTotal 9",
         "Během aktualizace součtových dat 'Volné peníze' došlo k chybě COM\n\n"},
        {"totals", [&] { return RebuildTotals(*db_, ui_, 100); }, "SumTotal 0",
         "Během aktualizace součtových dat 'Celkové příjmy' došlo k chybě COM\n\n"},
        {"coefficient series", [&] { return RebuildCoefficientSeries(*db_, ui_, 50); }, "SumTotal 10",
         "Během aktualizace tabulky 'Volné peníze s koeficientem' došlo k chybě COM\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_.messages.clear();
        const std::string failing(c.failingInsert);
        // Splits the text at its space: "SumTotal 12" gives the table SumTotal and the type 12.
        FailInsertsOf(failing.substr(0, failing.find(' ')), std::stoi(failing.substr(failing.find(' ') + 1)));
        EXPECT_EQ(c.rebuild(), RebuildOutcome::Failed);
        // Dropped before the checks, because an ASSERT that fails leaves the test at once and the
        // next case creates a trigger of the same name.
        db_->Execute("DROP TRIGGER fail");
        ASSERT_EQ(ui_.messages.size(), 1u);
        const std::string& text = ui_.messages[0].text;
        // rfind with position 0 can match only at the start, so this checks the beginning of the
        // message.
        EXPECT_EQ(text.rfind(c.messageStart, 0), 0u) << text;
        EXPECT_NE(text.find("Podrobnosti: disk trouble\n\n" + std::string(kSumsKeptText)), std::string::npos) << text;
        EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Stop);
        EXPECT_EQ(DumpSummaries(*db_), before);
        EXPECT_EQ(OwnCash(), ownCash);
        for (const auto& window : ui_.progress) EXPECT_FALSE(window->open);
    }
}

// A full disk: SQLite rolls the whole transaction back by itself. The
// rebuild stops there with one message, writes nothing more outside the
// transaction, and the sums of the last good rebuild stay. The disk fills
// through SQLite's own limit of the file's pages on this connection.
TEST_F(RebuildTest, FullDiskIsOneMessageAndKeepsEverySummaryTable) {
    {
        // The block ends this transaction before the rebuild begins one of its own.
        Transaction transaction(*db_);
        for (int day = 0; day < 3000; ++day) {
            db_->Execute("INSERT INTO BankKnih (Ucet, DatPlat, Celkem) VALUES ('KB', ?, 10000)",
                         {Date::FromYmd(2020, 1, 1).AddDays(day)});
        }
        transaction.Commit();
    }
    // The 3 000 documents are not in the sums yet, so this dump still holds the few rows of the
    // fixture's rebuild.
    const std::string before = DumpSummaries(*db_);
    // With the limit at the present size the file cannot grow. The rebuild needs about 3 000 new
    // rows in SumBank where there were 2, so it runs out of pages.
    db_->Execute("PRAGMA max_page_count = " + std::to_string(Count(*db_, "PRAGMA page_count")));
    EXPECT_EQ(RebuildSummaries(*db_, ui_, 100), RebuildOutcome::Failed);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find("Příčina: disk je plný\n"), std::string::npos) << ui_.messages[0].text;
    EXPECT_EQ(DumpSummaries(*db_), before);
    // Nothing was left open or half done: with room again the rebuild goes through.
    db_->Execute("PRAGMA max_page_count = 1000000");
    ui_.messages.clear();
    EXPECT_EQ(RebuildSummaries(*db_, ui_, 100), RebuildOutcome::Done);
    EXPECT_EQ(Count(*db_, "SELECT count(*) FROM SumBank"), 3000);  // the two fixture days are among them
}

TEST_F(RebuildTest, DatabaseErrorInTheOwnItemSumsLeavesEverySummaryTableAsBefore) {
    // A new own item, so that a rebuild that went through would change the sums.
    db_->Execute("INSERT INTO OwnCash (Prijem, Datum, Castka) VALUES (0, '2026-03-12 00:00:00', 30000)");
    const std::string before = DumpSummaries(*db_);
    const std::string ownCash = OwnCash();
    struct Case {
        const char* name;
        // The part of the trigger after its name: the event, the table and the condition.
        const char* trigger;
        const char* messageStart;
    };
    // The delete trigger fires once for each deleted row, so that case works only because the
    // fixture left own-item sums to clear. It fails before anything is appended, the two others
    // after the old sums are gone.
    const Case cases[] = {
        {"appending an income sum", "BEFORE INSERT ON SumOther WHEN NEW.sum_type = 3",
         "Během aktualizace tabulky 'Očekávané příjmy a výdaje' došlo k chybě COM\n\n"},
        {"appending an expense sum", "BEFORE INSERT ON SumOther WHEN NEW.sum_type = 7",
         "Během aktualizace tabulky 'Očekávané příjmy a výdaje' došlo k chybě COM\n\n"},
        {"clearing the old sums", "BEFORE DELETE ON SumOther",
         "Během aktualizace tabulky 'Očekávané příjmy a výdaje' došlo k chybě COM\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_.messages.clear();
        db_->Execute(std::string("CREATE TRIGGER fail ") + c.trigger +
                     " BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
        EXPECT_EQ(RebuildOwnItemSums(*db_, ui_, 100), RebuildOutcome::Failed);
        db_->Execute("DROP TRIGGER fail");
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text.rfind(c.messageStart, 0), 0u) << ui_.messages[0].text;
        EXPECT_NE(ui_.messages[0].text.find("Podrobnosti: disk trouble"), std::string::npos);
        EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Stop);
        EXPECT_EQ(DumpSummaries(*db_), before);
        // The pass only reads OwnCash, and its failure must leave the own items as they were too.
        EXPECT_EQ(OwnCash(), ownCash);
        for (const auto& window : ui_.progress) EXPECT_FALSE(window->open);
    }
    // Nothing is left half done: the next rebuild goes through.
    ui_.messages.clear();
    EXPECT_EQ(RebuildOwnItemSums(*db_, ui_, 100), RebuildOutcome::Done);
    EXPECT_TRUE(ui_.messages.empty());
    // The new expense of 30000 ten-thousandths is 3 crowns, so the running sum goes from 5 to 8.
    EXPECT_EQ(Rows("sum_type = 7"), "7 10.03.2026 5,00\n7 12.03.2026 8,00\n");
}

}  // namespace
}  // namespace brisvale
