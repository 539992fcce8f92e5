/*
 * Formats a Variant by visiting it with a set of lambdas, one for each alternative and taking
 * exactly its type, so that no value reaches its text through an implicit conversion.
 */
#include "common/Variant.h"

#include <cstdio>

namespace brisvale {

namespace {

// Joins the lambdas into one object; the using declaration puts their call operators into a single
// overload set for std::visit.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Clang before 17 deduces no template arguments for an aggregate by itself.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// The format must fit the type of value exactly. snprintf cuts the text at 63 characters; the
// longest 64-bit integer needs 20, sign included.
std::string Printf(const char* format, auto value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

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
