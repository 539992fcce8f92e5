/*
 * Turns the arguments into an amount, a start day, a day count and one series code, then searches
 * the book for the first day below that amount. Wrong arguments leave through Usage before the
 * database is opened. From then on messages go through one NotingUserInterface, and what it noted
 * decides both whether a result line is written and the exit status.
 */
#include "cli/ReserveCommand.h"

#include <optional>

#include "cli/Arguments.h"
#include "cli/CommandSupport.h"
#include "common/Amount.h"
#include "common/Error.h"
#include "graph/ReserveCheck.h"
#include "graph/SeriesValues.h"

namespace brisvale {

namespace {

// Far beyond any use, and small enough that no day count overflows.
constexpr int kMostDays = 10'000'000;

int Usage(std::ostream& err) {
    err << ReserveUsage() << '\n';
    return kExitUsage;
}

}  // namespace

const char* ReserveUsage() {
    return "usage: brisvale-cli reserve DB --amount AMOUNT [--from YYYY-MM-DD] [--days N] [--series CODE]";
}

int RunReserveCommand(const std::vector<std::string>& args, UserInterface& ui, std::ostream& out, std::ostream& err,
                      const Date& today) {
    const std::optional<Arguments> parsed = Arguments::Parse(args, {"amount", "from", "days", "series"});
    if (!parsed || parsed->positional.size() != 1 || !parsed->options.contains("amount")) return Usage(err);
    const std::optional<Amount> reserve = ParseAmount(parsed->options.at("amount"));
    const auto fromOption = parsed->options.find("from");
    const std::optional<Date> from =
        fromOption == parsed->options.end() ? std::optional<Date>(today) : ParseIsoDay(fromOption->second);
    const std::optional<int> days = parsed->Number("days", kReserveHorizonDays, 1, kMostDays);
    // The start day is itself counted, so the last day searched is from + days - 1: 2003-03-05
    // with 92 days ends on 2003-06-04. The optionals are tested first because the last test
    // dereferences them.
    if (!reserve || !from || !from->IsValid() || !days || !from->AddDays(*days - 1).IsValid()) return Usage(err);
    const auto series = parsed->options.find("series");
    const std::string code = series == parsed->options.end() ? std::string("VPK") : series->second;
    if (code.empty()) return Usage(err);

    NotingUserInterface noting(ui);
    std::optional<OpenedBook> book = OpenBook(parsed->positional[0], noting);
    if (!book) return kExitError;
    // One code goes in, so front() below is the index of that series.
    const std::optional<std::vector<int>> index = ResolveCodes(book->catalogue, {code}, noting);
    if (!index || !RequireBalances(book->catalogue, *index, noting)) return kExitError;
    try {
        const std::optional<ReserveBreach> breach =
            FindFirstDayBelow(*book->db, book->catalogue.At(index->front()), *reserve, *from, *days);
        // A breach found although an error was noted is dropped, so a partly failed search prints
        // no day.
        if (breach && !noting.ErrorShown()) {
            out << FormatDate(breach->day) << ';' << CellText(SeriesValue{true, breach->amount}, kUnitHundredth)
                << '\n';
        }
    } catch (const Error& error) {
        ReportError(noting, error);
    }
    out.flush();
    return noting.ExitStatus();
}

}  // namespace brisvale
