// Amounts: arithmetic, rounding, the Czech text form and the reading of typed
// amounts, as tables of cases.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/Amount.h"
#include "common/Variant.h"

namespace brisvale {
namespace {

// Takes the raw count and not currency units, so A(10000) is 1,00 and A(1) is the smallest step.
// The status is Valid, so an EXPECT_EQ against A(...) also checks that the result is valid:
// Amount's operator== compares both the count and the status.
Amount A(std::int64_t tenThousandths) {
    return Amount::FromTenThousandths(tenThousandths);
}

// The unit is a count of ten-thousandths like the value: 100 asks for two decimals, 1 and 0 both
// for four.
struct FormatCase {
    Amount value;
    std::int64_t unit;
    const char* text;
};

// Has no state of its own. It ties both tests below to one list, so a case added there is checked
// for its text and for its counted length.
class FormatAmountTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatAmountTest, WritesTheCzechForm) {
    const FormatCase& c = GetParam();
    // FormatAmount returns a std::string, so this compares characters and not pointers.
    EXPECT_EQ(FormatAmount(c.value, c.unit), c.text);
}

// The length is counted apart from the text: it must follow the rounding
// that adds a digit and a group, the sign that rounds away, the ends of the
// range and the "-".
TEST_P(FormatAmountTest, CountsTheLengthOfTheText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatAmountLength(c.value, c.unit), std::string(c.text).size());
}

// Some cases traced: 9999950 with unit 100 becomes 9999950 + 50 = 10000000, so a digit and a group
// space appear: "1 000,00". -49 is shifted to -99 and divides to 0, and the sign is taken from the
// rounded count, hence "0,00" without a minus. The lowest count rounds to ...5800 in hundredths,
// which fits, but in whole units to ...780000, which is beyond 64 bits, hence "-". Unit 0 skips
// the rounding and keeps four decimals.
INSTANTIATE_TEST_SUITE_P(
    Examples, FormatAmountTest,
    testing::Values(
        FormatCase{A(12345678912), kUnitHundredth, "1 234 567,89"}, FormatCase{A(12345678912), kUnitWhole, "1 234 568"},
        FormatCase{A(12345678912), kUnitTenth, "1 234 567,9"}, FormatCase{A(-1234550), kUnitHundredth, "-123,46"},
        FormatCase{A(49), kUnitHundredth, "0,00"}, FormatCase{A(9999950), kUnitHundredth, "1 000,00"},
        FormatCase{A(-12340000), kUnitHundredth, "-1 234,00"},
        FormatCase{A(-1234560000), kUnitHundredth, "-123 456,00"}, FormatCase{A(-1230000), kUnitHundredth, "-123,00"},
        FormatCase{A(-1234567890000), kUnitHundredth, "-123 456 789,00"},
        FormatCase{A(-1234567890000), kUnitWhole, "-123 456 789"}, FormatCase{A(-49), kUnitHundredth, "0,00"},
        FormatCase{A(0), kUnitHundredth, "0,00"}, FormatCase{A(12345), 1, "1,2345"}, FormatCase{A(12345), 0, "1,2345"},
        FormatCase{A(9990000), kUnitWhole, "999"}, FormatCase{A(10000000), kUnitWhole, "1 000"},
        // Whole parts beyond 32 bits are written in full.
        FormatCase{A(30000000000000), kUnitWhole, "3 000 000 000"},
        FormatCase{A(std::numeric_limits<std::int64_t>::min()), kUnitHundredth, "-922 337 203 685 477,58"},
        // A rounding that leaves the 64-bit range gives no number at all.
        FormatCase{A(std::numeric_limits<std::int64_t>::min()), kUnitWhole, "-"},
        FormatCase{Amount::Invalid(), kUnitHundredth, "-"}, FormatCase{Amount::Null(), kUnitWhole, "-"}));

TEST(RoundAmountTest, HalvesGoAwayFromZeroAndStatusIsKept) {
    // Half a unit is added away from zero before the truncating division: 12350 + 50 = 12400,
    // while 12349 + 50 = 12399 falls back to 12300. Negative counts subtract the half instead,
    // which keeps the two signs symmetric.
    EXPECT_EQ(RoundAmount(A(12350), kUnitHundredth), A(12400));
    EXPECT_EQ(RoundAmount(A(-12350), kUnitHundredth), A(-12400));
    EXPECT_EQ(RoundAmount(A(12349), kUnitHundredth), A(12300));
    EXPECT_EQ(RoundAmount(A(-12349), kUnitHundredth), A(-12300));
    EXPECT_EQ(RoundAmount(A(5000), kUnitWhole), A(10000));
    EXPECT_EQ(RoundAmount(A(-5000), kUnitWhole), A(-10000));
    // Unit 0 has to return before the division by the unit.
    EXPECT_EQ(RoundAmount(A(12345), 0), A(12345));
    // Rounding replaces only the count, so a Null amount stays Null and does not turn Valid or
    // Invalid.
    EXPECT_EQ(RoundAmount(Amount::Null(), kUnitWhole).status, AmountStatus::Null);
    // Near the ends of the range: exact where the result fits, invalid where not.
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // max ends in 775807. Less 5000 and plus the half unit of 5000 it is max again, which
    // truncates to ...770000. From max itself the sum ends in 780807 and rounds to ...780000,
    // which no longer fits.
    EXPECT_EQ(RoundAmount(A(max - 5000), kUnitWhole).value, max / 10000 * 10000);
    EXPECT_FALSE(RoundAmount(A(max), kUnitWhole).IsValid());
    // Either side of where half a unit could no longer be added in 64 bits.
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // All three counts near the top round to the one ending in 775800. max - 50 plus 50 is exactly
    // max, the last sum that 64 bits hold; max - 7 plus 50 goes beyond it, although the rounded
    // result fits again. The counts near min mirror this.
    EXPECT_EQ(RoundAmount(A(max - 51), kUnitHundredth).value, max / 100 * 100);
    EXPECT_EQ(RoundAmount(A(max - 50), kUnitHundredth).value, max / 100 * 100);
    EXPECT_EQ(RoundAmount(A(max - 7), kUnitHundredth).value, max / 100 * 100);
    EXPECT_EQ(RoundAmount(A(min + 51), kUnitHundredth).value, min / 100 * 100);
    EXPECT_EQ(RoundAmount(A(min + 50), kUnitHundredth).value, min / 100 * 100);
    EXPECT_EQ(RoundAmount(A(min + 8), kUnitHundredth).value, min / 100 * 100);
    EXPECT_EQ(RoundAmount(A(min), kUnitHundredth).value, min / 100 * 100);
    // With unit 1 the half is 1 / 2 = 0, so nothing is added and even the ends of the range come
    // back unchanged.
    EXPECT_EQ(RoundAmount(A(max), 1), A(max));
    EXPECT_EQ(RoundAmount(A(min), 1), A(min));
}

TEST(AmountArithmeticTest, MulTruncatesTowardZero) {
    EXPECT_EQ(MulAmount(A(100000), A(5000)), A(50000));  // 10 × 0.5 = 5
    EXPECT_EQ(MulAmount(A(-1), A(5000)), A(0));          // −0.0001 × 0.5 → 0
    EXPECT_EQ(MulAmount(A(-3), A(5000)), A(-1));         // −0.00015 → −0.0001
    // 123456789 × 3300 = 407407403700, and dividing by 10000 drops the remainder 3700.
    EXPECT_EQ(MulAmount(A(123456789), A(3300)), A(40740740));
    // The product is formed in 128 bits: 10^12 × 0.33 does not overflow.
    EXPECT_EQ(MulAmount(A(10'000'000'000'000'000), A(3300)), A(3'300'000'000'000'000));
    // Only the counts are multiplied: Invalid() carries the count 0, so the result is a valid
    // zero. A caller that cares about the status must look at it before multiplying.
    EXPECT_TRUE(MulAmount(Amount::Invalid(), A(1)).IsValid());
}

TEST(AmountArithmeticTest, DivByZeroIsZeroAndOtherwiseTruncates) {
    // A zero divisor gives a valid 0, so the result alone does not tell it from a true zero
    // quotient.
    EXPECT_EQ(DivAmount(A(50000), A(0)), A(0));
    // 10000 × 10000 / 30000 = 3333.33, cut to 3333. The scaling comes before the division;
    // dividing first would give 0.
    EXPECT_EQ(DivAmount(A(10000), A(30000)), A(3333));
    EXPECT_EQ(DivAmount(A(-10000), A(30000)), A(-3333));
    EXPECT_EQ(DivAmount(A(50000), A(20000)), A(25000));
}

TEST(AmountArithmeticTest, ResultsOutsideTheRangeAreInvalidNeverWrapped) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        Amount result;
        std::optional<std::int64_t> expected;  // nullopt: invalid
    };
    // A factor of A(10000) is 1,00, so max and min must come back unchanged although the product
    // on the way needs more than 64 bits. A factor or divisor of A(-10000) is -1,00 and turns min
    // into 2^63, one more than max, so that result is invalid.
    const Case cases[] = {
        {"mul fits at the top", MulAmount(A(max), A(10000)), max},
        {"mul fits at the bottom", MulAmount(A(min), A(10000)), min},
        {"mul twice the top", MulAmount(A(max), A(20000)), std::nullopt},
        {"mul of the bottom by -1", MulAmount(A(min), A(-10000)), std::nullopt},
        {"mul of two huge counts", MulAmount(A(max / 2), A(max / 2)), std::nullopt},
        {"div fits", DivAmount(A(max / 10000), A(1)), max / 10000 * 10000},
        {"div by a ten-thousandth", DivAmount(A(max), A(1)), std::nullopt},
        {"div of the bottom by -1", DivAmount(A(min), A(-10000)), std::nullopt},
        {"div of the bottom by 1", DivAmount(A(min), A(10000)), min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row with a number requires the count and the Valid status together; for a row without
        // one only the status matters.
        if (c.expected) {
            EXPECT_EQ(c.result, A(*c.expected));
        } else {
            EXPECT_EQ(c.result.status, AmountStatus::Invalid);
        }
    }
}

TEST(AmountArithmeticTest, SumsOutsideTheRangeAreRefused) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // The sum comes back as an optional, and an empty one equals no Amount, so these lines check
    // both that there is a sum and what it is.
    EXPECT_EQ(AddAmounts(A(max - 1), A(1)), A(max));
    EXPECT_EQ(AddAmounts(A(min + 1), A(-1)), A(min));
    // Operands of opposite sign cannot overflow, even at the two ends.
    EXPECT_EQ(AddAmounts(A(max), A(min)), A(-1));
    EXPECT_EQ(AddAmounts(A(max), A(1)), std::nullopt);
    EXPECT_EQ(AddAmounts(A(min), A(-1)), std::nullopt);
    // The true sum, 12 × 10^18, is above 2^63 (about 9.2 × 10^18); wrapped to 64 bits it would
    // come out negative.
    EXPECT_EQ(AddAmounts(A(6'000'000'000'000'000'000), A(6'000'000'000'000'000'000)), std::nullopt);
}

TEST(AmountTextTest, WhatFormatWritesParseReadsBack) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const std::int64_t values[] = {min, min + 1, min + 5000, -1, 0, 1, max - 5000, max - 1, max};
    for (const std::int64_t value : values) {
        // The 1 is given its type because the elements of the braced list must all have the same
        // one; a plain 1 would be an int among 64-bit constants.
        for (const std::int64_t unit : {std::int64_t{1}, kUnitHundredth, kUnitTenth, kUnitWhole}) {
            const std::string text = FormatAmount(A(value), unit);
            SCOPED_TRACE(text);
            // The amounts put in are valid, so "-" can only mean that rounding left the range, as
            // max does in tenths and in whole units. ParseAmount refuses a lone "-", so there is
            // nothing to read back.
            if (text == "-") {
                EXPECT_FALSE(RoundAmount(A(value), unit).IsValid());
                continue;
            }
            const std::optional<Amount> back = ParseAmount(text);
            // Must stop the test here, since the next line dereferences the optional.
            ASSERT_TRUE(back.has_value());
            // Compared with the rounded amount, as the text has lost the rest: -1 in hundredths is
            // written "0,00" and reads back as 0.
            EXPECT_EQ(*back, RoundAmount(A(value), unit));
        }
    }
    // One ten-thousandth beyond either end is refused.
    EXPECT_EQ(ParseAmount("922 337 203 685 477,5808"), std::nullopt);
    // The negative side reaches one count further: "-922 337 203 685 477,5808" is min and is
    // accepted, while the same digits without the minus are refused.
    EXPECT_EQ(ParseAmount("-922 337 203 685 477,5809"), std::nullopt);
}

TEST(AmountArithmeticTest, OrZeroAndFromDouble) {
    EXPECT_EQ(AmountOrZero(Amount::Null()), A(0));
    EXPECT_EQ(AmountOrZero(Amount::Invalid()), A(0));
    EXPECT_EQ(AmountOrZero(A(7)), A(7));
    // 1234.56789 × 10000 = 12345678.9, which rounds up to 12345679.
    EXPECT_EQ(Amount::FromDouble(1234.56789), A(12345679));
    EXPECT_EQ(Amount::FromDouble(-0.00005), A(-1));
    // The double sum is slightly above 0.3; rounding to the nearest count removes that error.
    EXPECT_EQ(Amount::FromDouble(0.1 + 0.2), A(3000));
    EXPECT_FALSE(Amount::FromDouble(1e300).IsValid());
    // NaN and values out of range have to be caught before the cast to a 64-bit integer, which is
    // undefined for them.
    EXPECT_FALSE(Amount::FromDouble(std::numeric_limits<double>::quiet_NaN()).IsValid());
}

// The optional keeps "0", which reads as a count of 0, apart from a text that must be refused.
struct ParseCase {
    const char* text;
    std::optional<std::int64_t> tenThousandths;
};

class ParseAmountTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseAmountTest, ReadsOnlyAmounts) {
    const ParseCase& c = GetParam();
    const std::optional<Amount> parsed = ParseAmount(c.text);
    // Presence is compared first and ends the test on a mismatch, so the value of c.tenThousandths
    // below is only read when it exists.
    ASSERT_EQ(parsed.has_value(), c.tenThousandths.has_value()) << c.text;
    if (parsed) {
        EXPECT_EQ(parsed->value, *c.tenThousandths) << c.text;
    }
}

// The no-break spaces are written as split literals because a hex escape takes every hex digit
// that follows, so "\xA0" directly before "234" would be read as one escape. Why some texts fail:
// "1 23" ends in a group of two digits, "1234 567" starts with one of four, "1  234" has an empty
// group between its spaces, and "1 234 ,5" has an empty group before the comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAmountTest,
    testing::Values(ParseCase{"0", 0}, ParseCase{"1234", 12340000}, ParseCase{"1 234", 12340000},
                    ParseCase{"1 234 567,89", 12345678900}, ParseCase{"-1 234,5", -12345000},
                    ParseCase{"  12,3456  ", 123456},
                    ParseCase{"1\xC2\xA0"
                              "234,00",
                              12340000},
                    ParseCase{"1\xE2\x80\xAF"
                              "234",
                              12340000},
                    ParseCase{"-0,01", -100}, ParseCase{"999 999 999 999", 9999999999990000},
                    // Refused, never read as zero:
                    ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt}, ParseCase{"-", std::nullopt},
                    ParseCase{"abc", std::nullopt}, ParseCase{"12a", std::nullopt}, ParseCase{"1,", std::nullopt},
                    ParseCase{",5", std::nullopt}, ParseCase{"1,23456", std::nullopt}, ParseCase{"1.5", std::nullopt},
                    ParseCase{"1 23", std::nullopt}, ParseCase{"1234 567", std::nullopt},
                    ParseCase{"1  234", std::nullopt}, ParseCase{"--1", std::nullopt}, ParseCase{"+1", std::nullopt},
                    ParseCase{"1 234 ,5", std::nullopt}, ParseCase{"99999999999999999999", std::nullopt},
                    ParseCase{"1,2,3", std::nullopt}));

TEST(VariantToTextTest, EveryKindOfValue) {
    // Empty and null variants give no text at all, unlike a null Amount below, which is written
    // "-".
    EXPECT_EQ(VariantToText(VariantEmpty{}), "");
    EXPECT_EQ(VariantToText(VariantNull{}), "");
    EXPECT_EQ(VariantToText(std::int16_t{-12}), "-12");
    EXPECT_EQ(VariantToText(std::int32_t{2147483647}), "2147483647");
    EXPECT_EQ(VariantToText(std::int64_t{-5000000000}), "-5000000000");
    // A float is expected with one decimal and a double with two, both with a point, whereas an
    // Amount has the decimal comma and grouped thousands.
    EXPECT_EQ(VariantToText(1.25f), "1.2");
    EXPECT_EQ(VariantToText(2.345), "2.35");
    EXPECT_EQ(VariantToText(A(12345678912)), "1 234 567,89");
    EXPECT_EQ(VariantToText(Amount::Null()), "-");
    EXPECT_EQ(VariantToText(Date::FromYmd(2006, 3, 5)), "05.03.2006");
    EXPECT_EQ(VariantToText(std::string("Příliš žluťoučký")), "Příliš žluťoučký");
    EXPECT_EQ(VariantToText(VariantBool{-1}), "ano");
    EXPECT_EQ(VariantToText(VariantBool{0}), "ne");
    EXPECT_EQ(VariantToText(VariantBool{1}), "ne");  // only -1 is true
}

// The length of a value's text, counted without the text, at the edges where
// a count of its own could go wrong: signs, the widest integers, rounding
// that adds a digit or drops the sign, groups of thousands, days with short
// years or none, floats the formatter writes long or as words, and letters
// of more than one byte.
TEST(VariantTextLengthTest, IsTheLengthOfTheText) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // Neighbouring amounts sit on either side of a change in length: -49 gives "0,00" but -50
    // gives "-0,01", and 999999999949 gives "99 999 999,99" but one more gives "100 000 000,00".
    // The Null amount with the count 12345 checks that the length follows the status and not the
    // leftover count.
    const Variant values[] = {
        VariantEmpty{},
        VariantNull{},
        std::int16_t{0},
        std::int16_t{-32768},
        std::int16_t{9},
        std::int16_t{10},
        std::int32_t{-2147483647 - 1},
        std::int32_t{2147483647},
        std::int64_t{min},
        std::int64_t{max},
        std::int64_t{-1},
        1.25f,
        -0.0f,
        1e30f,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::quiet_NaN(),
        2.345,
        -0.001,
        1e300,
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        A(0),
        A(-49),
        A(-50),
        A(9999950),
        A(99999949),
        A(999999999949),
        A(999999999950),
        A(12345678912),
        A(-12345678912),
        A(max),
        A(min),
        Amount::Invalid(),
        Amount::Null(),
        Amount{12345, AmountStatus::Null},
        Date(),
        Date::FromYmd(1, 1, 1),
        Date::FromYmd(99, 12, 31),
        Date::FromYmd(999, 2, 3),
        Date::FromYmd(2006, 3, 5),
        Date::FromYmd(9999, 12, 31),
        std::string(),
        std::string("Příliš žluťoučký kůň"),
        VariantBool{-1},
        VariantBool{0},
        VariantBool{1},
    };
    for (const Variant& value : values) {
        const std::string text = VariantToText(value);
        SCOPED_TRACE(text);
        // size() counts bytes, so the accented Czech letters count as more than one. VariantToText
        // is the reference here, so this finds a disagreement between the two functions, not a
        // wrong text.
        EXPECT_EQ(VariantTextLength(value), text.size());
    }
}

}  // namespace
}  // namespace brisvale
