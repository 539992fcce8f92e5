#include <gtest/gtest.h>

#include "common/Error.h"
#include "support/RecordingUserInterface.h"

namespace brisvale {
namespace {

TEST(ErrorTest, ReasonForCodesWithoutSystemText) {
    EXPECT_EQ(SystemTextForCode(0x80040201), "IDispatch error #1");
    EXPECT_EQ(SystemTextForCode(0x80040200 + 3024), "IDispatch error #3024");
    EXPECT_EQ(SystemTextForCode(0x8004FFFF), "IDispatch error #65023");
    EXPECT_EQ(SystemTextForCode(0x80040200), "Unknown error 0x80040200");
    EXPECT_EQ(SystemTextForCode(0x80050000), "Unknown error 0x80050000");
    EXPECT_EQ(SystemTextForCode(0x1A), "Unknown error 0x1A");
    EXPECT_EQ(SystemTextForCode(result_code::kFail), "Nespecifikovaná chyba");
}

TEST(ErrorTest, MessageTextsWithAndWithoutLeadingText) {
    const Error error(0x80040200 + 19, "SQLite", "UNIQUE constraint failed");
    EXPECT_EQ(ErrorText(error, std::nullopt),
              "Došlo k chybě COM\n\nKód chyby: 80040213\nPříčina: IDispatch error #19\nZdroj: SQLite\n"
              "Popis: UNIQUE constraint failed");
    EXPECT_EQ(ErrorText(error, std::string("Během importu tabulky 'VFaktury' došlo k chybě COM")),
              "Během importu tabulky 'VFaktury' došlo k chybě COM\n\nKód chyby: 80040213\n"
              "Příčina: IDispatch error #19\nZdroj: SQLite\nPopis: UNIQUE constraint failed");

    test::RecordingUserInterface ui;
    ReportError(ui, Error(0x0000002A, "Money", "x"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Stop);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui.messages[0].text,
              "Došlo k chybě COM\n\nKód chyby: 0000002a\nPříčina: Unknown error 0x2A\nZdroj: Money\nPopis: x");
}

}  // namespace
}  // namespace brisvale
