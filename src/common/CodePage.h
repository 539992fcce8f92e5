// Text in other encodings than UTF-8: code page 1250, the code page of
// Money's INI files, and the code pages of xBase tables. Inside the program
// all text is UTF-8. The conversions themselves are the system's
// (TextConverter of System.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/System.h"

namespace brisvale {

// U+FFFD in UTF-8, the character that stands for one that could not be read.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Whether every byte is below 0x80. Such text reads the same in UTF-8 and in
// every code page built on ASCII, so it needs no conversion between them.
bool IsAscii(std::string_view bytes);

// A skip length for TextConverter::Convert: always one byte.
std::size_t SkipOneByte(std::string_view rest);

// The UTF-8 form of bytes in code page 1250. A byte that has no character in
// the code page (0x81, 0x83, 0x88, 0x90, 0x98) becomes U+FFFD, so a damaged
// text still reads. Throws std::runtime_error only when the system offers no
// conversion from code page 1250 at all.
std::string DecodeCp1250(std::string_view bytes);

// The code page 1250 form of UTF-8 text. A character the code page lacks, and
// a byte that is not valid UTF-8, becomes '?'. Throws std::runtime_error only
// when the system offers no conversion to code page 1250 at all.
std::string EncodeCp1250(std::string_view utf8);

// Text of a single-byte code page decoded to UTF-8 by table: the form of
// each of the 256 bytes is taken once from the system's conversion, so a
// table of a million records does not call the system for every field.
class SingleByteDecoder {
public:
    // The table of toUtf8, a conversion to UTF-8 from a code page with one
    // byte per character (the caller knows which code pages are; a lead byte
    // of a code page of several bytes converts on its own to U+FFFD and
    // cannot be told from an undefined byte). Nothing when some byte does not
    // convert to one character. A byte that has no character in the code page
    // decodes as U+FFFD.
    static std::optional<SingleByteDecoder> From(TextConverter& toUtf8);

    // The UTF-8 form of bytes, as toUtf8 would convert them byte by byte.
    std::string Decode(std::string_view bytes) const;

private:
    SingleByteDecoder() = default;

    static constexpr std::size_t kMaxForm = 4;  // the longest UTF-8 sequence
    std::array<std::array<char, kMaxForm>, 256> forms_{};
    std::array<std::uint8_t, 256> lengths_{};
};

}  // namespace brisvale
