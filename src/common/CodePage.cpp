#include "common/CodePage.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace brisvale {

namespace {

// The length of the UTF-8 sequence that starts text, as its lead byte
// announces it; 1 for a byte that cannot start a sequence.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = lead < 0xF0 ? 3 : 1;
    } else if (lead >= 0xC2) {
        length = 2;
    }
    // An incomplete sequence ends at the first byte that does not continue it.
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return i;
    }
    return length;
}

TextConverter OpenOrThrow(const char* to, const char* from) {
    std::optional<TextConverter> converter = TextConverter::Open(to, from);
    if (!converter) {
        throw std::runtime_error(std::string("no text conversion from ") + from + " to " + to);
    }
    return std::move(*converter);
}

}  // namespace

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::size_t SkipOneByte(std::string_view) {
    return 1;
}

std::string DecodeCp1250(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    return OpenOrThrow("UTF-8", "CP1250").Convert(bytes, kReplacementCharacter);
}

std::string EncodeCp1250(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    return OpenOrThrow("CP1250", "UTF-8").Convert(utf8, "?", Utf8SequenceLength);
}

}  // namespace brisvale
