// The xBase writer: tables built in memory and streamed record by record
// give the same bytes, the bytes of a table spelled out by hand, a header of
// the last update as set, and whole tables whatever stops the work that feeds
// a stream. What it writes is read back through the reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "demo/XBaseWriter.h"
#include "import/XBaseFormat.h"
#include "import/XBaseTable.h"
#include "support/TempFolder.h"
#include "support/XBaseFixtures.h"

namespace brisvale {
namespace {

using namespace test;
using xbase::kDBase3;
using xbase::kFoxPro2;
using xbase::kVisualFoxPro;

// The expected bytes come from HandBuiltDBase3, not from the writer, so a mistake in the layout
// cannot hide by appearing on both sides of the comparison.
TEST(XBaseTableHandBuilt, WriterProducesTheSameDBase3Bytes) {
    XBaseWriter writer(kDBase3);
    writer.AddField("JMENO", 'C', 8).AddField("POCET", 'N', 5).AddField("DATUM", 'D').AddField("OK", 'L');
    writer.AddRecord({Text("Dub"), I32(12), Day(2024, 3, 15), Bool(true)});
    writer.AddDeletedRecord({Text("Smrk"), I32(-3), Day(2023, 12, 31), Bool(false)});
    // The name is six bytes in CP1250 but nine in UTF-8, so it fits the field of 8 only when its
    // length is taken after encoding. The two kEmpty values give blank fields, and kNull in the
    // logical field gives '?', since dBase III has no null bits.
    writer.AddRecord({Text("Šťovík"), kEmpty, kEmpty, kNull});
    EXPECT_EQ(writer.Build().table, HandBuiltDBase3());
}

// ---------------------------------------------------------------------------
// Streams: tables written record by record, for tables too big to build in
// memory.

struct StreamTable {
    // Holds the fields only. The records stay beside it so that a test can choose whether they go
    // through AddRecord or through a stream.
    XBaseWriter writer;
    std::vector<std::vector<Variant>> records;
    std::vector<std::string> names;
};

// A table of every type the version writes, a nullable field in Visual
// FoxPro, and the records of the round trip; no record added to the writer.
StreamTable StreamFixture(std::uint8_t version) {
    std::vector<Column> columns = CommonColumns();
    if (version == kVisualFoxPro) {
        for (Column& c : VisualFoxProColumns()) {
            columns.push_back(std::move(c));
        }
    }
    StreamTable t{XBaseWriter(version), {}, {}};
    // Names are collected in the order the fields are added, so names[i] belongs to field i and to
    // value i of each record.
    for (const Column& c : columns) {
        t.writer.AddField(c.name, c.type, c.length, c.decimals);
        t.names.push_back(c.name);
    }
    if (version == kVisualFoxPro) {
        t.writer.AddField("SMAZANO", 'L', 0, 0, true);
        t.names.push_back("SMAZANO");
    }
    // Turns columns into rows: record r takes element r of every column's written values. The
    // first column sets the number of records, so the other columns need at least as many values.
    for (std::size_t r = 0; r < columns.front().written.size(); ++r) {
        std::vector<Variant> values;
        for (const Column& c : columns) {
            values.push_back(c.written[r]);
        }
        // SMAZANO was added as the last field, so its value has to be pushed last. Records 0, 2, 4
        // and so on are null and the odd ones true, which exercises the null bit both set and
        // clear.
        if (version == kVisualFoxPro) {
            values.push_back(r % 2 == 0 ? kNull : Bool(true));
        }
        t.records.push_back(std::move(values));
    }
    return t;
}

class XBaseStreamVersions : public ::testing::TestWithParam<VersionCase> {};

// Sends the same records through Build and through a stream and compares the table and memo files
// byte by byte, with one deleted record among them.
TEST_P(XBaseStreamVersions, GivesTheBytesOfBuild) {
    StreamTable t = StreamFixture(GetParam().writerVersion);
    // A copy takes the records for Build. Adding them to t.writer itself would make OpenStream
    // write them first, and the appended ones would then follow as duplicates.
    XBaseWriter whole = t.writer;
    for (std::size_t r = 0; r < t.records.size(); ++r) {
        if (r == 1) {
            whole.AddDeletedRecord(t.records[r]);
        } else {
            whole.AddRecord(t.records[r]);
        }
    }
    const XBaseFiles expected = whole.Build();

    TempFolder folder;
    XBaseStream stream = t.writer.OpenStream(folder / "proud.dbf");
    for (std::size_t r = 0; r < t.records.size(); ++r) {
        if (r == 1) {
            stream.AppendDeleted(t.records[r]);
        } else {
            stream.Append(t.records[r]);
        }
    }
    // The deleted record counts too, so the number equals all the records appended.
    EXPECT_EQ(stream.RecordCount(), t.records.size());
    // The files are compared only after Close, because the record count in the table's header and
    // the memo file's header are fixed there.
    const std::filesystem::path memo = stream.Close();

    EXPECT_EQ(test::ReadFile(folder / "proud.dbf"), expected.table);
    EXPECT_EQ(memo, folder / ("proud" + expected.memoExtension));
    EXPECT_EQ(test::ReadFile(memo), expected.memo);
}

// This suite uses only writerVersion and name of a case. The name becomes the last part of the
// test's name, so it has to be unique and made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Versions, XBaseStreamVersions,
                         ::testing::Values(VersionCase{"dBase3", kDBase3, 0x83}, VersionCase{"FoxPro2", kFoxPro2, 0xF5},
                                           VersionCase{"VisualFoxPro", kVisualFoxPro, 0x30}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// OpenStream writes the writer's own two records before it returns, so the appended one becomes
// the third and RecordCount starts from 2, not from 0.
TEST(XBaseStream, AppendsAfterTheRecordsOfTheWriter) {
    TempFolder folder;
    XBaseWriter writer(kFoxPro2);
    writer.AddField("NAZEV", 'C', 8).AddField("POZN", 'M');
    writer.AddRecord({Text("první"), Text("od zapisovače")}).AddRecord({Text("druhá"), kEmpty});
    XBaseStream stream = writer.OpenStream(folder / "p.dbf");
    stream.Append({Text("třetí"), Text("z proudu")});
    EXPECT_EQ(stream.RecordCount(), 3u);
    stream.Close();

    XBaseTable table;
    table.Open(folder / "p.dbf");
    EXPECT_EQ(table.RecordCount(), 3u);
    // The memo given as kEmpty comes back as empty text, not as a null.
    const std::vector<std::vector<Variant>> expected = {
        {Text("první"), Text("od zapisovače")}, {Text("druhá"), Text("")}, {Text("třetí"), Text("z proudu")}};
    EXPECT_EQ(ReadRest(table, {"NAZEV", "POZN"}), expected);
}

TEST(XBaseStream, EndingWithoutCloseLeavesAWholeTable) {
    TempFolder folder;
    XBaseWriter writer(kVisualFoxPro);
    writer.AddField("NAZEV", 'C', 8).AddField("POZN", 'M');
    // The stream lives inside the try block, so unwinding destroys it before the handler runs. Its
    // destructor does the work of Close, and the table can be opened right after the catch.
    try {
        XBaseStream stream = writer.OpenStream(folder / "p.dbf");
        stream.Append({Text("jedna"), Text("první poznámka")});
        stream.Append({Text("dvě"), Text("druhá poznámka")});
        throw std::runtime_error("the work feeding the stream stopped");
    } catch (const std::runtime_error&) {
    }
    XBaseTable table;
    table.Open(folder / "p.dbf");
    EXPECT_EQ(table.RecordCount(), 2u);
    const std::vector<std::vector<Variant>> expected = {{Text("jedna"), Text("první poznámka")},
                                                        {Text("dvě"), Text("druhá poznámka")}};
    EXPECT_EQ(ReadRest(table, {"NAZEV", "POZN"}), expected);
    // The end mark is the last thing written to the table, so finding it there shows that closing
    // ran to its end.
    EXPECT_EQ(test::ReadFile(folder / "p.dbf").back(), '\x1A');
}

TEST(XBaseStream, RecordThatDoesNotFitWritesNothing) {
    // One misfit of each sort for a text field of 6 and a memo: a text of 18 characters, a number
    // for a text field, one value too few and one too many. In the last two the values given would
    // fit, so only their number is wrong.
    const std::vector<std::vector<Variant>> misfits = {
        {Text("příliš dlouhý text"), Text("poznámka, která nesmí zůstat")},
        {I32(5), Text("C nebere číslo")},
        {Text("málo")},
        {Text("ok"), Text("ok"), Text("o jednu navíc")},
    };
    for (const std::uint8_t version : {kDBase3, kFoxPro2, kVisualFoxPro}) {
        SCOPED_TRACE(static_cast<int>(version));
        TempFolder folder;
        XBaseWriter writer(version);
        writer.AddField("NAZEV", 'C', 6).AddField("POZN", 'M');
        XBaseStream stream = writer.OpenStream(folder / "p.dbf");
        stream.Append({Text("před"), Text("první")});
        for (const std::vector<Variant>& values : misfits) {
            EXPECT_THROW(stream.Append(values), std::invalid_argument);
        }
        // A good record after four refused ones shows that the stream stays usable. The count is 2
        // because a refused record does not raise it.
        stream.Append({Text("po"), Text("druhá")});
        EXPECT_EQ(stream.RecordCount(), 2u);
        stream.Close();

        XBaseTable table;
        table.Open(folder / "p.dbf");
        EXPECT_EQ(table.RecordCount(), 2u);
        const std::vector<std::vector<Variant>> expected = {{Text("před"), Text("první")}, {Text("po"), Text("druhá")}};
        EXPECT_EQ(ReadRest(table, {"NAZEV", "POZN"}), expected);
    }
}

TEST(XBaseStream, ClosedOrMovedFromStreamTakesNoRecords) {
    TempFolder folder;
    XBaseWriter writer(kDBase3);
    writer.AddField("A", 'N', 3);
    XBaseStream stream = writer.OpenStream(folder / "a.dbf");
    stream.Append({I32(1)});
    // The table has no memo field, so the path returned is empty, on the second call as well.
    EXPECT_EQ(stream.Close(), std::filesystem::path());
    EXPECT_EQ(stream.Close(), std::filesystem::path());
    EXPECT_THROW(stream.Append({I32(2)}), std::logic_error);
    // The count can still be read after Close and does not include the refused record.
    EXPECT_EQ(stream.RecordCount(), 1u);

    // Records appended to a stream do not enter the writer, so b.dbf starts without the record of
    // a.dbf.
    XBaseStream first = writer.OpenStream(folder / "b.dbf");
    first.Append({I32(3)});
    XBaseStream second = std::move(first);
    // Using the moved-from stream is the point here: it counts as closed and refuses the record,
    // while the open table now belongs to second.
    EXPECT_THROW(first.Append({I32(4)}), std::logic_error);
    second.Append({I32(5)});
    // Assigning over an open stream finishes its table.
    second = writer.OpenStream(folder / "c.dbf");
    XBaseTable table;
    table.Open(folder / "b.dbf");
    // The value 4 was refused by the moved-from stream, so the table holds 3 from before the move
    // and 5 from after it.
    EXPECT_EQ(ReadRest(table, {"A"}), (std::vector<std::vector<Variant>>{{I32(3)}, {I32(5)}}));
}

// The folder "chybi" is never created, so opening a file in it fails. The three ways of writing a
// table have to report that by the same type of exception.
TEST(XBaseStream, FileThatCannotBeCreatedIsASystemError) {
    TempFolder folder;
    XBaseWriter writer(kVisualFoxPro);
    writer.AddField("A", 'C', 3).AddRecord({Text("abc")});
    EXPECT_THROW(writer.OpenStream(folder / "chybi" / "a.dbf"), std::system_error);
    EXPECT_THROW(writer.Write(folder / "chybi" / "a.dbf"), std::system_error);
    EXPECT_THROW(XBaseWriter::WriteFiles(folder / "chybi" / "a.dbf", writer.Build()), std::system_error);
}

TEST(XBaseWriterHeader, WritesTheLastUpdateAsSet) {
    struct Case {
        Date day;      // invalid: not set
        int bytes[3];  // year - 1900, month, day
    };
    // The year is one byte counted from 1900, so the range ends at 2155, which gives 255. The
    // invalid date in the first case stands for the default day, 15 January 2024, stored as 124,
    // 1, 15.
    const Case cases[] = {
        {Date(), {124, 1, 15}},
        {Date::FromYmd(2031, 7, 9), {131, 7, 9}},
        {Date::FromYmd(1900, 1, 1), {0, 1, 1}},
        {Date::FromYmd(2155, 12, 31), {255, 12, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.ToSqlText());
        XBaseWriter writer(kFoxPro2);
        writer.AddField("A", 'C', 1);
        if (c.day.IsValid()) writer.SetLastUpdate(c.day);
        const std::string table = writer.Build().table;
        for (std::size_t i = 0; i < 3; ++i) {
            // The date follows the version byte, hence 1 + i. The cast matters where char is
            // signed: the year byte 131 would otherwise compare as -125.
            EXPECT_EQ(static_cast<unsigned char>(table.at(1 + i)), c.bytes[i]) << "byte " << 1 + i;
        }
    }
    // An unset date, and the days just outside the range: 1899 would need -1 and 2156 would need
    // 256, and neither fits the byte.
    for (const Date bad : {Date(), Date::FromYmd(1899, 12, 31), Date::FromYmd(2156, 1, 1)}) {
        EXPECT_THROW(XBaseWriter(kFoxPro2).SetLastUpdate(bad), std::invalid_argument);
    }
}

}  // namespace
}  // namespace brisvale
