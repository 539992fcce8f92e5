// Files: the one rule by which Money's names are found whatever their letter
// case, for folders and INI files (any entry) and for tables and memo files
// (regular files only); the atomic replacement of a file's content; and the
// durable rename. Fixtures are small folders of empty files, folders and
// links made in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/Files.h"
#include "support/FileModes.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The names come back as a set because directory_iterator lists entries in no fixed order. Only
// the folder's direct entries are taken, a link under its own name, so comparing the whole set
// shows a leftover working file as well as a lost one.
std::set<std::string> FolderContent(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// ---- Finding names without regard to case -------------------------------------

// One folder for every lookup case: the names Money might have written, in
// several spellings, entries of other kinds under table-like names, and links.
void BuildLookupFolder(const fs::path& folder) {
    // Several of these names differ in letter case alone, so the fixture needs a file system that
    // tells the cases apart. On one that folds them, AGENDA.INI and agenda.ini would be one file
    // and the expected spellings could not be told from one another.
    for (const char* file : {"agenda.ini", "AGENDA.INI", "Agenda.INI", "Rok.ini", "ADRES.DBF", "adres.cdx", "Sklad.Dbf",
                             "FA.DBF", "Fa.dbf", "fa.dbf.bak", "Účty.dbf", "pokl.dbf", "Zkrat.dbf"}) {
        WriteFile(folder / file, "");
    }
    // POKL.DBF is a folder beside the regular file pokl.dbf, so the same lookup has a different
    // answer for each entry kind.
    for (const char* subfolder : {"Rok.2025", "ROK.2026", "POKL.DBF", "Poznamky"})
        fs::create_directory(folder / subfolder);
    // zkrat.dbf, a link to a file, sorts after Zkrat.dbf; ZKRAT.DBF, a link to
    // nothing, sorts before both.
    fs::create_symlink("Zkrat.dbf", folder / "zkrat.dbf");
    // Link targets are relative to the folder holding the link. Creating a link does not require
    // its target, and nowhere.dbf is not among the files above, so this link stays broken.
    fs::create_symlink("nowhere.dbf", folder / "ZKRAT.DBF");
    // No other entry matches this link's name, so a lookup that finds it must return the link's
    // own name and not Sklad.Dbf.
    fs::create_symlink("Sklad.Dbf", folder / "Odkaz.dbf");
}

// The expected result is a bare entry name; the test joins it to the temporary folder, whose path
// is not known when the table is built.
struct LookupCase {
    const char* name;
    EntryKind kind;
    const char* found;  // nullptr: nothing
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of LookupCase. It makes a failing case show the name and kind that were looked up.
void PrintTo(const LookupCase& c, std::ostream* out) {
    *out << c.name << (c.kind == EntryKind::Any ? " (any)" : " (file)");
}

class FindIgnoringCaseTest : public testing::TestWithParam<LookupCase> {};

TEST_P(FindIgnoringCaseTest, FindsTheEntryWindowsWouldOpen) {
    TempFolder folder;
    BuildLookupFolder(folder.Path());
    const LookupCase& c = GetParam();
    const std::optional<fs::path> found = FindIgnoringCase(folder.Path(), c.name, c.kind);
    if (c.found == nullptr) {
        // The message is evaluated only when the expectation fails, which is when found holds a
        // path, so the dereference has a value to read.
        EXPECT_FALSE(found) << *found;
    } else {
        // This has to be an ASSERT: it leaves the test before the next line dereferences an empty
        // optional.
        ASSERT_TRUE(found);
        // The whole path is compared, so the result must carry the spelling stored in the folder
        // and not the one asked for.
        EXPECT_EQ(*found, folder / c.found);
    }
}

constexpr EntryKind kAny = EntryKind::Any;
constexpr EntryKind kFile = EntryKind::RegularFile;

// Byte order puts capitals before small letters. For "Agenda.ini" the candidates are AGENDA.INI,
// Agenda.INI and agenda.ini; 'G' (0x47) sorts before 'g' (0x67), so AGENDA.INI wins. For
// "zkrat.DBF" the first candidate is the broken link ZKRAT.DBF: it is the answer for any entry,
// but a search for a regular file passes over it and takes Zkrat.dbf.
INSTANTIATE_TEST_SUITE_P(Cases, FindIgnoringCaseTest,
                         testing::Values(
                             // The exact spelling wins over every other.
                             LookupCase{"AGENDA.INI", kAny, "AGENDA.INI"}, LookupCase{"agenda.ini", kAny, "agenda.ini"},
                             LookupCase{"Agenda.INI", kFile, "Agenda.INI"},
                             // Without it, the matching name first in byte order.
                             LookupCase{"Agenda.ini", kAny, "AGENDA.INI"},
                             LookupCase{"aGENDA.ini", kFile, "AGENDA.INI"}, LookupCase{"fa.dbf", kFile, "FA.DBF"},
                             LookupCase{"Fa.dbf", kFile, "Fa.dbf"}, LookupCase{"adres.dbf", kFile, "ADRES.DBF"},
                             LookupCase{"SKLAD.DBF", kFile, "Sklad.Dbf"}, LookupCase{"ROK.INI", kAny, "Rok.ini"},
                             LookupCase{"Rok.ini", kAny, "Rok.ini"},
                             // Czech letters match in either case, as on Windows.
                             LookupCase{"ÚČTY.DBF", kFile, "Účty.dbf"}, LookupCase{"účty.dbf", kAny, "Účty.dbf"},
                             // Folders are entries, but no regular files.
                             LookupCase{"rok.2025", kAny, "Rok.2025"}, LookupCase{"rok.2026", kAny, "ROK.2026"},
                             LookupCase{"rok.2025", kFile, nullptr}, LookupCase{"poznamky", kFile, nullptr},
                             // A folder spelled exactly so gives way to a file for a table.
                             LookupCase{"POKL.DBF", kAny, "POKL.DBF"}, LookupCase{"POKL.DBF", kFile, "pokl.dbf"},
                             LookupCase{"Pokl.dbf", kAny, "POKL.DBF"},
                             // A link to a file is a file; a broken link is an entry but no file.
                             LookupCase{"odkaz.DBF", kFile, "Odkaz.dbf"}, LookupCase{"zkrat.DBF", kAny, "ZKRAT.DBF"},
                             LookupCase{"zkrat.DBF", kFile, "Zkrat.dbf"}, LookupCase{"ZKRAT.DBF", kFile, "Zkrat.dbf"},
                             // Only whole names match.
                             LookupCase{"fa.dbf.", kAny, nullptr}, LookupCase{"adres", kAny, nullptr},
                             LookupCase{"chybi.dbf", kAny, nullptr},
                             // Names that cannot name an entry of the folder.
                             LookupCase{"", kAny, nullptr}, LookupCase{".", kAny, nullptr},
                             LookupCase{"..", kAny, nullptr}, LookupCase{"Rok.2025/../ADRES.DBF", kAny, nullptr},
                             LookupCase{"../adres.dbf", kFile, nullptr}));

// A folder that does not exist and a regular file standing in its place both give an empty result,
// and neither may throw.
TEST(FindIgnoringCase, FolderThatCannotBeReadHoldsNothing) {
    TempFolder folder;
    WriteFile(folder / "plain", "");
    EXPECT_FALSE(FindIgnoringCase(folder / "missing", "Agenda.ini"));
    EXPECT_FALSE(FindIgnoringCase(folder / "plain", "Agenda.ini"));
}

TEST(FindIgnoringCase, EmptyFolderIsTheCurrentOne) {
    TempFolder folder;
    WriteFile(folder / "ROK.INI", "");
    // The working folder belongs to the whole process. It is put back before the first assertion,
    // because a failing ASSERT returns at once and would leave later tests in a folder that is
    // being removed.
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    const std::optional<fs::path> found = FindIgnoringCase(fs::path(), "rok.ini");
    fs::current_path(before);
    ASSERT_TRUE(found);
    // The result has no folder part: joining an empty path and the entry name gives just the name.
    EXPECT_EQ(*found, fs::path("ROK.INI"));
}

// ---- Replacing a file's content ------------------------------------------------

TEST(ReplaceFileContent, WritesANewFileAndReplacesAnOldOneLeavingNoOtherFile) {
    TempFolder folder;
    ASSERT_TRUE(ReplaceFileContent(folder / "a.ini", "first"));
    EXPECT_EQ(ReadFile(folder / "a.ini"), "first");
    // The length is passed because a string built from the bare literal would stop at the zero
    // byte and hold just "se". The seven bytes prove that the content is written by length.
    ASSERT_TRUE(ReplaceFileContent(folder / "a.ini", std::string("se\0cond", 7)));
    EXPECT_EQ(ReadFile(folder / "a.ini"), std::string("se\0cond", 7));
    // Going from seven bytes to none would show old content left behind by a write that does not
    // shorten the file.
    ASSERT_TRUE(ReplaceFileContent(folder / "a.ini", ""));
    EXPECT_EQ(ReadFile(folder / "a.ini"), "");
    EXPECT_EQ(FolderContent(folder.Path()), std::set<std::string>{"a.ini"});
}

TEST(ReplaceFileContent, KeepsTheModeAndWritesThroughALink) {
    TempFolder folder;
    WriteFile(folder / "real.ini", "old");
    // 0604 differs from the usual 0644 and 0600 of newly created files, so finding it again
    // afterwards means the mode was carried over to the new content.
    ASSERT_EQ(::chmod((folder / "real.ini").c_str(), 0604), 0);
    fs::create_symlink("real.ini", folder / "link.ini");
    ASSERT_TRUE(ReplaceFileContent(folder / "link.ini", "new"));
    // A rename onto the link's own name would turn link.ini into a regular file and leave "old" in
    // real.ini; this check and the next rule that out.
    EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
    EXPECT_EQ(ReadFile(folder / "real.ini"), "new");
    struct stat info {};
    ASSERT_EQ(::stat((folder / "real.ini").c_str(), &info), 0);
    // st_mode also holds the file type; the mask keeps the permission bits and the set-user-ID,
    // set-group-ID and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(FolderContent(folder.Path()), (std::set<std::string>{"link.ini", "real.ini"}));
}

TEST(ReplaceFileContent, FailsWithoutChangingAnything) {
    TempFolder folder;
    WriteFile(folder / "plain", "not a folder");
    fs::create_directory(folder / "dir.ini");
    // The three paths fail for different reasons: the parent is missing, the parent is a regular
    // file, and the target itself is a folder.
    for (const fs::path& path : {folder / "missing" / "a.ini", folder / "plain" / "a.ini", folder / "dir.ini"}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(ReplaceFileContent(path, "x"));
    }
    EXPECT_EQ(ReadFile(folder / "plain"), "not a folder");
    EXPECT_TRUE(fs::is_empty(folder / "dir.ini"));
    // The set shows that no working file was left and that the missing parent was not created.
    EXPECT_EQ(FolderContent(folder.Path()), (std::set<std::string>{"dir.ini", "plain"}));
}

// ---- Durable renames -----------------------------------------------------------

TEST(RenameReplacing, ReplacesTheTargetOrChangesNothing) {
    TempFolder folder;
    WriteFile(folder / "new.mdb", "new");
    WriteFile(folder / "old.mdb", "old");
    ASSERT_TRUE(RenameReplacing(folder / "new.mdb", folder / "old.mdb"));
    EXPECT_EQ(FolderContent(folder.Path()), std::set<std::string>{"old.mdb"});
    EXPECT_EQ(ReadFile(folder / "old.mdb"), "new");

    // With no source to move, the call must report failure and leave the target with the content
    // of the rename before.
    EXPECT_FALSE(RenameReplacing(folder / "missing.mdb", folder / "old.mdb"));
    EXPECT_EQ(ReadFile(folder / "old.mdb"), "new");
}

TEST(SyncFile, SyncsWhatIsThereAndReportsWhatIsNot) {
    TempFolder folder;
    WriteFile(folder / "a", "x");
    EXPECT_TRUE(SyncFile(folder / "a"));
    EXPECT_TRUE(SyncFolder(folder.Path()));
    EXPECT_FALSE(SyncFile(folder / "missing"));
    EXPECT_FALSE(SyncFolder(folder / "missing"));
    // SyncFolder must also refuse a path that exists but is a regular file.
    EXPECT_FALSE(SyncFolder(folder / "a"));
}

// ---- Access -------------------------------------------------------------------------

TEST(CanWriteFile, AsksTheSystemAndChangesNothing) {
    TempFolder folder;
    WriteFile(folder / "a.mdb", "content");
    EXPECT_TRUE(CanWriteFile(folder / "a.mdb"));
    // Asking must not truncate the file, and two lines below it must not create one, as opening it
    // for writing in some modes would.
    EXPECT_EQ(ReadFile(folder / "a.mdb"), "content");
    EXPECT_FALSE(CanWriteFile(folder / "missing.mdb"));
    EXPECT_FALSE(fs::exists(folder / "missing.mdb"));
    EXPECT_FALSE(CanWriteFile(folder.Path()));
    {
        // The block ends the life of modesBind before folder is destroyed.
        test::FileModesBind modesBind;
        ASSERT_EQ(::chmod((folder / "a.mdb").c_str(), 0444), 0);
        // Where the file can be written in spite of mode 0444, the refusal cannot be observed.
        // GTEST_SKIP returns from the test, so the expectation below is not reached.
        if (!test::CannotWrite(folder / "a.mdb")) GTEST_SKIP() << "this file system ignores the mode";
        EXPECT_FALSE(CanWriteFile(folder / "a.mdb"));
    }
}

TEST(CopyAccess, GivesTheCopyTheModeOfTheFileItReplaces) {
    TempFolder folder;
    WriteFile(folder / "replaced", "");
    WriteFile(folder / "copy", "");
    // Neighbouring modes differ, so a copy that still has the mode of the previous round fails.
    for (const ::mode_t mode : {0600u, 0640u, 0604u, 0755u}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod((folder / "replaced").c_str(), mode), 0);
        ASSERT_TRUE(CopyAccess(folder / "replaced", folder / "copy"));
        struct stat info {};
        ASSERT_EQ(::stat((folder / "copy").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
    // Either file missing is a failure, the source as well as the copy.
    EXPECT_FALSE(CopyAccess(folder / "missing", folder / "copy"));
    EXPECT_FALSE(CopyAccess(folder / "replaced", folder / "missing"));
}

// ---- C streams and names -----------------------------------------------------------

TEST(CFile, OpensAnyNameAndSeeksFromEitherEnd) {
    TempFolder folder;
    const fs::path path = folder / "Účty – 2026.dbf";
    std::FILE* file = OpenCFile(path, "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fputs("abcdef", file), 1);
    // The seek to offset 2 makes "XY" overwrite "cd", turning abcdef into abXYef; the seek to the
    // end then appends "g", giving abXYefg.
    ASSERT_TRUE(SeekCFile(file, 2, SEEK_SET));
    ASSERT_EQ(std::fputs("XY", file), 1);
    ASSERT_TRUE(SeekCFile(file, 0, SEEK_END));
    ASSERT_EQ(std::fputs("g", file), 1);
    // Closing flushes the stream's buffer, so it must come before the file is read back.
    ASSERT_EQ(std::fclose(file), 0);
    EXPECT_EQ(ReadFile(path), "abXYefg");
    EXPECT_EQ(OpenCFile(folder / "missing" / "a.dbf", "wb"), nullptr);
}

TEST(Utf8Path, IsTheNameInUtf8) {
    // The u8 literal makes the path from UTF-8 whatever the platform's narrow encoding is.
    EXPECT_EQ(Utf8Path(fs::path(u8"/data/Účty – 2026/Brisvale.mdb")), "/data/Účty – 2026/Brisvale.mdb");
    EXPECT_EQ(Utf8Path(fs::path()), "");
}

}  // namespace
}  // namespace brisvale
