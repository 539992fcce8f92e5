/*
 * Puts the calls that differ between Windows and POSIX behind one set of functions, with the
 * branch chosen at compile time. Text conversion has two engines, the Windows code page functions
 * and iconv, and each supplies its own Handle, Open and ConvertInto. Convert and ConvertExactly
 * are shared and steer ConvertInto through skipLength: null means stop at the first bad input,
 * anything else means replace it and go on. ConvertInto appends as it goes, so a failed call can
 * leave a partial result in out, which ConvertExactly drops.
 */
#include "common/System.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
#else
#include <iconv.h>
#include <pwd.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace brisvale {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
#ifdef _WIN32
    if (const char* profile = std::getenv("USERPROFILE"); profile && *profile) return profile;
#else
    // The record belongs to the C library and a later getpwuid may overwrite it, so pw_dir is
    // copied into the returned string at once.
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
#endif
    return {};
}

Date LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts years from 1900 and months from 0: 5 March 2024 arrives as 124, 2, 5.
    return Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool StandardOutputIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdout)) != 0;
#else
    return ::isatty(STDOUT_FILENO) != 0;
#endif
}

bool StandardErrorIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return ::isatty(STDERR_FILENO) != 0;
#endif
}

namespace {

// Stands in for a null skipLength in Convert, because ConvertInto would take null as the order to
// stop.
std::size_t OneByte(std::string_view) {
    return 1;
}

}  // namespace

#ifdef _WIN32

// The code page numbers of the conversion: Windows converts through UTF-16.
struct TextConverter::Handle {
    UINT to;
    UINT from;
};

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'a' && x <= 'z' ? x - 'a' + 'A' : x) == (y >= 'a' && y <= 'z' ? y - 'a' + 'A' : y);
           });
}

// The Windows code page of an iconv name: "CPnnn" is code page nnn.
std::optional<UINT> CodePageOfName(std::string_view name) {
    if (SameName(name, "UTF-8")) return CP_UTF8;
    if (SameName(name, "MACINTOSH")) return 10000;
    if (SameName(name, "MAC-CYRILLIC")) return 10007;
    if (SameName(name, "MAC-CENTRALEUROPE")) return 10029;
    // At least one digit must follow "CP"; the bare prefix would otherwise come out as code page
    // 0.
    if (name.size() < 3 || !SameName(name.substr(0, 2), "CP")) return std::nullopt;
    UINT number = 0;
    for (const char c : name.substr(2)) {
        // The bound is tested before multiplying, so number never passes 100,000 * 10 + 9 =
        // 1,000,009 and cannot wrap, however many digits the name has.
        if (c < '0' || c > '9' || number > 100'000) return std::nullopt;
        number = number * 10 + static_cast<UINT>(c - '0');
    }
    return number;
}

// bytes in code page from as UTF-16; nothing when a byte sequence is invalid there.
std::optional<std::wstring> Widen(UINT from, std::string_view bytes) {
    // MultiByteToWideChar reports failure for a length of zero, so empty input has to be answered
    // before the call.
    if (bytes.empty()) return std::wstring();
    // The API takes its length as int. ConvertInto meets this refusal by going on in pieces of at
    // most four bytes.
    if (bytes.size() > INT_MAX) return std::nullopt;
    const int length = static_cast<int>(bytes.size());
    // The first call only measures. MB_ERR_INVALID_CHARS makes bad input fail here instead of
    // being passed over or replaced unnoticed.
    const int wide = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (wide <= 0) return std::nullopt;
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    if (MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, bytes.data(), length, text.data(), wide) != wide) {
        return std::nullopt;
    }
    return text;
}

// UTF-16 text in code page to; nothing when a character has no code there.
std::optional<std::string> Narrow(UINT to, std::wstring_view text) {
    if (text.empty()) return std::string();
    // The cast loses nothing: text comes from Widen, whose length was itself an int.
    const int length = static_cast<int>(text.size());
    // Best-fit mappings ("č" for "c") would write other text than given.
    const DWORD flags = to == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    // For a code page, a missing character is swapped for a default one and the call still
    // succeeds, so usedDefault is what reveals the loss. For UTF-8 the API demands a null pointer
    // here, and the error flag does that work.
    BOOL* const usedDefaultOut = to == CP_UTF8 ? nullptr : &usedDefault;
    const int size = WideCharToMultiByte(to, flags, text.data(), length, nullptr, 0, nullptr, usedDefaultOut);
    if (size <= 0 || usedDefault) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(to, flags, text.data(), length, bytes.data(), size, nullptr, usedDefaultOut) != size ||
        usedDefault) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<TextConverter> TextConverter::Open(const char* to, const char* from) {
    const std::optional<UINT> target = CodePageOfName(to);
    const std::optional<UINT> source = CodePageOfName(from);
    if (!target || !source || !IsValidCodePage(*target) || !IsValidCodePage(*source)) return std::nullopt;
    return TextConverter(std::make_unique<Handle>(Handle{*target, *source}));
}

bool TextConverter::ConvertInto(std::string_view bytes, std::string& out, std::string_view replacement,
                                SkipLength skipLength) {
    const Handle& handle = *handle_;
    // The whole input is tried first. A failure in either step has appended nothing, so the loop
    // below can begin at byte 0 without doubling text.
    if (const std::optional<std::wstring> wide = Widen(handle.from, bytes)) {
        if (const std::optional<std::string> converted = Narrow(handle.to, *wide)) {
            out += *converted;
            return true;
        }
    }
    // Character by character from the first that does not convert: a
    // character is the shortest sequence (of at most four bytes) that the
    // source code page reads.
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::optional<std::string> converted;
        std::size_t length = 0;
        for (std::size_t n = 1; n <= 4 && at + n <= bytes.size() && length == 0; ++n) {
            if (const std::optional<std::wstring> wide = Widen(handle.from, bytes.substr(at, n))) {
                length = n;
                converted = Narrow(handle.to, *wide);
            }
        }
        if (converted) {
            out += *converted;
            at += length;
            continue;
        }
        if (skipLength == nullptr) return false;
        out.append(replacement);
        // At least one byte guarantees that the loop ends; at most the rest keeps at within bytes.
        at += std::clamp<std::size_t>(skipLength(bytes.substr(at)), 1, bytes.size() - at);
    }
    return true;
}

#else

// Owns the descriptor. Copying is forbidden because two owners would close it twice; moving a
// TextConverter hands over only the pointer.
struct TextConverter::Handle {
    explicit Handle(iconv_t opened) : descriptor(opened) {}
    ~Handle() { iconv_close(descriptor); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    iconv_t descriptor;
};

namespace {

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

}  // namespace

std::optional<TextConverter> TextConverter::Open(const char* to, const char* from) {
    const iconv_t descriptor = iconv_open(to, from);
    // iconv_open signals failure with -1 cast to the descriptor type, not with null.
    if (descriptor == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) return std::nullopt;
    return TextConverter(std::make_unique<Handle>(descriptor));
}

bool TextConverter::ConvertInto(std::string_view bytes, std::string& out, std::string_view replacement,
                                SkipLength skipLength) {
    const iconv_t descriptor = handle_->descriptor;
    // Only an estimate to save reallocations; append still grows out when the text needs more.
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
        // Advances in and outPtr and lowers both counts, so after any stop they show exactly what
        // was read and written.
        const std::size_t result = iconv(descriptor, &in, &inLeft, &outPtr, &outLeft);
        // Saved at once, since the append may allocate and change errno.
        const int error = errno;
        // Output made before the stop goes in first, so a replacement lands after the text that
        // preceded the bad input.
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means that buffer is full, and the next round continues from in. Invalid and
        // cut-off sequences both count as bad input.
        if (result == kFailed && error != E2BIG) {
            if (skipLength == nullptr) return false;
            out.append(replacement);
            // std::clamp is undefined when its upper bound is below its lower one, hence the
            // separate case for inLeft of 0.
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
    // All input is used up by now, so a failure to write the closing sequence counts only for an
    // exact conversion.
    return result != kFailed || skipLength != nullptr;
}

#endif

// These members are defined here, after Handle, because unique_ptr needs the complete type to
// destroy it.
TextConverter::TextConverter(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
TextConverter::~TextConverter() = default;
TextConverter::TextConverter(TextConverter&& other) noexcept = default;
TextConverter& TextConverter::operator=(TextConverter&& other) noexcept = default;

std::string TextConverter::Convert(std::string_view bytes, std::string_view replacement, SkipLength skipLength) {
    std::string out;
    ConvertInto(bytes, out, replacement, skipLength != nullptr ? skipLength : OneByte);
    return out;
}

std::optional<std::string> TextConverter::ConvertExactly(std::string_view bytes) {
    std::string out;
    // The empty replacement is never appended: with a null skipLength, ConvertInto returns before
    // reaching it.
    if (!ConvertInto(bytes, out, {}, nullptr)) return std::nullopt;
    return out;
}

}  // namespace brisvale
