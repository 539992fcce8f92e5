// Agenda discovery: Windows paths mapped into a Wine prefix, the Money
// installation found through Setup.ini and MonS3.ini, the agendas listed and
// sorted, and the choice of one agenda with its messages. Every test builds a
// small fake Wine prefix in a temporary folder, with INI files in code page
// 1250.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "common/CodePage.h"
#include "import/AgendaDiscovery.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {

// Lets failures show entries as text.
void PrintTo(const AgendaEntry& entry, std::ostream* out) {
    *out << "{\"" << entry.folder << "\", \"" << entry.name << "\"}";
}

namespace {

namespace fs = std::filesystem;
using test::RecordingUserInterface;
using test::TempFolder;
using test::WriteFile;

// Holds UTF-8 text that is compared byte for byte with the recorded message, so a change in the
// wording of the message must be made here too.
constexpr const char* kNoAgendaSelected = "Není vybrána žádná agenda!";

// A Wine prefix as Wine lays it out: drive C: is the folder drive_c, reached
// through the link dosdevices/c:.
class FakePrefix {
public:
    // The two folders must exist before the link is made. The target "../drive_c" is relative to
    // the folder that holds the link, so from dosdevices it leads to prefix/drive_c wherever the
    // temporary folder lies. The filesystem calls without an error code throw on failure, which
    // fails the test before it checks anything.
    FakePrefix() {
        fs::create_directories(Prefix() / "drive_c");
        fs::create_directories(Prefix() / "dosdevices");
        fs::create_directory_symlink("../drive_c", Prefix() / "dosdevices" / "c:");
    }

    fs::path Prefix() const { return temp_ / "prefix"; }
    // Tests create their files through this path but expect results spelled as OnC gives them.
    // Both reach the same folder, yet fs::path compares the text of the names, so the two are not
    // interchangeable in an expectation.
    fs::path DriveC() const { return Prefix() / "drive_c"; }
    // The path through which the program reaches a folder of drive C:.
    fs::path OnC(const std::string& relative) const { return Prefix() / "dosdevices" / "c:" / relative; }
    // The prefix is set, so the home folder should play no part. A home that does not exist keeps
    // a mistaken fallback to home/.wine from reaching a real Wine prefix of the user who runs the
    // tests.
    WinePaths Paths() const { return WinePaths(WineEnvironment{Prefix().string(), "/nonexistent-home"}); }

    // A drive other than C: as a plain folder.
    fs::path AddDrive(char letter) const {
        // The letter becomes a string first, because adding a char to a literal would move a
        // pointer instead of joining text. Pass a small letter: DriveFolder looks for "d:", and
        // "D:" would be another name on a file system that tells case apart.
        const fs::path drive = Prefix() / "dosdevices" / (std::string(1, letter) + ":");
        fs::create_directories(drive);
        return drive;
    }

    // A file with UTF-8 text written in code page 1250, folders created.
    static void WriteIni(const fs::path& path, const std::string& utf8) {
        fs::create_directories(path.parent_path());
        // The text stays readable UTF-8 in this source, while the file gets one byte a letter, for
        // instance 0xDA for Ú. Writing the UTF-8 bytes directly would make the section and key
        // names with Czech letters unrecognisable to a reader of code page 1250.
        WriteFile(path, EncodeCp1250(utf8));
    }

    // The Setup.ini of an installation on drive C: and its MonS3.ini.
    void InstallMoney(const std::string& dataRoot) const {
        // Lays down both links of the chain that FindAgendas follows: Setup.ini names the folder
        // of MonS3.ini through LocalPath, and MonS3.ini names the data root. The dataRoot text is
        // written as given, so a caller can pass trailing separators or blanks. The data root
        // folder itself is not created here.
        WriteIni(DriveC() / "Program Files" / "CIGLER SOFTWARE" / "Common Files" / "Setup.ini",
                 "[InstParams]\r\nLocalPath=C:\\Program Files\\CIGLER SOFTWARE\\Money S3\\\r\n");
        WriteIni(DriveC() / "Program Files" / "CIGLER SOFTWARE" / "Money S3" / "MonS3.ini",
                 "[Directory]\r\nDataRoot=" + dataRoot + "\r\n");
    }

    // An agenda folder with its Agenda.ini naming the company.
    static void AddAgenda(const fs::path& folder, const std::string& name) {
        // The section with the name comes second and the key is not its first, so a reader has to
        // find both by name and not by position. The name goes in unquoted and must not hold a
        // line break.
        WriteIni(folder / "Agenda.ini",
                 "[Obecné]\r\nVerze=1\r\n[Údaje o firmě]\r\nIČ=12345678\r\nNázev=" + name + "\r\n");
    }

private:
    // The object's one piece of state. The const methods above change the disk and not this
    // member, which is why they can be called on a const prefix.
    TempFolder temp_;
};

// Gives the normal form that AgendaEntry::folder holds, so expectations can be compared as plain
// strings. The path must not end in '/' already: "/a/Agenda.001" becomes "/a/Agenda.001/", but a
// path with a final '/' would end in two.
std::string Folder(const fs::path& path) {
    return path.string() + "/";
}

// Keeps the order of the entries, so that comparing the result checks the sorting as well as the
// content.
std::vector<std::string> Names(const std::vector<AgendaEntry>& entries) {
    std::vector<std::string> names;
    for (const AgendaEntry& entry : entries) names.push_back(entry.name);
    return names;
}

// ---- The environment and the Wine prefix ------------------------------------

TEST(WinePathsTest, PrefixFromTheEnvironment) {
    // WINEPREFIX wins when both values are given, and the home folder counts only when it is
    // empty. None of these paths has to exist, as the constructor and DriveFolder are checked here
    // on their text alone.
    EXPECT_EQ(WinePaths(WineEnvironment{"/opt/money-prefix", "/home/jana"}).Prefix(), fs::path("/opt/money-prefix"));
    EXPECT_EQ(WinePaths(WineEnvironment{"", "/home/jana"}).Prefix(), fs::path("/home/jana/.wine"));
    const WinePaths paths(WineEnvironment{"/p", "/h"});
    EXPECT_EQ(paths.DriveFolder('C'), fs::path("/p/dosdevices/c:"));
    EXPECT_EQ(paths.DriveFolder('e'), fs::path("/p/dosdevices/e:"));
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    // A null value removes the variable for the life of the object, which is different from
    // setting it to an empty string. The name is kept as a pointer, so it must outlive the object,
    // as a string literal does.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, since the text that getenv points to may be
        // altered or become invalid once setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restores the exact earlier state: a variable that was set to "" is set to "" again, and one
    // that was not set is removed.
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time when it dies, perhaps after another object
    // has set it to something else.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    // Stays nullopt when the variable did not exist, which the destructor must tell apart from an
    // empty value.
    std::optional<std::string> old_;
};

// The environment belongs to the whole process, so each block puts it back before the next one
// starts. Two objects in a block are destroyed in reverse order, which does not matter here
// because they hold different variables.
TEST(WinePathsTest, EnvironmentOfTheProcess) {
    {
        // The object needs a name: an unnamed temporary would restore the old value at the end of
        // this statement, before FromProcess reads it.
        const ScopedVariable prefix("WINEPREFIX", "/srv/wine-money");
        const ScopedVariable home("HOME", "/home/petr");
        const WineEnvironment environment = WineEnvironment::FromProcess();
        EXPECT_EQ(environment.winePrefix, "/srv/wine-money");
        EXPECT_EQ(environment.home, "/home/petr");
    }
    {
        const ScopedVariable prefix("WINEPREFIX", nullptr);
        const ScopedVariable home("HOME", "/home/petr");
        EXPECT_EQ(WinePaths(WineEnvironment::FromProcess()).Prefix(), fs::path("/home/petr/.wine"));
    }
    {
        // Without HOME the home folder comes from the user database.
        const ScopedVariable home("HOME", nullptr);
        // The value depends on the account that runs the test, so it can be checked for presence
        // but not for its text.
        EXPECT_FALSE(WineEnvironment::FromProcess().home.empty());
    }
}

struct MappingCase {
    const char* windowsPath;
    const char* native;  // below the prefix
};

// An empty fixture whose base class supplies GetParam, the row of the table that the current test
// runs with.
class WinePathMappingTest : public testing::TestWithParam<MappingCase> {};

TEST_P(WinePathMappingTest, MapsIntoThePrefixMatchingNamesWithoutCase) {
    const MappingCase& c = GetParam();
    FakePrefix prefix;
    // The names on disk differ in letter case from those in the table. A result of "MONEY/Data"
    // for "c:/money/data" therefore shows that the real names were found, not that the input was
    // copied.
    fs::create_directories(prefix.DriveC() / "Program Files" / "CIGLER SOFTWARE" / "Common Files");
    WriteFile(prefix.DriveC() / "Program Files" / "CIGLER SOFTWARE" / "Common Files" / "Setup.ini", "");
    fs::create_directories(prefix.DriveC() / "MONEY" / "Data");
    fs::create_directories(prefix.DriveC() / "Účetnictví");
    // Comparing paths is stricter than it looks: a trailing '/' counts as an extra empty name. The
    // case "C:\Money\\Data\" thus also checks that ToNative returns no separator at the end, which
    // NormaliseFolder then adds for agenda folders.
    EXPECT_EQ(prefix.Paths().ToNative(c.windowsPath), prefix.Prefix() / c.native);
}

// Some rows differ in one detail. In "C:\money\Missing\data" the first name is found as MONEY,
// Missing is not, and data stays small although MONEY/Data exists. "D:\Money" stays as written
// because the prefix has no drive D:. In "C:\..\..\money" both steps up stop at the drive. The
// blank in "Money S3 " survives, as it belongs to the name.
INSTANTIATE_TEST_SUITE_P(
    Paths, WinePathMappingTest,
    testing::Values(MappingCase{"C:\\Program Files\\cigler software\\COMMON FILES\\setup.INI",
                                "dosdevices/c:/Program Files/CIGLER SOFTWARE/Common Files/Setup.ini"},
                    MappingCase{"c:/money/data", "dosdevices/c:/MONEY/Data"},
                    MappingCase{"C:\\Money\\\\Data\\", "dosdevices/c:/MONEY/Data"},
                    MappingCase{"C:\\Money\\..\\MONEY\\.\\data", "dosdevices/c:/MONEY/Data"},
                    MappingCase{"C:\\..\\..\\money", "dosdevices/c:/MONEY"},
                    MappingCase{"C:\\ÚČETNICTVÍ", "dosdevices/c:/Účetnictví"},
                    MappingCase{"C:\\Missing\\data", "dosdevices/c:/Missing/data"},
                    MappingCase{"C:\\money\\Missing\\data", "dosdevices/c:/MONEY/Missing/data"},
                    MappingCase{"\\money", "dosdevices/c:/MONEY"},
                    MappingCase{"money\\DATA", "dosdevices/c:/MONEY/Data"}, MappingCase{"", "dosdevices/c:"},
                    MappingCase{"C:", "dosdevices/c:"}, MappingCase{"D:\\Money", "dosdevices/d:/Money"},
                    MappingCase{"\\\\server\\share\\Money", "dosdevices/unc/server/share/Money"},
                    MappingCase{"C:\\Money S3 \\x", "dosdevices/c:/Money S3 /x"}));

// The test is narrower than what ToNative accepts. "\single" has one leading backslash and is no
// UNC path, so it is refused here, while ToNative would place it on drive C:. "C:x" is refused
// because no separator follows the colon.
TEST(WinePathsTest, RecognisesWindowsPaths) {
    for (const char* text : {"C:\\", "c:/x", "C:", "E:\\Money\\", "\\\\server\\share"}) {
        EXPECT_TRUE(IsWindowsPath(text)) << text;
    }
    for (const char* text : {"", "/home/jana", "C", "C:x", "1:\\", "\\single", "relative\\path", "./C:\\"}) {
        EXPECT_FALSE(IsWindowsPath(text)) << text;
    }
}

// ---- Folders in their normal form ---------------------------------------------

struct FolderCase {
    const char* text;
    const char* normal;
};

class NormaliseFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(NormaliseFolderTest, EndsInOneSeparator) {
    EXPECT_EQ(NormaliseFolder(GetParam().text), GetParam().normal);
}

// White space goes first and separators second, with no further round. In "/data/a b /" the last
// character is '/', so just that is removed; the blank before it then stays as part of the folder
// name "a b ". A leading blank is kept as well. "///" loses all its separators and gets one back.
INSTANTIATE_TEST_SUITE_P(Texts, NormaliseFolderTest,
                         testing::Values(FolderCase{"/data/Agenda.001", "/data/Agenda.001/"},
                                         FolderCase{"/data/Agenda.001/", "/data/Agenda.001/"},
                                         FolderCase{"/data/Agenda.001///", "/data/Agenda.001/"},
                                         FolderCase{"/data/Agenda.001/ \t\r\n", "/data/Agenda.001/"},
                                         FolderCase{"/data/a b /", "/data/a b /"}, FolderCase{" /data", " /data/"},
                                         FolderCase{"", "/"}, FolderCase{"/", "/"}, FolderCase{"///", "/"}));

// A plain TEST can share this name with the parameterised suite, since that one is registered as
// "Texts/NormaliseFolderTest". The test names must still differ, as the macros build class names
// from both parts.
TEST(NormaliseFolderTest, WindowsFoldersAreMappedFirst) {
    FakePrefix prefix;
    fs::create_directories(prefix.DriveC() / "MONEY" / "Data" / "Agenda.001");
    const WinePaths paths = prefix.Paths();
    const std::string expected = Folder(prefix.OnC("MONEY/Data/Agenda.001"));
    EXPECT_EQ(NativeFolder(paths, "C:\\money\\data\\agenda.001"), expected);
    // Blanks count as part of names in ToNative, so the two after the separators would be a name
    // of their own there. The result must lose them and the doubled separators, and still equal
    // the plain spelling.
    EXPECT_EQ(NativeFolder(paths, "C:\\money\\data\\agenda.001\\\\  "), expected);
    EXPECT_EQ(NativeFolder(paths, "c:/Money/DATA/Agenda.001/"), expected);
    EXPECT_EQ(NativeFolder(paths, "/home/jana/agenda  "), "/home/jana/agenda/");
    // Empty text is not a Windows path, so it becomes the root folder "/" and not drive C:, which
    // is what ToNative gives for an empty path.
    EXPECT_EQ(NativeFolder(paths, ""), "/");
}

// ---- Agenda folders -------------------------------------------------------

TEST(AgendaFolderTest, HoldsAgendaWhenItHasAnAgendaIniOfAnyCase) {
    TempFolder folder;
    FakePrefix::AddAgenda(folder / "plain", "Alfa");
    fs::create_directories(folder / "capitals");
    // Written as raw bytes, not through AddAgenda, to get a file name in capitals and lines that
    // end in LF alone. The literal is split after \xDA because a hex escape takes in following hex
    // digits, and the "da" of "daje" would be read as part of the number.
    WriteFile(folder / "capitals" / "AGENDA.INI",
              "[\xDA"
              "daje o firm\xEC]\nN\xE1zev=Beta\n");
    // Creates a folder called Agenda.ini: the name matches, but nothing can be read from it, so
    // its parent must not count as an agenda.
    fs::create_directories(folder / "folder-named-ini" / "Agenda.ini");
    fs::create_directories(folder / "empty");

    EXPECT_TRUE(FolderHoldsAgenda(Folder(folder / "plain")));
    // The same folder without a final '/', so callers need not normalise before they ask.
    EXPECT_TRUE(FolderHoldsAgenda((folder / "plain").string()));
    EXPECT_TRUE(FolderHoldsAgenda(Folder(folder / "capitals")));
    EXPECT_FALSE(FolderHoldsAgenda(Folder(folder / "folder-named-ini")));
    EXPECT_FALSE(FolderHoldsAgenda(Folder(folder / "empty")));
    // A folder that does not exist gives a plain false, not an exception.
    EXPECT_FALSE(FolderHoldsAgenda(Folder(folder / "missing")));

    EXPECT_EQ(ReadAgendaName(Folder(folder / "plain")), "Alfa");
    EXPECT_EQ(ReadAgendaName(Folder(folder / "capitals")), "Beta");
    EXPECT_EQ(ReadAgendaName(Folder(folder / "empty")), "<není>");
}

TEST(AgendaFolderTest, NameIsDecodedAndCutAt259Characters) {
    TempFolder folder;
    fs::create_directories(folder / "a");
    // Š, a quoted value, and a name that is too long.
    WriteFile(folder / "a" / "Agenda.ini",
              "[\xDA"
              "daje o firm\xEC]\r\nN\xE1zev=\"\x8A"
              "koda a syn\"\r\n");
    // The quotes around the value are not part of the name, and the byte 0x8A has become the UTF-8
    // letter Š.
    EXPECT_EQ(ReadAgendaName(Folder(folder / "a")), "Škoda a syn");

    // 250 letters x followed by more č than fit into 259 characters. In code page 1250 a č is the
    // single byte 0xE8, but in UTF-8 it takes two.
    const std::string longName = std::string(250, 'x') + "\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8";
    WriteFile(folder / "a" / "Agenda.ini",
              "[\xDA"
              "daje o firm\xEC]\r\nN\xE1zev=" +
                  longName + "\r\n");
    std::string expected(250, 'x');
    // 259 - 250 leaves room for nine č. The expected string is 250 + 2 * 9 = 268 bytes long, so a
    // limit applied to the UTF-8 bytes would cut it too early.
    for (int i = 0; i < 9; ++i) expected += "č";
    EXPECT_EQ(ReadAgendaName(Folder(folder / "a")), expected);

    // Section and key present, value empty: an empty name, not the default.
    WriteFile(folder / "a" / "Agenda.ini",
              "[\xDA"
              "daje o firm\xEC]\r\nN\xE1zev=\r\n");
    EXPECT_EQ(ReadAgendaName(Folder(folder / "a")), "");
    // The key in another section.
    WriteFile(folder / "a" / "Agenda.ini", "[Obecn\xE9]\r\nN\xE1zev=Jinde\r\n");
    EXPECT_EQ(ReadAgendaName(Folder(folder / "a")), "<není>");
}

// ---- Finding the installation -------------------------------------------------

struct SetupCase {
    const char* drives;  // drives that hold Setup.ini
    char found;          // the drive whose Setup.ini is used; 0 for none
};

class FindSetupIniTest : public testing::TestWithParam<SetupCase> {};

TEST_P(FindSetupIniTest, TakesTheFirstOfDrivesCDE) {
    const SetupCase& c = GetParam();
    FakePrefix prefix;
    // Drives D:, E: and F: exist in each case, and C: comes from the constructor. What varies is
    // the presence of Setup.ini, so a drive without the file has to be passed over.
    for (const char drive : std::string("def")) prefix.AddDrive(drive);
    for (const char drive : std::string(c.drives)) {
        FakePrefix::WriteIni(prefix.Prefix() / "dosdevices" / (std::string(1, drive) + ":") / "Program Files" /
                                 "CIGLER SOFTWARE" / "Common Files" / "Setup.ini",
                             "[InstParams]\r\n");
    }
    const std::optional<fs::path> setup = FindSetupIni(prefix.Paths());
    // A zero in the table is the character '\0', not the digit, and stands for no result.
    if (c.found == 0) {
        EXPECT_EQ(setup, std::nullopt);
    } else {
        EXPECT_EQ(setup, prefix.Prefix() / "dosdevices" / (std::string(1, c.found) + ":") / "Program Files" /
                             "CIGLER SOFTWARE" / "Common Files" / "Setup.ini");
    }
}

// "cde" and "de" check the order in which drives are tried: the first that holds the file wins.
// The row "f" holds the file on a drive that is not searched and so finds nothing.
INSTANTIATE_TEST_SUITE_P(Drives, FindSetupIniTest,
                         testing::Values(SetupCase{"", 0}, SetupCase{"c", 'c'}, SetupCase{"d", 'd'},
                                         SetupCase{"e", 'e'}, SetupCase{"cde", 'c'}, SetupCase{"de", 'd'},
                                         SetupCase{"f", 0}));

TEST(FindSetupIniTest, MatchesTheNamesOnTheWayWithoutCase) {
    FakePrefix prefix;
    FakePrefix::WriteIni(prefix.DriveC() / "program files" / "Cigler Software" / "COMMON FILES" / "SETUP.INI",
                         "[InstParams]\r\n");
    // The result carries the names as they stand on disk, not in the spelling that the search
    // uses.
    EXPECT_EQ(FindSetupIni(prefix.Paths()), prefix.OnC("program files/Cigler Software/COMMON FILES/SETUP.INI"));
}

// ---- Listing the agendas ------------------------------------------------------

TEST(FindAgendasTest, ListsAgendaFoldersSortedByTheirNamesInCodePage1250) {
    FakePrefix prefix;
    // MonS3.ini names the data root in other letter case than the folders.
    prefix.InstallMoney("C:\\Money\\Data");
    const fs::path data = prefix.DriveC() / "MONEY" / "DATA";
    FakePrefix::AddAgenda(data / "Agenda.001", "Žabka s.r.o.");
    FakePrefix::AddAgenda(data / "agenda.002", "Alfa a.s.");
    FakePrefix::AddAgenda(data / "agenda.003", "Čedok");
    // The folder's name alone puts it on the list, so this one is expected there with "<není>" as
    // its agenda name.
    fs::create_directories(data / "Agenda.004");  // no Agenda.ini
    FakePrefix::AddAgenda(data / "AGENDA.005", "Alfa a.s.");
    FakePrefix::AddAgenda(data / "Agenda", "Beta");
    fs::create_directories(data / "Agenda.006");
    FakePrefix::WriteIni(data / "Agenda.006" / "AGENDA.INI", "[Údaje o firmě]\r\nNázev=Šimon\r\n");
    // Not agendas: a file, and folders whose names do not match "Agenda.*".
    WriteFile(data / "Agenda.txt", "");
    // These three hold a valid Agenda.ini, so nothing but the folder name can keep them out. With
    // Agenda.txt it is the other way round: the name matches the pattern, and being a file is what
    // excludes it.
    FakePrefix::AddAgenda(data / "AgendaX", "Nic");
    FakePrefix::AddAgenda(data / "Ostatní", "Nic");
    FakePrefix::AddAgenda(data / "Stará Agenda.007", "Nic");

    const std::optional<std::vector<AgendaEntry>> agendas = FindAgendas(prefix.Paths());
    ASSERT_TRUE(agendas.has_value());
    // Builds the expected folder through dosdevices/c: with the names as on disk, although
    // DataRoot spells them "Money\Data".
    const auto at = [&](const char* name) { return Folder(prefix.OnC(std::string("MONEY/DATA/") + name)); };
    // Code page 1250 puts '<' before letters and Š (0x8A), Ž (0x8E) before
    // Č (0xC8). The two agendas named alike keep the order of their folders,
    // whose names compare without regard to case: agenda.002 before AGENDA.005.
    const std::vector<AgendaEntry> expected = {{at("Agenda.004"), "<není>"},    {at("agenda.002"), "Alfa a.s."},
                                               {at("AGENDA.005"), "Alfa a.s."}, {at("Agenda"), "Beta"},
                                               {at("Agenda.006"), "Šimon"},     {at("Agenda.001"), "Žabka s.r.o."},
                                               {at("agenda.003"), "Čedok"}};
    EXPECT_EQ(*agendas, expected);
}

TEST(FindAgendasTest, AgendasOfEqualNamesKeepTheOrderWindowsListsTheirFolders) {
    FakePrefix prefix;
    prefix.InstallMoney("C:\\Data");
    // Windows compares capitals: "AGENDA.A1" < "AGENDA.B0" < "AGENDA.B1" <
    // "AGENDA._1"; neither byte order nor small letters give that order.
    for (const char* name : {"Agenda._1", "agenda.B1", "Agenda.a1", "AGENDA.b0"}) {
        // All four agendas share one name, so the order of the folders alone decides. By bytes
        // "AGENDA.b0" would come first, since 'G' is below 'g'; in small letters '_' (0x5F) would
        // come before 'a' (0x61) and put "Agenda._1" first.
        FakePrefix::AddAgenda(prefix.DriveC() / "Data" / name, "Stejná");
    }
    const std::optional<std::vector<AgendaEntry>> agendas = FindAgendas(prefix.Paths());
    ASSERT_TRUE(agendas.has_value());
    std::vector<std::string> folders;
    for (const AgendaEntry& entry : *agendas) folders.push_back(entry.folder);
    const auto at = [&](const char* name) { return Folder(prefix.OnC(std::string("Data/") + name)); };
    // The parentheses around the vector are needed: the preprocessor does not treat braces as
    // grouping and would split the macro's arguments at the commas inside.
    EXPECT_EQ(folders, (std::vector<std::string>{at("Agenda.a1"), at("AGENDA.b0"), at("agenda.B1"), at("Agenda._1")}));
}

TEST(FindAgendasTest, AgendaFoldersMayBeLinks) {
    FakePrefix prefix;
    // DataRoot ends in a separator, a blank and a tab, none of which may end up in the listed
    // folders.
    prefix.InstallMoney("C:\\Money\\Data\\ \t");
    FakePrefix::AddAgenda(prefix.DriveC() / "Elsewhere" / "Firma", "Firma");
    fs::create_directories(prefix.DriveC() / "Money" / "Data");
    fs::create_directory_symlink(prefix.DriveC() / "Elsewhere" / "Firma",
                                 prefix.DriveC() / "Money" / "Data" / "Agenda.010");
    // A link to a file under a name that matches the pattern. What the link leads to decides, so
    // it is not listed, while the link to a folder above is.
    fs::create_symlink(prefix.DriveC() / "Elsewhere" / "Firma" / "Agenda.ini",
                       prefix.DriveC() / "Money" / "Data" / "Agenda.011");

    const std::optional<std::vector<AgendaEntry>> agendas = FindAgendas(prefix.Paths());
    ASSERT_TRUE(agendas.has_value());
    // The entry keeps the path of the link itself; it is not replaced by the folder
    // Elsewhere/Firma that it leads to.
    EXPECT_EQ(*agendas, (std::vector<AgendaEntry>{{Folder(prefix.OnC("Money/Data/Agenda.010")), "Firma"}}));
}

struct WrongInstallCase {
    const char* name;
    const char* setupIni;  // the content of Setup.ini on drive C:
    const char* monS3Ini;  // the content of MonS3.ini in C:\Money S3\, or nullptr for none
};

class WrongInstallationTest : public testing::TestWithParam<WrongInstallCase> {};

TEST_P(WrongInstallationTest, GivesAnEmptyListWithoutMessage) {
    const WrongInstallCase& c = GetParam();
    FakePrefix prefix;
    FakePrefix::WriteIni(prefix.DriveC() / "Program Files" / "CIGLER SOFTWARE" / "Common Files" / "Setup.ini",
                         c.setupIni);
    // The null pointer must be tested here, because WriteIni takes a std::string and cannot be
    // given one. Without the call, the folder "Money S3" does not exist either.
    if (c.monS3Ini) FakePrefix::WriteIni(prefix.DriveC() / "Money S3" / "MonS3.ini", c.monS3Ini);
    // A readable agenda does exist in C:\Data. An empty list therefore shows that the broken chain
    // of INI files was not bypassed by a search or a default folder.
    FakePrefix::AddAgenda(prefix.DriveC() / "Data" / "Agenda.001", "Alfa");

    RecordingUserInterface ui;
    AgendaChoice choice(prefix.Paths(), ui, "");
    // Setup.ini exists, so the result is true even though the list is empty: the return value
    // tells of the installation, not of agendas found.
    EXPECT_TRUE(choice.LoadAgendas());
    EXPECT_TRUE(choice.Entries().empty());
    EXPECT_TRUE(ui.messages.empty());
}

// The function at the end turns the name field into the test's name. Google Test requires such
// names to be unique in the suite and made of letters, digits and underscores, so they can hold no
// blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Files, WrongInstallationTest,
    testing::Values(WrongInstallCase{"NoLocalPath", "[InstParams]\r\n", "[Directory]\r\nDataRoot=C:\\Data\r\n"},
                    WrongInstallCase{"LocalPathInOtherSection", "[Other]\r\nLocalPath=C:\\Money S3\r\n",
                                     "[Directory]\r\nDataRoot=C:\\Data\r\n"},
                    WrongInstallCase{"WrongLocalPath", "[InstParams]\r\nLocalPath=C:\\Missing\r\n",
                                     "[Directory]\r\nDataRoot=C:\\Data\r\n"},
                    WrongInstallCase{"NoMonS3Ini", "[InstParams]\r\nLocalPath=C:\\Money S3\r\n", nullptr},
                    WrongInstallCase{"NoDataRoot", "[InstParams]\r\nLocalPath=C:\\Money S3\r\n", "[Directory]\r\n"},
                    WrongInstallCase{"WrongDataRoot", "[InstParams]\r\nLocalPath=C:\\Money S3\r\n",
                                     "[Directory]\r\nDataRoot=C:\\Missing\r\n"}),
    [](const testing::TestParamInfo<WrongInstallCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(FindAgendasTest, DataRootAndLocalPathMayHoldCzechLetters) {
    FakePrefix prefix;
    FakePrefix::WriteIni(prefix.DriveC() / "Program Files" / "CIGLER SOFTWARE" / "Common Files" / "Setup.ini",
                         "[InstParams]\r\nLocalPath=C:\\Účetní program\\\r\n");
    FakePrefix::WriteIni(prefix.DriveC() / "Účetní program" / "MonS3.ini",
                         "[Directory]\r\nDataRoot=C:\\Účetní data\\\\\r\n");
    // On disk the folder is in capitals, while DataRoot says "Účetní data". The match needs case
    // folding for Ú, Č and Í too, which a comparison limited to ASCII letters would miss.
    FakePrefix::AddAgenda(prefix.DriveC() / "ÚČETNÍ DATA" / "Agenda.001", "Řepka");
    const std::optional<std::vector<AgendaEntry>> agendas = FindAgendas(prefix.Paths());
    ASSERT_TRUE(agendas.has_value());
    EXPECT_EQ(*agendas, (std::vector<AgendaEntry>{{Folder(prefix.OnC("ÚČETNÍ DATA/Agenda.001")), "Řepka"}}));
}

// ---- The choice of one agenda ------------------------------------------------

// An installation with three agendas in C:\Money\Data and one agenda outside.
class AgendaChoiceTest : public testing::Test {
protected:
    // Runs anew before each test, so no test sees the folders of another. The names are
    // deliberately out of step with the folder numbers: sorted, Agenda.002 (Alfa) is row 0,
    // Agenda.001 (Beta) row 1 and Agenda.003 (Gama) row 2. The row numbers in the tests below rest
    // on this.
    AgendaChoiceTest() {
        prefix.InstallMoney("C:\\Money\\Data\\");
        FakePrefix::AddAgenda(Data() / "Agenda.001", "Beta");
        FakePrefix::AddAgenda(Data() / "Agenda.002", "Alfa");
        FakePrefix::AddAgenda(Data() / "Agenda.003", "Gama");
        FakePrefix::AddAgenda(prefix.DriveC() / "Jinde" / "Moje firma", "Moje firma");
        fs::create_directories(prefix.DriveC() / "Prázdný");
    }

    fs::path Data() const { return prefix.DriveC() / "Money" / "Data"; }
    // A folder exactly as the list spells it, through dosdevices/c: and with a final '/'. Data()
    // reaches the same place through drive_c and serves for creating files.
    std::string Listed(const char* name) const { return Folder(prefix.OnC(std::string("Money/Data/") + name)); }

    FakePrefix prefix;
    // AgendaChoice keeps a reference to the user interface, so it lives in the fixture, which
    // outlasts the choices made in the test bodies. Its messages add up within one test.
    RecordingUserInterface ui;
};

TEST_F(AgendaChoiceTest, OpensWithTheCurrentAgendaSelected) {
    AgendaChoice choice(prefix.Paths(), ui, Listed("Agenda.003"));
    choice.Open();
    EXPECT_EQ(Names(choice.Entries()), (std::vector<std::string>{"Alfa", "Beta", "Gama"}));
    EXPECT_EQ(choice.SelectedRow(), std::optional<std::size_t>(2));
    EXPECT_EQ(choice.Path(), Listed("Agenda.003"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AgendaChoiceTest, ListedFolderWrittenOtherwiseSelectsItsRow) {
    const std::string listed = Listed("Agenda.001");
    // Here a folder of other letter case is another folder; the choice still
    // compares folders without regard to case, as on Windows.
    FakePrefix::AddAgenda(prefix.DriveC() / "MONEY" / "data" / "AGENDA.001", "Kopie");
    const std::string otherCase = prefix.OnC("MONEY/data/AGENDA.001").string();
    // The same folder reached through drive_c instead of dosdevices/c:.
    const std::string throughDriveC = (Data() / "Agenda.001").string() + "//";
    // The spellings reach row 1 in different ways: the exact text, equality without regard to
    // case, the same folder by another path, and a Windows path mapped first. For the last, it
    // does not matter whether Money or MONEY is found on disk, as both equal the listed folder
    // when case is ignored.
    for (const std::string& written : {listed, otherCase, throughDriveC, std::string("C:\\money\\DATA\\agenda.001")}) {
        SCOPED_TRACE(written);
        AgendaChoice choice(prefix.Paths(), ui, written);
        choice.Open();
        // Still three entries, so the written spelling was matched to a listed folder and not
        // added as a fourth.
        EXPECT_EQ(choice.Entries().size(), 3u);
        EXPECT_EQ(choice.SelectedRow(), std::optional<std::size_t>(1));
        // OK takes the listed spelling.
        EXPECT_TRUE(choice.Accept());
        EXPECT_EQ(choice.Path(), listed);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AgendaChoiceTest, AgendaOutsideTheDataRootIsAddedLast) {
    // Given through drive_c and without a final '/'. The new entry keeps this route and gains the
    // separator, as the expectation below shows.
    const std::string outside = (prefix.DriveC() / "Jinde" / "Moje firma").string();
    AgendaChoice choice(prefix.Paths(), ui, outside);
    choice.Open();
    ASSERT_EQ(choice.Entries().size(), 4u);
    EXPECT_EQ(choice.Entries().back(), (AgendaEntry{outside + "/", "Moje firma"}));
    EXPECT_EQ(choice.SelectedRow(), std::optional<std::size_t>(3));
    EXPECT_EQ(choice.Path(), outside + "/");
    // Selecting it again does not add it twice.
    EXPECT_EQ(choice.SelectAgendaFolder(outside + "/", true), std::optional<std::size_t>(3));
    EXPECT_EQ(choice.Entries().size(), 4u);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AgendaChoiceTest, InitialFolderWithoutAgendaSelectsNothingAndSaysNothing) {
    const std::string empty = (prefix.DriveC() / "Prázdný").string();
    // Covers a folder without Agenda.ini, no folder at all, and a folder that does not exist. Open
    // calls SelectAgendaFolder with showError false, so all three stay silent.
    for (const std::string& initial : {empty, std::string(""), std::string("/nonexistent/folder")}) {
        AgendaChoice choice(prefix.Paths(), ui, initial);
        choice.Open();
        EXPECT_EQ(choice.Entries().size(), 3u);
        EXPECT_EQ(choice.SelectedRow(), std::nullopt);
        // The text under the list still shows the folder, as it was given.
        EXPECT_EQ(choice.Path(), initial);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AgendaChoiceTest, PickedFolderWithoutAgendaIsReportedAndChangesNothing) {
    AgendaChoice choice(prefix.Paths(), ui, Listed("Agenda.002"));
    choice.Open();
    ASSERT_EQ(choice.SelectedRow(), std::optional<std::size_t>(0));

    // The separator and blank at the end check that the message shows the normal form and not the
    // text as passed in.
    const std::string picked = (prefix.DriveC() / "Prázdný").string() + "/ ";
    EXPECT_EQ(choice.SelectAgendaFolder(picked, true), std::nullopt);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Adresář \"" + (prefix.DriveC() / "Prázdný").string() + "/\" neobsahuje informace o agendě Money!");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    // Selection, path and list are all as before the failed pick, so the dialog can go on with the
    // earlier choice.
    EXPECT_EQ(choice.SelectedRow(), std::optional<std::size_t>(0));
    EXPECT_EQ(choice.Path(), Listed("Agenda.002"));
    EXPECT_EQ(choice.Entries().size(), 3u);
}

TEST_F(AgendaChoiceTest, PickedWindowsFolderIsReportedInItsNativeForm) {
    AgendaChoice choice(prefix.Paths(), ui, "");
    choice.Open();
    // The folder is named in small letters, but the message shows "Prázdný" as on disk, since the
    // path is mapped before it is reported.
    EXPECT_EQ(choice.SelectAgendaFolder("C:\\prázdný", true), std::nullopt);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Adresář \"" + Folder(prefix.OnC("Prázdný")) + "\" neobsahuje informace o agendě Money!");
}

TEST_F(AgendaChoiceTest, SelectionOfRowsSetsThePath) {
    AgendaChoice choice(prefix.Paths(), ui, "");
    choice.Open();
    choice.SetSelectedRow(2);
    EXPECT_EQ(choice.Path(), Listed("Agenda.003"));
    EXPECT_EQ(choice.SelectedRow(), std::optional<std::size_t>(2));
    // A row beyond the list changes nothing.
    choice.SetSelectedRow(3);
    EXPECT_EQ(choice.Path(), Listed("Agenda.003"));
    EXPECT_EQ(choice.SelectedRow(), std::optional<std::size_t>(2));
    EXPECT_TRUE(choice.Accept());
    EXPECT_EQ(choice.Path(), Listed("Agenda.003"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AgendaChoiceTest, OkWithoutSelectedRowIsReported) {
    // Starts with a row selected, so that the empty path and the refusal below can come only from
    // clearing the selection.
    AgendaChoice choice(prefix.Paths(), ui, Listed("Agenda.001"));
    choice.Open();
    // A click in the empty part of the list clears the selection and the path.
    choice.SetSelectedRow(std::nullopt);
    EXPECT_EQ(choice.Path(), "");
    EXPECT_FALSE(choice.Accept());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, kNoAgendaSelected);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(choice.Path(), "");
}

TEST_F(AgendaChoiceTest, LoadingAnewClearsTheSelection) {
    AgendaChoice choice(prefix.Paths(), ui, Listed("Agenda.001"));
    choice.Open();
    // Adds a fourth entry by hand and selects it. The result is ignored because the size check on
    // the next line shows that it worked.
    choice.SelectAgendaFolder((prefix.DriveC() / "Jinde" / "Moje firma").string(), false);
    ASSERT_EQ(choice.Entries().size(), 4u);
    EXPECT_TRUE(choice.LoadAgendas());
    // The list is built from disk again, so the folder added by hand is gone. The old row 3 would
    // now lie beyond the end, one reason why the selection has to be cleared as well.
    EXPECT_EQ(choice.Entries().size(), 3u);
    EXPECT_EQ(choice.SelectedRow(), std::nullopt);
}

TEST(AgendaChoiceWithoutMoneyTest, TellsOfTheMissingInstallationQuietlyAndStillTakesAFolder) {
    FakePrefix prefix;
    FakePrefix::AddAgenda(prefix.DriveC() / "Data" / "Agenda.001", "Alfa");
    RecordingUserInterface ui;
    AgendaChoice choice(prefix.Paths(), ui, "");
    choice.Open();
    // No box: a machine without Money is the usual case here, and the
    // folder can be chosen by hand.
    EXPECT_TRUE(ui.messages.empty());
    // False here says that Setup.ini was not found. It sets this case apart from an installation
    // whose list is merely empty, where LoadAgendas returns true.
    EXPECT_FALSE(choice.MoneyInstalled());
    EXPECT_TRUE(choice.Entries().empty());
    EXPECT_FALSE(choice.LoadAgendas());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(FindAgendas(prefix.Paths()), std::nullopt);

    // The folder browser still works.
    const std::string folder = Folder(prefix.OnC("Data/Agenda.001"));
    // The list is empty, so the added folder becomes row 0. showError is true, which means the
    // empty message list checked at the end also proves that the pick succeeded without a
    // complaint.
    EXPECT_EQ(choice.SelectAgendaFolder("C:\\Data\\Agenda.001", true), std::optional<std::size_t>(0));
    EXPECT_EQ(choice.Entries(), (std::vector<AgendaEntry>{{folder, "Alfa"}}));
    EXPECT_TRUE(choice.Accept());
    EXPECT_EQ(choice.Path(), folder);
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace brisvale
