// The document lists over a small book with rows at the edges of the period
// 1 to 7 March 2003: which rows every node lists and in what order, the
// cells each table fills, errors while reading, and the total label.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "db/Database.h"
#include "detail/DocumentList.h"
#include "detail/OwnItems.h"
#include "graph/SeriesValues.h"
#include "series/GraphItem.h"
#include "series/SeriesCatalogue.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::A;
using test::D;

// Popis of every listed row, in list order: each row of the book is named
// by its description.
std::vector<std::string> Names(const DocumentList& list) {
    // Column 8 is the description. A NULL there gives an empty text rather than being skipped, so
    // the vector has one entry for each row and a comparison with an expected vector checks count,
    // order and identity at once.
    std::vector<std::string> names;
    for (std::size_t row = 0; row < list.RowCount(); ++row) names.push_back(list.CellText(row, 8));
    return names;
}

// Each test starts with a database and a message recorder of its own. A typical test fills tables
// (DueRows, Payments or its own inserts), then takes Catalogue, then lists a node with Fill.
// Accounts and cash desks have to be stored before Catalogue is called, because their series are
// built from the database at that moment. An empty ui_.messages at the end shows that a short or
// empty list did not come from a database error.
class DocumentListTest : public testing::Test {
protected:
    Database& Db() { return scratch_.Db(); }

    // Rows due on the edges of the period in the four tables of documents
    // and both directions of own items; each named "<table> <day>".
    void DueRows() {
        // The days straddle both edges of the period: the last day before it, its first day, a day
        // inside, its last day at midnight and again late in the afternoon, and the day after it.
        // "2003-03-07 17:45:30" belongs to the period because as text it sorts below the bound
        // '2003-03-08', whereas a test against '2003-03-07' with <= would lose it.
        const char* days[] = {"2003-02-28 00:00:00", "2003-03-01 00:00:00", "2003-03-05 00:00:00",
                              "2003-03-07 00:00:00", "2003-03-07 17:45:30", "2003-03-08 00:00:00"};
        for (const char* day : days) {
            // Cuts off "2003-", so "2003-03-07 17:45:30" becomes "03-07 17:45:30". The expected
            // names in the tests are built from the same short form.
            const std::string name = std::string(day).substr(5);
            for (const char* table : {"VFaktury", "PFaktury"}) {
                // A table name cannot be a bound parameter, so it is joined into the text, while
                // the day and description are bound. Amounts are stored as ten-thousandths: 10000
                // is 1,00.
                Db().Execute(std::string("INSERT INTO ") + table + " (Splatno, Proplatit, Popis) VALUES (?, 10000, ?)",
                             {std::string(day), std::string(table) + " " + name});
            }
            for (const char* table : {"KnihPohl", "KnihZav"}) {
                Db().Execute(std::string("INSERT INTO ") + table + " (DatSpl, UhZbyva, Popis) VALUES (?, 10000, ?)",
                             {std::string(day), std::string(table) + " " + name});
            }
            // Incomes and expenses share one table and differ only in Prijem, -1 for an income and
            // 0 for an expense. With both stored for the same days, a list that ignored the
            // direction would show twice the rows.
            Db().Execute("INSERT INTO OwnCash (Prijem, Datum, Castka, Popis) VALUES (-1, ?, 10000, ?)",
                         {std::string(day), "příjem " + name});
            Db().Execute("INSERT INTO OwnCash (Prijem, Datum, Castka, Popis) VALUES (0, ?, 10000, ?)",
                         {std::string(day), "výdaj " + name});
        }
        // A second document of 5 March after the first: rows of one day
        // keep the order in which they were stored.
        Db().Execute("INSERT INTO VFaktury (Splatno, Proplatit, Popis) VALUES ('2003-03-05 00:00:00', 1, 'second')");
    }

    // Bank accounts "KB" and "O'Neil", cash desk "P1", payments around
    // the period; one of KB's payments is booked under "kb".
    void Payments() {
        // The doubled apostrophe is SQL's way to write one inside a literal, so the stored
        // abbreviation is O'Neil. UcPokl tells bank accounts ('U') from cash desks ('P').
        Db().Execute(
            "INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('KB', 'U', 'Banka'), "
            "('O''Neil', 'U', 'Druhá banka'), ('P1', 'P', 'Pokladna')");
        // KBX has no row in SzUcPokl and so no node of its own. It may appear only in the list of
        // all bank payments, and it would show up under KB if the code were compared as a prefix.
        // It is stored last of the bank payments but dated 2 March, so order by day differs from
        // order by ID.
        const struct {
            const char* table;
            const char* account;
            const char* day;
            const char* name;
        } rows[] = {
            {"BankKnih", "KB", "2003-02-28 00:00:00", "KB before"},
            {"BankKnih", "KB", "2003-03-01 00:00:00", "KB first day"},
            {"BankKnih", "kb", "2003-03-03 00:00:00", "kb small letters"},
            {"BankKnih", "O'Neil", "2003-03-04 00:00:00", "O'Neil"},
            {"BankKnih", "KB", "2003-03-07 23:59:59", "KB last moment"},
            {"BankKnih", "KB", "2003-03-08 00:00:00", "KB after"},
            {"BankKnih", "KBX", "2003-03-02 00:00:00", "KBX"},
            {"PoklKnih", "P1", "2003-02-28 12:00:00", "P1 before"},
            {"PoklKnih", "p1", "2003-03-06 00:00:00", "p1 small letters"},
            {"PoklKnih", "P1", "2003-03-08 00:00:00", "P1 after"},
        };
        for (const auto& row : rows) {
            // The two books name the field that holds the abbreviation differently: Ucet for bank
            // accounts, Pokl for cash desks.
            const std::string column = std::string(row.table) == "BankKnih" ? "Ucet" : "Pokl";
            Db().Execute(std::string("INSERT INTO ") + row.table + " (" + column +
                             ", DatPlat, Celkem, Popis) VALUES (?, ?, 10000, ?)",
                         {std::string(row.account), std::string(row.day), std::string(row.name)});
        }
    }

    // Reads the accounts as they are at the time of the call, so an account inserted afterwards
    // has no series in the returned catalogue. Documents may still change later, since a list
    // reads them when it is filled.
    SeriesCatalogue Catalogue() {
        SeriesCatalogue catalogue;
        catalogue.RebuildAccountSeries(Db(), ui_);
        return catalogue;
    }

    // Lists a node for 1 to 7 March 2003, both days included. No earlier list is passed, so the
    // result is built in fresh storage.
    DocumentList Fill(const SeriesCatalogue& catalogue, int index) {
        return FillDocumentList(Db(), ui_, catalogue, index, D("2003-03-01"), D("2003-03-07"));
    }

    // Returns the first series with the code. A missing code marks the test as failed but does not
    // stop it: the -1 returned is an index outside the catalogue, for which Fill gives an empty
    // list instead of reading out of range.
    int IndexOfCode(const SeriesCatalogue& catalogue, const std::string& code) {
        for (int i = 0; i < catalogue.Count(); ++i) {
            if (catalogue.At(i).code == code) return i;
        }
        ADD_FAILURE() << "no series " << code;
        return -1;
    }

    test::ScratchDatabase scratch_;
    test::RecordingUserInterface ui_;
};

// The expected names are put together from the kind for all 18 pairs of type and kind. Type 1 of
// kind 2, for example, expects six rows: the one of 28 February, the four within the period and
// "second".
TEST_F(DocumentListTest, EveryNodeOfExpectedPaymentsListsItsRowsAtThePeriodsEdges) {
    DueRows();
    const SeriesCatalogue catalogue = Catalogue();
    // Kind 0 what fell due before 1 March, kind 1 what falls due from 1 to 7
    // March (also late on the 7th), kind 2 both; 8 March under none.
    const std::vector<std::string> before = {"02-28 00:00:00"};
    const std::vector<std::string> within = {"03-01 00:00:00", "03-05 00:00:00", "03-07 00:00:00", "03-07 17:45:30"};
    struct Case {
        int type;
        const char* prefix;
    };
    // The prefixes have to match the names DueRows gives, as they prove which table, and for own
    // items which direction, a row came from.
    const Case cases[] = {{1, "VFaktury "}, {5, "PFaktury "}, {2, "KnihPohl "},
                          {6, "KnihZav "},  {3, "příjem "},   {7, "výdaj "}};
    for (const Case& c : cases) {
        for (int kind : {0, 1, 2}) {
            SCOPED_TRACE("type " + std::to_string(c.type) + " kind " + std::to_string(kind));
            std::vector<std::string> expected;
            // The earlier day goes in first, so for kind 2 the expected order is already that of
            // the due days.
            if (kind != 1) {
                for (const std::string& day : before) expected.push_back(c.prefix + day);
            }
            if (kind != 0) {
                for (const std::string& day : within) {
                    expected.push_back(c.prefix + day);
                    // Only VFaktury holds this extra row. It shares midnight of 5 March with the
                    // first document but was stored later, so its higher ID puts it right behind.
                    if (c.type == 1 && day == "03-05 00:00:00") expected.push_back("second");
                }
            }
            const int index = catalogue.FindSeries(c.type, kind);
            // Stops here when the node is missing: Fill would take -1 without complaint and give
            // an empty list, hiding the real cause behind a difference of rows.
            ASSERT_GE(index, 0);
            const DocumentList list = Fill(catalogue, index);
            EXPECT_EQ(Names(list), expected);
            EXPECT_EQ(list.ownItems, c.type == 3 || c.type == 7);
        }
    }
    // Fill reports a database error through ui_ instead of throwing it to the test, so this is
    // where such an error would be noticed.
    EXPECT_TRUE(ui_.messages.empty());
}

// Another program may store true as 1. Income is Prijem exactly -1 in every
// place that divides own items, so such an item is an expense alike in the
// detail view's list, the period table's value, the rebuilt sums and the own
// item's own form; before, the lists and the values left it out altogether
// while the sums counted it.
TEST_F(DocumentListTest, AnOwnItemStoredWithPrijemOneIsAnExpenseEverywhere) {
    // 1 is neither of the two values DueRows stores. The item has to land on the expense side
    // because it is not exactly -1, although it is not zero either.
    Db().Execute("INSERT INTO OwnCash (Prijem, Datum, Castka, Popis) VALUES (1, '2003-03-05 00:00:00', 10000, 'one')");
    const SeriesCatalogue catalogue = Catalogue();
    const int expenses = catalogue.FindSeries(sum_type::kOwnExpenses, series_kind::kDueWithin);
    const int incomes = catalogue.FindSeries(sum_type::kOwnIncomes, series_kind::kDueWithin);
    EXPECT_EQ(Names(Fill(catalogue, expenses)), std::vector<std::string>{"one"});
    EXPECT_EQ(Fill(catalogue, incomes).RowCount(), 0u);
    // Asks for the value over the same days as Fill, so that the list and the period table are
    // compared for one period.
    const auto value = [&](int index) {
        return GetSeriesValue(Db(), ui_, catalogue, index, D("2003-03-01"), D("2003-03-07"));
    };
    EXPECT_EQ(value(expenses).amount, A("1"));
    // Accepts every form of "no income": no value found, an amount that is not valid, or a zero.
    // Only a valid amount other than zero that was found fails.
    EXPECT_FALSE(value(incomes).found && value(incomes).amount.IsValid() && value(incomes).amount.value != 0);
    // The rebuild fills SumOther, which the next query reads, so a failed rebuild stops the test
    // here.
    ASSERT_EQ(RebuildOwnItemSums(Db(), ui_, 100), RebuildOutcome::Done);
    // The text is "7" only when SumOther holds exactly one sum and it is of type 7, the own
    // expenses. A second sum would give a text such as "3,7", and an empty table a NULL.
    EXPECT_EQ(Db().QueryValue("SELECT group_concat(sum_type) FROM SumOther"), Variant(std::string("7")));
    // The size is asserted first because the next line takes element 0.
    ASSERT_EQ(ListOwnItems(Db()).size(), 1u);
    EXPECT_FALSE(ListOwnItems(Db())[0].income);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DocumentListTest, BankAndCashNodesListThePaymentsOfThePeriodOfOneAccountInAnyLetterCase) {
    Payments();
    const SeriesCatalogue catalogue = Catalogue();
    struct Case {
        const char* code;
        std::vector<std::string> expected;
    };
    // BUC and HC list the payments of all bank accounts and of all cash desks; the other codes are
    // single ones. "KB last moment", at 23:59:59 on 7 March, is still below the bound
    // '2003-03-08', while "KB after", at midnight of the 8th, is not. "kb small letters" and "p1
    // small letters" match only if letter case is ignored.
    const Case cases[] = {
        {"BUC", {"KB first day", "KBX", "kb small letters", "O'Neil", "KB last moment"}},
        {"KB", {"KB first day", "kb small letters", "KB last moment"}},
        {"O'Neil", {"O'Neil"}},
        {"HC", {"p1 small letters"}},
        {"P1", {"p1 small letters"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const DocumentList list = Fill(catalogue, IndexOfCode(catalogue, c.code));
        EXPECT_EQ(Names(list), c.expected);
        EXPECT_FALSE(list.ownItems);
    }
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DocumentListTest, TheAccountCodeIsBoundAndNeverPartOfTheStatement) {
    // The item is made by hand, without a catalogue, since the statement depends only on its type,
    // kind and code and on the two days.
    GraphItem item;
    item.type = 11;
    // An account kind, so the statement has to carry the condition on the code.
    item.kind = 7;
    item.code = "O'Neil";
    const std::optional<DocumentQuery> query = DocumentListQuery(item, D("2003-03-01"), D("2003-03-07"));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->table, DocumentTable::BankKnih);
    EXPECT_EQ(query->sql.find("Neil"), std::string::npos) << query->sql;
    // The values stand in the order of the placeholders: code, first day, then the day after the
    // last one, so 7 March is bound as 2003-03-08 for a "less than" comparison. The apostrophe is
    // not doubled, as a bound value needs no escaping.
    EXPECT_EQ(query->params,
              (std::vector<Variant>{std::string("O'Neil"), std::string("2003-03-01"), std::string("2003-03-08")}));
    // Without ID as second key the order of payments of one day would be left to the database.
    EXPECT_NE(query->sql.find("ORDER BY DatPlat, ID"), std::string::npos) << query->sql;
}

TEST_F(DocumentListTest, TheLastDayOfTheCalendarStillHasABoundPastIt) {
    GraphItem item;
    item.type = 1;
    // For this kind the rows have no lower bound, so the first day is not among the parameters and
    // a single value is bound.
    item.kind = series_kind::kDueUpToEnd;
    const std::optional<DocumentQuery> query = DocumentListQuery(item, D("9999-12-01"), D("9999-12-31"));
    ASSERT_TRUE(query);
    // "9999-12-32" is no calendar day but works as a bound, because days are compared as text:
    // "9999-12-31 23:59:59" sorts below it. A true next day in year 10000 would begin with "1" and
    // sort before every day of 9999, leaving the list nearly empty.
    EXPECT_EQ(query->params, (std::vector<Variant>{std::string("9999-12-32")}));
}

TEST_F(DocumentListTest, TypesWithoutDocumentsAndInvalidDaysHaveNoStatement) {
    GraphItem item;
    // 13 and -1 lie just outside the known types, the others are types that have no documents. The
    // days are valid, so the type alone is the reason for the missing statement.
    for (int type : {0, 4, 8, 9, 10, 13, -1}) {
        item.type = type;
        item.kind = series_kind::kWhole;
        EXPECT_FALSE(DocumentListQuery(item, D("2003-03-01"), D("2003-03-07"))) << type;
    }
    // From here the type and kind are ones that do have a statement, which leaves the invalid day
    // as the only reason for nullopt. Each of the two days is tried by itself.
    item.type = 1;
    item.kind = 1;
    EXPECT_FALSE(DocumentListQuery(item, Date(), D("2003-03-07")));
    EXPECT_FALSE(DocumentListQuery(item, D("2003-03-01"), Date()));
}

TEST_F(DocumentListTest, TotalsAndFreeMoneyListNothingAndAnIndexOutsideTheCatalogueNeither) {
    // The tables are filled first, so an empty list means that the node lists nothing and not that
    // there was nothing to list.
    DueRows();
    Payments();
    const SeriesCatalogue catalogue = Catalogue();
    // These series exist in the catalogue but their types have no table behind them. IndexOfCode
    // would fail the test if one of the codes were missing.
    for (const char* code : {"P", "V", "FPC", "VP", "VPK"}) {
        const DocumentList list = Fill(catalogue, IndexOfCode(catalogue, code));
        EXPECT_EQ(list.RowCount(), 0u) << code;
        EXPECT_FALSE(list.ownItems) << code;
    }
    // The numbers just below and just past the valid indexes, and one far beyond.
    for (int index : {-1, catalogue.Count(), 1000}) {
        const DocumentList list = Fill(catalogue, index);
        EXPECT_EQ(list.RowCount(), 0u) << index;
        EXPECT_FALSE(list.ownItems) << index;
    }
    // Neither a node without documents nor a wrong index counts as an error to tell the user.
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DocumentListTest, EachTableFillsItsOwnColumnsAndLeavesTheOthersEmpty) {
    // Values differ from field to field, so two swapped columns would be noticed. 12345678912
    // ten-thousandths are 1 234 567,8912 and appear as "1 234 567,89"; 10000000 are "1 000,00".
    Db().Execute(
        "INSERT INTO VFaktury (Doklad, VarSymbol, O_NazevOb, BankUcet, Vystaveno, PlnenoDPH, Splatno, KUhradeSDP, "
        "Popis, Proplatit, Stredisko, Zakazka, Cinnost) VALUES ('VF1', '2003001', 'Novák; syn', '123/0100', "
        "'2003-02-01 00:00:00', '2003-02-02 00:00:00', '2003-03-03 00:00:00', 12345678912, 'Fasáda', 10000000, "
        "'S1', 'Z1', 'C1')");
    // The customer column is filled from D_NazevOb here and from O_NazevOb in VFaktury. The amount
    // -12345 is -1,2345 and is shown rounded as "-1,23".
    Db().Execute(
        "INSERT INTO PFaktury (Doklad, VarSymbol, D_NazevOb, BankUcet, Vystaveno, PlnenoDPH, Splatno, KUhradeSDP, "
        "Popis, Proplatit, Stredisko, Zakazka, Cinnost) VALUES ('PF1', '77', 'Dodavatel', '9/0300', "
        "'2003-02-03 00:00:00', '2003-02-04 00:00:00', '2003-03-04 00:00:00', -12345, 'Materiál', -12345, "
        "'S2', 'Z2', 'C2')");
    // Both tables have the same field names, so one statement and one set of expected cells serve
    // them.
    for (const char* table : {"KnihPohl", "KnihZav"}) {
        Db().Execute(std::string("INSERT INTO ") + table +
                     " (Doklad, VarSym, AdNazev, BankUcet, DatVyst, DatPln, DatSpl, Celkem, Popis, UhZbyva, Stred, "
                     "Zakazka, Cinnost) VALUES ('K1', '88', 'Pekárna', '1/0800', '2003-01-10 00:00:00', "
                     "'2003-01-11 00:00:00', '2003-03-05 00:00:00', 5000000, 'Půjčka', 2500000, 'S3', 'Z3', 'C3')");
    }
    // Has to be stored before Catalogue below, otherwise the codes KB and P1 would have no series
    // to find.
    Db().Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl) VALUES ('KB', 'U'), ('P1', 'P')");
    // Payments have no field for the bank account or for the amount left to pay, so cells 3 and 9
    // stay empty. The account's own abbreviation in Ucet appears in no cell.
    Db().Execute(
        "INSERT INTO BankKnih (Ucet, Doklad, VarSym, AdNazev, DatVyst, DatPln, DatPlat, Celkem, Popis, Stred, "
        "Zakazka, Cinnost) VALUES ('KB', 'B1', '99', 'Novák', '2003-03-01 00:00:00', '2003-03-02 00:00:00', "
        "'2003-03-06 00:00:00', -2500000, 'Úhrada', 'S4', 'Z4', 'C4')");
    // The variable symbol is an empty text here and not NULL; both are shown as an empty cell.
    Db().Execute(
        "INSERT INTO PoklKnih (Pokl, Doklad, VarSym, AdNazev, DatVyst, DatPln, DatPlat, Celkem, Popis, Stred, "
        "Zakazka, Cinnost) VALUES ('P1', 'H1', '', 'Pošta', '2003-03-02 00:00:00', '2003-03-02 00:00:00', "
        "'2003-03-02 00:00:00', 250000, 'Známky', 'S5', 'Z5', 'C5')");
    // An own item has a single date, which fills the three day columns 4, 5 and 6. Its time 14:30
    // is not shown but must not push the item out of the last day either. The quotes in the name
    // come back as they were stored.
    Db().Execute(
        "INSERT INTO OwnCash (Prijem, Castka, Datum, Zakaznik, Stredisko, Zakazka, Cinnost, Popis) VALUES "
        "(-1, 15000000, '2003-03-07 14:30:00', 'Dotace \"EU\"', 'S6', 'Z6', 'C6', 'Grant')");
    // A row whose fields are all NULL but its due day.
    Db().Execute("INSERT INTO VFaktury (Splatno) VALUES ('2003-03-03 00:00:00')");

    const SeriesCatalogue catalogue = Catalogue();
    using Cells = std::array<std::string, kDocumentColumns>;
    struct Case {
        const char* code;
        std::vector<Cells> rows;
    };
    // The second row of VFOS is the one with only a due day: it falls on the same 3 March as VF1
    // and follows it by ID. Its NULL amounts show as empty cells, not as "0,00".
    const Case cases[] = {
        {"VFOS",
         {{"VF1", "2003001", "Novák; syn", "123/0100", "01.02.2003", "02.02.2003", "03.03.2003", "1 234 567,89",
           "Fasáda", "1 000,00", "S1", "Z1", "C1"},
          {"", "", "", "", "", "", "03.03.2003", "", "", "", "", "", ""}}},
        {"PFOS",
         {{"PF1", "77", "Dodavatel", "9/0300", "03.02.2003", "04.02.2003", "04.03.2003", "-1,23", "Materiál", "-1,23",
           "S2", "Z2", "C2"}}},
        {"OPOS",
         {{"K1", "88", "Pekárna", "1/0800", "10.01.2003", "11.01.2003", "05.03.2003", "500,00", "Půjčka", "250,00",
           "S3", "Z3", "C3"}}},
        {"OZOS",
         {{"K1", "88", "Pekárna", "1/0800", "10.01.2003", "11.01.2003", "05.03.2003", "500,00", "Půjčka", "250,00",
           "S3", "Z3", "C3"}}},
        {"KB",
         {{"B1", "99", "Novák", "", "01.03.2003", "02.03.2003", "06.03.2003", "-250,00", "Úhrada", "", "S4", "Z4",
           "C4"}}},
        {"P1",
         {{"H1", "", "Pošta", "", "02.03.2003", "02.03.2003", "02.03.2003", "25,00", "Známky", "", "S5", "Z5", "C5"}}},
        {"DOPAO",
         {{"", "", "Dotace \"EU\"", "", "07.03.2003", "07.03.2003", "07.03.2003", "1 500,00", "Grant", "", "S6", "Z6",
           "C6"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const DocumentList list = Fill(catalogue, IndexOfCode(catalogue, c.code));
        std::vector<Cells> cells;
        for (std::size_t row = 0; row < list.RowCount(); ++row) {
            // The reference is valid only until the next emplace_back, which may move the rows; a
            // new one is taken for each row.
            Cells& texts = cells.emplace_back();
            for (int column = 0; column < kDocumentColumns; ++column) {
                texts[static_cast<std::size_t>(column)] = list.CellText(row, column);
            }
        }
        EXPECT_EQ(cells, c.rows);
    }
    // Every row carries the ID of its record.
    const DocumentList invoices = Fill(catalogue, IndexOfCode(catalogue, "VFOS"));
    ASSERT_EQ(invoices.RowCount(), 2u);
    // The two inserts above were the first into VFaktury in this test's new database, so the IDs
    // are 1 and 2.
    EXPECT_EQ(invoices.IdOfRow(0), 1);
    EXPECT_EQ(invoices.IdOfRow(1), 2);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DocumentListTest, AnOwnItemsNodeIsMarkedAlsoWhenEmptyOrUnreadable) {
    const SeriesCatalogue catalogue = Catalogue();
    for (int type : {3, 7}) {
        for (int kind : {0, 1, 2}) {
            // With no own items stored, the mark can come only from the type of the node, not from
            // the rows.
            const DocumentList list = Fill(catalogue, catalogue.FindSeries(type, kind));
            EXPECT_EQ(list.RowCount(), 0u);
            EXPECT_TRUE(list.ownItems);
        }
    }
    EXPECT_TRUE(ui_.messages.empty());

    // Dropped after the catalogue was built, so the node still exists and it is the reading of its
    // rows that fails.
    Db().Execute("DROP TABLE OwnCash");
    const DocumentList list = Fill(catalogue, catalogue.FindSeries(3, 1));
    EXPECT_TRUE(list.ownItems);
    EXPECT_EQ(list.RowCount(), 0u);
    ASSERT_EQ(ui_.messages.size(), 1u);
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the heading and that no other text was put in front of it.
    EXPECT_EQ(ui_.messages[0].text.rfind("Došlo k chybě\n\nPříčina: ", 0), 0u) << ui_.messages[0].text;
    EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Stop);
}

TEST_F(DocumentListTest, AnErrorWhileReadingIsShownOnceAndKeepsTheRowsReadBeforeIt) {
    DueRows();
    const SeriesCatalogue catalogue = Catalogue();
    // The invoices become a view whose third row (in due-day order) cannot
    // be computed: abs() of the lowest integer overflows as it is read.
    Db().Execute("ALTER TABLE VFaktury RENAME TO VFakturyRows");
    // The view takes over the table's name and the field names the list reads, so the list's
    // statement runs unchanged. For the row 'second' the expression comes to
    // abs(-9223372036854775808), whose positive counterpart does not fit in 64 bits; SQLite
    // answers with an error instead of a value. ID * 0 adds nothing but ties the expression to the
    // row.
    Db().Execute(
        "CREATE VIEW VFaktury AS SELECT ID, Doklad, VarSymbol, O_NazevOb, BankUcet, Vystaveno, PlnenoDPH, Splatno, "
        "KUhradeSDP, CASE WHEN Popis = 'second' THEN abs(ID * 0 - 9223372036854775807 - 1) ELSE Popis END AS Popis, "
        "Proplatit, Stredisko, Zakazka, Cinnost FROM VFakturyRows");
    const DocumentList list = Fill(catalogue, catalogue.FindSeries(1, 1));
    // In due order the rows are 1 March, 5 March, then "second". The first two are kept, and the
    // rows of 7 March behind the failing one are not reached.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"VFaktury 03-01 00:00:00", "VFaktury 03-05 00:00:00"}));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find("integer overflow"), std::string::npos) << ui_.messages[0].text;
}

// Each node's list filled in the storage of the list shown before it, as
// the view refills, is the list a fresh fill gives: no row, text or mark of
// the one before stays.
TEST_F(DocumentListTest, AListFilledWhereAnotherWasShownIsTheSameAsAFreshOne) {
    DueRows();
    const SeriesCatalogue catalogue = Catalogue();
    // Turns a list into plain texts for comparison, one line of 14 per row: the ID and the 13
    // cells. emplace_back(1, ...) builds the line as a vector holding one string, the ID.
    const auto rows = [](const DocumentList& list) {
        std::vector<std::vector<std::string>> texts;
        for (std::size_t row = 0; row < list.RowCount(); ++row) {
            std::vector<std::string>& line = texts.emplace_back(1, std::to_string(list.IdOfRow(row)));
            for (int column = 0; column < kDocumentColumns; ++column) line.push_back(list.CellText(row, column));
        }
        return texts;
    };
    // Invoices up to the end, own incomes, invoices due before, nothing,
    // liabilities within, own expenses up to the end, invoices up to the end.
    const int nodes[] = {catalogue.FindSeries(1, 2), catalogue.FindSeries(3, 1), catalogue.FindSeries(1, 0), -1,
                         catalogue.FindSeries(6, 1), catalogue.FindSeries(7, 2), catalogue.FindSeries(1, 2)};
    DocumentList shown;
    for (int node : nodes) {
        SCOPED_TRACE(node);
        const DocumentList fresh = Fill(catalogue, node);
        // The list is handed over by move and replaced by the result. What was shown before is
        // given up by the call, so the fresh list to compare with is filled separately.
        shown = FillDocumentList(Db(), ui_, catalogue, node, D("2003-03-01"), D("2003-03-07"), std::move(shown));
        EXPECT_EQ(rows(shown), rows(fresh));
        EXPECT_EQ(shown.ownItems, fresh.ownItems);
    }
    // Guards against a test that passes because all the lists compared were empty.
    EXPECT_GT(Fill(catalogue, nodes[0]).RowCount(), 0u);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST(DocumentColumnsTest, HeadingsAndAlignment) {
    const char* headings[] = {"Č. dokl.",   "Var. symbol", "Zákazník",    "Bank. účet", "Vystaveno",
                              "Plnění DPH", "Splatno",     "Cena celkem", "Popis",      "Zbývá proplatit",
                              "Středisko",  "Zakázka",     "Činnost"};
    for (int column = 0; column < kDocumentColumns; ++column) {
        // Compares the characters, not the pointers. Outside the range the function has to give an
        // empty text and not a null pointer, which would fail the comparison with "" below.
        EXPECT_STREQ(DocumentColumnHeading(column), headings[column]) << column;
        EXPECT_EQ(DocumentColumnRightAligned(column), column == 7 || column == 9) << column;
    }
    for (int column : {-1, kDocumentColumns}) {
        EXPECT_STREQ(DocumentColumnHeading(column), "") << column;
        EXPECT_FALSE(DocumentColumnRightAligned(column)) << column;
    }
}

TEST(DocumentTreeTest, NodesExistForTheCategoriesTheTreeShows) {
    struct Case {
        int type;
        int kind;
        bool node;
    };
    // Several pairs sit just outside a rule: a total with kind 2 or 0, type 1 with kind -1, type 6
    // with kind 3. Type 11 with kind 42 shows that for accounts the kind is not limited.
    const Case cases[] = {
        {0, -1, true},  {4, -1, true},  {8, -1, true},  {0, 2, false}, {8, 0, false},   {1, 0, true},   {1, 1, true},
        {1, 2, true},   {1, -1, false}, {3, 2, true},   {7, 0, true},  {6, 3, false},   {9, -1, false}, {10, -1, false},
        {11, -1, true}, {11, 42, true}, {12, -1, true}, {12, 7, true}, {13, -1, false},
    };
    for (const Case& c : cases) {
        GraphItem item;
        item.type = c.type;
        item.kind = c.kind;
        EXPECT_EQ(HasDocumentTreeNode(item), c.node) << c.type << " " << c.kind;
    }
}

// A list's cells keep the value the database gave and write it as
// VariantToText writes it, whatever its kind; the length is that of the text.
TEST(DocumentListCellsTest, EveryKindOfValueIsKeptAndWrittenAsItsText) {
    // 16384 bytes and one byte more. Both have to come back whole, whichever of the two kinds of
    // text storage holds them.
    const std::string blockText(16 * 1024, 'b');
    const std::string longText(16 * 1024 + 1, 'l');
    // A text goes in as a view and comes back as a string of its own, which is why a case gives
    // the value in two forms.
    struct Case {
        ColumnValue stored;
        Variant value;
        const char* text;  // nullptr: the value's own text is long
    };
    // A boolean is "ano" only for exactly -1, so 1 is written "ne", yet its raw value is kept. An
    // invalid and a null amount share the text "-" but must stay apart as values. -40
    // ten-thousandths are -0,004, which rounds to "0,00" without a sign. A year below 1000 is
    // written without leading zeros.
    const Case cases[] = {
        {VariantNull{}, VariantNull{}, ""},
        {std::int16_t{-5}, std::int16_t{-5}, "-5"},
        {std::int32_t{70000}, std::int32_t{70000}, "70000"},
        {std::int64_t{-5000000000}, std::int64_t{-5000000000}, "-5000000000"},
        {1.25f, 1.25f, "1.2"},
        {2.345, 2.345, "2.35"},
        {A("1 234 567,89"), A("1 234 567,89"), "1 234 567,89"},
        {Amount::FromTenThousandths(-40), Amount::FromTenThousandths(-40), "0,00"},
        {Amount::Invalid(), Amount::Invalid(), "-"},
        {Amount::Null(), Amount::Null(), "-"},
        {D("2006-03-05"), D("2006-03-05"), "05.03.2006"},
        {Date::FromYmd(999, 1, 2), Date::FromYmd(999, 1, 2), "02.01.999"},
        {Date(), Date(), "-.-.-"},
        {std::string_view(), std::string(), ""},
        {std::string_view("Příliš žluťoučký"), std::string("Příliš žluťoučký"), "Příliš žluťoučký"},
        {std::string_view(blockText), blockText, nullptr},
        {std::string_view(longText), longText, nullptr},
        {VariantBool{-1}, VariantBool{-1}, "ano"},
        {VariantBool{1}, VariantBool{1}, "ne"},
    };
    // One cell of each case in a row of its own, in the columns in turn.
    DocumentList list;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        list.AddRow(static_cast<std::int64_t>(100 + i));
        // The columns wrap around after 13 cases: case 13, the empty text, goes to column 0 of row
        // 13. Different kinds thus share a column in different rows.
        list.SetCell(static_cast<int>(i % kDocumentColumns), cases[i].stored);
    }
    ASSERT_EQ(list.RowCount(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const int column = static_cast<int>(i % kDocumentColumns);
        // Only the two long texts have no literal, and both are strings, so std::get cannot meet
        // another type.
        const std::string text = cases[i].text ? cases[i].text : std::get<std::string>(cases[i].value);
        EXPECT_EQ(list.IdOfRow(i), static_cast<std::int64_t>(100 + i));
        EXPECT_EQ(list.CellValue(i, column), cases[i].value);
        EXPECT_EQ(list.CellText(i, column), text);
        // The length counts bytes, so letters with diacritics count for more than one.
        EXPECT_EQ(list.CellTextLength(i, column), text.size());
        // The other cells of the row stay null.
        const int other = (column + 1) % kDocumentColumns;
        EXPECT_EQ(list.CellValue(i, other), Variant(VariantNull{}));
        EXPECT_EQ(list.CellText(i, other), "");
    }
    // Outside the list: no ID, null cells, no text.
    EXPECT_EQ(list.IdOfRow(list.RowCount()), -1);
    // RowCount() is the first number past the last row; below, 13 and -1 are the nearest wrong
    // columns of a row that exists.
    EXPECT_EQ(list.CellValue(list.RowCount(), 0), Variant(VariantNull{}));
    EXPECT_EQ(list.CellText(0, kDocumentColumns), "");
    EXPECT_EQ(list.CellTextLength(0, -1), 0u);
    EXPECT_EQ(DocumentList().RowCount(), 0u);
}

// Thousands of rows and their texts: each row keeps its own ID and texts
// wherever its storage ends and the next begins.
TEST(DocumentListCellsTest, ALongListKeepsEveryRowsTexts) {
    DocumentList list;
    // Up to 36 asterisks make the lengths vary from row to row, so texts do not fill their storage
    // in even steps.
    const auto name = [](std::size_t row) { return "Doklad " + std::to_string(row) + std::string(row % 37, '*'); };
    constexpr std::size_t kRows = 5000;
    for (std::size_t row = 0; row < kRows; ++row) {
        list.AddRow(static_cast<std::int64_t>(row * 3));
        // The view points into a temporary string that is gone after this statement. That is
        // allowed because SetCell copies the text into the list before it returns.
        list.SetCell(0, std::string_view(name(row)));
        // 10000 ten-thousandths are one unit, so the row number itself is the amount: row 4999
        // shows "4 999,00".
        list.SetCell(7, Amount::FromTenThousandths(static_cast<std::int64_t>(row) * 10000));
        list.SetCell(8, std::string_view(std::to_string(row)));
    }
    ASSERT_EQ(list.RowCount(), kRows);
    for (std::size_t row = 0; row < kRows; ++row) {
        ASSERT_EQ(list.IdOfRow(row), static_cast<std::int64_t>(row * 3));
        ASSERT_EQ(list.CellText(row, 0), name(row)) << row;
        ASSERT_EQ(list.CellTextLength(row, 0), name(row).size()) << row;
        ASSERT_EQ(list.CellText(row, 7),
                  FormatAmount(Amount::FromTenThousandths(static_cast<std::int64_t>(row) * 10000), kUnitHundredth))
            << row;
        ASSERT_EQ(list.CellText(row, 8), std::to_string(row)) << row;
    }
    // Refilled in its own storage with fewer rows of other texts, one of
    // them too long for a block, and the rest of the storage given back.
    list.ClearKeepingStorage();
    EXPECT_EQ(list.RowCount(), 0u);
    // Lengths run from 1 to 101 and the letter changes with each row: row 100 gives 101 times 'w'.
    // A piece of an older or neighbouring text would be noticed.
    const auto other = [](std::size_t row) { return std::string(row % 101 + 1, static_cast<char>('a' + row % 26)); };
    const std::string longText(70000, 'z');
    constexpr std::size_t kFewer = 3000;
    for (std::size_t row = 0; row < kFewer; ++row) {
        list.AddRow(static_cast<std::int64_t>(row));
        list.SetCell(2, std::string_view(row == 1234 ? longText : other(row)));
    }
    // Called only after the refill, as the emptied blocks it gives back are the ones the new rows
    // were to use. The checks below show that blocks in use are left alone.
    list.ReleaseSpareStorage();
    ASSERT_EQ(list.RowCount(), kFewer);
    for (std::size_t row = 0; row < kFewer; ++row) {
        ASSERT_EQ(list.IdOfRow(row), static_cast<std::int64_t>(row));
        ASSERT_EQ(list.CellText(row, 2), row == 1234 ? longText : other(row)) << row;
        // Columns 0 and 7 were filled in the first round and not in this one. A row placed in
        // reused storage has to start with null cells, or the old "Doklad ..." would show up here.
        ASSERT_EQ(list.CellText(row, 0), "") << row;
        ASSERT_EQ(list.CellText(row, 7), "") << row;
    }
    // Row 3000 existed in the first round and must not be reachable any more.
    EXPECT_EQ(list.IdOfRow(kFewer), -1);
}

// The candidates for a column's width are the rows of the longest texts as
// the list writes them, not of the largest values nor the longest stored
// ones, and a NULL is none.
TEST(DocumentListCellsTest, TheLongestTextsAreThoseTheListWrites) {
    DocumentList list;
    // Sets three cells of a new row and leaves the other ten null. Each may take any kind of
    // value, so a column can mix amounts, texts and numbers.
    const auto row = [&list](std::int64_t id, ColumnValue amount, ColumnValue day, ColumnValue text) {
        list.AddRow(id);
        list.SetCell(7, amount);
        list.SetCell(4, day);
        list.SetCell(8, text);
    };
    // Amount (column 7)              day (column 4)                       text (column 8)
    row(0, A("99,99"), D("2020-01-01"), std::string_view("ščřž"));                      // 5, 10, 8
    row(1, VariantNull{}, Date::FromYmd(999, 1, 1), std::string_view("abcdefg"));       // -, 9, 7
    row(2, A("1 000 000"), Date(), std::string_view("a"));                              // 12, 5, 1
    row(3, std::string_view("abcdefgh"), VariantNull{}, VariantNull{});                 // 8, -, -
    // "31.12.2020 ráno" has 15 letters but 16 bytes, as "á" takes two. The empty text in column 8
    // makes the row no candidate there, just like a NULL.
    row(4, A("-5"), std::string_view("31.12.2020 ráno"), std::string_view(""));         // 5, 16, -
    // 9999950 ten-thousandths are 999,995 and round to "1 000,00", 8 characters where the
    // unrounded amount would suggest 6.
    row(5, Amount::FromTenThousandths(9999950), D("9999-12-31"), std::int32_t{-1});     // 8, 10, 2
    row(6, Amount::FromTenThousandths(-40), std::int32_t{123456789}, VariantBool{-1});  // 4, 9, 3

    struct Case {
        int count;
        int column;
        std::vector<std::size_t> rows;
    };
    // Rows 1 and 6 tie at 9 bytes in column 4, so a count of 4 has to keep the upper one, row 1. A
    // count of 10 gives only the rows that have a text, and column 0, which was never set, gives
    // none.
    const Case cases[] = {
        // "1 000,00" rounds up to as long as the text "abcdefgh" and comes
        // after it; "0,00" loses the sign of its value.
        {3, 7, {2, 3, 5}},
        {10, 7, {2, 3, 5, 0, 4, 6}},
        {1, 7, {2}},
        {4, 4, {4, 0, 5, 1}},
        {10, 4, {4, 0, 5, 1, 6, 2}},
        // By encoded length: "ščřž" is 8 bytes of 4 letters.
        {2, 8, {0, 1}},
        {10, 8, {0, 1, 6, 5, 2}},
        {10, 0, {}},
        {0, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of column " << c.column);
        // One call returns the candidates of all 13 columns; the case looks at its own column
        // only.
        EXPECT_EQ(list.RowsWithLongestTexts(c.count)[static_cast<std::size_t>(c.column)], c.rows);
    }
}

TEST(TotalLabelTest, ZeroOrMissingShowsADashAnythingElseTheAmountAndASpace) {
    struct Case {
        SeriesValue value;
        const char* text;
    };
    // The dash depends on the stored value and not on its rounded text. -0,004 is -40
    // ten-thousandths, so it is written as an amount, though it reads "0,00 ". The space behind an
    // amount is part of the label, as are the spaces around the dash.
    const Case cases[] = {
        {{false, Amount::FromTenThousandths(0)}, " - "},
        {{true, Amount::Null()}, " - "},
        {{true, Amount::Invalid()}, " - "},
        {{true, A("0")}, " - "},
        {{true, A("1 234,5")}, "1 234,50 "},
        {{true, A("-123 456")}, "-123 456,00 "},
        {{true, A("-0,004")}, "0,00 "},  // not exactly zero: written as an amount
    };
    for (const Case& c : cases) EXPECT_EQ(TotalLabelText(c.value), c.text);
}

}  // namespace
}  // namespace brisvale
