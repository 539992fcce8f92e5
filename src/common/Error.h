// The one error type of the database layer and the Money reader, and the one
// message box that shows it. A press of Storno in a progress window is not an
// error: it travels as CancelRequest and is cleaned up without a message.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace brisvale {

class UserInterface;

// Result codes in the 32-bit form the messages print with "%08lx".
namespace result_code {
inline constexpr std::uint32_t kFail = 0x80004005;  // unspecified failure
inline constexpr std::uint32_t kOutOfMemory = 0x8007000E;
inline constexpr std::uint32_t kInvalidArgument = 0x80070057;
inline constexpr std::uint32_t kFileNotFound = 0x80070002;
inline constexpr std::uint32_t kPathNotFound = 0x80070003;
inline constexpr std::uint32_t kAccessDenied = 0x80070005;
inline constexpr std::uint32_t kDiskFull = 0x80070070;
inline constexpr std::uint32_t kOverflow = 0x8002000A;  // a value out of the present range
// Codes of the local database: kDatabaseBase plus SQLite's extended result
// code. They have no system text and so read "IDispatch error #n".
inline constexpr std::uint32_t kDatabaseBase = 0x80040200;
}  // namespace result_code

class Error : public std::exception {
public:
    // reason is the system's text for code (SystemTextForCode).
    Error(std::uint32_t code, std::string source, std::string description);

    std::uint32_t Code() const { return code_; }
    const std::string& Reason() const { return reason_; }
    const std::string& Source() const { return source_; }
    const std::string& Description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::uint32_t code_;
    std::string reason_;
    std::string source_;
    std::string description_;
};

// An error met by one step of a long run (a table of the import, a pass of a
// rebuild), with the leading text its message shows in place of "Došlo k
// chybě COM", naming the step. Thrown to the caller that reports the whole
// run's failure once.
class StepError : public Error {
public:
    StepError(const Error& error, std::string leadingText) : Error(error), leadingText_(std::move(leadingText)) {}

    const std::string& LeadingText() const { return leadingText_; }

private:
    std::string leadingText_;
};

// Thrown when the user pressed Storno in a progress window.
class CancelRequest : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// The system's text for a result code, without a trailing line break: the
// Czech text of a known code; "IDispatch error #n" (n = code - 0x80040200) for
// codes 0x80040201 to 0x8004FFFF; "Unknown error 0x%0lX" for any other.
std::string SystemTextForCode(std::uint32_t code);

// A result code for an errno value of a failed file operation.
std::uint32_t CodeFromErrno(int err);

// The message text of ReportError: with no leading text
// "Došlo k chybě COM\n\nKód chyby: %08lx\nPříčina: %s\nZdroj: %s\nPopis: %s",
// otherwise the leading text in place of "Došlo k chybě COM".
std::string ErrorText(const Error& error, const std::optional<std::string>& leadingText);

// Shows ErrorText in a message box with a stop icon and an OK button.
void ReportError(UserInterface& ui, const Error& error, const std::optional<std::string>& leadingText = std::nullopt);

}  // namespace brisvale
