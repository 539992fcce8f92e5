/*
 * Folds case by decoding two-byte UTF-8 sequences by hand, passing each code point through Lower
 * and encoding it again; other bytes go through singly. EqualsIgnoringCase compares two folded
 * copies, while the ASCII comparison works byte by byte without building strings.
 */
#include "common/TextCase.h"

#include <algorithm>

namespace brisvale {

namespace {

char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    // 0xD7 is the multiplication sign; adding 0x20 would turn it into the division sign 0xF7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x100 && c <= 0x137) return c | 1;                // even upper, odd lower
    // Parity flips after 0x138, which lies between the ranges and stays as it is. Ž, 0x17D,
    // becomes 0x17E here by the same rule used further down, while Č, 0x10C, becomes 0x10D by c |
    // 1.
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;  // odd upper, even lower
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string FoldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // Only one- and two-byte sequences hold letters that fold here.
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            // Five bits from the lead byte and six from the next: C4 8C gives 0x100 | 0x0C =
            // 0x10C.
            const char32_t c = (char32_t{b0} & 0x1F) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            AppendUtf8(out, Lower(c));
            i += 2;
        } else {
            // Bytes of longer or broken sequences are copied unchanged, one at a time.
            out += static_cast<char>(b0 < 0x80 ? Lower(b0) : b0);
            ++i;
        }
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return FoldCase(a) == FoldCase(b);
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal would otherwise read past the end of a shorter
    // b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string AsciiLowerText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::string AsciiUpperText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

}  // namespace brisvale
