// A field value as the data layers hand it over: empty, null, integers of
// three widths, floats, currency, a day, text or a boolean. VariantToText is
// the one rule by which any such value becomes display text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "common/Amount.h"
#include "common/Date.h"

namespace brisvale {

struct VariantEmpty {
    friend bool operator==(VariantEmpty, VariantEmpty) { return true; }
};
struct VariantNull {
    friend bool operator==(VariantNull, VariantNull) { return true; }
};
// A boolean as the data layers store it: -1 is true, 0 false; any other raw
// value is kept as it is and does not count as true.
struct VariantBool {
    std::int16_t raw = 0;
    static VariantBool From(bool b) { return VariantBool{static_cast<std::int16_t>(b ? -1 : 0)}; }
    bool IsTrue() const { return raw == -1; }
    friend bool operator==(VariantBool, VariantBool) = default;
};

using Variant = std::variant<VariantEmpty, VariantNull, std::int16_t, std::int32_t, std::int64_t, float, double, Amount,
                             Date, std::string, VariantBool>;

inline bool IsNullOrEmpty(const Variant& v) {
    return std::holds_alternative<VariantEmpty>(v) || std::holds_alternative<VariantNull>(v);
}

// A visitor made of lambdas, one per alternative: std::visit(Overloaded{...}, v).
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Clang before 17 deduces no template arguments for an aggregate by itself.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// Display text of a value: "%hd", "%d" and "%lld" for the integers, "%.1f" for
// a float, "%.2f" for a double, FormatAmount with two decimals for currency,
// FormatDate for a day, the text itself, "ano" for a true boolean and "ne" for
// any other, empty text for empty and null.
std::string VariantToText(const Variant& value);

// VariantToText(value).size(), in most cases counted without writing the
// text: for code that looks for the longest of many texts (the width a list
// column needs) and shows only a few of them.
std::size_t VariantTextLength(const Variant& value);

}  // namespace brisvale
