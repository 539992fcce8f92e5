// The reserve in the settings file: read, written, and never disturbing a
// line it does not own.
#include <gtest/gtest.h>

#include <string>

#include "series/ReserveSettings.h"
#include "series/SeriesCatalogue.h"
#include "series/SeriesSettings.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::A;

// Writes one small file per case and reads it back through ReadReserve. Section and key match in
// any letter case, blanks and quotes around the value are dropped, and text that does not parse
// counts as no reserve.
TEST(ReserveSettingsTest, ReadsTheAmountOrZero) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        Amount expected;
    };
    const Case cases[] = {
        {"no file", nullptr, A("0")},
        {"no section", "[Data]\nPocet=0\n", A("0")},
        {"no key", "[Rezerva]\nJine=5\n", A("0")},
        {"empty value", "[Rezerva]\nCastka=\n", A("0")},
        {"the Czech form", "[Rezerva]\nCastka=50 000,00\n", A("50000")},
        {"four decimals", "[Rezerva]\nCastka=1,2345\n", A("1,2345")},
        {"negative", "[Rezerva]\nCastka=-2 500,5\n", A("-2500,5")},
        {"section and key in other letters, blanks around", "[REZERVA]\ncastka =  12 345,67  \n", A("12345,67")},
        {"quoted", "[Rezerva]\nCastka=\"100,00\"\n", A("100")},
        {"a point instead of the comma", "[Rezerva]\nCastka=100.50\n", A("0")},
        {"letters", "[Rezerva]\nCastka=sto\n", A("0")},
        {"too many decimals", "[Rezerva]\nCastka=1,23456\n", A("0")},
        {"out of range", "[Rezerva]\nCastka=99999999999999999999\n", A("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so that "no file" cannot find the file of an earlier case.
        test::TempFolder folder;
        const auto file = folder / "Brisvale.ini";
        if (c.content != nullptr) test::WriteFile(file, c.content);
        const Amount read = ReadReserve(file);
        EXPECT_EQ(read, c.expected);
        // The fallback has to be a real zero that callers can calculate with, not a null or
        // invalid amount.
        EXPECT_TRUE(read.IsValid());
    }
}

// Follows each amount the whole way round: to its text, into a new file and back. The cases cover
// both sides of the choice between two and four decimals: 0,001 is ten ten-thousandths, not a
// whole number of hundredths, and so becomes "0,0010".
TEST(ReserveSettingsTest, TextReadsBackAsTheSameAmount) {
    struct Case {
        Amount reserve;
        const char* text;
    };
    const Case cases[] = {
        {A("0"), "0,00"},
        {A("50000"), "50 000,00"},
        {A("1234567,8"), "1 234 567,80"},
        {A("-2500,5"), "-2 500,50"},
        {A("1,2345"), "1,2345"},
        {A("0,001"), "0,0010"},
        {Amount::Null(), "0,00"},
        {Amount::Invalid(), "0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReserveText(c.reserve), c.text);
        test::TempFolder folder;
        const auto file = folder / "Brisvale.ini";
        ASSERT_TRUE(WriteReserve(file, c.reserve));
        // Comparing the whole file shows that a new one holds just the section and the key, with
        // plain LF line ends and no blank line in front.
        EXPECT_EQ(test::ReadFile(file), std::string("[Rezerva]\nCastka=") + c.text + "\n");
        // Null and invalid amounts are stored as "0,00", so they come back as zero and not as
        // themselves.
        EXPECT_EQ(ReadReserve(file), c.reserve.IsValid() ? c.reserve : A("0"));
    }
}

TEST(ReserveSettingsTest, WritingLeavesEveryOtherLineAsItWas) {
    test::TempFolder folder;
    const auto file = folder / "Brisvale.ini";
    // CR LF line ends, a byte order mark, a comment, blank lines, keys the
    // program does not know and an odd spacing: all of it must survive.
    const std::string before =
        "\xEF\xBB\xBF; Brisvale\r\n"
        "[Data]\r\n"
        "Pocet=1\r\n"
        "Typ1=10\r\n"
        "Zkratka1=VPK\r\n"
        "Koeficient = 80\r\n"
        "\r\n"
        "[Adresare]\r\n"
        "Agenda=/home/u/.wine/dosdevices/c:/Money/Data/Agenda.001/\r\n"
        "Neznamy=ponechat\r\n";
    test::WriteFile(file, before);

    ASSERT_TRUE(WriteReserve(file, A("50000")));
    // The missing section goes to the end behind a blank line, and the added lines take over the
    // file's CR LF ends.
    const std::string added = before + "\r\n[Rezerva]\r\nCastka=50 000,00\r\n";
    EXPECT_EQ(test::ReadFile(file), added);

    // A second write changes the one line and nothing else.
    ASSERT_TRUE(WriteReserve(file, A("-1,5")));
    EXPECT_EQ(test::ReadFile(file), before + "\r\n[Rezerva]\r\nCastka=-1,50\r\n");

    // The series settings read and write around it as before.
    SeriesCatalogue catalogue;
    int k = 100;
    // "Pocet=1" is what makes the settings count at all; with 0 the call would return early and
    // leave k at 100. The 80 therefore shows that the section was still found and read, odd
    // spacing included.
    ApplySeriesSettings(file, catalogue, k);
    EXPECT_EQ(k, 80);
    // Changes a key in another section that stands before the reserve, which must still read as
    // -1,5 afterwards.
    ASSERT_TRUE(WriteAgendaFolder(file, "/jinam/"));
    EXPECT_EQ(ReadReserve(file), A("-1,5"));
}

// The reserve's section comes first here, with another key and another section behind it. The new
// value has to replace the old line where it stands, since a second "Castka" or a section moved to
// the end would fail the exact comparison.
TEST(ReserveSettingsTest, AKeyInTheMiddleOfTheFileChangesInPlace) {
    test::TempFolder folder;
    const auto file = folder / "Brisvale.ini";
    test::WriteFile(file, "[Rezerva]\nCastka=10,00\nPoznamka=x\n[Data]\nPocet=0\n");
    ASSERT_TRUE(WriteReserve(file, A("20")));
    EXPECT_EQ(test::ReadFile(file), "[Rezerva]\nCastka=20,00\nPoznamka=x\n[Data]\nPocet=0\n");
}

TEST(ReserveSettingsTest, AFileThatCannotBeWrittenStaysAsItWas) {
    test::TempFolder folder;
    // A folder where the file should be: it can be neither read nor replaced.
    const auto file = folder / "Brisvale.ini";
    std::filesystem::create_directory(file);
    EXPECT_FALSE(WriteReserve(file, A("5")));
    // The failed write must not have removed or replaced what stood at the path.
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(ReadReserve(file), A("0"));
}

}  // namespace
}  // namespace brisvale
