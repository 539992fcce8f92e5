// DataFolders: which folders hold the database and the settings (a portable
// program folder, or the user's own folders as the environment names them),
// making a per-user folder, and where the files that ship with the program
// are found. Fixtures are small folders made in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "common/DataFolders.h"
#include "common/Files.h"
#include "support/FileModes.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteFile;

// What the program folder holds in a case.
enum class Program { Empty, WritableDatabase, ReadOnlyDatabase, ReadOnlyFolderWithDatabase, DatabaseIsAFolder };

// One row of the table: the state of the program folder and the environment going in, and the two
// folders and the portable flag expected out.
struct ChoiceCase {
    const char* name;
    Program program;
    std::map<std::string, std::string> environment;  // "$T" stands for the temporary folder
    const char* database;  // expected, relative to the temporary folder; "program" is the program folder
    const char* settings;
    bool portable;
};

// GoogleTest finds this overload by argument lookup and prints the case's name for the parameter
// instead of its raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class ChooseDataFoldersTest : public testing::TestWithParam<ChoiceCase> {};

// Builds the program folder for the case, runs the choice with a made-up environment, and compares
// the result. The modes are restored before the first assertion, because a failed ASSERT leaves
// the test at once and would otherwise leave a locked folder behind for the cleanup.
TEST_P(ChooseDataFoldersTest, ChoosesTheFoldersTheEnvironmentAndTheProgramFolderName) {
    const ChoiceCase& c = GetParam();
    TempFolder temp;
    const fs::path program = temp / "program";
    fs::create_directory(program);
    switch (c.program) {
        case Program::Empty: break;
        case Program::WritableDatabase: WriteFile(program / "Brisvale.mdb", "db"); break;
        case Program::ReadOnlyDatabase:
            WriteFile(program / "Brisvale.mdb", "db");
            fs::permissions(program / "Brisvale.mdb", fs::perms::owner_read);
            break;
        case Program::ReadOnlyFolderWithDatabase:
            WriteFile(program / "Brisvale.mdb", "db");
            // The execute bit stays so that the database inside can still be reached; only making
            // new entries is denied. The choice must therefore fail on the folder check and not on
            // the file check.
            fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec);
            break;
        case Program::DatabaseIsAFolder: fs::create_directory(program / "Brisvale.mdb"); break;
    }
    const std::string root = temp.Path().string();
    // Stands in for the process environment, so the test neither reads nor changes the real one.
    // It captures the case and the root by reference and is used only within this test.
    const EnvironmentLookup environment = [&](std::string_view name) -> std::optional<std::string> {
        const auto it = c.environment.find(std::string(name));
        if (it == c.environment.end()) return std::nullopt;
        std::string value = it->second;
        // Only a leading "$T" is replaced: "$T/home" becomes the temporary folder followed by
        // "/home". Values such as "data" or "./config" stay relative, which the cases for ignored
        // variables depend on.
        if (value.rfind("$T", 0) == 0) value = root + value.substr(2);
        return value;
    };
    // Declared outside the block below so that the result outlives modesBind and can be checked
    // after the modes are restored.
    std::optional<DataFolders> folders;
    {
        // Root writes any file and folder: the modes must bind for the choice.
        test::FileModesBind modesBind;
        // Each read-only case first proves that its mode really denies writing. Where it does not,
        // the expected fallback to the user's folders could not happen, and the case is skipped
        // rather than failed.
        if ((c.program == Program::ReadOnlyDatabase && !test::CannotWrite(program / "Brisvale.mdb")) ||
            (c.program == Program::ReadOnlyFolderWithDatabase && CanWriteFolder(program))) {
            // The skip returns from the test, so the mode has to be restored here as well.
            fs::permissions(program, fs::perms::owner_all);
            GTEST_SKIP() << "this file system ignores the mode";
        }
        folders = ChooseDataFolders(program, environment);
    }
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_TRUE(folders.has_value());
    // "program" maps to the program folder itself; everything else is joined to the temporary
    // folder, so "data/brisvale" means the folder below its "data".
    const auto expected = [&](const std::string& relative) {
        return relative == "program" ? program : temp.Path() / relative;
    };
    EXPECT_EQ(folders->database, expected(c.database));
    EXPECT_EQ(folders->settings, expected(c.settings));
    EXPECT_EQ(folders->portable, c.portable);
    // The choice only reads.
    EXPECT_FALSE(fs::exists(temp / "data"));
    // The case with only HOME set expects folders below ".local", so this would catch a choice
    // that made them.
    EXPECT_FALSE(fs::exists(temp / "home" / ".local"));
}

// Values are kept with the "$T" mark because the temporary folder does not exist until a test
// runs.
const std::map<std::string, std::string> kXdg = {
    {"HOME", "$T/home"}, {"XDG_DATA_HOME", "$T/data"}, {"XDG_CONFIG_HOME", "$T/config"}};
const std::map<std::string, std::string> kHomeOnly = {{"HOME", "$T/home"}};

// Each case changes one thing against a plain setup, so a failure points at one rule. The last
// case sets only the config variable and expects the data folder under home, which shows that the
// two variables are judged separately.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseDataFoldersTest,
    testing::Values(ChoiceCase{"a writable program folder with its database is portable", Program::WritableDatabase,
                               kXdg, "program", "program", true},
                    ChoiceCase{"a program folder without a database sends both to the XDG folders", Program::Empty,
                               kXdg, "data/brisvale", "config/brisvale", false},
                    ChoiceCase{"a database the user may not write is not used", Program::ReadOnlyDatabase, kXdg,
                               "data/brisvale", "config/brisvale", false},
                    ChoiceCase{"a read-only program folder is not used, though it holds a database",
                               Program::ReadOnlyFolderWithDatabase, kXdg, "data/brisvale", "config/brisvale", false},
                    ChoiceCase{"a folder named Brisvale.mdb is no database", Program::DatabaseIsAFolder, kXdg,
                               "data/brisvale", "config/brisvale", false},
                    ChoiceCase{"without XDG variables the folders are under the home folder", Program::Empty, kHomeOnly,
                               "home/.local/share/brisvale", "home/.config/brisvale", false},
                    ChoiceCase{"empty XDG variables count as unset",
                               Program::Empty,
                               {{"HOME", "$T/home"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}},
                               "home/.local/share/brisvale",
                               "home/.config/brisvale",
                               false},
                    ChoiceCase{"relative XDG variables are ignored",
                               Program::Empty,
                               {{"HOME", "$T/home"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "./config"}},
                               "home/.local/share/brisvale",
                               "home/.config/brisvale",
                               false},
                    ChoiceCase{"each XDG variable is taken on its own",
                               Program::Empty,
                               {{"HOME", "$T/home"}, {"XDG_CONFIG_HOME", "$T/config"}},
                               "home/.local/share/brisvale",
                               "config/brisvale",
                               false}));

// ---- Making a per-user folder -------------------------------------------------

TEST(PrepareDataFolderTest, MakesTheFolderWithItsParents) {
    TempFolder temp;
    // None of the four levels exists yet, so the call has to make all of them.
    const fs::path folder = temp / "home" / ".local" / "share" / "brisvale";
    EXPECT_EQ(PrepareDataFolder(folder), std::nullopt);
    EXPECT_TRUE(fs::is_directory(folder));
    // Again: an existing folder is ready as it is.
    EXPECT_EQ(PrepareDataFolder(folder), std::nullopt);
}

// Covers three ways to fail: a file standing in the path, a parent that denies new entries, and a
// folder that exists but cannot be written. The first two stop at making the folder, the third
// only at the write check that follows.
TEST(PrepareDataFolderTest, AFolderThatCannotBeMadeOrWrittenIsNamedWithWhatToDo) {
    TempFolder temp;
    WriteFile(temp / "file", "not a folder");
    fs::create_directory(temp / "locked");
    fs::permissions(temp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_directory(temp / "unwritable");
    // This folder itself is passed to the call. Making it succeeds because it is already there, so
    // only the write probe can notice the mode.
    fs::permissions(temp / "unwritable", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        fs::path folder;
        const char* what;  // the reason the message gives
    };
    const Case cases[] = {
        {temp / "file" / "brisvale", "v cestě stojí soubor místo složky"},
        {temp / "locked" / "brisvale", "přístup byl odepřen"},
        {temp / "unwritable", "nelze zapisovat"},
    };
    {
        test::FileModesBind modesBind;
        // Both folders carry the same mode, so probing one answers for both.
        if (CanWriteFolder(temp / "locked")) {
            fs::permissions(temp / "locked", fs::perms::owner_all);
            fs::permissions(temp / "unwritable", fs::perms::owner_all);
            GTEST_SKIP() << "this file system ignores the mode";
        }
        for (const Case& c : cases) {
            const std::optional<std::string> message = PrepareDataFolder(c.folder);
            ASSERT_TRUE(message.has_value()) << c.folder;
            // The quotes are part of the search, so the message must hold the whole path exactly
            // as it was passed in.
            EXPECT_NE(message->find("'" + c.folder.string() + "'"), std::string::npos) << *message;
            EXPECT_NE(message->find(c.what), std::string::npos) << *message;
            // Both forms of the message, for making and for writing, name this variable as the way
            // out.
            EXPECT_NE(message->find("XDG_DATA_HOME"), std::string::npos) << *message;
        }
    }
    // Write permission comes back before the temporary folder is removed.
    fs::permissions(temp / "locked", fs::perms::owner_all);
    fs::permissions(temp / "unwritable", fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(temp / "locked" / "brisvale"));
    EXPECT_TRUE(fs::is_empty(temp / "unwritable"));  // the probe left nothing
}

// ---- What ships with the program ------------------------------------------

TEST(ProgramDataFolderTest, TheProgramFolderFirstThenTheInstalledShareFolder) {
    TempFolder temp;
    const fs::path bin = temp / "usr" / "bin";
    const fs::path share = temp / "usr" / "share" / "brisvale";
    fs::create_directories(bin);
    // The share folder exists from the start but is empty, so the first check shows that the
    // marker file decides and not the folder.
    fs::create_directories(share);
    // Nowhere: the program folder, so the caller's message names it.
    EXPECT_EQ(ProgramDataFolder(bin, "../share/brisvale", "help.html"), bin);
    WriteFile(share / "help.html", "");
    // Paths compare element by element, so this holds only because the result has its ".." folded
    // away.
    EXPECT_EQ(ProgramDataFolder(bin, "../share/brisvale", "help.html"), (temp / "usr" / "share" / "brisvale"));
    // With the marker in both places, the program folder must win.
    WriteFile(bin / "help.html", "");
    EXPECT_EQ(ProgramDataFolder(bin, "../share/brisvale", "help.html"), bin);
}

}  // namespace
}  // namespace brisvale
