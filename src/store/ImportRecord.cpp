/*
 * Keeps one day as text under a fixed section and key, the writer cutting it to the ten characters
 * the reader insists on.
 */
#include "store/ImportRecord.h"

#include <string>

#include "common/ProfileFile.h"

namespace brisvale {

namespace {

constexpr char kSection[] = "Import";
constexpr char kKey[] = "Datum";

}  // namespace

Date ReadLastImportDay(const std::filesystem::path& file) {
    const std::string text = ReadProfileString(file, kSection, kKey, "");
    // A missing key arrives as "" and ends here too.
    if (text.size() != 10) return Date();
    return Date::FromIsoText(text);
}

bool WriteLastImportDay(const std::filesystem::path& file, const Date& day) {
    if (!day.IsValid()) return false;
    return WriteProfileString(file, kSection, kKey, day.ToSqlText().substr(0, 10));
}

}  // namespace brisvale
