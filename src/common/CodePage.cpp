#include "common/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace brisvale {

struct TextConverter::Handle {
    explicit Handle(iconv_t opened) : descriptor(opened) {}
    ~Handle() { iconv_close(descriptor); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    iconv_t descriptor;
};

namespace {

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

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

std::size_t SkipOneByte(std::string_view) { return 1; }

std::optional<TextConverter> TextConverter::Open(const char* to, const char* from) {
    const iconv_t descriptor = iconv_open(to, from);
    if (descriptor == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) return std::nullopt;
    return TextConverter(std::make_unique<Handle>(descriptor));
}

TextConverter::TextConverter(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
TextConverter::~TextConverter() = default;
TextConverter::TextConverter(TextConverter&& other) noexcept = default;
TextConverter& TextConverter::operator=(TextConverter&& other) noexcept = default;

std::string TextConverter::Convert(std::string_view bytes, std::string_view replacement, SkipLength skipLength) {
    std::string out;
    ConvertInto(bytes, out, replacement, skipLength != nullptr ? skipLength : SkipOneByte);
    return out;
}

std::optional<std::string> TextConverter::ConvertExactly(std::string_view bytes) {
    std::string out;
    if (!ConvertInto(bytes, out, {}, nullptr)) return std::nullopt;
    return out;
}

bool TextConverter::ConvertInto(std::string_view bytes, std::string& out, std::string_view replacement,
                                SkipLength skipLength) {
    const iconv_t descriptor = handle_->descriptor;
    out.reserve(out.size() + bytes.size() * 2);
    // A conversion that stopped at bad input elsewhere may have left a shift
    // state behind.
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    // iconv's input pointer is not const in its interface; it never writes
    // through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[512];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(descriptor, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == kFailed && error != E2BIG) {
            if (skipLength == nullptr) return false;
            out.append(replacement);
            const std::size_t skip =
                inLeft == 0 ? 0 : std::clamp<std::size_t>(skipLength(std::string_view(in, inLeft)), 1, inLeft);
            in += skip;
            inLeft -= skip;
            iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // A stateful encoding may owe a sequence that returns to the initial
    // state.
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(descriptor, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return result != kFailed || skipLength != nullptr;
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
