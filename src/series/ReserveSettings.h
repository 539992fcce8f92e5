// The reserve ("Minimální rezerva") in the settings file: its own section
// "Rezerva", key "Castka", the amount in its Czech text form ("50 000,00").
// The reserve lives apart from the series' section, so writing it never
// touches a line the series settings or the agenda folder own.
#pragma once

#include <filesystem>
#include <string>

#include "common/Amount.h"

namespace brisvale {

// The reserve the settings file holds; a valid 0 (no reserve) when the file,
// the section or the key is missing, or the value is no amount (ParseAmount).
Amount ReadReserve(const std::filesystem::path& file);

// The text under which reserve is stored: two decimals when it has no more,
// else four (FormatAmount), so that reading it back gives the same amount.
// A reserve that is not a valid amount is stored as 0.
std::string ReserveText(Amount reserve);

// Stores reserve (ReserveText) in the settings file, changing only the one
// line of the key, or adding the key, or the section at the end of the file.
// False when the file could not be written; it is then as it was.
bool WriteReserve(const std::filesystem::path& file, Amount reserve);

}  // namespace brisvale
