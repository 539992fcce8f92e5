#include "common/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <stdexcept>

namespace brisvale {

namespace {

// One iconv conversion, closed when the object goes.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == Invalid()) {
            throw std::runtime_error(std::string("no text conversion from ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts bytes; whenever the input cannot be converted, appends
    // replacement and skips what skipLength says (at least one byte).
    template <typename SkipLength>
    std::string Convert(std::string_view bytes, std::string_view replacement, SkipLength skipLength) {
        std::string out;
        out.reserve(bytes.size() * 2);
        // iconv's input pointer is not const in its interface; it never
        // writes through it.
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char buffer[512];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
                out.append(replacement);
                const std::size_t skip =
                    inLeft == 0 ? 0 : std::clamp<std::size_t>(skipLength(std::string_view(in, inLeft)), 1, inLeft);
                in += skip;
                inLeft -= skip;
                iconv(handle_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t handle_;
};

bool IsAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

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

}  // namespace

std::string DecodeCp1250(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    Converter converter("UTF-8", "CP1250");
    return converter.Convert(bytes, "\xEF\xBF\xBD", [](std::string_view) { return std::size_t{1}; });
}

std::string EncodeCp1250(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    Converter converter("CP1250", "UTF-8");
    return converter.Convert(utf8, "?", [](std::string_view rest) { return Utf8SequenceLength(rest); });
}

}  // namespace brisvale
