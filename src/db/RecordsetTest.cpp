// Recordsets: values come back typed by their columns, appends and edits
// store what was set, unknown names are errors.
#include <gtest/gtest.h>

#include "db/Recordset.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

// Gives each test a new database, so IDs start at 1 and no rows carry over. No test creates a
// table, so they rely on those that Database::Create provides.
class RecordsetTest : public testing::Test {
protected:
    RecordsetTest() {
        Database::Create(folder_ / "db.mdb");
        db_ = std::make_unique<Database>(folder_ / "db.mdb");
    }
    // Declared before db_ so that it is destroyed after it: the connection is gone before the
    // folder object goes.
    test::TempFolder folder_;
    std::unique_ptr<Database> db_;
};

// Writes through one recordset and reads through another, so the values checked have been through
// the database. std::get throws if the variant holds another type, so these lines check the type
// as well as the value.
TEST_F(RecordsetTest, AppendedValuesComeBackAsTheirColumnsKinds) {
    Recordset append;
    append.Open(*db_, "BankKnih", RecordsetType::AppendOnlyTable);
    EXPECT_TRUE(append.AtEnd());
    append.AddNew();
    append.SetField("Ucet", std::string("KB"));
    append.SetField("DatPlat", Date::FromYmd(2025, 1, 1));
    append.SetField("Celkem", Amount::FromTenThousandths(-15000));
    append.SetField("Popis", std::string("Počáteční stav účtu 'KB'"));
    append.Update();
    append.AddNew();  // same columns: the insert statement is reused
    append.SetField("Ucet", std::string("KB"));
    append.SetField("DatPlat", Date::FromYmd(2025, 1, 2));
    append.SetField("Celkem", 12.5);  // a double becomes ten-thousandths
    append.SetField("Popis", VariantNull{});
    append.Update();
    append.AddNew();  // other columns: a new statement
    append.SetField("Ucet", std::string("CSOB"));
    append.SetField("Celkem", std::int32_t{3});  // whole units
    append.Update();

    Recordset rs;
    rs.Open(*db_, "SELECT * FROM BankKnih ORDER BY ID", RecordsetType::Snapshot);
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(std::get<std::int32_t>(rs.Field("ID")), 1);
    // The lower-case name finds the column DatPlat, as field names ignore case.
    EXPECT_EQ(std::get<Date>(rs.Field("datplat")), Date::FromYmd(2025, 1, 1));
    EXPECT_EQ(std::get<Amount>(rs.Field("Celkem")), Amount::FromTenThousandths(-15000));
    EXPECT_EQ(VariantToText(rs.Field("Popis")), "Počáteční stav účtu 'KB'");
    rs.MoveNext();
    // 12.5 times 10000, with the fraction kept.
    EXPECT_EQ(std::get<Amount>(rs.Field("Celkem")), Amount::FromTenThousandths(125000));
    EXPECT_TRUE(std::holds_alternative<VariantNull>(rs.Field("Popis")));
    EXPECT_EQ(VariantToText(rs.Field("Popis")), "");
    rs.MoveNext();
    EXPECT_EQ(std::get<Amount>(rs.Field("Celkem")), Amount::FromTenThousandths(30000));
    // The third row never set DatPlat, so the column was left out of its INSERT; the null in Popis
    // above was set explicitly.
    EXPECT_TRUE(std::holds_alternative<VariantNull>(rs.Field("DatPlat")));
    rs.MoveNext();
    EXPECT_TRUE(rs.AtEnd());
    EXPECT_THROW(rs.Field("Ucet"), Error);
}

// A plain column keeps its kind in a grouped query, while a computed one has none.
TEST_F(RecordsetTest, ExpressionsAndParametersAndBooleans) {
    db_->Execute(
        "INSERT INTO OwnCash (Prijem, Castka, Datum) VALUES (-1, 10000, '2026-12-01 00:00:00'), "
        "(0, 25000, '2026-12-01 00:00:00'), (-1, 5000, '2026-12-02 00:00:00')");
    Recordset rs;
    rs.Open(*db_,
            "SELECT Prijem, SUM(Castka) AS SumCelkem FROM OwnCash WHERE Datum >= ? GROUP BY Prijem "
            "ORDER BY Prijem",
            RecordsetType::Snapshot, {Date::FromYmd(2026, 12, 1)});
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(VariantToText(rs.Field("Prijem")), "ano");  // true (-1) sorts first
    // The two -1 rows give 10000 + 5000. The sum has no declared type, so it arrives as a plain
    // integer in ten-thousandths and not as an Amount. The row dated on the bound day itself has
    // to be counted.
    EXPECT_EQ(std::get<std::int64_t>(rs.Field("SumCelkem")), 15000);
    rs.MoveNext();
    EXPECT_EQ(VariantToText(rs.Field("Prijem")), "ne");
}

// Checks both sides of an edit: the row held in memory and the row in the table.
TEST_F(RecordsetTest, DynasetEditsTheCurrentRow) {
    db_->Execute("INSERT INTO OwnCash (Prijem, Castka, Popis) VALUES (-1, 10000, 'a'), (0, 20000, 'b')");
    Recordset rs;
    // The second inserted row has ID 2, and it is the only one loaded.
    rs.Open(*db_, "SELECT * FROM OwnCash WHERE ID = ?", RecordsetType::Dynaset, {std::int64_t{2}});
    ASSERT_EQ(rs.RecordCount(), 1);
    rs.Edit();
    rs.SetField("Castka", Amount::FromTenThousandths(99));
    rs.SetField("Prijem", VariantBool::From(true));
    rs.Update();
    EXPECT_EQ(std::get<Amount>(rs.Field("Castka")), Amount::FromTenThousandths(99));
    // Asked of the database directly, because rs.Field would show the new value from its own copy
    // of the row.
    EXPECT_EQ(std::get<std::int64_t>(db_->QueryValue("SELECT Castka FROM OwnCash WHERE ID = 2")), 99);
    EXPECT_EQ(std::get<std::int64_t>(db_->QueryValue("SELECT Prijem FROM OwnCash WHERE ID = 2")), -1);
    // The other row keeps its amount, which shows that the UPDATE was limited to the current ID.
    EXPECT_EQ(std::get<std::int64_t>(db_->QueryValue("SELECT Castka FROM OwnCash WHERE ID = 1")), 10000);
}

// One recordset is used throughout, so the test also shows that it can be opened again after a
// failed Open.
TEST_F(RecordsetTest, UnknownNamesAndMisuseAreErrors) {
    Recordset rs;
    EXPECT_THROW(rs.Open(*db_, "NoSuchTable", RecordsetType::AppendOnlyTable), Error);
    EXPECT_FALSE(rs.IsOpen());
    rs.Open(*db_, "SumTotal", RecordsetType::AppendOnlyTable);
    EXPECT_THROW(rs.SetField("sum_type", std::int32_t{1}), Error);  // no AddNew
    rs.AddNew();
    // AddNew has been called by now, so the error comes from the name and not from the edit mode.
    EXPECT_THROW(rs.SetField("no_such_column", std::int32_t{1}), Error);
    // A name containing SQL is just another unknown column: names are looked up in the table's own
    // list, and statements are built from that list.
    EXPECT_THROW(rs.SetField("x\"; DROP TABLE SumTotal; --", std::int32_t{1}), Error);
    EXPECT_THROW(rs.Open(*db_, "SELECT sum_type FROM SumTotal", RecordsetType::Dynaset), Error);  // no ID
    EXPECT_THROW(rs.Open(*db_, "SELECT * FROM", RecordsetType::Snapshot), Error);
}

// Also checks the conversion of values on their way into a column, without needing a database.
TEST(ColumnKindTest, DeclaredTypesMapToKinds) {
    EXPECT_EQ(ColumnKindFromDeclaredType("CURRENCY"), ColumnKind::Currency);
    EXPECT_EQ(ColumnKindFromDeclaredType("currency"), ColumnKind::Currency);
    EXPECT_EQ(ColumnKindFromDeclaredType("DATETIME"), ColumnKind::DateTime);
    EXPECT_EQ(ColumnKindFromDeclaredType("BOOLEAN"), ColumnKind::Boolean);
    EXPECT_EQ(ColumnKindFromDeclaredType("LONG"), ColumnKind::Long);
    EXPECT_EQ(ColumnKindFromDeclaredType(std::string_view()), ColumnKind::Untyped);
    EXPECT_EQ(ColumnKindFromDeclaredType(""), ColumnKind::Untyped);

    // Any non-zero number is stored as true, which is -1.
    EXPECT_EQ(std::get<VariantBool>(ValueForColumn(std::int32_t{1}, ColumnKind::Boolean)).raw, -1);
    // 0.00005 is half of a ten-thousandth and rounds up to 1.
    EXPECT_EQ(std::get<Amount>(ValueForColumn(0.00005, ColumnKind::Currency)), Amount::FromTenThousandths(1));
    // An Amount without a value is stored as a null and not as a number.
    EXPECT_TRUE(std::holds_alternative<VariantNull>(ValueForColumn(Amount::Null(), ColumnKind::Currency)));
    EXPECT_TRUE(std::holds_alternative<VariantNull>(ValueForColumn(VariantEmpty{}, ColumnKind::Text)));
}

}  // namespace
}  // namespace brisvale
