#include "import/MoneyValues.h"

#include <cmath>
#include <limits>
#include <string>

namespace brisvale {

namespace {

__extension__ typedef unsigned __int128 UInt128;

// The nearest ten-thousandth of units, halves away from zero, worked out
// from the double's exact binary value. Amount::FromDouble rounds the
// product units × 10000 to a double first, which near the ends of the range
// (where a double's step exceeds a ten-thousandth many times over) moves an
// amount the double holds exactly by up to several hundred ten-thousandths.
// Invalid for NaN, the infinities and values beyond the 64-bit range.
Amount ExactAmountOfDouble(double units) {
    if (!std::isfinite(units)) return Amount::Invalid();
    if (units == 0) return Amount::FromTenThousandths(0);
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(units), &exponent);  // in [0.5, 1)
    if (exponent > 64) return Amount::Invalid();
    // |units| = mantissa × 2^shift, the mantissa exact in 53 bits.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;
    UInt128 scaled = UInt128{mantissa} * static_cast<UInt128>(Amount::kScale);  // below 2^67
    if (shift >= 0) {
        scaled <<= shift;  // below 2^78
    } else if (shift < -68) {
        return Amount::FromTenThousandths(0);  // less than half a ten-thousandth
    } else {
        const int drop = -shift;
        const UInt128 rest = scaled & ((UInt128{1} << drop) - 1);
        scaled >>= drop;
        if (rest >= (UInt128{1} << (drop - 1))) ++scaled;
    }
    const UInt128 limit = units < 0 ? UInt128{1} << 63 : (UInt128{1} << 63) - 1;
    if (scaled > limit) return Amount::Invalid();
    const auto magnitude = static_cast<std::uint64_t>(scaled);
    // Two's complement: 0 - magnitude is the negative value, 2^63 included.
    return Amount::FromTenThousandths(units < 0 ? static_cast<std::int64_t>(0 - magnitude)
                                                : static_cast<std::int64_t>(magnitude));
}

}  // namespace

Amount MoneyAmount(const Variant& value) {
    if (const auto* a = std::get_if<Amount>(&value)) return a->IsValid() ? *a : Amount::Invalid();
    if (const auto* d = std::get_if<double>(&value)) return ExactAmountOfDouble(*d);
    if (const auto* f = std::get_if<float>(&value)) return ExactAmountOfDouble(static_cast<double>(*f));
    if (const auto* i = std::get_if<std::int32_t>(&value)) return Amount::FromTenThousandths(std::int64_t{*i} * 10000);
    if (const auto* i = std::get_if<std::int16_t>(&value)) return Amount::FromTenThousandths(std::int64_t{*i} * 10000);
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10000;
        return *i > kLimit || *i < -kLimit ? Amount::Invalid() : Amount::FromTenThousandths(*i * 10000);
    }
    if (const auto* b = std::get_if<VariantBool>(&value))
        return Amount::FromTenThousandths(std::int64_t{b->raw} * 10000);
    if (const auto* s = std::get_if<std::string>(&value)) {
        const std::optional<Amount> parsed = ParseAmount(*s);
        return parsed ? *parsed : Amount::Invalid();
    }
    return Amount::Invalid();
}

bool MoneyFlagSet(const Variant& value) {
    if (IsNullOrEmpty(value)) return false;
    if (const auto* s = std::get_if<std::string>(&value)) {
        const std::optional<Amount> number = ParseAmount(*s);
        return number ? number->value != 0 : !s->empty();
    }
    const Amount amount = MoneyAmount(value);
    return amount.IsValid() && amount.value != 0;
}

bool MoneyIsTrueValue(const Variant& value) {
    if (const auto* b = std::get_if<VariantBool>(&value)) return b->raw == -1;
    if (std::holds_alternative<std::string>(value) || IsNullOrEmpty(value)) return false;
    const Amount amount = MoneyAmount(value);
    return amount.IsValid() && amount.value == -10000;
}

bool MoneyHasDate(const Variant& value) {
    if (const auto* d = std::get_if<Date>(&value)) return d->IsValid();
    return !IsNullOrEmpty(value);
}

std::int32_t MoneyInteger(const Variant& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    if (const auto* i = std::get_if<std::int16_t>(&value)) return *i;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return *i >= INT32_MIN && *i <= INT32_MAX ? static_cast<std::int32_t>(*i) : 0;
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return std::isfinite(*d) && *d >= INT32_MIN && *d <= INT32_MAX ? static_cast<std::int32_t>(std::lround(*d)) : 0;
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
        try {
            std::size_t used = 0;
            const long number = std::stol(*s, &used);
            return number >= INT32_MIN && number <= INT32_MAX ? static_cast<std::int32_t>(number) : 0;
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

}  // namespace brisvale
