// Profile files: reading by the Windows profile-string rules, writing one key
// with every other byte of the file kept, safe and failing writes; and the
// code page 1250 text of Money's INI files. Fixtures are tiny INI files
// written into a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <optional>
#include <set>

#include "common/CodePage.h"
#include "common/ProfileFile.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Bare names in a set, without going into subfolders, so the order in which the iterator lists
// them does not matter and a leftover file shows up in a comparison.
std::set<std::string> FolderContent(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// ---- Reading values --------------------------------------------------------

struct ValueCase {
    const char* line;   // the key's line in section [S]
    const char* value;  // what reading S/Key gives
};

class ProfileValueTest : public testing::TestWithParam<ValueCase> {};

// The default "default" stands in none of the lines as a value, so a key that was not found cannot
// pass for one that is present but empty.
TEST_P(ProfileValueTest, ReadsTheValueTrimmedAndUnquoted) {
    const ValueCase& c = GetParam();
    TempFolder folder;
    WriteFile(folder / "a.ini", std::string("[S]\n") + c.line + "\n");
    EXPECT_EQ(ReadProfileString(folder / "a.ini", "S", "Key", "default"), c.value);
}

// The quotation cases follow the one-pair rule. "mismatched' begins and ends with different marks
// and keeps both; a single mark is too short to be a pair; "a"b" loses its outer marks and keeps
// the inner one. Blanks inside a pair survive, because trimming comes before the marks are
// removed. A ';' after the value has started is ordinary text.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProfileValueTest,
    testing::Values(ValueCase{"Key=value", "value"}, ValueCase{"Key =  value  ", "value"},
                    ValueCase{"  Key\t=\tvalue\t", "value"}, ValueCase{"Key=two words", "two words"},
                    ValueCase{"Key=\"quoted value\"", "quoted value"},
                    ValueCase{"Key=' inner blanks '", " inner blanks "},
                    ValueCase{"Key=\"mismatched'", "\"mismatched'"}, ValueCase{"Key=\"", "\""},
                    ValueCase{"Key=\"\"", ""}, ValueCase{"Key=\"a\"b\"", "a\"b"}, ValueCase{"Key=\"open", "\"open"},
                    ValueCase{"Key=", ""}, ValueCase{"Key=   ", ""}, ValueCase{"Key=a=b", "a=b"},
                    ValueCase{"Key=value\x1A", "value"}, ValueCase{"Key=C:\\Money\\Data\\", "C:\\Money\\Data\\"},
                    ValueCase{"Key=v ; not a comment", "v ; not a comment"}));

// content is the entire file, byte for byte, so a case also decides the line breaks, the byte
// order mark and whether the last line is ended.
struct NameCase {
    const char* content;
    const char* section;
    const char* key;
    const char* value;  // "default" when the key is not found
};

class ProfileNameTest : public testing::TestWithParam<NameCase> {};

// The section and key are passed as the caller spells them, which may differ from the file in
// letter case and surrounding blanks.
TEST_P(ProfileNameTest, FindsSectionsAndKeysByTheWindowsRules) {
    const NameCase& c = GetParam();
    TempFolder folder;
    WriteFile(folder / "a.ini", c.content);
    EXPECT_EQ(ReadProfileString(folder / "a.ini", c.section, c.key, "default"), c.value);
}

// The literals are split after \xDA because a hexadecimal escape takes in every hexadecimal digit
// that follows, and the "da" of "daje" would become part of it. \xDA and \xFA are Ú and ú in code
// page 1250, yet they do not match, since only ASCII letters are folded. "[k=1" has no closing
// bracket and so is a key named "[k". In "[A] x=1 [B] [A] k=2" the search for k ends at [B] and
// does not resume in the second [A].
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileNameTest,
    testing::Values(
        // Letter case of ASCII names does not matter; other bytes match exactly.
        NameCase{"[Data]\nPocet=3\n", "DATA", "pocet", "3"}, NameCase{"[DATA]\nPOCET=3\n", "Data", "Pocet", "3"},
        NameCase{"[\xDA"
                 "daje]\nN\xE1zev=x\n",
                 "\xDA"
                 "daje",
                 "N\xE1zev", "x"},
        NameCase{"[\xDA"
                 "daje]\nN\xE1zev=x\n",
                 "\xFA"
                 "daje",
                 "N\xE1zev", "default"},
        // Blanks around names.
        NameCase{"[ Data ]\n  Pocet  =3\n", "Data", "Pocet", "3"},
        NameCase{"  [Data]  \nPocet=3\n", " Data ", " Pocet ", "3"},
        // The first of duplicated sections and keys is read, and only it.
        NameCase{"[A]\nk=1\nk=2\n", "A", "k", "1"}, NameCase{"[A]\nk=1\n[a]\nk=2\n", "A", "k", "1"},
        NameCase{"[A]\nx=1\n[B]\n[A]\nk=2\n", "A", "k", "default"},
        // Keys belong to the section above them.
        NameCase{"[A]\na=1\n[B]\nb=2\n", "A", "b", "default"}, NameCase{"[A]\na=1\n[B]\nb=2\n", "B", "b", "2"},
        NameCase{"k=1\n[A]\n", "A", "k", "default"},
        // Lines that are no key.
        NameCase{"[A]\n;k=1\n", "A", ";k", "default"}, NameCase{"[A]\nk\n", "A", "k", "default"},
        NameCase{"[A]\n[k=1\n", "A", "[k", "1"}, NameCase{"[A] ; note\nk=1\n", "A", "k", "1"},
        // Line breaks of every kind, and none at the end.
        NameCase{"[A]\r\nk=1\r\nm=2\r\n", "A", "m", "2"}, NameCase{"[A]\rk=1\rm=2\r", "A", "m", "2"},
        NameCase{"[A]\r\nk=1\nm=2", "A", "m", "2"}, NameCase{"[A]\n\n\nk=1", "A", "k", "1"},
        NameCase{"\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "1"},
        // Nothing to find.
        NameCase{"", "A", "k", "default"}, NameCase{"[A]\n", "B", "k", "default"}));

// A file that cannot be read behaves like one without sections, so every lookup on it ends in the
// caller's default.
TEST(ProfileReadTest, DefaultsForWhatIsMissing) {
    TempFolder folder;
    const auto missing = folder / "missing.ini";
    EXPECT_EQ(ReadProfileString(missing, "A", "k", "fallback"), "fallback");
    EXPECT_EQ(ReadProfileString(missing, "A", "k"), "");
    EXPECT_EQ(ReadProfileInt(missing, "A", "k", -1), -1);
    // Trailing blanks of a default are dropped, leading ones kept.
    EXPECT_EQ(ReadProfileString(missing, "A", "k", " x  "), " x");
    // A folder in place of the file reads as an empty file.
    EXPECT_EQ(ReadProfileString(folder.Path(), "A", "k", "fallback"), "fallback");

    WriteFile(folder / "a.ini", "[A]\nempty=\n");
    // A present but empty key must not fall back to the default; the key itself decides, not the
    // length of its value.
    EXPECT_EQ(ReadProfileString(folder / "a.ini", "A", "empty", "fallback"), "");
    // Find tells the two situations apart that GetString may blur: empty text for a key without a
    // value, and nullopt for a key that is not there.
    EXPECT_EQ(ProfileFile(folder / "a.ini").Find("A", "empty"), std::optional<std::string>(""));
    EXPECT_EQ(ProfileFile(folder / "a.ini").Find("A", "other"), std::nullopt);
}

// ---- Reading integers ------------------------------------------------------

struct IntCase {
    const char* value;
    // 77 is the result of no numeric text in the table, so it appears only where the default was
    // really used.
    int expected;  // read with the default 77
};

class ProfileIntTest : public testing::TestWithParam<IntCase> {};

// The value goes through the whole path of a file read, so trimming and the removal of quotation
// marks happen before the digits are read.
TEST_P(ProfileIntTest, ReadsLeadingDecimalDigits) {
    const IntCase& c = GetParam();
    TempFolder folder;
    WriteFile(folder / "a.ini", std::string("[S]\nKey=") + c.value + "\n");
    EXPECT_EQ(ReadProfileInt(folder / "a.ini", "S", "Key", 77), c.expected);
}

// Text without leading digits gives 0 and not the default; only an empty value gives 77. "0x10"
// stops at the x, and "--1" stops at the second sign. "\" -3\"" loses its marks first, then the
// blank before the sign is skipped. Large numbers wrap modulo 2^32: 4294967295 reads as -1, and
// 4294967298 as 2.
INSTANTIATE_TEST_SUITE_P(Values, ProfileIntTest,
                         testing::Values(IntCase{"12", 12}, IntCase{"-1", -1}, IntCase{"+7", 7}, IntCase{"0", 0},
                                         IntCase{"007", 7}, IntCase{"49152", 49152}, IntCase{"12abc", 12},
                                         IntCase{"1 2", 1}, IntCase{"abc", 0}, IntCase{"-", 0}, IntCase{"+", 0},
                                         IntCase{"--1", 0}, IntCase{"0x10", 0}, IntCase{" 42 ", 42},
                                         IntCase{"\"15\"", 15}, IntCase{"\" -3\"", -3}, IntCase{"", 77},
                                         IntCase{"2147483647", INT_MAX}, IntCase{"-2147483648", INT_MIN},
                                         IntCase{"2147483648", INT_MIN}, IntCase{"4294967295", -1},
                                         IntCase{"4294967296", 0}, IntCase{"4294967298", 2}));

TEST(ProfileReadTest, KeysOfASectionInFileOrder) {
    TempFolder folder;
    WriteFile(folder / "a.ini",
              "Lost=1\n[Other]\nX=1\n[data]\n Typ2 = 5\n; Typ9=1\nno key here\ntyp1=\nTyp2=6\n=7\n"
              "[Next]\nY=1\n[Data]\nLate=1\n");
    // The search for DATA settles on [data] and ends at [Next], so neither Lost above it nor Late
    // in the second [Data] is listed.
    const ProfileFile profile(folder / "a.ini");
    // The first section of the name only, any case; a key twice is listed twice.
    EXPECT_EQ(profile.Keys("DATA"), (std::vector<std::string>{"Typ2", "typ1", "Typ2", ""}));
    EXPECT_EQ(profile.Keys("Missing"), std::vector<std::string>{});
}

// The first two reads lack the key and the section. The third finds both under another letter
// case, and its default 0 differs from the stored 2.
TEST(ProfileReadTest, MissingIntegerKeysGiveTheDefault) {
    TempFolder folder;
    WriteFile(folder / "a.ini", "[Data]\nPocet=2\n");
    EXPECT_EQ(ReadProfileInt(folder / "a.ini", "Data", "Typ1", -1), -1);
    EXPECT_EQ(ReadProfileInt(folder / "a.ini", "Other", "Pocet", 100), 100);
    EXPECT_EQ(ReadProfileInt(folder / "a.ini", "data", "POCET", 0), 2);
}

// ---- Writing one key -------------------------------------------------------

struct WriteCase {
    // The name becomes part of the test's name through the function at the end of the table, so it
    // must be unique there and made of letters, digits and underscores.
    const char* name;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    // The value is handed over as it stands; the table also has one with a line break in it, to
    // show the cut.
    const char* value;
    const char* after;
};

class ProfileWriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWriteTest, ChangesOnlyTheKeysLine) {
    const WriteCase& c = GetParam();
    TempFolder folder;
    const auto file = folder / "a.ini";
    // A null before leaves the file absent, so saving has to create it, while "" makes an empty
    // file that has to be replaced.
    if (c.before) WriteFile(file, c.before);
    ASSERT_TRUE(WriteProfileString(file, c.section, c.key, c.value));
    // The complete content is compared, so a change to any other byte of the file fails the case.
    EXPECT_EQ(ReadFile(file), c.after);
}

// In NewKeyAfterLastKeyLine the key lands below a=1 and above the blank line, so the comment about
// B stays with B. In NewKeyInSectionWithoutKeys there is no key line to follow and the key goes
// directly under the header, above the note. FirstLineBreakDecides gives the new line CR LF from
// line one although its neighbour ends with LF. NewKeyAtEndWithoutLineBreak first has to end
// "a=1", and with no ending in the file to copy, LF is used.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileWriteTest,
    testing::Values(
        WriteCase{"NewFile", nullptr, "Data", "Pocet", "3", "[Data]\nPocet=3\n"},
        WriteCase{"EmptyFile", "", "Data", "Pocet", "3", "[Data]\nPocet=3\n"},
        WriteCase{"ReplaceValue", "[S]\nK=old\n", "S", "K", "new", "[S]\nK=new\n"},
        WriteCase{"ReplaceKeepsSpellingAndBlanks", "[s]\n  k = old  \n", "S", "K", "new", "[s]\n  k = new\n"},
        WriteCase{"ReplaceEmptyValue", "[S]\nK=\n", "S", "K", "v", "[S]\nK=v\n"},
        WriteCase{"ReplaceWithEmpty", "[S]\nK=v\n", "S", "K", "", "[S]\nK=\n"},
        WriteCase{"ReplaceFirstOfDuplicates", "[A]\nk=1\nk=2\n[a]\nk=3\n", "A", "K", "9", "[A]\nk=9\nk=2\n[a]\nk=3\n"},
        WriteCase{"NewKeyAfterLastKeyLine", "[A]\na=1\n\n; about B\n[B]\nb=2\n", "A", "c", "3",
                  "[A]\na=1\nc=3\n\n; about B\n[B]\nb=2\n"},
        WriteCase{"NewKeyAfterKeyBelowComment", "[A]\na=1\n; note\nb=2\n\n", "A", "c", "3",
                  "[A]\na=1\n; note\nb=2\nc=3\n\n"},
        WriteCase{"NewKeyInSectionWithoutKeys", "[A]\n; note\n\n[B]\n", "A", "x", "1", "[A]\nx=1\n; note\n\n[B]\n"},
        WriteCase{"NewKeyInFirstOfDuplicateSections", "[A]\na=1\n[B]\n[a]\nz=1\n", "a", "z", "5",
                  "[A]\na=1\nz=5\n[B]\n[a]\nz=1\n"},
        WriteCase{"NewKeyAtEndWithoutLineBreak", "[A]\na=1", "A", "b", "2", "[A]\na=1\nb=2\n"},
        WriteCase{"NewSectionAfterBlankLine", "[A]\na=1\n", "B", "b", "2", "[A]\na=1\n\n[B]\nb=2\n"},
        WriteCase{"NewSectionAfterExistingBlankLine", "[A]\na=1\n\n", "B", "b", "2", "[A]\na=1\n\n[B]\nb=2\n"},
        WriteCase{"NewSectionWithoutLineBreak", "[A]\na=1", "B", "b", "2", "[A]\na=1\n\n[B]\nb=2\n"},
        WriteCase{"CrLfFileStaysCrLf", "[A]\r\na=1\r\n", "B", "b", "2", "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n"},
        WriteCase{"CrLfFileNewKey", "[A]\r\na=1\r\n[B]\r\n", "A", "c", "3", "[A]\r\na=1\r\nc=3\r\n[B]\r\n"},
        WriteCase{"CrFile", "[A]\ra=1\r", "A", "a", "2", "[A]\ra=2\r"},
        WriteCase{"FirstLineBreakDecides", "[A]\r\na=1\nb=2\n", "A", "c", "3", "[A]\r\na=1\nb=2\nc=3\r\n"},
        WriteCase{"ValueCutAtLineBreak", "[A]\n", "A", "k", "one\ntwo", "[A]\nk=one\n"},
        WriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[A]\na=1\n", "A", "a", "2", "\xEF\xBB\xBF[A]\na=2\n"},
        WriteCase{"LinesOutsideSectionsKept", "; top\nloose=1\n[A]\na=1\n", "A", "a", "2",
                  "; top\nloose=1\n[A]\na=2\n"},
        WriteCase{"BytesPassThrough",
                  "[\xDA"
                  "daje]\n",
                  "\xDA"
                  "daje",
                  "N\xE1zev",
                  "\x8A"
                  "koda",
                  "[\xDA"
                  "daje]\nN\xE1zev=\x8A"
                  "koda\n"}),
    [](const testing::TestParamInfo<WriteCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ProfileWriteTest, EveryOtherLineStaysByteForByte) {
    TempFolder folder;
    const auto file = folder / "Brisvale.ini";
    // These lines are ones a rewrite from parsed values would alter: blanks around '=', trailing
    // blanks after a value and a comment indented by a tab.
    const std::string head =
        "; Brisvale settings\r\n"
        "\r\n"
        "[Data]\r\n"
        "Typ1 = 1\r\n"
        "Zkratka1=VFOS   \r\n"
        "\t; indented comment\r\n"
        "Barva1=49152\r\n";
    // The tail mixes a lone LF into a CR LF file and adds a line of blanks and a line without '='.
    // It also goes on with the same section, so the changed key is neither first nor last in it.
    const std::string tail =
        "StylCary1=0\n"
        "  \r\n"
        "[Adresare]\r\n"
        "Agenda=/home/u/.wine/dosdevices/c:/Money/Data/Agenda.001/\r\n"
        "stray line without equals\r\n"
        "\r\n";
    WriteFile(file, head + "Pocet=26\r\n" + tail);
    // The section and key are given in other letter cases than the file's; the expected line still
    // says Pocet, because only the part from the value onwards is replaced.
    ASSERT_TRUE(WriteProfileString(file, "DATA", "pocet", "27"));
    EXPECT_EQ(ReadFile(file), head + "Pocet=27\r\n" + tail);
}

TEST(ProfileWriteTest, WritingTheSameValueLeavesNothingToSave) {
    TempFolder folder;
    WriteFile(folder / "a.ini", "[A]\nk = 1 \n");
    ProfileFile profile(folder / "a.ini");
    // The line's trimmed value is already 1, so the call returns before the flag is set and the
    // blank after the value stays.
    profile.SetString("A", "k", "1");
    EXPECT_FALSE(profile.HasUnsavedChanges());
    profile.SetString("A", "k", "2");
    EXPECT_TRUE(profile.HasUnsavedChanges());
    EXPECT_TRUE(profile.Save());
    EXPECT_FALSE(profile.HasUnsavedChanges());
    // The new text is the line up to the start of the value, "k = ", followed by "2". The blank
    // that trailed the old value goes with it.
    EXPECT_EQ(ReadFile(folder / "a.ini"), "[A]\nk = 2\n");
}

// ---- Many keys, one save ----------------------------------------------------

TEST(ProfileFileTest, ManyKeysRoundTripWithOneSave) {
    TempFolder folder;
    const auto file = folder / "Brisvale.ini";
    // The file begins with another section, so the first key set below has to create [Data] at the
    // end, and the later ones have to find it again in memory.
    WriteFile(file, "[Adresare]\nAgenda=/data/\n");
    ProfileFile profile(file);
    for (int i = 1; i <= 30; ++i) {
        const std::string n = std::to_string(i);
        // i % 13 - 1 runs from -1 to 11. It is -1 for i = 13 and 26, so negative numbers make the
        // round trip too.
        profile.SetInt("Data", "Typ" + n, i % 13 - 1);
        profile.SetString("Data", "Zkratka" + n, "K" + n);
        profile.SetInt("Data", "Barva" + n, 0x00C000 + i);
    }
    profile.SetInt("Data", "Pocet", 30);
    profile.SetInt("Data", "Koeficient", -5);
    // Reads see the changes before the save, and the disk does not.
    EXPECT_EQ(profile.GetInt("Data", "Pocet", 0), 30);
    // This opens the file anew; [Data] is not on the disk yet, so the default 0 comes back.
    EXPECT_EQ(ReadProfileInt(file, "Data", "Pocet", 0), 0);
    ASSERT_TRUE(profile.Save());

    // A second object is built from the disk, so the checks below cannot be met by what profile
    // still holds in memory.
    ProfileFile reread(file);
    for (int i = 1; i <= 30; ++i) {
        const std::string n = std::to_string(i);
        // The default 99 lies outside the range -1 to 11, so a missing key cannot be mistaken for
        // a stored one.
        EXPECT_EQ(reread.GetInt("Data", "Typ" + n, 99), i % 13 - 1) << n;
        EXPECT_EQ(reread.GetString("Data", "Zkratka" + n), "K" + n) << n;
        EXPECT_EQ(reread.GetInt("Data", "Barva" + n, 0), 0x00C000 + i) << n;
    }
    EXPECT_EQ(reread.GetInt("Data", "Koeficient", 100), -5);
    EXPECT_EQ(reread.GetString("Adresare", "Agenda"), "/data/");
    // The keys went into one new section, in the order they were set.
    const std::string content = ReadFile(file);
    // For i = 1 the type is 1 % 13 - 1 = 0 and the colour is 0xC000 + 1 = 49153. The empty line
    // before [Data] is the separator added with the new section.
    EXPECT_TRUE(content.starts_with("[Adresare]\nAgenda=/data/\n\n[Data]\nTyp1=0\nZkratka1=K1\nBarva1=49153\nTyp2=1\n"))
        << content;
    // The last colour is 49152 + 30 = 49182, and the two keys set after the loop follow it.
    EXPECT_TRUE(content.ends_with("\nBarva30=49182\nPocet=30\nKoeficient=-5\n")) << content;
}

TEST(ProfileFileTest, SavingLeavesNoOtherFileAndKeepsPermissions) {
    TempFolder folder;
    const auto file = folder / "a.ini";
    WriteFile(file, "[A]\nk=1\n");
    // 0640 is set explicitly, since the mode WriteFile leaves depends on the process's umask.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(WriteProfileString(file, "A", "k", "2"));
    // A working file that outlived the save would be a second name in this set.
    EXPECT_EQ(FolderContent(folder.Path()), std::set<std::string>{"a.ini"});
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ProfileFileTest, WritesThroughALinkToTheFileItNames) {
    TempFolder folder;
    WriteFile(folder / "real.ini", "[A]\nk=1\n");
    std::filesystem::create_symlink("real.ini", folder / "link.ini");
    ASSERT_TRUE(WriteProfileString(folder / "link.ini", "A", "k", "2"));
    // The name must still be a link after the save; if the new file had taken the link's own name,
    // real.ini would still hold k=1.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
    EXPECT_EQ(ReadFile(folder / "real.ini"), "[A]\nk=2\n");
}

// ---- Files that cannot be written -------------------------------------------

TEST(ProfileFileTest, UnwritableFileIsLeftUnsaved) {
    TempFolder folder;
    WriteFile(folder / "plain", "not a folder");
    std::filesystem::create_directory(folder / "dir.ini");
    // The folder in the file's place is not empty, so the last check can show that its content was
    // left alone.
    WriteFile(folder / "dir.ini" / "inside", "x");

    // The folder does not exist, a file stands where the folder should be,
    // and a folder stands where the file should be.
    for (const auto& path : {folder / "missing" / "a.ini", folder / "plain" / "a.ini", folder / "dir.ini"}) {
        SCOPED_TRACE(path.string());
        // The one-call function reports the failure; the steps below repeat it with an object so
        // that its state afterwards can be looked at.
        EXPECT_FALSE(WriteProfileString(path, "A", "k", "1"));
        // None of the three paths is a readable regular file, so the object starts empty and
        // SetInt creates both the section and the key in memory.
        ProfileFile profile(path);
        profile.SetInt("A", "k", 1);
        EXPECT_FALSE(profile.Save());
        // The change stays unsaved, and reads still see it.
        EXPECT_TRUE(profile.HasUnsavedChanges());
        EXPECT_EQ(profile.GetInt("A", "k", 0), 1);
    }
    // A failed save must not create the missing parent folder on its way.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_EQ(ReadFile(folder / "plain"), "not a folder");
    EXPECT_EQ(FolderContent(folder.Path()), (std::set<std::string>{"plain", "dir.ini"}));
    // The entry inside the folder is still there and no working file was put beside it.
    EXPECT_EQ(FolderContent(folder / "dir.ini"), std::set<std::string>{"inside"});
}

TEST(ProfileFileTest, NothingToSaveSucceedsWithoutWriting) {
    TempFolder folder;
    // The parent folder does not exist, so an actual write would fail. Save returns true because
    // no Set was called and it leaves before using the path.
    ProfileFile profile(folder / "missing" / "a.ini");
    EXPECT_TRUE(profile.Save());
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

// ---- Code page 1250 ----------------------------------------------------------

struct Cp1250Case {
    const char* bytes;  // code page 1250
    const char* utf8;
};

class CodePageTest : public testing::TestWithParam<Cp1250Case> {};

// The same pair is checked in both directions, so a case may hold only text that code page 1250
// can represent without loss.
TEST_P(CodePageTest, DecodesAndEncodes) {
    const Cp1250Case& c = GetParam();
    EXPECT_EQ(DecodeCp1250(c.bytes), c.utf8);
    EXPECT_EQ(EncodeCp1250(c.utf8), c.bytes);
}

// Accented capitals and small letters have rows of their own, as their bytes are unrelated to the
// ASCII offset in places: š is 0x9A and Š is 0x8A. The last row holds the euro sign and
// typographic quotation marks, which take several bytes in UTF-8 and one here.
INSTANTIATE_TEST_SUITE_P(
    Texts, CodePageTest,
    testing::Values(Cp1250Case{"", ""}, Cp1250Case{"Agenda 2024", "Agenda 2024"},
                    Cp1250Case{"\xDA"
                               "daje o firm\xEC",
                               "Údaje o firmě"},
                    Cp1250Case{"N\xE1zev", "Název"}, Cp1250Case{"<nen\xED>", "<není>"},
                    Cp1250Case{"\xE1\xE8\xEF\xE9\xEC\xED\xF2\xF3\xF8\x9A\x9D\xFA\xF9\xFD\x9E", "áčďéěíňóřšťúůýž"},
                    Cp1250Case{"\xC1\xC8\xCF\xC9\xCC\xCD\xD2\xD3\xD8\x8A\x8D\xDA\xD9\xDD\x8E", "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"},
                    Cp1250Case{"\xBC\xBE\xE5\xC5\xF4\xE4", "ĽľĺĹôä"}, Cp1250Case{"\x80 \x84\x93\x94", "€ „“”"}));

TEST(CodePageTest, BytesWithoutCharactersBecomeReplacementCharacters) {
    // The literals are split because 'b' is a hexadecimal digit and would be drawn into the escape
    // before it. EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(DecodeCp1250("a\x81"
                           "b\x98"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // Three undefined bytes in a row give three replacement characters; they are not merged into
    // one.
    EXPECT_EQ(DecodeCp1250("\x83\x88\x90"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(CodePageTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // The character takes three bytes in UTF-8 but gives a single question mark: the count goes by
    // characters, not bytes.
    EXPECT_EQ(EncodeCp1250("a中b"), "a?b");
    EXPECT_EQ(EncodeCp1250("Ωž"), "?\x9E");
    // 0xFF cannot occur in UTF-8. It costs one question mark, and the conversion goes on with the
    // b after it.
    EXPECT_EQ(EncodeCp1250("a\xFF"
                           "b"),
              "a?b");                                  // not UTF-8
    // C5 A1 is š and becomes 0x9A; the second C5 announces another byte that does not come, so it
    // gives one question mark.
    EXPECT_EQ(EncodeCp1250("\xC5\xA1\xC5"), "\x9A?");  // cut short at the end
}

TEST(CodePageTest, EveryDefinedByteRoundTrips) {
    // These five bytes have no character in the code page. They decode to U+FFFD, which cannot be
    // encoded back to the byte, so the round trip leaves them out.
    const std::set<int> undefined = {0x81, 0x83, 0x88, 0x90, 0x98};
    for (int b = 1; b < 256; ++b) {
        if (undefined.count(b)) continue;
        // The string is built with an explicit length of one byte; the cast is needed because b
        // runs past the range of a signed char.
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(EncodeCp1250(DecodeCp1250(byte)), byte) << b;
    }
}

// The table decoder must read every byte of every single-byte code page of
// Money's tables exactly as the system's conversion reads it.
TEST(SingleByteDecoderTest, ReadsEveryByteAsTheSystemConversionDoes) {
    std::string allBytes;
    // The zero byte is included, so the string must be handled by its length and not as a C
    // string.
    for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
    for (const char* encoding :
         {"CP1250", "CP1252", "CP852", "CP437", "CP866", "CP1251", "CP1257", "MACINTOSH", "MAC-CENTRALEUROPE"}) {
        // The target encoding comes first and the source second. An encoding the system does not
        // know fails the assertion and ends the test, so the later ones in the list are not
        // reached.
        std::optional<TextConverter> converter = TextConverter::Open("UTF-8", encoding);
        ASSERT_TRUE(converter) << encoding;
        // The table is made from the converter, and the same converter then supplies the expected
        // text, so no expected values have to be written out for the nine encodings.
        const std::optional<SingleByteDecoder> decoder = SingleByteDecoder::From(*converter);
        ASSERT_TRUE(decoder) << encoding;
        // Both sides must agree on undefined bytes as well: the converter is told to put in the
        // replacement character and go on one byte further.
        EXPECT_EQ(decoder->Decode(allBytes), converter->Convert(allBytes, kReplacementCharacter, SkipOneByte))
            << encoding;
    }
    // The loop only shows that the two ways of decoding agree. This fixed text also ties the
    // result to known characters, with 0x81 as the undefined byte.
    std::optional<TextConverter> cp1250 = TextConverter::Open("UTF-8", "CP1250");
    ASSERT_TRUE(cp1250);
    const std::optional<SingleByteDecoder> decoder = SingleByteDecoder::From(*cp1250);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->Decode("\xC8\xE1stka \x81"), "Částka \xEF\xBF\xBD");
    // Empty input gives empty text.
    EXPECT_EQ(decoder->Decode(""), "");
}

}  // namespace
}  // namespace brisvale
