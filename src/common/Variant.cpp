#include "common/Variant.h"

#include <algorithm>
#include <cstdio>

namespace brisvale {

namespace {

// What Printf writes at most, its terminating zero included; a longer
// number (a double of 1e300) is cut to it.
constexpr std::size_t kPrintfBuffer = 64;

std::string Printf(const char* format, auto value) {
    char buffer[kPrintfBuffer];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The length of Printf(format, value), cut as Printf cuts it.
std::size_t PrintfLength(const char* format, double value) {
    const int length = std::snprintf(nullptr, 0, format, value);
    return length > 0 ? std::min(static_cast<std::size_t>(length), kPrintfBuffer - 1) : 0;
}

// The decimal digits of an integer and its minus sign.
std::size_t IntegerLength(std::int64_t value) {
    // Magnitude in unsigned form, so that the most negative value is exact too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::size_t length = value < 0 ? 2 : 1;
    for (; magnitude >= 10; magnitude /= 10) ++length;
    return length;
}

}  // namespace

std::size_t VariantTextLength(const Variant& value) {
    return std::visit(Overloaded{
                          [](VariantEmpty) { return std::size_t{0}; },
                          [](VariantNull) { return std::size_t{0}; },
                          [](std::int16_t v) { return IntegerLength(v); },
                          [](std::int32_t v) { return IntegerLength(v); },
                          [](std::int64_t v) { return IntegerLength(v); },
                          // Floating numbers are rare in lists; their digits,
                          // infinities and NaN are left to the formatter.
                          [](float v) { return PrintfLength("%.1f", static_cast<double>(v)); },
                          [](double v) { return PrintfLength("%.2f", v); },
                          [](const Amount& v) { return FormatAmountLength(v, kUnitHundredth); },
                          [](const Date& v) { return FormatDateLength(v); },
                          [](const std::string& v) { return v.size(); },
                          [](VariantBool v) { return std::size_t{v.IsTrue() ? 3u : 2u}; },
                      },
                      value);
}

std::string VariantToText(const Variant& value) {
    return std::visit(Overloaded{
                          [](VariantEmpty) { return std::string(); },
                          [](VariantNull) { return std::string(); },
                          [](std::int16_t v) { return Printf("%hd", v); },
                          [](std::int32_t v) { return Printf("%d", v); },
                          [](std::int64_t v) { return Printf("%lld", static_cast<long long>(v)); },
                          [](float v) { return Printf("%.1f", static_cast<double>(v)); },
                          [](double v) { return Printf("%.2f", v); },
                          [](const Amount& v) { return FormatAmount(v, kUnitHundredth); },
                          [](const Date& v) { return FormatDate(v); },
                          [](const std::string& v) { return v; },
                          [](VariantBool v) { return std::string(v.IsTrue() ? "ano" : "ne"); },
                      },
                      value);
}

}  // namespace brisvale
