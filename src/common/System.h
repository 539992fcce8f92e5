// What the operating system provides besides files (Files.h): the user's
// home folder, the calendar day on the local clock, and the conversion of
// text between encodings. The one place besides Files.cpp where the program
// differs between POSIX systems and Windows.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/Date.h"

namespace brisvale {

// The user's home folder: HOME, or when it is unset or empty the home folder
// of the user's account (on Windows USERPROFILE). Empty when none is known.
std::string HomeFolder();

// Today on the local clock.
Date LocalToday();

// Whether the process's standard output, or its standard error, is a
// terminal (a console on Windows) rather than a file or a pipe.
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

// One conversion between two encodings, named as iconv names them ("UTF-8",
// "CP1250", "CP852", "MACINTOSH", ...; on Windows the names of its code
// pages), closed when the object goes. Each call converts its bytes on their
// own: a stateful encoding starts from its initial state and ends back in it.
// A moved-from converter may only be assigned or destroyed.
class TextConverter {
public:
    // Given the rest of the input from the point where it cannot be
    // converted, how many bytes to pass over (taken as at least one).
    using SkipLength = std::size_t (*)(std::string_view rest);

    // The conversion from encoding from to encoding to; nothing when the
    // system offers no such conversion.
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
    std::string Convert(std::string_view bytes, std::string_view replacement, SkipLength skipLength = nullptr);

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

}  // namespace brisvale
