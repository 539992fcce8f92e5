// Money values: a signed count of ten-thousandths of the currency unit with a
// status, the exact arithmetic the summary engine uses, rounding to a display
// unit, and the Czech text forms (decimal comma, spaces between thousands).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brisvale {

enum class AmountStatus { Valid, Invalid, Null };

struct Amount {
    std::int64_t value = 0;  // ten-thousandths of the currency unit
    AmountStatus status = AmountStatus::Valid;

    static constexpr std::int64_t kScale = 10000;

    static constexpr Amount FromTenThousandths(std::int64_t v) { return Amount{v, AmountStatus::Valid}; }
    static constexpr Amount Invalid() { return Amount{0, AmountStatus::Invalid}; }
    static constexpr Amount Null() { return Amount{0, AmountStatus::Null}; }

    // Nearest ten-thousandth of a floating value, halves away from zero.
    // NaN and values outside the 64-bit range give an invalid Amount.
    static Amount FromDouble(double units);

    constexpr bool IsValid() const { return status == AmountStatus::Valid; }
    double ToDouble() const { return static_cast<double>(value) / kScale; }

    friend constexpr bool operator==(const Amount&, const Amount&) = default;
};

// Display units, as counts of ten-thousandths.
inline constexpr std::int64_t kUnitHundredth = 100;
inline constexpr std::int64_t kUnitTenth = 1000;
inline constexpr std::int64_t kUnitWhole = 10000;

// A valid zero for an Amount that is invalid or null, the Amount itself otherwise.
Amount AmountOrZero(Amount a);

// a + b on the raw counts; nullopt when the sum lies outside the 64-bit
// range, which a caller must report rather than store. Statuses are not
// looked at: the caller adds valid amounts.
std::optional<Amount> AddAmounts(Amount a, Amount b);

// a × b / 10000 on the raw counts, truncated toward zero, valid whatever the
// statuses of a and b. The intermediate product is 128-bit, so the result is
// exact whenever it fits 64 bits; a result that does not fit is invalid,
// never a wrapped number.
Amount MulAmount(Amount a, Amount b);

// 0 when b is zero, otherwise a × 10000 / b truncated toward zero; valid,
// except that a result outside the 64-bit range is invalid.
Amount DivAmount(Amount a, Amount b);

// Rounds a count of ten-thousandths to a multiple of unit, halves away from
// zero; unit 0 leaves the value unchanged. Status is kept, except that a
// result outside the 64-bit range is invalid.
Amount RoundAmount(Amount value, std::int64_t unit);

// "-" for an amount that is not valid; otherwise the value rounded to unit,
// written with a decimal comma, as many decimals as the unit has (none for a
// whole unit or more) and a space between groups of three digits of the whole
// part. The whole part is written in full 64-bit range.
std::string FormatAmount(Amount value, std::int64_t unit);

// FormatAmount(value, unit).size(), counted without writing the text: for
// code that compares the lengths of many amounts and shows few of them.
std::size_t FormatAmountLength(Amount value, std::int64_t unit);

// Reads an amount typed by the user in the Czech form: optional minus sign,
// digits with optional single spaces (also no-break spaces) between groups of
// three, optional decimal comma followed by at most four digits. Surrounding
// blanks are ignored. Anything else, an empty text or a value out of range
// gives nullopt, never zero. Every text FormatAmount writes for a valid
// amount reads back, the ends of the 64-bit range included.
std::optional<Amount> ParseAmount(std::string_view text);

}  // namespace brisvale
