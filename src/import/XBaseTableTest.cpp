/*
 * Checks a reader of dBase III, FoxPro 2 and Visual FoxPro tables by writing small table and memo
 * files into a temporary folder and opening them again. The bytes come from a writer class, from
 * strings put together by hand, or from writer output changed at chosen offsets. Those offsets are
 * taken from a map of the intact table, so the map has to be made before the bytes are spoilt.
 * Once a table is open, the tests move its cursor from record to record and read fields by name.
 * Failures are told apart as damage, as a file that cannot be opened, or as a request the reader
 * cannot meet, and the damage cases also pin whether Open or a later read reports them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "common/Error.h"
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

// Overwrites count bytes in place, lowest byte first, the order of the numbers in a table's header
// and records. The value 32 with count 2 becomes 0x20 0x00. Bits above count bytes are dropped
// without notice, and at() throws std::out_of_range if the position lies outside the string, so a
// wrong offset ends the test instead of writing elsewhere.
void SetLe(std::string& bytes, std::size_t at, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The same with the highest byte first, which is how a .fpt memo file stores its block size and
// memo lengths. The shift runs the other way: with count 4, byte 0 takes bits 24 to 31 and byte 3
// takes bits 0 to 7.
void SetBe(std::string& bytes, std::size_t at, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>((value >> (8 * (count - 1 - i))) & 0xFF);
    }
}

// The cast to unsigned char comes before the widening because char may be signed: 0xE8 would
// otherwise turn into a huge number. The bytes 0xE8 0x01 give 232 + 256 = 488.
std::size_t GetLe16(const std::string& bytes, std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes.at(at))) |
           (static_cast<std::size_t>(static_cast<unsigned char>(bytes.at(at + 1))) << 8);
}

// Where things lie in a table's bytes, read by the test itself so that a
// damaged case spoils the byte it means to.
struct TableMap {
    // The two offsets have different origins. The descriptor is counted from the start of the file
    // and can be used as it stands, while the offset in a record has to be added to the start of
    // that record, as At does.
    struct Place {
        std::size_t descriptor;  // offset of the field's descriptor in the file
        std::size_t offset;      // offset of the field in a record
        std::size_t length;
    };
    std::size_t headerLength = 0;
    std::size_t recordLength = 0;
    std::size_t terminator = 0;  // offset of the 0x0D after the descriptors
    // Keyed by the name exactly as the descriptor spells it, so a lookup here minds case although
    // the reader does not. An unknown name makes at() throw.
    std::map<std::string, Place> fields;

    // Records are counted from 0 and deleted ones take their place like the others. The result
    // points at the deletion mark, the byte before the first field.
    std::size_t Record(std::size_t index) const { return headerLength + index * recordLength; }
    std::size_t At(std::size_t record, const std::string& field) const {
        return Record(record) + fields.at(field).offset;
    }
};

// Walks the descriptors of an intact table. Field offsets are summed from the lengths and not
// taken from the displacements stored in the descriptors. The walk needs the 0x0D terminator,
// since without it at() runs off the string and throws, so the map is taken before a test spoils
// the bytes.
TableMap MapOf(const std::string& table) {
    TableMap map;
    map.headerLength = GetLe16(table, 8);
    map.recordLength = GetLe16(table, 10);
    // Starts at 1 because byte 0 of a record is the deletion mark. Fields of 10, 6 and 8 bytes
    // therefore lie at 1, 11 and 17.
    std::size_t offset = 1;
    std::size_t at = 32;
    for (; table.at(at) != '\x0D'; at += 32) {
        // Reads up to the first NUL. A name that fills all 11 bytes has no NUL and would run on
        // into the type byte, which is why the key is cut to 11 characters below.
        const std::string name(table.c_str() + at);
        const auto length = static_cast<std::size_t>(static_cast<unsigned char>(table.at(at + 16)));
        map.fields[name.substr(0, std::min<std::size_t>(name.size(), 11))] = {at, offset, length};
        offset += length;
    }
    map.terminator = at;
    return map;
}

// What the tests expect of an error that reports damage: the kind, the source and the Czech phrase
// for "is damaged" in the description. Callers add checks for the field, table or memo file that
// the text must name.
void ExpectDamaged(const Error& error) {
    EXPECT_EQ(error.Kind(), ErrorKind::Corrupt);
    EXPECT_EQ(error.Source(), "Money");
    EXPECT_NE(error.Description().find("je poškozena"), std::string::npos) << error.Description();
}

// ---------------------------------------------------------------------------
// Round trips through the writer, one table per version.

class XBaseTableRoundTrip : public ::testing::TestWithParam<VersionCase> {};

TEST_P(XBaseTableRoundTrip, ReadsBackEveryTypeOfTheVersion) {
    // The parameter carries two version numbers: writerVersion chooses the layout the writer
    // produces, fileVersion is the byte the finished file is to begin with.
    const VersionCase& version = GetParam();
    std::vector<Column> columns = CommonColumns();
    if (version.writerVersion == kVisualFoxPro) {
        for (Column& c : VisualFoxProColumns()) {
            columns.push_back(std::move(c));
        }
    }
    XBaseWriter writer(version.writerVersion);
    for (const Column& c : columns) {
        writer.AddField(c.name, c.type, c.length, c.decimals);
    }
    // The first column sets the number of records. Every column has to hold at least that many
    // written and expected values, as the loops below index them without a check.
    const std::size_t recordCount = columns.front().written.size();
    for (std::size_t r = 0; r < recordCount; ++r) {
        std::vector<Variant> values;
        for (const Column& c : columns) {
            values.push_back(c.written[r]);
        }
        writer.AddRecord(values);
    }
    XBaseFiles files = writer.Build();
    // Changed after Build so that one layout can be read under several version bytes: 0x30, 0x31
    // and 0x32 share the layout written for kVisualFoxPro.
    files.table[0] = static_cast<char>(version.fileVersion);
    TempFolder folder;
    XBaseWriter::WriteFiles(folder / "TABULKA.DBF", files);

    XBaseTable table;
    table.Open(folder / "TABULKA.DBF");
    EXPECT_EQ(table.RecordCount(), recordCount);
    for (std::size_t r = 0; r < recordCount; ++r) {
        // Fatal on purpose: if the cursor ends early there is no current record, and the field
        // reads below would only add noise.
        ASSERT_FALSE(table.AtEnd()) << "record " << r;
        for (const Column& c : columns) {
            SCOPED_TRACE("record " + std::to_string(r) + ", field " + c.name);
            EXPECT_EQ(table.FieldValue(c.name), c.expected[r]);
        }
        table.MoveNext();
    }
    EXPECT_TRUE(table.AtEnd());
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores. GoogleTest refuses other names.
INSTANTIATE_TEST_SUITE_P(Versions, XBaseTableRoundTrip,
                         ::testing::Values(VersionCase{"dBase3", kDBase3, 0x83}, VersionCase{"FoxPro2", kFoxPro2, 0xF5},
                                           VersionCase{"VisualFoxPro30", kVisualFoxPro, 0x30},
                                           VersionCase{"VisualFoxPro31", kVisualFoxPro, 0x31},
                                           VersionCase{"VisualFoxPro32", kVisualFoxPro, 0x32}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The counterpart of the 0x83 case above: a dBase III table without a memo field has to begin with
// 0x03, and the reader has to take that byte as well.
TEST(XBaseTableRoundTrip, DBase3WithoutMemoKeepsVersion3) {
    TempFolder folder;
    XBaseWriter(kDBase3).AddField("A", 'C', 3).AddRecord({Text("abc")}).Write(folder / "a.dbf");
    EXPECT_EQ(test::ReadFile(folder / "a.dbf").at(0), '\x03');
    XBaseTable table;
    table.Open(folder / "a.dbf");
    EXPECT_EQ(table.FieldValue("A"), Text("abc"));
}

// ---------------------------------------------------------------------------
// Hand-built bytes, so that the writer and the reader cannot share one
// misunderstanding of the format.

// Visual FoxPro, fields ID I, CENA Y, KDY T, NAZEV C6 nullable, POZN M4 and
// _NullFlags; two records, the first pointing to memoBlock.
std::string HandBuiltVisualFoxPro(int memoBlock = 8) {
    // Builds one 32-byte descriptor: 11 for the name, 1 for the type, 4 for the displacement, 3
    // for length, decimals and flags, and 13 of filler. A name longer than 11 would make 11 -
    // name.size() wrap round. The displacement goes into its lowest byte alone, which is enough
    // for a record of 32 bytes.
    auto descriptor = [](const std::string& name, char type, int displacement, int length, int decimals, int flags) {
        return name + Zeros(11 - name.size()) + std::string(1, type) + Bytes({displacement, 0, 0, 0}) +
               Bytes({length, decimals, flags}) + Zeros(13);
    };
    std::string t;
    // The year is stored less 1900, so 124, 1, 15 is 15 January 2024.
    t += Bytes({0x30, 124, 1, 15, 2, 0, 0, 0});       // version, date, two records
    t += Bytes({0xE8, 0x01, 32, 0});                  // header 488 = 32 + 6 * 32 + 1 + 263, record 32
    t += Zeros(16) + Bytes({0x02, 0xC8}) + Zeros(2);  // has a memo; code page 0xC8
    // The displacements must follow from the lengths: 1 + 4 = 5, 5 + 8 = 13, 13 + 8 = 21, 21 + 6 =
    // 27, 27 + 4 = 31, and the flag byte at 31 closes the record of 32. A field changed in length
    // moves those after it, as well as the bytes of both records.
    t += descriptor("ID", 'I', 1, 4, 0, 0);
    t += descriptor("CENA", 'Y', 5, 8, 4, 0);
    t += descriptor("KDY", 'T', 13, 8, 0, 0);
    t += descriptor("NAZEV", 'C', 21, 6, 0, 0x02);
    t += descriptor("POZN", 'M', 27, 4, 0, 0);
    t += descriptor("_NullFlags", '0', 31, 1, 0, 0x05);
    // In the records that follow, money is a 64-bit count of ten-thousandths, so 0x00BC614E =
    // 12345678 is 1234.5678. A date with time is a Julian day number and then milliseconds since
    // midnight: 0x258AE1 = 2460385 is 2024-03-15 and 0x02932E00 = 43200000 is noon. The memo block
    // is split into two bytes, so it may go up to 65535.
    t += "\x0D" + Zeros(263);
    // 7, 1234.5678, 2024-03-15 at noon, "Dub", a memo, no nulls
    t += " " + Bytes({7, 0, 0, 0}) + Bytes({0x4E, 0x61, 0xBC, 0, 0, 0, 0, 0}) +
         Bytes({0xE1, 0x8A, 0x25, 0, 0x00, 0x2E, 0x93, 0x02}) + "Dub   " +
         Bytes({memoBlock & 0xFF, memoBlock >> 8, 0, 0}) + Zeros(1);
    // -1, -2.5, no date, NAZEV null, no memo
    t += " " + Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + Bytes({0x58, 0x9E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) + Zeros(8) +
         "      " + Zeros(4) + Bytes({0x01});
    t += "\x1A";
    return t;
}

// A memo file of blocks of blockSize with the text memo "Ahoj čau" (CP1250)
// in the first block after the 512-byte header.
std::string HandBuiltFpt(int blockSize = 64) {
    // Rounds up to the first block that starts at or after byte 512. Blocks of 64 give (512 + 63)
    // / 64 = 8, and blocks of 1024 give 1, so that memo starts at byte 1024.
    const int memoBlock = (512 + blockSize - 1) / blockSize;
    const int nextFree = memoBlock + 1;
    // The header holds the next free block in bytes 0 to 3 and the block size in bytes 6 and 7,
    // both with the highest byte first, unlike the numbers in the table.
    std::string m = Bytes({0, 0, nextFree >> 8, nextFree & 0xFF, 0, 0, blockSize >> 8, blockSize & 0xFF});
    m.resize(static_cast<std::size_t>(memoBlock * blockSize), '\0');
    // A memo opens with its kind, 1 for text, and its length, 8, each in four bytes. The literal
    // is split after \xE8 because the following "a" is itself a hex digit and would be drawn into
    // the escape.
    m += Bytes({0, 0, 0, 1, 0, 0, 0, 8}) +
         "Ahoj \xE8"
         "au";
    // The memo has to fit one block, or this resize would cut its text off. Its 8 bytes of head
    // and 8 of text fill a block of 16 exactly, which makes 16 the smallest usable size here.
    m.resize(static_cast<std::size_t>(nextFree * blockSize), '\0');
    return m;
}

TEST(XBaseTableHandBuilt, ReadsDBase3Bytes) {
    TempFolder folder;
    test::WriteFile(folder / "ruka.dbf", HandBuiltDBase3());
    XBaseTable table;
    table.Open(folder / "ruka.dbf");
    // The count is 3 although two rows are expected below: it includes a record that the cursor
    // does not visit.
    EXPECT_EQ(table.RecordCount(), 3u);
    // Missing values differ by type: a number or a logical without a value reads as kNull, a date
    // without one as kEmpty.
    const std::vector<std::vector<Variant>> expected = {
        {Text("Dub"), I32(12), Day(2024, 3, 15), Bool(true)},
        {Text("Šťovík"), kNull, kEmpty, kNull},
    };
    EXPECT_EQ(ReadRest(table, {"JMENO", "POCET", "DATUM", "OK"}), expected);
}

TEST(XBaseTableHandBuilt, ReadsVisualFoxProBytesWithMemoAndNullFlags) {
    TempFolder folder;
    test::WriteFile(folder / "ruka.dbf", HandBuiltVisualFoxPro());
    test::WriteFile(folder / "ruka.fpt", HandBuiltFpt());
    XBaseTable table;
    table.Open(folder / "ruka.dbf");
    // KDY holds noon in the file but is compared with a plain day. In the second row NAZEV is null
    // because bit 0 of _NullFlags is set, KDY is empty because its eight bytes are zero, and POZN
    // points to block 0, which means an empty memo and not a null.
    const std::vector<std::vector<Variant>> expected = {
        {I32(7), Money(12345678), Day(2024, 3, 15), Text("Dub"), Text("Ahoj čau")},
        {I32(-1), Money(-25000), kEmpty, kNull, Text("")},
    };
    EXPECT_EQ(ReadRest(table, {"ID", "CENA", "KDY", "NAZEV", "POZN"}), expected);
}

TEST(XBaseTableHandBuilt, ReadsFptOfAnyBlockSize) {
    // The sizes lie on both sides of the 512-byte header: blocks of 16 put the memo at block 32,
    // blocks of 1024 at block 1. A reader that took the block size or the start of the data for
    // granted would miss some of them.
    for (const int blockSize : {16, 32, 512, 1024}) {
        SCOPED_TRACE(blockSize);
        TempFolder folder;
        // Has to be the same rounding as in HandBuiltFpt, since the table's pointer and the place
        // of the memo are built apart.
        const int block = (512 + blockSize - 1) / blockSize;
        test::WriteFile(folder / "ruka.dbf", HandBuiltVisualFoxPro(block));
        test::WriteFile(folder / "ruka.fpt", HandBuiltFpt(blockSize));
        XBaseTable table;
        table.Open(folder / "ruka.dbf");
        EXPECT_EQ(table.FieldValue("POZN"), Text("Ahoj čau"));
    }
}

// ---------------------------------------------------------------------------
// Values parsed from the text of a field, in tables built byte by byte.

// A dBase III table of one field and the given raw records (deletion mark
// included), built without the writer.
std::string RawDBase3(char type, int length, int decimals, const std::vector<std::string>& records) {
    std::string t = Bytes({0x03, 124, 1, 15});
    // The record count and the record length are each given in one byte, so this builder is meant
    // for a few short records.
    t += Bytes({static_cast<int>(records.size()), 0, 0, 0});
    t += Bytes({65, 0, 1 + length, 0});  // header 32 + 32 + 1
    // Twelve bytes are written by now, so 17 zeros bring the code page mark to byte 29 and two
    // more complete the 32-byte header.
    t += Zeros(17) + Bytes({0xC8}) + Zeros(2);
    t += "HODNOTA" + Zeros(4) + std::string(1, type) + Zeros(4) + Bytes({length, decimals}) + Zeros(14);
    t += "\x0D";
    for (const std::string& r : records) {
        t += r;
    }
    return t + "\x1A";
}

// One field to be written as raw bytes and the value it should read as. The tests for text that
// must be refused use the same type and do not look at the expected value.
struct ParseCase {
    char type;
    int length;
    int decimals;
    std::string text;  // the field's bytes, padded to length by the test
    Variant expected;
};

// Makes a table of a single record and reads its single field. The text is padded with blanks on
// the right, or cut, to the field's length, and the blank put before it marks the record as not
// deleted. Errors from Open and from the read both reach the caller.
Variant ReadOneValue(char type, int length, int decimals, std::string text) {
    text.resize(static_cast<std::size_t>(length), ' ');
    TempFolder folder;
    test::WriteFile(folder / "jedna.dbf", RawDBase3(type, length, decimals, {" " + text}));
    XBaseTable table;
    table.Open(folder / "jedna.dbf");
    // Asked for in lower case while the descriptor says HODNOTA, so each of these reads also
    // relies on names matching in any case.
    return table.FieldValue("hodnota");
}

// The integer cases sit on the borders of the types: 2147483647 is the last int32 and 2147483648
// the first to need int64, and twenty nines exceed int64 and become 1e20. A point in the text
// gives a double even when the field declares no decimals. Cases with NULs state the string's
// length, because a plain literal would end at the first NUL.
TEST(XBaseTableValues, ParsesFieldText) {
    const std::vector<ParseCase> cases = {
        // numbers without decimals: int32 while it fits, then int64, then double
        {'N', 20, 0, "          2147483647", I32(2147483647)},
        {'N', 20, 0, "          2147483648", I64(2147483648LL)},
        {'N', 20, 0, "         -2147483648", I32(std::numeric_limits<std::int32_t>::min())},
        {'N', 20, 0, "         -2147483649", I64(-2147483649LL)},
        {'N', 20, 0, " 9223372036854775807", I64(std::numeric_limits<std::int64_t>::max())},
        {'N', 20, 0, "99999999999999999999", Dbl(1e20)},
        {'N', 5, 0, "   +5", I32(5)},
        {'N', 5, 0, "00012", I32(12)},
        {'N', 5, 0, "  1.5", Dbl(1.5)},
        {'N', 5, 0, "     ", kNull},
        {'N', 5, 0, std::string(5, '\0'), kNull},
        {'F', 8, 0, "      -0", I32(0)},
        // numbers with decimals are doubles, even when written without a point
        {'N', 8, 2, "   -0.50", Dbl(-0.5)},
        {'N', 8, 2, "      12", Dbl(12.0)},
        {'F', 8, 3, "    .125", Dbl(0.125)},
        {'N', 8, 2, "        ", kNull},
        // dates
        {'D', 8, 0, "20240229", Day(2024, 2, 29)},
        {'D', 8, 0, "00000000", kEmpty},
        {'D', 8, 0, "        ", kEmpty},
        {'D', 8, 0, std::string(8, '\0'), kEmpty},
        // logicals
        {'L', 1, 0, "T", Bool(true)},
        {'L', 1, 0, "t", Bool(true)},
        {'L', 1, 0, "Y", Bool(true)},
        {'L', 1, 0, "y", Bool(true)},
        {'L', 1, 0, "F", Bool(false)},
        {'L', 1, 0, "f", Bool(false)},
        {'L', 1, 0, "N", Bool(false)},
        {'L', 1, 0, "n", Bool(false)},
        {'L', 1, 0, "?", kNull},
        {'L', 1, 0, " ", kNull},
        // text keeps leading blanks and loses trailing blanks and NUL padding
        {'C', 8, 0, "  ab  ", Text("  ab")},
        {'C', 8, 0, std::string("ab\0\0\0\0\0\0", 8), Text("ab")},
        {'C', 8, 0, "        ", Text("")},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " \"" + c.text + "\"");
        EXPECT_EQ(ReadOneValue(c.type, c.length, c.decimals, c.text), c.expected);
    }
}

// Pairs with the accepted values above: 20240229 is a day but 20230229 is not, and 00000000 is an
// empty date while 00000101 is refused for its year 0. "nan" and "inf" are here because common
// number parsers accept them. Asterisks are what dBase leaves in a number field too narrow for its
// value.
TEST(XBaseTableValues, RejectsFieldTextThatIsNoValue) {
    const std::vector<ParseCase> cases = {
        {'N', 5, 0, "  12a", kNull},    {'N', 5, 0, "    -", kNull},    {'N', 5, 0, "  nan", kNull},
        {'N', 5, 0, "  inf", kNull},    {'N', 5, 0, " 1 2 ", kNull},    {'N', 5, 2, "*****", kNull},
        {'D', 8, 0, "20230229", kNull}, {'D', 8, 0, "2024-3-1", kNull}, {'D', 8, 0, "20241301", kNull},
        {'D', 8, 0, "00000101", kNull}, {'L', 1, 0, "X", kNull},        {'L', 1, 0, "1", kNull},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " \"" + c.text + "\"");
        try {
            ReadOneValue(c.type, c.length, c.decimals, c.text);
            // Does not leave the test, unlike FAIL, so the remaining cases still run. An exception
            // of another type is not caught here and fails the test.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            ExpectDamaged(error);
            // The message has to give the name as the table spells it, although the read asked for
            // "hodnota".
            EXPECT_NE(error.Description().find("HODNOTA"), std::string::npos) << error.Description();
        }
    }
}

// ---------------------------------------------------------------------------
// The cursor: deleted records, the count, the end.

XBaseWriter TreeTable(const std::vector<std::pair<std::string, bool>>& namesAndDeleted) {
    // Builds a table with the one field STROM. The flag in each pair says whether the record is
    // written as deleted, and such a record stays in the file in its place. Names may have up to
    // 10 characters.
    XBaseWriter writer(kVisualFoxPro);
    writer.AddField("STROM", 'C', 10);
    for (const auto& [name, deleted] : namesAndDeleted) {
        if (deleted) {
            writer.AddDeletedRecord({Text(name)});
        } else {
            writer.AddRecord({Text(name)});
        }
    }
    return writer;
}

std::vector<std::string> Names(XBaseTable& table) {
    std::vector<std::string> names;
    // Reads from the current record on and leaves the cursor at the end, so a second call needs
    // MoveFirst before it. The names must not be null, as std::get throws for a value of another
    // type.
    for (const auto& row : ReadRest(table, {"STROM"})) {
        names.push_back(std::get<std::string>(row.at(0)));
    }
    return names;
}

TEST(XBaseTableCursor, SkipsDeletedRecordsWhileTheCountIncludesThem) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> records;
        std::vector<std::string> visible;
    };
    const std::vector<Case> cases = {
        {"none deleted", {{"dub", false}, {"buk", false}}, {"dub", "buk"}},
        {"first, middle and last deleted",
         {{"dub", true}, {"buk", false}, {"jilm", true}, {"lipa", false}, {"javor", true}},
         {"buk", "lipa"}},
        {"all deleted", {{"dub", true}, {"buk", true}, {"jilm", true}}, {}},
        {"no records", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        TreeTable(c.records).Write(folder / "stromy.dbf");
        XBaseTable table;
        table.Open(folder / "stromy.dbf");
        EXPECT_EQ(table.RecordCount(), c.records.size());
        // Checked before any move: Open itself has to step over deleted records at the start. With
        // all three records deleted the count is 3 and the table is at its end at once.
        EXPECT_EQ(table.AtEnd(), c.visible.empty());
        EXPECT_EQ(Names(table), c.visible);
        // Again from the start: MoveFirst rewinds to the first visible record.
        table.MoveFirst();
        EXPECT_EQ(Names(table), c.visible);
    }
}

TEST(XBaseTableCursor, EndIsStableAndHasNoCurrentRecord) {
    TempFolder folder;
    TreeTable({{"dub", false}}).Write(folder / "stromy.dbf");
    XBaseTable table;
    table.Open(folder / "stromy.dbf");
    table.MoveNext();
    ASSERT_TRUE(table.AtEnd());
    // A move from the end is allowed and changes nothing, whereas reading a field there throws
    // because no record is current. MoveFirst makes the table usable again.
    table.MoveNext();
    EXPECT_TRUE(table.AtEnd());
    EXPECT_THROW(table.FieldValue("STROM"), Error);
    table.MoveFirst();
    EXPECT_EQ(table.FieldValue("STROM"), Text("dub"));
}

TEST(XBaseTableCursor, HeaderCountRulesOverRecordsBeyondIt) {
    TempFolder folder;
    XBaseFiles files = TreeTable({{"dub", false}, {"buk", false}, {"jilm", false}}).Build();
    // Bytes 4 to 7 of the header hold the record count. It is lowered from 3 to 2 while the bytes
    // of the third record stay in the file, so the reader must go by the count and not by the
    // file's size.
    SetLe(files.table, 4, 2, 4);  // the third record is left over, as after an interrupted append
    XBaseWriter::WriteFiles(folder / "stromy.dbf", files);
    XBaseTable table;
    table.Open(folder / "stromy.dbf");
    EXPECT_EQ(table.RecordCount(), 2u);
    EXPECT_EQ(Names(table), (std::vector<std::string>{"dub", "buk"}));
}

TEST(XBaseTableCursor, ClosedTableHasNothingToGive) {
    TempFolder folder;
    TreeTable({{"dub", false}}).Write(folder / "stromy.dbf");
    XBaseTable never;
    XBaseTable closed;
    closed.Open(folder / "stromy.dbf");
    closed.Close();
    // A table that was never opened and one that was closed have to behave alike. The questions
    // give plain answers, but the moves throw. That differs from an open table at its end, where
    // MoveNext does nothing, so a loop over AtEnd alone would take a closed table for an empty
    // one.
    for (XBaseTable* table : {&never, &closed}) {
        EXPECT_FALSE(table->IsOpen());
        EXPECT_EQ(table->RecordCount(), 0u);
        EXPECT_TRUE(table->AtEnd());
        EXPECT_FALSE(table->HasField("STROM"));
        EXPECT_THROW(table->MoveFirst(), Error);
        EXPECT_THROW(table->MoveNext(), Error);
        EXPECT_THROW(table->FieldValue("STROM"), Error);
        table->Close();  // harmless twice
    }
}

TEST(XBaseTableCursor, OpenReplacesTheTableOpenBefore) {
    TempFolder folder;
    TreeTable({{"dub", false}}).Write(folder / "a.dbf");
    // The second table differs in field name, type, version and record count, so anything kept
    // from the first one would show.
    XBaseWriter(kDBase3).AddField("JINE", 'N', 3).AddRecord({I32(5)}).AddRecord({I32(6)}).Write(folder / "b.dbf");
    XBaseTable table;
    table.Open(folder / "a.dbf");
    table.Open(folder / "b.dbf");
    EXPECT_EQ(table.RecordCount(), 2u);
    EXPECT_FALSE(table.HasField("STROM"));
    EXPECT_EQ(table.FieldValue("JINE"), I32(5));
    // A failed Open leaves the table closed, not on the old one.
    EXPECT_THROW(table.Open(folder / "chybi.dbf"), Error);
    EXPECT_FALSE(table.IsOpen());
}

TEST(XBaseTableCursor, MovesWithItsOwner) {
    TempFolder folder;
    TreeTable({{"dub", false}, {"buk", false}}).Write(folder / "stromy.dbf");
    XBaseTable first;
    first.Open(folder / "stromy.dbf");
    // The cursor travels with the table: the new owner stands on "dub", and one move brings it to
    // "buk" without another Open.
    XBaseTable second(std::move(first));
    second.MoveNext();
    EXPECT_EQ(second.FieldValue("STROM"), Text("buk"));
}

// ---------------------------------------------------------------------------
// Names without regard to case.

TEST(XBaseTableNames, FindsTableFileInAnyCase) {
    TempFolder folder;
    // The files stay empty because the lookup goes by name and does not need a readable table.
    // Adres.cdx and fa.dbf.bak are there to catch a match on the name without its extension or on
    // its beginning.
    const std::string empty;
    for (const char* name : {"ADRES.DBF", "Adres.cdx", "faktury.dbf", "fa.dbf.bak", "Sklad.Dbf", "FA.DBF", "Fa.dbf"}) {
        test::WriteFile(folder / name, empty);
    }
    // A folder with a fitting name must not be taken for a table, hence the empty result for
    // "pokl".
    std::filesystem::create_directory(folder / "POKL.DBF");
    struct Case {
        const char* table;
        const char* found;  // "" for none
    };
    // A name in the exact case wins: "Fa" finds Fa.dbf and "FA" finds FA.DBF. "fa" matches neither
    // exactly and has to give FA.DBF, the first of the two in byte order, so the answer does not
    // hang on the order of the directory. The two files exist side by side only where file names
    // are case-sensitive, which these cases need. A name that carries a path finds nothing.
    const std::vector<Case> cases = {
        {"adres", "ADRES.DBF"},
        {"Adres", "ADRES.DBF"},
        {"FAKTURY", "faktury.dbf"},
        {"sklad", "Sklad.Dbf"},
        {"Fa", "Fa.dbf"},
        {"FA", "FA.DBF"},
        {"fa", "FA.DBF"},
        {"pokl", ""},
        {"chybi", ""},
        {"", ""},
        {"../adres", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::filesystem::path found = XBaseTable::FindTableFile(folder.Path(), c.table);
        if (*c.found == '\0') {
            EXPECT_TRUE(found.empty()) << found;
        } else {
            EXPECT_EQ(found, folder / c.found);
        }
    }
    // A folder that does not exist gives an empty path, the same answer as a missing table, and
    // not an exception.
    EXPECT_TRUE(XBaseTable::FindTableFile(folder / "neni", "adres").empty());
}

TEST(XBaseTableNames, FieldNamesMatchInAnyCase) {
    TempFolder folder;
    XBaseWriter(kVisualFoxPro)
        .AddField("NAZEV", 'C', 10, 0, true)  // nullable, so the table has a hidden _NullFlags
        .AddField("Castka", 'N', 8, 2)
        .AddRecord({Text("dub"), Dbl(1.25)})
        .Write(folder / "pole.dbf");
    XBaseTable table;
    table.Open(folder / "pole.dbf");
    for (const char* name : {"NAZEV", "nazev", "NaZeV"}) {
        EXPECT_TRUE(table.HasField(name)) << name;
        EXPECT_EQ(table.FieldValue(name), Text("dub")) << name;
    }
    for (const char* name : {"CASTKA", "castka", "Castka"}) {
        EXPECT_EQ(table.FieldValue(name), Dbl(1.25)) << name;
    }
    // Part of a name is no match, and the hidden field is denied even when its exact name is
    // given.
    EXPECT_FALSE(table.HasField("NAZE"));
    EXPECT_FALSE(table.HasField("_NullFlags"));
    // A field looked up once reads what its name reads, record after record.
    const XBaseTable::FieldRef amount = table.FieldRefOf("castka");
    EXPECT_EQ(table.FieldValue(amount), Dbl(1.25));
    // The reference keeps the spelling it was asked for, not the "Castka" of the table.
    EXPECT_EQ(amount.Name(), "castka");
}

TEST(XBaseTableNames, UnknownFieldNamesFieldAndTable) {
    TempFolder folder;
    XBaseWriter(kVisualFoxPro).AddField("NAZEV", 'C', 10).AddRecord({Text("dub")}).Write(folder / "Adresar.dbf");
    XBaseTable table;
    table.Open(folder / "Adresar.dbf");
    // By name, and by a field looked up before: the lookup itself does not
    // fail, the read does.
    const XBaseTable::FieldRef missing = table.FieldRefOf("CISLO_UCTU");
    // Both ways of reading have to end in the same error. Its kind is Failed and not Corrupt,
    // since the table is sound and the request is wrong, and the text names the field and the
    // table so that the mistake can be found.
    for (const bool byRef : {false, true}) {
        try {
            byRef ? table.FieldValue(missing) : table.FieldValue("CISLO_UCTU");
            FAIL() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::Failed);
            EXPECT_EQ(error.Source(), "Money");
            EXPECT_NE(error.Description().find("CISLO_UCTU"), std::string::npos) << error.Description();
            EXPECT_NE(error.Description().find("Adresar"), std::string::npos) << error.Description();
        }
    }
}

TEST(XBaseTableNames, FindsMemoFileInAnyCase) {
    for (const auto& [version, memoName] :
         {std::pair{kVisualFoxPro, "POZN.FPT"}, std::pair{kFoxPro2, "Pozn.Fpt"}, std::pair{kDBase3, "POZN.DBT"}}) {
        SCOPED_TRACE(memoName);
        TempFolder folder;
        // Write hands back the path of the memo file, not of the table. Renaming it leaves the
        // table and its memo with extensions in different case, so the reader has to search for
        // the file and cannot just change the extension.
        const std::filesystem::path written =
            XBaseWriter(version).AddField("TEXT", 'M').AddRecord({Text(kCzech)}).Write(folder / "POZN.DBF");
        std::filesystem::rename(written, folder / memoName);
        XBaseTable table;
        table.Open(folder / "POZN.DBF");
        EXPECT_EQ(table.FieldValue("text"), Text(kCzech));
    }
}

// ---------------------------------------------------------------------------
// Visual FoxPro null flags.

TEST(XBaseTableNullFlags, NullFlagsFollowFieldOrderAcrossBytes) {
    // Ten nullable fields, so the bits run into a second byte, between
    // fields that cannot be null and take no bit.
    struct FieldLayout {
        // The nullable fields in order take bits 0 to 9, which puts M9 and C10 into the second
        // flag byte. PEVNE takes no bit, so N2 has bit 1; a reader that counted every field would
        // look at bit 2. The length 0 is given for types of fixed width.
        const char* name;
        char type;
        int length;
        bool nullable;
        Variant value;
    };
    const std::vector<FieldLayout> layouts = {
        {"C1", 'C', 5, true, Text("a")},        {"PEVNE", 'C', 5, false, Text("b")},
        {"N2", 'N', 6, true, I32(12)},          {"D3", 'D', 0, true, Day(2024, 1, 2)},
        {"L4", 'L', 0, true, Bool(true)},       {"I5", 'I', 0, true, I32(-5)},
        {"PEVNE2", 'N', 4, false, I32(1)},      {"Y6", 'Y', 0, true, Money(50000)},
        {"B7", 'B', 0, true, Dbl(2.5)},         {"T8", 'T', 0, true, Day(2000, 2, 29)},
        {"M9", 'M', 0, true, Text("poznámka")}, {"C10", 'C', 3, true, Text("xyz")},
    };
    std::vector<std::size_t> nullable;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (layouts[i].nullable) nullable.push_back(i);
    }
    // Row k sets only the k-th nullable field to null; then one row with all,
    // one with none.
    std::vector<std::vector<bool>> nullRows;
    for (std::size_t k = 0; k < nullable.size(); ++k) {
        std::vector<bool> row(layouts.size(), false);
        row[nullable[k]] = true;
        nullRows.push_back(row);
    }
    std::vector<bool> all(layouts.size(), false);
    for (const std::size_t i : nullable) all[i] = true;
    nullRows.push_back(all);
    nullRows.push_back(std::vector<bool>(layouts.size(), false));

    XBaseWriter writer(kVisualFoxPro);
    std::vector<std::string> names;
    for (const FieldLayout& s : layouts) {
        // The decimals are 4 for the 'Y' field, whose values are ten-thousandths, so Money(50000)
        // is 5. The other types get none.
        writer.AddField(s.name, s.type, s.length, s.type == 'Y' ? 4 : 0, s.nullable);
        names.emplace_back(s.name);
    }
    for (const auto& row : nullRows) {
        std::vector<Variant> values;
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            values.push_back(row[i] ? kNull : layouts[i].value);
        }
        writer.AddRecord(values);
    }
    TempFolder folder;
    writer.Write(folder / "nuly.dbf");
    XBaseTable table;
    table.Open(folder / "nuly.dbf");
    const auto rows = ReadRest(table, names);
    // Has to be fatal, because the loops below index both lists by the same row number.
    ASSERT_EQ(rows.size(), nullRows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(r) + ", field " + names[i]);
            EXPECT_EQ(rows[r][i], nullRows[r][i] ? kNull : layouts[i].value);
        }
    }
}

TEST(XBaseTableNullFlags, VariableLengthFieldTakesABitAndIsNotRead) {
    // A, B nullable; between them a field turned into a Varchar, which holds
    // bit 1 (its length bit), so B's null bit is bit 2.
    XBaseFiles files = XBaseWriter(kVisualFoxPro)
                           .AddField("A", 'C', 3, 0, true)
                           .AddField("V", 'C', 3)
                           .AddField("B", 'C', 3, 0, true)
                           .AddRecord({Text("aaa"), Text("vvv"), Text("bbb")})
                           .Build();
    const TableMap map = MapOf(files.table);
    // Byte 11 of a descriptor is the type. The field keeps its length and place, so the offsets in
    // the map, taken just before, stay right.
    files.table[map.fields.at("V").descriptor + 11] = 'V';
    struct Case {
        int flags;
        Variant a;
        Variant b;
    };
    // The flag bits are tried one at a time: 0x01 is A, 0x02 belongs to the Varchar and must
    // change neither neighbour, and 0x04 is B. Counting nullable fields alone would give B the bit
    // 0x02.
    for (const Case& c : {Case{0x00, Text("aaa"), Text("bbb")}, Case{0x01, kNull, Text("bbb")},
                          Case{0x02, Text("aaa"), Text("bbb")}, Case{0x04, Text("aaa"), kNull}}) {
        SCOPED_TRACE(c.flags);
        files.table[map.At(0, "_NullFlags")] = static_cast<char>(c.flags);
        TempFolder folder;
        XBaseWriter::WriteFiles(folder / "v.dbf", files);
        XBaseTable table;
        table.Open(folder / "v.dbf");
        EXPECT_EQ(table.FieldValue("A"), c.a);
        EXPECT_EQ(table.FieldValue("B"), c.b);
        // Reading such a field throws, while the same table opens and its other fields can be
        // read.
        EXPECT_THROW(table.FieldValue("V"), Error);
    }
}

TEST(XBaseTableNullFlags, BinaryMemoKindsAreRefusedButDoNotStopTheRest) {
    XBaseFiles files = XBaseWriter(kVisualFoxPro)
                           .AddField("A", 'C', 3)
                           .AddField("OBR", 'M')
                           .AddRecord({Text("aaa"), Text("obrázek")})
                           .Build();
    const TableMap map = MapOf(files.table);
    // These are Visual FoxPro's General, Picture and Blob fields, which keep their data in the
    // memo file like a text memo. Each pass overwrites the same type byte, so the kinds do not add
    // up.
    for (const char kind : {'G', 'P', 'W'}) {
        SCOPED_TRACE(kind);
        files.table[map.fields.at("OBR").descriptor + 11] = kind;
        TempFolder folder;
        XBaseWriter::WriteFiles(folder / "b.dbf", files);
        XBaseTable table;
        table.Open(folder / "b.dbf");
        EXPECT_EQ(table.FieldValue("A"), Text("aaa"));
        try {
            table.FieldValue("OBR");
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            // The kind is Failed and not Corrupt: the reader does not support the field, but the
            // table is not damaged.
            EXPECT_EQ(error.Kind(), ErrorKind::Failed);
            EXPECT_NE(error.Description().find("OBR"), std::string::npos) << error.Description();
        }
    }
}

// ---------------------------------------------------------------------------
// Code pages.

TEST(XBaseTableText, DecodesTheCodePageOfTheMark) {
    // The mark goes into the header and the encoding is what the writer turns the text into. They
    // are given apart so that a mark which names no code page can stand over bytes that are still
    // CP1250.
    struct Case {
        std::uint8_t mark;
        const char* encoding;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0xC8, "CP1250", kCzech},
        {0x64, "CP852", kCzech},
        {0x00, "CP1250", kCzech},  // no mark: Money's usual code page
        {0xFE, "CP1250", kCzech},  // a mark nobody defined: the same
        // "Windows ANSI" without naming a code page: the ANSI code page of
        // the Czech Windows that wrote the table.
        {0x03, "CP1250", kCzech},
        {0x57, "CP1250", kCzech},
        {0x01, "CP437", "Ñandú ½ ░"},
        {0xC9, "CP1251", "Съешь же ещё"},
        {0x65, "CP866", "Съешь же ещё"},
        {0x7D, "CP1255", "שלום"},
        // Code pages of several bytes per character are not read by table.
        {0x7B, "CP932", "日本語のテキスト"},
        {0x7A, "CP936", "中文文本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        TempFolder folder;
        XBaseWriter(kVisualFoxPro, c.mark, c.encoding)
            .AddField("TEXT", 'C', 60)
            .AddField("POZN", 'M')
            .AddRecord({Text(c.text), Text(c.text)})
            .Write(folder / "cp.dbf");
        XBaseTable table;
        table.Open(folder / "cp.dbf");
        EXPECT_EQ(table.FieldValue("TEXT"), Text(c.text));
        EXPECT_EQ(table.FieldValue("POZN"), Text(c.text));
    }
}

TEST(XBaseTableText, ReplacesBytesWithoutACharacter) {
    // 0x98 has no character in CP1250.
    XBaseFiles files = XBaseWriter(kVisualFoxPro).AddField("TEXT", 'C', 6).AddRecord({Text("ab-cd")}).Build();
    const TableMap map = MapOf(files.table);
    // Two bytes into the field lies the hyphen of "ab-cd". The byte must come back as U+FFFD, in
    // UTF-8 EF BF BD, with its neighbours intact, and not as an error. The expected literal is
    // split because "cd" would be read as more hex digits.
    files.table[map.At(0, "TEXT") + 2] = '\x98';
    TempFolder folder;
    XBaseWriter::WriteFiles(folder / "cp.dbf", files);
    XBaseTable table;
    table.Open(folder / "cp.dbf");
    EXPECT_EQ(table.FieldValue("TEXT"), Text("ab\xEF\xBF\xBD"
                                             "cd"));
}

// ---------------------------------------------------------------------------
// Memo files.

TEST(XBaseTableMemo, MissingMemoFileFailsOnlyTheMemoThatNeedsIt) {
    for (const std::uint8_t version : {kVisualFoxPro, kFoxPro2, kDBase3}) {
        SCOPED_TRACE(static_cast<int>(version));
        TempFolder folder;
        const std::filesystem::path memo = XBaseWriter(version)
                                               .AddField("NAZEV", 'C', 5)
                                               .AddField("POZN", 'M')
                                               .AddRecord({Text("dub"), Text("")})
                                               .AddRecord({Text("buk"), Text("má poznámku")})
                                               .Write(folder / "m.dbf");
        // Only the second record's memo needs this file. The table must still open, the empty memo
        // must read as empty text, and the other fields must be readable. The failure comes when
        // the text itself is asked for.
        std::filesystem::remove(memo);
        XBaseTable table;
        table.Open(folder / "m.dbf");
        EXPECT_EQ(table.FieldValue("POZN"), Text(""));
        table.MoveNext();
        EXPECT_EQ(table.FieldValue("NAZEV"), Text("buk"));
        try {
            table.FieldValue("POZN");
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            // A missing memo file counts as damage to the table, and the message has to name that
            // file: .dbt for dBase III, .fpt for both FoxPro versions.
            ExpectDamaged(error);
            EXPECT_NE(error.Description().find(version == kDBase3 ? "m.dbt" : "m.fpt"), std::string::npos)
                << error.Description();
        }
    }
}

TEST(XBaseTableMemo, DBase3MemoEndsAtTheFirstEndMark) {
    // Some writers end a .dbt memo with one 0x1A instead of two.
    XBaseFiles files = XBaseWriter(kDBase3).AddField("POZN", 'M').AddRecord({Text("krátká")}).Build();
    const std::size_t end = files.memo.find('\x1A');
    ASSERT_NE(end, std::string::npos);
    // Spoils the second of the two end marks. A reader that waited for a pair would run on past
    // "krátká" and return the bytes after it, or find no end.
    files.memo[end + 1] = 'x';
    TempFolder folder;
    XBaseWriter::WriteFiles(folder / "m.dbf", files);
    XBaseTable table;
    table.Open(folder / "m.dbf");
    EXPECT_EQ(table.FieldValue("POZN"), Text("krátká"));
}

// ---------------------------------------------------------------------------
// Files that cannot be opened.

TEST(XBaseTableOpen, MissingFileIsFileNotFound) {
    TempFolder folder;
    XBaseTable table;
    try {
        table.Open(folder / "chybi.dbf");
        FAIL() << "no error";
    } catch (const XBaseOpenError& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::NotFound);
        EXPECT_EQ(error.Source(), "Money");
    }
    EXPECT_FALSE(table.IsOpen());
}

TEST(XBaseTableOpen, FolderIsNoTable) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "slozka.dbf");
    // The path exists but is a folder. The error type and its source are checked here, while the
    // kind is left open.
    XBaseTable table;
    try {
        table.Open(folder / "slozka.dbf");
        FAIL() << "no error";
    } catch (const XBaseOpenError& error) {
        EXPECT_EQ(error.Source(), "Money");
    }
    EXPECT_FALSE(table.IsOpen());
}

// ---------------------------------------------------------------------------
// Damaged tables: a good table spoilt one way at a time.

enum class FailsAt { Open, Read };

// One way to spoil a good table. The spoil function gets the finished files and the map of the
// intact table, and failsAt says whether Open must refuse the result or must accept it and leave
// the error to a later read.
struct DamageCase {
    const char* name;
    std::uint8_t version;
    FailsAt failsAt;
    std::function<void(XBaseFiles&, const TableMap&)> spoil;
};

// Builds the good table that the damage cases start from. They rely on its three records, on its
// field names and on NAZEV being 10 wide, so a change here can turn a case into a different kind
// of damage.
XBaseFiles DamageBase(std::uint8_t version) {
    const bool vfp = version == kVisualFoxPro;
    XBaseWriter writer(version);
    // NAZEV is nullable in the Visual FoxPro table, which gives that table the _NullFlags field
    // one of the cases spoils.
    writer.AddField("NAZEV", 'C', 10, 0, vfp).AddField("CISLO", 'N', 6).AddField("DATUM", 'D');
    writer.AddField("PLATI", 'L').AddField("POZN", 'M');
    if (vfp) {
        writer.AddField("KDY", 'T');
    }
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"dub", "první poznámka"}, {"buk", "druhá"}, {"jilm", "třetí a poslední"}};
    // One counter supplies the number, the days and the logical, so the records differ: the second
    // is buk, 2, 2 January, true.
    int n = 1;
    for (const auto& [name, memo] : rows) {
        std::vector<Variant> values = {Text(name), I32(n), Day(2024, 1, n), Bool(n % 2 == 0), Text(memo)};
        if (vfp) {
            values.push_back(Day(2024, 2, n));
        }
        writer.AddRecord(values);
        ++n;
    }
    return writer.Build();
}

// What can be told from the header alone must fail in Open, and what needs a record or a memo must
// fail in a read. The record count has a border of its own: with three records in the file, a
// count of 4 passes Open and fails on the record that is not there, while a count of 5 is refused
// at once. Memo damage is aimed at the first memo, whose length lies at byte 512 + 4 after its
// kind.
std::vector<DamageCase> DamageCases() {
    constexpr std::uint8_t v = kVisualFoxPro;
    constexpr std::uint8_t d = kDBase3;
    constexpr std::uint8_t f = kFoxPro2;
    using F = XBaseFiles;
    using M = TableMap;
    return {
        // the table's header
        {"ShorterThanAHeader", v, FailsAt::Open, [](F& x, const M&) { x.table.resize(20); }},
        {"EmptyFile", d, FailsAt::Open, [](F& x, const M&) { x.table.clear(); }},
        {"UnknownVersion", v, FailsAt::Open, [](F& x, const M&) { x.table[0] = '\x04'; }},
        {"DBase4Version", d, FailsAt::Open, [](F& x, const M&) { x.table[0] = '\x8B'; }},
        {"HeaderLengthBelow33", v, FailsAt::Open, [](F& x, const M&) { SetLe(x.table, 8, 32, 2); }},
        {"HeaderLengthZero", d, FailsAt::Open, [](F& x, const M&) { SetLe(x.table, 8, 0, 2); }},
        {"HeaderLengthBeyondFile", v, FailsAt::Open, [](F& x, const M&) { SetLe(x.table, 8, 0xFFFF, 2); }},
        {"FileCutInsideHeader", v, FailsAt::Open, [](F& x, const M& m) { x.table.resize(m.headerLength - 10); }},
        {"DescriptorsNotEnded", d, FailsAt::Open, [](F& x, const M& m) { x.table[m.terminator] = 'X'; }},
        {"HeaderLengthCutsADescriptor", d, FailsAt::Open, [](F& x, const M&) { SetLe(x.table, 8, 32 + 32 + 10, 2); }},
        {"NoFields", d, FailsAt::Open, [](F& x, const M&) { x.table[32] = '\x0D'; }},
        // field descriptors
        {"UnknownFieldType", v, FailsAt::Open,
         [](F& x, const M& m) { x.table[m.fields.at("CISLO").descriptor + 11] = 'Z'; }},
        {"NullFlagsTypeOutsideVisualFoxPro", d, FailsAt::Open,
         [](F& x, const M& m) { x.table[m.fields.at("PLATI").descriptor + 11] = '0'; }},
        {"DateFieldOfWrongLength", d, FailsAt::Open,
         [](F& x, const M& m) {
             x.table[m.fields.at("DATUM").descriptor + 16] = 6;
             x.table[m.fields.at("NAZEV").descriptor + 16] = 12;  // the record length still adds up
         }},
        {"ZeroLengthField", d, FailsAt::Open,
         [](F& x, const M& m) {
             // The record length below is lowered by the same 10 bytes. The sum of the lengths
             // still agrees, and the zero length itself is the one thing left to refuse.
             x.table[m.fields.at("NAZEV").descriptor + 16] = 0;
             SetLe(x.table, 10, m.recordLength - 10, 2);
         }},
        {"MemoFieldOfWrongLength", d, FailsAt::Open,
         [](F& x, const M& m) {
             x.table[m.fields.at("POZN").descriptor + 16] = 5;
             x.table[m.fields.at("NAZEV").descriptor + 16] = 15;  // the record length still adds up
         }},
        {"RecordLengthAboveSum", v, FailsAt::Open, [](F& x, const M& m) { SetLe(x.table, 10, m.recordLength + 1, 2); }},
        {"RecordLengthBelowSum", d, FailsAt::Open, [](F& x, const M& m) { SetLe(x.table, 10, m.recordLength - 1, 2); }},
        {"RecordLengthZero", f, FailsAt::Open, [](F& x, const M&) { SetLe(x.table, 10, 0, 2); }},
        {"FieldDisplacedPastRecord", v, FailsAt::Open,
         [](F& x, const M& m) { SetLe(x.table, m.fields.at("DATUM").descriptor + 12, 0xFFF0, 4); }},
        {"FieldDisplacedWithinRecord", v, FailsAt::Open,
         [](F& x, const M& m) { SetLe(x.table, m.fields.at("DATUM").descriptor + 12, 2, 4); }},
        {"NullableFieldWithoutNullFlags", v, FailsAt::Open,
         [](F& x, const M& m) { x.table[m.fields.at("_NullFlags").descriptor + 11] = 'C'; }},
        // the record count against the file's size
        {"AbsurdRecordCount", v, FailsAt::Open, [](F& x, const M&) { SetLe(x.table, 4, 0xFFFFFFFF, 4); }},
        {"TwoRecordsMoreThanTheFile", d, FailsAt::Open, [](F& x, const M&) { SetLe(x.table, 4, 5, 4); }},
        {"OneRecordMoreThanTheFile", v, FailsAt::Read, [](F& x, const M&) { SetLe(x.table, 4, 4, 4); }},
        {"LastRecordCutShort", d, FailsAt::Read, [](F& x, const M&) { x.table.resize(x.table.size() - 4); }},
        {"AllRecordsCutAway", f, FailsAt::Open, [](F& x, const M& m) { x.table.resize(m.headerLength); }},
        // values
        {"NumberWithLetters", d, FailsAt::Read, [](F& x, const M& m) { x.table[m.At(1, "CISLO") + 2] = 'x'; }},
        {"DateNotADay", f, FailsAt::Read, [](F& x, const M& m) { x.table.replace(m.At(2, "DATUM"), 8, "20230230"); }},
        {"OddLogical", v, FailsAt::Read, [](F& x, const M& m) { x.table[m.At(0, "PLATI")] = 'X'; }},
        {"DateTimeBeyondYear9999", v, FailsAt::Read,
         [](F& x, const M& m) { SetLe(x.table, m.At(1, "KDY"), 0x7FFFFFFF, 4); }},
        {"DateTimeBeforeYear1", v, FailsAt::Read, [](F& x, const M& m) { SetLe(x.table, m.At(1, "KDY"), 1000, 4); }},
        // memos
        {"MemoPointerPastMemoFile", v, FailsAt::Read,
         [](F& x, const M& m) { SetLe(x.table, m.At(1, "POZN"), 0x00FFFFFF, 4); }},
        {"MemoPointerLargestBlock", v, FailsAt::Read,
         [](F& x, const M& m) { SetLe(x.table, m.At(1, "POZN"), 0xFFFFFFFF, 4); }},
        {"MemoPointerIntoMemoHeader", v, FailsAt::Read,
         [](F& x, const M& m) { SetLe(x.table, m.At(0, "POZN"), 1, 4); }},
        {"MemoPointerNotDigits", f, FailsAt::Read,
         [](F& x, const M& m) { x.table.replace(m.At(0, "POZN"), 10, "      12ab"); }},
        {"MemoPointerPastDbt", d, FailsAt::Read,
         [](F& x, const M& m) { x.table.replace(m.At(2, "POZN"), 10, "9999999999"); }},
        {"MemoLengthPastMemoFile", v, FailsAt::Read, [](F& x, const M&) { SetBe(x.memo, 512 + 4, 0x7FFFFFFF, 4); }},
        {"MemoLengthLargest", f, FailsAt::Read, [](F& x, const M&) { SetBe(x.memo, 512 + 4, 0xFFFFFFFF, 4); }},
        {"MemoFileCutShort", v, FailsAt::Read, [](F& x, const M&) { x.memo.resize(520); }},
        {"MemoFileMissing", v, FailsAt::Read, [](F& x, const M&) { x.memoExtension.clear(); }},
        {"DbtMissing", d, FailsAt::Read, [](F& x, const M&) { x.memoExtension.clear(); }},
        {"DbtMemoWithoutEnd", d, FailsAt::Read,
         [](F& x, const M&) { std::replace(x.memo.begin(), x.memo.end(), '\x1A', 'x'); }},
        {"MemoHeaderShort", f, FailsAt::Open, [](F& x, const M&) { x.memo.resize(100); }},
        {"MemoBlockSizeZero", v, FailsAt::Open, [](F& x, const M&) { SetBe(x.memo, 6, 0, 2); }},
    };
}

// GoogleTest calls this to print a parameter. Without it a failing case would be shown as the raw
// bytes of the struct instead of its name.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class XBaseTableDamaged : public ::testing::TestWithParam<DamageCase> {};

// Reads every field of every record, as an import would.
void ReadEverything(XBaseTable& table, const std::vector<std::string>& names) {
    // An error can come from the values of a record or from a move onto a record that is cut
    // short, so the caller has to be ready for both. The rewind makes the result independent of
    // where the cursor stood.
    for (table.MoveFirst(); !table.AtEnd(); table.MoveNext()) {
        CurrentValues(table, names);
    }
}

TEST_P(XBaseTableDamaged, FailsWithErrorWhereDocumented) {
    const DamageCase& c = GetParam();
    XBaseFiles files = DamageBase(c.version);
    // Taken before the damage, since many cases destroy just the bytes that MapOf goes by. The
    // field names come from the same intact map.
    const TableMap map = MapOf(files.table);
    std::vector<std::string> names;
    for (const auto& [name, place] : map.fields) {
        // The reader denies having this field, so asking for it would fail with an error that has
        // nothing to do with the damage.
        if (name != "_NullFlags") names.push_back(name);
    }
    c.spoil(files, map);
    TempFolder folder;
    XBaseWriter::WriteFiles(folder / "rozbita.dbf", files);

    XBaseTable table;
    try {
        table.Open(folder / "rozbita.dbf");
        // Stops the test if Open let through something it had to refuse. For the Read cases it
        // passes and the damage must show in the next step.
        ASSERT_EQ(c.failsAt, FailsAt::Read) << "Open accepted the table";
        ReadEverything(table, names);
        FAIL() << "the damage went unnoticed";
    } catch (const Error& error) {
        SCOPED_TRACE(error.Description());
        ExpectDamaged(error);
        // Damage is not a file that cannot be opened: the import must stop on it.
        EXPECT_EQ(dynamic_cast<const XBaseOpenError*>(&error), nullptr);
        EXPECT_NE(error.Description().find("rozbita"), std::string::npos);
        // A refused table is left closed, while an error in a record or a value leaves the table
        // open, so the caller can still go on with it or close it.
        if (c.failsAt == FailsAt::Open) {
            EXPECT_FALSE(table.IsOpen());
        } else {
            EXPECT_TRUE(table.IsOpen());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, XBaseTableDamaged, ::testing::ValuesIn(DamageCases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(XBaseTableDamagedBase, UndamagedBaseReadsCompletely) {
    // The damaged cases are meaningful only if their base table is sound.
    for (const std::uint8_t version : {kVisualFoxPro, kFoxPro2, kDBase3}) {
        SCOPED_TRACE(static_cast<int>(version));
        const XBaseFiles files = DamageBase(version);
        TempFolder folder;
        XBaseWriter::WriteFiles(folder / "cela.dbf", files);
        XBaseTable table;
        table.Open(folder / "cela.dbf");
        std::vector<std::string> names;
        for (const auto& [name, place] : MapOf(files.table).fields) {
            if (name != "_NullFlags") names.push_back(name);
        }
        EXPECT_NO_THROW(ReadEverything(table, names));
        // ReadEverything leaves the cursor at the end, so the table is rewound and two moves lead
        // to the third record. Its memo lies last in the memo file and shows that the whole file
        // was written and read.
        table.MoveFirst();
        table.MoveNext();
        table.MoveNext();
        EXPECT_EQ(table.FieldValue("POZN"), Text("třetí a poslední"));
    }
}

TEST(XBaseTableDamagedBase, ErrorAtARecordLeavesTheCursorAtTheEnd) {
    XBaseFiles files = DamageBase(kDBase3);
    // The cut reaches into the third record. Open lets this pass because no more than one record
    // is incomplete.
    files.table.resize(files.table.size() - 4);
    TempFolder folder;
    XBaseWriter::WriteFiles(folder / "kratka.dbf", files);
    XBaseTable table;
    table.Open(folder / "kratka.dbf");
    table.MoveNext();
    EXPECT_EQ(table.FieldValue("NAZEV"), Text("buk"));
    // The failed move does not stay on "buk" but ends the reading, so a loop that catches the
    // error and goes on until AtEnd cannot run for ever or read the same record twice.
    EXPECT_THROW(table.MoveNext(), Error);
    EXPECT_TRUE(table.AtEnd());
    EXPECT_THROW(table.FieldValue("NAZEV"), Error);
    table.MoveNext();  // no effect at the end
    EXPECT_TRUE(table.AtEnd());
}

}  // namespace
}  // namespace brisvale
