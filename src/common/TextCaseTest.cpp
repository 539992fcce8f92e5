#include "common/TextCase.h"

#include <gtest/gtest.h>

namespace brisvale {
namespace {

TEST(TextCaseTest, CzechLettersFoldBothWays) {
    EXPECT_EQ(FoldCase("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY"), "příliš žluťoučký kůň úpěl ďábelské ódy");
    EXPECT_EQ(FoldCase("ĹĽŃŇŔŚŠŹŻŽÄÖÜß"), "ĺľńňŕśšźżžäöüß");
    EXPECT_TRUE(EqualsIgnoringCase("vfos", "VFOS"));
    EXPECT_TRUE(EqualsIgnoringCase("Účet č. 1", "úČET Č. 1"));
    EXPECT_FALSE(EqualsIgnoringCase("VFOS", "VFPS"));
    EXPECT_FALSE(EqualsIgnoringCase("č", "c"));
    EXPECT_EQ(FoldCase("\xC3"), "\xC3");  // a cut sequence stays as it is
    EXPECT_EQ(FoldCase("×÷"), "×÷");
}

}  // namespace
}  // namespace brisvale
