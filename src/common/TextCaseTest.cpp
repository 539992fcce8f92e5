/*
 * Checks which letters each comparison folds and, just as much, which neighbouring characters it
 * must leave alone.
 */
#include <gtest/gtest.h>

#include "common/TextCase.h"

namespace brisvale {
namespace {

TEST(TextCaseTest, CzechLettersFoldBothWays) {
    EXPECT_EQ(FoldCase("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY"), "příliš žluťoučký kůň úpěl ďábelské ódy");
    // Covers the ranges where the capital is odd, as well as ß, which has no capital here and
    // stays.
    EXPECT_EQ(FoldCase("ĹĽŃŇŔŚŠŹŻŽÄÖÜß"), "ĺľńňŕśšźżžäöüß");
    EXPECT_TRUE(EqualsIgnoringCase("vfos", "VFOS"));
    EXPECT_TRUE(EqualsIgnoringCase("Účet č. 1", "úČET Č. 1"));
    EXPECT_FALSE(EqualsIgnoringCase("VFOS", "VFPS"));
    EXPECT_FALSE(EqualsIgnoringCase("č", "c"));
    EXPECT_EQ(FoldCase("\xC3"), "\xC3");  // a cut sequence stays as it is
    EXPECT_EQ(FoldCase("×÷"), "×÷");
}

TEST(TextCaseTest, AsciiComparisonFoldsOnlyAsciiLetters) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // "@" and "`", like "[" and "{", differ by 0x20 just as letters do, yet lie just outside the
    // alphabet. Č and č differ in their second byte, so they stay unequal.
    const Case cases[] = {
        {"KB", "kb", true},  {"Kb", "kB", true}, {"KB1", "kb1", true}, {"", "", true},    {"KB", "KBX", false},
        {"KČ", "kč", false}, {"KČ", "kČ", true}, {"@", "`", false},    {"[", "{", false}, {"a\xC3", "A\xC3", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
}

}  // namespace
}  // namespace brisvale
