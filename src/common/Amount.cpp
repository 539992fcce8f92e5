// Amount arithmetic works on the raw counts of ten-thousandths so that sums
// and the one product and quotient the program needs are exact.
#include "common/Amount.h"

#include <cmath>
#include <limits>

namespace brisvale {

namespace {
// Products of two counts need 128 bits before they are divided back.
__extension__ typedef __int128 Int128;
}  // namespace

Amount Amount::FromDouble(double units) {
    const double scaled = std::round(units * static_cast<double>(kScale));  // halves away from zero
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(scaled) || scaled >= kLimit || scaled < -kLimit) return Invalid();
    return FromTenThousandths(static_cast<std::int64_t>(scaled));
}

Amount AmountOrZero(Amount a) {
    return a.IsValid() ? a : Amount::FromTenThousandths(0);
}

std::optional<Amount> AddAmounts(Amount a, Amount b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.value, b.value, &sum)) return std::nullopt;
    return Amount::FromTenThousandths(sum);
}

namespace {

// A 128-bit result as an Amount, invalid when it does not fit 64 bits.
Amount FromWide(Int128 value) {
    if (value > std::numeric_limits<std::int64_t>::max() || value < std::numeric_limits<std::int64_t>::min())
        return Amount::Invalid();
    return Amount::FromTenThousandths(static_cast<std::int64_t>(value));
}

}  // namespace

Amount MulAmount(Amount a, Amount b) {
    // |a × b| < 2^126, so the product itself always fits 128 bits.
    const Int128 product = static_cast<Int128>(a.value) * b.value;
    return FromWide(product / Amount::kScale);
}

Amount DivAmount(Amount a, Amount b) {
    if (b.value == 0) return Amount::FromTenThousandths(0);
    const Int128 scaled = static_cast<Int128>(a.value) * Amount::kScale;
    return FromWide(scaled / b.value);
}

Amount RoundAmount(Amount value, std::int64_t unit) {
    if (unit == 0) return value;
    // 128-bit so that adding half a unit near the ends of the range cannot overflow.
    const Int128 v = value.value;
    const Int128 half = unit / 2;
    const Int128 shifted = v >= 0 ? v + half : v - half;
    const Int128 rounded = shifted / unit * unit;
    if (rounded > std::numeric_limits<std::int64_t>::max() || rounded < std::numeric_limits<std::int64_t>::min())
        return Amount::Invalid();
    value.value = static_cast<std::int64_t>(rounded);
    return value;
}

std::string FormatAmount(Amount value, std::int64_t unit) {
    const Amount rounded = RoundAmount(value, unit);
    if (!rounded.IsValid()) return "-";
    const std::int64_t r = rounded.value;
    // Magnitude in unsigned form, so that the most negative count is exact too.
    const std::uint64_t magnitude = r < 0 ? 0 - static_cast<std::uint64_t>(r) : static_cast<std::uint64_t>(r);
    const std::uint64_t whole = magnitude / Amount::kScale;
    const std::uint64_t fraction = magnitude % Amount::kScale;

    int decimals = 0;
    if (unit < Amount::kScale) {
        // Four decimals, less one for every factor ten of the unit above one.
        decimals = 4;
        for (std::int64_t u = unit; u > 1 && u % 10 == 0; u /= 10) --decimals;
    }

    std::string digits = std::to_string(whole);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 8);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }

    std::string text = r < 0 ? "-" : "";
    text += grouped;
    if (decimals > 0) {
        std::string frac = std::to_string(fraction);
        frac.insert(0, 4 - frac.size(), '0');
        text += ',';
        text.append(frac, 0, static_cast<std::size_t>(decimals));
    }
    return text;
}

std::size_t FormatAmountLength(Amount value, std::int64_t unit) {
    const Amount rounded = RoundAmount(value, unit);
    if (!rounded.IsValid()) return 1;
    const std::int64_t r = rounded.value;
    const std::uint64_t magnitude = r < 0 ? 0 - static_cast<std::uint64_t>(r) : static_cast<std::uint64_t>(r);
    std::size_t digits = 1;
    for (std::uint64_t whole = magnitude / Amount::kScale; whole >= 10; whole /= 10) ++digits;
    std::size_t length = (r < 0 ? 1 : 0) + digits + (digits - 1) / 3;
    if (unit < Amount::kScale) {
        std::size_t decimals = 4;
        for (std::int64_t u = unit; u > 1 && u % 10 == 0; u /= 10) --decimals;
        if (decimals > 0) length += 1 + decimals;
    }
    return length;
}

namespace {

// Length of a group separator at text[i]: a space, or a no-break space or
// narrow no-break space in UTF-8, which Czech number formatting uses; 0 otherwise.
std::size_t SeparatorLength(std::string_view text, std::size_t i) {
    if (text[i] == ' ') return 1;
    if (text.substr(i, 2) == "\xC2\xA0") return 2;
    if (text.substr(i, 3) == "\xE2\x80\xAF") return 3;
    return 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<Amount> ParseAmount(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }

    // Whole part: groups of digits; once a separator appears, every later
    // group must have exactly three digits and the first at most three.
    std::string whole;
    std::size_t groupLength = 0;
    std::size_t groups = 1;
    std::size_t firstGroupLength = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] != ',') {
        if (IsDigit(text[i])) {
            whole += text[i];
            ++groupLength;
            ++i;
            continue;
        }
        const std::size_t sep = SeparatorLength(text, i);
        if (sep == 0 || groupLength == 0) return std::nullopt;
        if (groups == 1)
            firstGroupLength = groupLength;
        else if (groupLength != 3)
            return std::nullopt;
        ++groups;
        groupLength = 0;
        i += sep;
    }
    if (whole.empty() || groupLength == 0) return std::nullopt;
    if (groups > 1 && (groupLength != 3 || firstGroupLength > 3)) return std::nullopt;

    std::string fraction;
    if (i < text.size()) {  // text[i] is the decimal comma
        ++i;
        for (; i < text.size(); ++i) {
            if (!IsDigit(text[i])) return std::nullopt;
            fraction += text[i];
        }
        if (fraction.empty() || fraction.size() > 4) return std::nullopt;
    }
    fraction.append(4 - fraction.size(), '0');

    // The magnitude in unsigned form: a negative count reaches one further
    // than a positive one, to the most negative count FormatAmount writes.
    const std::uint64_t kMax =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1u : 0u);
    std::uint64_t count = 0;
    for (char c : whole + fraction) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (count > (kMax - digit) / 10) return std::nullopt;
        count = count * 10 + digit;
    }
    // Two's complement negation in unsigned arithmetic, exact for 2^63 too.
    const std::uint64_t bits = negative ? 0 - count : count;
    return Amount::FromTenThousandths(static_cast<std::int64_t>(bits));
}

}  // namespace brisvale
