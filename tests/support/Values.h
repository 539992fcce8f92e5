// Amounts and days written in tests as people write them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "common/Amount.h"
#include "common/Date.h"

namespace brisvale::test {

// An amount written the Czech way, "1 234,565"; throws for text that is none.
inline Amount A(std::string_view text) {
    const std::optional<Amount> amount = ParseAmount(text);
    if (!amount) throw std::invalid_argument(std::string(text));
    return *amount;
}

// A day written "YYYY-MM-DD"; throws for text that is none.
inline Date D(std::string_view iso) {
    const Date day = Date::FromIsoText(iso);
    if (!day.IsValid()) throw std::invalid_argument(std::string(iso));
    return day;
}

}  // namespace brisvale::test
