// What the tool's commands share: the exit statuses, a user interface that
// notes error messages, the options for periods and series codes, opening a
// database with its catalogue, finding a series by its code, and the ways of
// writing lines of fields.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/UserInterface.h"
#include "db/Database.h"
#include "graph/PeriodModel.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

// k, in whole percent, for a command without --coefficient (the tool reads
// no settings file).
inline constexpr int kDefaultCoefficient = 100;

// Passes everything on to the real user interface and remembers whether a
// message told of a failure (a stop or exclamation icon, or none), which
// decides the exit status.
class NotingUserInterface : public UserInterface {
public:
    explicit NotingUserInterface(UserInterface& inner) : inner_(inner) {}

    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override;
    std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, bool cancelable) override;

    // True once a message with a stop, exclamation or no icon was shown.
    bool ErrorShown() const { return errorShown_; }
    // kExitError when an error message was shown, else kExitOk.
    int ExitStatus() const { return errorShown_ ? kExitError : kExitOk; }

private:
    UserInterface& inner_;
    bool errorShown_ = false;
};

// "day", "week" or "month"; nullopt for anything else.
std::optional<PeriodKind> ParsePeriodOption(const std::string& text);

// The codes of a comma-separated list; nullopt when one of them is empty.
std::optional<std::vector<std::string>> SplitCodes(const std::string& text);

// The index of the series with code: an exact match first, else one without
// regard to letter case (account abbreviations compare so in the books); the
// first in catalogue order wins; -1 when none.
int FindSeriesByCode(const SeriesCatalogue& catalogue, const std::string& code);

// A database opened for a command, with the catalogue of its series (the
// built-in ones and the database's accounts).
struct OpenedBook {
    std::unique_ptr<Database> db;
    SeriesCatalogue catalogue;
};

// Opens the database at path, repairs sums of the own items that disagree
// with OwnCash (RepairOwnItemSums with kDefaultCoefficient; a failure is
// shown and the book still opens) and rebuilds the catalogue's account
// series from it. nullopt when the database cannot be opened (the error was
// shown through ui); an error reading the accounts is shown and the catalogue
// keeps the series found until then.
std::optional<OpenedBook> OpenBook(const std::string& path, UserInterface& ui);

// The catalogue indexes of codes, in their order (FindSeriesByCode);
// nullopt after showing "Řada \"%s\" neexistuje." (stop icon) for every code
// that names no series.
std::optional<std::vector<int>> ResolveCodes(const SeriesCatalogue& catalogue, const std::vector<std::string>& codes,
                                             UserInterface& ui);

// True when every series of indexes is a balance (IsBalanceType); otherwise
// shows "Řada \"%s\" není zůstatek (FPC, VP, VPK, BUC, HC, účet nebo
// pokladna)." (stop icon) with the series' code for each one that is not,
// and returns false. Precondition: every index lies in the catalogue.
bool RequireBalances(const SeriesCatalogue& catalogue, const std::vector<int>& indexes, UserInterface& ui);

// The fields separated by ';', each through SeparatedField (common/Csv.h),
// and an LF.
void WriteSeparatedLine(std::ostream& out, const std::vector<std::string>& fields);

// Writes lines of fields, each line ended by LF. Not aligned: fields
// separated by ';', a field holding ';', '"', CR or LF put in double quotes
// with inner quotes doubled. Aligned (for a terminal): columns separated by
// two spaces, the first column to the left and the others to the right.
void WriteLines(const std::vector<std::vector<std::string>>& lines, std::ostream& out, bool aligned);

}  // namespace brisvale
