// Text in code page 1250, the code page of Money's INI files. Inside the
// program all text is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace brisvale {

// The UTF-8 form of bytes in code page 1250. A byte that has no character in
// the code page (0x81, 0x83, 0x88, 0x90, 0x98) becomes U+FFFD, so a damaged
// text still reads. Throws std::runtime_error only when the system offers no
// conversion from code page 1250 at all.
std::string DecodeCp1250(std::string_view bytes);

// The code page 1250 form of UTF-8 text. A character the code page lacks, and
// a byte that is not valid UTF-8, becomes '?'. Throws std::runtime_error only
// when the system offers no conversion to code page 1250 at all.
std::string EncodeCp1250(std::string_view utf8);

}  // namespace brisvale
