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

std::optional<SingleByteDecoder> SingleByteDecoder::From(TextConverter& toUtf8) {
    SingleByteDecoder decoder;
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const char input = static_cast<char>(byte);
        const std::string form = toUtf8.Convert(std::string_view(&input, 1), kReplacementCharacter, SkipOneByte);
        // One character: a lead byte and as many continuation bytes as it announces.
        if (form.empty() || form.size() > kMaxForm || Utf8SequenceLength(form) != form.size()) return std::nullopt;
        std::copy(form.begin(), form.end(), decoder.forms_[byte].begin());
        decoder.lengths_[byte] = static_cast<std::uint8_t>(form.size());
    }
    return decoder;
}

std::string SingleByteDecoder::Decode(std::string_view bytes) const {
    if (IsAscii(bytes)) return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(forms_[byte].data(), lengths_[byte]);
    }
    return text;
}

}  // namespace brisvale
