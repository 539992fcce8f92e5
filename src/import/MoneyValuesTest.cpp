// How the import reads amounts from Money's numbers: doubles to the nearest
// ten-thousandth of their exact value, and numbers the program cannot hold
// as invalid, which the import then refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "import/MoneyValues.h"

namespace brisvale {
namespace {

struct AmountCase {
    const char* name;
    Variant value;
    std::optional<std::int64_t> expected;  // ten-thousandths; nullopt: invalid
};

void PrintTo(const AmountCase& c, std::ostream* out) {
    *out << c.name;
}

class MoneyAmountTest : public testing::TestWithParam<AmountCase> {};

TEST_P(MoneyAmountTest, GivesTheNearestTenThousandthOrInvalid) {
    const AmountCase& c = GetParam();
    const Amount amount = MoneyAmount(c.value);
    if (c.expected) {
        EXPECT_TRUE(amount.IsValid());
        EXPECT_EQ(amount.value, *c.expected);
    } else {
        EXPECT_FALSE(amount.IsValid()) << amount.value;
    }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyAmountTest,
    testing::Values(
        AmountCase{"hundredths", 1234.56, 12345600}, AmountCase{"negative_hundredth", -0.01, -100},
        // The double nearest 0.00005 lies just above it.
        AmountCase{"half_a_ten_thousandth_rounds_away_from_zero", 0.00005, 1},
        AmountCase{"negative_half_a_ten_thousandth", -0.00005, -1}, AmountCase{"less_than_half", 0.000049999, 0},
        AmountCase{"smallest_double", 5e-324, 0}, AmountCase{"float", 0.25f, 2500},
        // Held exactly by the double, though its product with 10 000 is not.
        AmountCase{"largest_half_below_the_top", 922337203685477.5, std::int64_t{9223372036854775000}},
        AmountCase{"largest_half_below_the_bottom", -922337203685477.5, std::int64_t{-9223372036854775000}},
        // The next doubles, 922 337 203 685 477,625 either way, leave the range.
        AmountCase{"just_above_the_top", 922337203685477.625, std::nullopt},
        AmountCase{"just_below_the_bottom", -922337203685477.625, std::nullopt}, AmountCase{"1e15", 1e15, std::nullopt},
        AmountCase{"1e308", 1e308, std::nullopt}, AmountCase{"infinity", kInfinity, std::nullopt},
        AmountCase{"minus_infinity", -kInfinity, std::nullopt},
        AmountCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        AmountCase{"largest_whole_units", std::int64_t{922337203685477}, std::int64_t{9223372036854770000}},
        AmountCase{"smallest_whole_units", std::int64_t{-922337203685477}, std::int64_t{-9223372036854770000}},
        AmountCase{"whole_units_beyond", std::int64_t{922337203685478}, std::nullopt},
        AmountCase{"currency_at_the_bottom", Amount::FromTenThousandths(std::numeric_limits<std::int64_t>::min()),
                   std::numeric_limits<std::int64_t>::min()},
        AmountCase{"null", VariantNull{}, std::nullopt}),
    [](const testing::TestParamInfo<AmountCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace brisvale
