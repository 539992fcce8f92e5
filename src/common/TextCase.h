// Comparison of UTF-8 text without regard to letter case, for the letters
// Czech (and its neighbours) write with: ASCII, Latin-1 and Latin Extended-A;
// and the narrower ASCII-only comparison of the local database.
#pragma once

#include <string>
#include <string_view>

namespace brisvale {

// text with those letters in lower case; other characters and invalid
// UTF-8 bytes stay as they are.
std::string FoldCase(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// True when a and b differ at most in the case of ASCII letters; every other
// byte must match exactly. This is how the local database compares the
// account codes (SQLite's NOCASE), so code that groups rows the database
// grouped must compare them this way, not with EqualsIgnoringCase.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// One ASCII letter in the other case; every other byte as it is. Unlike
// std::tolower these never depend on the process's locale.
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// text with its ASCII letters in lower or upper case.
std::string AsciiLowerText(std::string_view text);
std::string AsciiUpperText(std::string_view text);

}  // namespace brisvale
