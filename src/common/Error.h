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

// What happened, as the user can act on it.
enum class ErrorKind {
    Failed,           // nothing more precise is known
    NotFound,         // a file or folder is missing
    CannotOpen,       // a file could not be opened (missing, no access, a folder)
    AccessDenied,     // the system refused access
    ReadOnly,         // the file or the disk may not be written
    DiskFull,         // no room left on the disk
    Locked,           // another program holds the database
    Corrupt,          // the file is damaged or is no database of the program
    InputOutput,      // the disk failed to read or write
    OutOfMemory,      // the system gave no more memory
    OutOfRange,       // a value outside the range the program works in
    InvalidArgument,  // the program asked for something the layer does not do
    Constraint,       // the database refused a change against its rules
};

class Error : public std::exception {
public:
    // source names who met the error ("SQLite", "Money", "Brisvale");
    // description says what happened in the program's words (may be empty
    // when detail says it); file is the file it happened on (empty when none
    // is known); detail is the engine's own message (SQLite's, in English);
    // engineCode is SQLite's extended result code (0 when not SQLite's).
    Error(ErrorKind kind, std::string source, std::string description, std::string file = {}, std::string detail = {},
          int engineCode = 0);

    ErrorKind Kind() const { return kind_; }
    // The kind in plain Czech (KindText).
    std::string Reason() const;
    const std::string& Source() const { return source_; }
    const std::string& Description() const { return description_; }
    const std::string& File() const { return file_; }
    const std::string& Detail() const { return detail_; }
    int EngineCode() const { return engineCode_; }
    // The description, or the detail when there is none.
    const char* what() const noexcept override;

private:
    ErrorKind kind_;
    std::string source_;
    std::string description_;
    std::string file_;
    std::string detail_;
    int engineCode_;
};

// An error met by one step of a long run (a table of the import, a pass of a
// rebuild), with the leading text its message shows in place of the general
// heading, naming the step. Thrown to the caller that reports the whole run's
// failure once.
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

// The kind in plain Czech, lower case, without a full stop ("disk je plný").
std::string KindText(ErrorKind kind);

// The kind of a failed file operation's errno value.
ErrorKind KindFromErrno(int err);

// The heading of a message without a leading text.
inline constexpr char kErrorHeading[] = "Došlo k chybě";

// The message text of ReportError: the leading text (kErrorHeading when
// there is none), a blank line, then "Příčina: <KindText>", and the lines
// "Soubor: <file>", "Popis: <description>" and "Podrobnosti: <detail>" for
// those that are known.
std::string ErrorText(const Error& error, const std::optional<std::string>& leadingText);

// Shows ErrorText in a message box with a stop icon and an OK button.
void ReportError(UserInterface& ui, const Error& error, const std::optional<std::string>& leadingText = std::nullopt);

}  // namespace brisvale
