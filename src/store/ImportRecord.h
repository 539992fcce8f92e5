// The day of the last import run that committed, as the settings file keeps
// it: its own section "Import", key "Datum", the day as "YYYY-MM-DD". The
// printed report names it; the program writes it after each run it made.
#pragma once

#include <filesystem>

#include "common/Date.h"

namespace brisvale {

// The day the settings file holds; an invalid Date when the file, the
// section or the key is missing, or the value is no day.
Date ReadLastImportDay(const std::filesystem::path& file);

// Stores day, changing only the one line of the key (or adding the key, or
// the section at the end of the file). False when the file could not be
// written (it is then as it was) or day is invalid.
bool WriteLastImportDay(const std::filesystem::path& file, const Date& day);

}  // namespace brisvale
