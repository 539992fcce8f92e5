// How the import reads Money's values: amounts, flags, the expense mark.
#pragma once

#include "common/Amount.h"
#include "common/Variant.h"

namespace brisvale {

// A value as an amount: currency exactly, integers as whole units, doubles
// to the nearest ten-thousandth of their exact value (halves away from
// zero), text in the Czech form. Invalid for anything else (null, empty, a
// date, text that is no amount) and for a number the 64-bit range of
// ten-thousandths cannot hold (NaN and the infinities included).
Amount MoneyAmount(const Variant& value);

// A flag (Storno, FlagDel, Del) is set when its value is not zero; null,
// empty and empty text are not set.
bool MoneyFlagSet(const Variant& value);

// The expense mark Vydej counts only when it holds the true value -1: a
// logical true or a number equal to -1. A number 1 does not.
bool MoneyIsTrueValue(const Variant& value);

// A date field that holds a day (not null, not empty).
bool MoneyHasDate(const Variant& value);

// A whole number (address numbers): integers as they are, doubles rounded,
// text as a decimal number; 0 for anything else.
std::int32_t MoneyInteger(const Variant& value);

}  // namespace brisvale
