#include "import/MoneyValues.h"

#include <cmath>
#include <limits>
#include <string>

namespace brisvale {

Amount MoneyAmount(const Variant& value) {
    if (const auto* a = std::get_if<Amount>(&value)) return a->IsValid() ? *a : Amount::Invalid();
    if (const auto* d = std::get_if<double>(&value)) return Amount::FromDouble(*d);
    if (const auto* f = std::get_if<float>(&value)) return Amount::FromDouble(static_cast<double>(*f));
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
