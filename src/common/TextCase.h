// Comparison of UTF-8 text without regard to letter case, for the letters
// Czech (and its neighbours) write with: ASCII, Latin-1 and Latin Extended-A.
#pragma once

#include <string>
#include <string_view>

namespace brisvale {

// text with those letters in lower case; other characters and invalid
// UTF-8 bytes stay as they are.
std::string FoldCase(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace brisvale
