// Text in other encodings than UTF-8: code page 1250, the code page of
// Money's INI files, and the code pages of xBase tables. Inside the program
// all text is UTF-8.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brisvale {

// U+FFFD in UTF-8, the character that stands for one that could not be read.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Whether every byte is below 0x80. Such text reads the same in UTF-8 and in
// every code page built on ASCII, so it needs no conversion between them.
bool IsAscii(std::string_view bytes);

// A skip length for TextConverter::Convert: always one byte.
std::size_t SkipOneByte(std::string_view rest);

// One iconv conversion between two encodings, closed when the object goes.
// Each call converts its bytes on their own: the conversion starts from the
// initial shift state and ends back in it. A moved-from converter may only be
// assigned or destroyed.
class TextConverter {
public:
    // Given the rest of the input from the point where it cannot be
    // converted, how many bytes to pass over (taken as at least one).
    using SkipLength = std::size_t (*)(std::string_view rest);

    // The conversion from encoding from to encoding to, both iconv names;
    // nothing when the system offers no such conversion.
    static std::optional<TextConverter> Open(const char* to, const char* from);

    ~TextConverter();
    TextConverter(TextConverter&& other) noexcept;
    TextConverter& operator=(TextConverter&& other) noexcept;
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    // bytes in the target encoding, so that a damaged text still converts:
    // wherever the input cannot be converted (a sequence invalid in the
    // source encoding, a character the target lacks, a sequence cut off at
    // the end), replacement is appended and skipLength (one byte when null)
    // says how much input it stands for.
    std::string Convert(std::string_view bytes, std::string_view replacement, SkipLength skipLength = SkipOneByte);

    // bytes in the target encoding, or nothing when any of them cannot be
    // converted.
    std::optional<std::string> ConvertExactly(std::string_view bytes);

private:
    struct Handle;
    explicit TextConverter(std::unique_ptr<Handle> handle);

    // Appends the conversion of bytes to out. With skipLength it replaces
    // what it cannot convert and returns true; without, it stops there and
    // returns false.
    bool ConvertInto(std::string_view bytes, std::string& out, std::string_view replacement, SkipLength skipLength);

    std::unique_ptr<Handle> handle_;
};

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
