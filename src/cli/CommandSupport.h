// What the tool's commands share: their exit statuses, a user interface
// that notes whether an error was shown, the bare day of the command line,
// finding a series by its code, and lines of ';'-separated fields.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/Date.h"
#include "common/UserInterface.h"

namespace brisvale {

class SeriesCatalogue;

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

// Passes everything on to the real user interface and remembers whether a
// message told of a failure (a stop or exclamation icon, or none), which
// decides the exit status.
class NotingUserInterface : public UserInterface {
public:
    explicit NotingUserInterface(UserInterface& inner) : inner_(inner) {}

    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override;
    std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, bool cancelable) override;

    bool ErrorShown() const { return errorShown_; }
    // kExitError when an error was shown, else kExitOk.
    int ExitStatus() const { return errorShown_ ? kExitError : kExitOk; }

private:
    UserInterface& inner_;
    bool errorShown_ = false;
};

// A day written "YYYY-MM-DD" and nothing else (no time, so that a typo does
// not pass as one); nullopt otherwise.
std::optional<Date> ParseDay(const std::string& text);

// The index of the series with code: the first exact match in catalogue
// order, or else the first that matches without regard to letter case (as
// account abbreviations compare in the books); -1 when none does.
int FindSeriesByCode(const SeriesCatalogue& catalogue, const std::string& code);

// A field of a ';'-separated line: as it is, or enclosed in double quotes
// with inner quotes doubled when it holds ';', '"', CR or LF.
std::string SeparatedField(const std::string& text);

// The fields separated by ';', each through SeparatedField, and an LF.
void WriteSeparatedLine(std::ostream& out, const std::vector<std::string>& fields);

}  // namespace brisvale
