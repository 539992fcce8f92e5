/*
 * Checks the error texts word for word: the wording of the kinds, the kind chosen for an errno
 * value, and the whole message with and without a leading text. The first two tests call the free
 * functions directly. The last one also runs ReportError against a RecordingUserInterface and
 * reads the icon, buttons and text back from its messages.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <utility>

#include "common/Error.h"
#include "support/RecordingUserInterface.h"

namespace brisvale {
namespace {

TEST(ErrorTest, EachKindHasItsOwnCzechText) {
    // Written out by hand, so a new ErrorKind has to be added here to be covered.
    const ErrorKind kinds[] = {
        ErrorKind::Failed,      ErrorKind::NotFound,    ErrorKind::CannotOpen, ErrorKind::AccessDenied,
        ErrorKind::ReadOnly,    ErrorKind::DiskFull,    ErrorKind::Locked,     ErrorKind::Corrupt,
        ErrorKind::InputOutput, ErrorKind::OutOfMemory, ErrorKind::OutOfRange, ErrorKind::InvalidArgument,
        ErrorKind::Constraint,
    };
    std::set<std::string> texts;
    for (const ErrorKind kind : kinds) texts.insert(KindText(kind));
    // A set drops duplicates, so two kinds sharing one text would leave fewer than the 13 listed.
    EXPECT_EQ(texts.size(), std::size(kinds));
    EXPECT_EQ(KindText(ErrorKind::Locked), "databáze je zamčená jiným programem");
    EXPECT_EQ(KindText(ErrorKind::DiskFull), "disk je plný");
}

TEST(ErrorTest, KindsOfFileErrors) {
    // EBADF has no case of its own in KindFromErrno and exercises the default, Failed.
    const std::pair<int, ErrorKind> cases[] = {
        {ENOENT, ErrorKind::NotFound},     {ENOTDIR, ErrorKind::NotFound}, {EISDIR, ErrorKind::CannotOpen},
        {EACCES, ErrorKind::AccessDenied}, {EROFS, ErrorKind::ReadOnly},   {ENOSPC, ErrorKind::DiskFull},
        {EIO, ErrorKind::InputOutput},     {EBADF, ErrorKind::Failed},
    };
    for (const auto& [err, kind] : cases) EXPECT_EQ(KindFromErrno(err), kind) << err;
}

TEST(ErrorTest, MessageTextsWithAndWithoutLeadingText) {
    // Every field is filled, yet the source and the engine code 5 must not appear in the message.
    const Error locked(ErrorKind::Locked, "SQLite", "Databázi právě používá jiný program.", "/home/eva/Brisvale.mdb",
                       "database is locked", 5);
    EXPECT_EQ(ErrorText(locked, std::nullopt),
              "Došlo k chybě\n\nPříčina: databáze je zamčená jiným programem\nSoubor: /home/eva/Brisvale.mdb\n"
              "Popis: Databázi právě používá jiný program.\nPodrobnosti: database is locked");
    // The leading text takes the place of the heading only; the lines after the blank one stay the
    // same.
    EXPECT_EQ(ErrorText(locked, std::string("Během importu tabulky 'VFaktury' došlo k chybě COM")),
              "Během importu tabulky 'VFaktury' došlo k chybě COM\n\nPříčina: databáze je zamčená jiným programem\n"
              "Soubor: /home/eva/Brisvale.mdb\nPopis: Databázi právě používá jiný program.\n"
              "Podrobnosti: database is locked");
    // Only the fields that are known.
    const Error constraint(ErrorKind::Constraint, "SQLite", "", "", "UNIQUE constraint failed");
    EXPECT_EQ(ErrorText(constraint, std::nullopt),
              "Došlo k chybě\n\nPříčina: databáze odmítla změnu, která porušuje její pravidla\n"
              "Podrobnosti: UNIQUE constraint failed");
    // With an empty description, what() falls back to the detail.
    EXPECT_STREQ(constraint.what(), "UNIQUE constraint failed");

    test::RecordingUserInterface ui;
    ReportError(ui, Error(ErrorKind::Failed, "Money", "x"));
    // ASSERT ends the test when the count is wrong, since the next lines index messages[0].
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Stop);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui.messages[0].text, "Došlo k chybě\n\nPříčina: operace se nezdařila\nPopis: x");
    EXPECT_STREQ(ui.messages.empty() ? "" : Error(ErrorKind::Failed, "Money", "x").what(), "x");
}

}  // namespace
}  // namespace brisvale
