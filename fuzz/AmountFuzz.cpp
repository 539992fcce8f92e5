// The amount parser and the amount arithmetic on arbitrary input. Text that
// ParseAmount accepts must come back from FormatAmount unchanged in value, at
// every display unit; the arithmetic on any two counts must neither overflow
// (UndefinedBehaviorSanitizer) nor give a valid result that is wrong.
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "FuzzTarget.h"
#include "common/Amount.h"

namespace {

using brisvale::Amount;

// Compares with RoundAmount's result rather than the amount itself, because a coarser unit drops
// digits that the text cannot give back.
void CheckRoundTrip(Amount amount) {
    using namespace brisvale;
    for (const std::int64_t unit : {std::int64_t{0}, std::int64_t{1}, kUnitHundredth, kUnitTenth, kUnitWhole}) {
        const std::string text = FormatAmount(amount, unit);
        const Amount rounded = RoundAmount(amount, unit);
        // Rounding can leave no valid amount; the text must then be a bare dash, and there is no
        // value to read back.
        if (!rounded.IsValid()) {
            fuzz::FuzzCheck(text == "-", "an amount that cannot be rounded is written as -");
            continue;
        }
        const std::optional<Amount> back = ParseAmount(text);
        fuzz::FuzzCheck(back.has_value(), "what FormatAmount writes, ParseAmount reads");
        fuzz::FuzzCheck(back->value == rounded.value, "and reads it as the rounded amount");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brisvale;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<Amount> parsed = ParseAmount(text)) {
        fuzz::FuzzCheck(parsed->IsValid(), "a parsed amount is valid");
        CheckRoundTrip(*parsed);
    }

    // The arithmetic needs two 8-byte counts, so a shorter input exercises the parser alone.
    if (size < 16) return 0;
    std::int64_t a = 0;
    std::int64_t b = 0;
    // Copied bytewise because data need not be aligned for a 64-bit read.
    std::memcpy(&a, data, sizeof a);
    std::memcpy(&b, data + 8, sizeof b);
    const Amount x = Amount::FromTenThousandths(a);
    const Amount y = Amount::FromTenThousandths(b);
    CheckRoundTrip(x);

    // 128 bits hold every sum and product of two 64-bit counts, so the expected results below are
    // exact before fits tests them.
    __extension__ typedef __int128 Int128;
    const auto fits = [](Int128 v) {
        return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
    };
    const std::optional<Amount> sum = AddAmounts(x, y);
    fuzz::FuzzCheck(sum.has_value() == fits(Int128{a} + b), "AddAmounts refuses exactly the sums that do not fit");
    // The 64-bit a + b cannot overflow here: the check above aborts if a sum is returned that does
    // not fit.
    if (sum) fuzz::FuzzCheck(sum->value == a + b, "AddAmounts adds");

    // Integer division truncates toward zero, so an exact product of -7.5 ten-thousandths must
    // come out as -7.
    const Int128 product = Int128{a} * b / Amount::kScale;
    const Amount mul = MulAmount(x, y);
    fuzz::FuzzCheck(mul.IsValid() == fits(product), "MulAmount is valid exactly when the product fits");
    if (mul.IsValid()) fuzz::FuzzCheck(mul.value == static_cast<std::int64_t>(product), "MulAmount multiplies");

    const Amount div = DivAmount(x, y);
    if (b == 0) {
        fuzz::FuzzCheck(div == Amount::FromTenThousandths(0), "DivAmount by zero is zero");
    } else {
        // Scaling before dividing keeps the fraction: counts 1 and 2 give kScale / 2, not 0.
        const Int128 quotient = Int128{a} * Amount::kScale / b;
        fuzz::FuzzCheck(div.IsValid() == fits(quotient), "DivAmount is valid exactly when the quotient fits");
        if (div.IsValid()) fuzz::FuzzCheck(div.value == static_cast<std::int64_t>(quotient), "DivAmount divides");
    }
    return 0;
}
