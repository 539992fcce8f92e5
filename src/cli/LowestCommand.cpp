/*
 * Builds a table with one row per balance series and one column per period, and writes it in one
 * go at the end. The periods come from the request and the series either from the named codes or
 * from the whole catalogue; LowestPointsOf then supplies the cells of each row. Problems with the
 * codes stop the run before any output, while a later error shows only in the exit status and the
 * message.
 */
#include "cli/LowestCommand.h"

#include <optional>
#include <utility>

#include "cli/CommandSupport.h"
#include "cli/TableCommand.h"
#include "graph/CsvExport.h"
#include "graph/LowestPoint.h"
#include "series/GraphItem.h"

namespace brisvale {

namespace {

int Usage(std::ostream& err) {
    err << LowestUsage() << '\n';
    return kExitUsage;
}

// Depends on found alone, so a lowest value of zero is still formatted as an amount with its day.
std::string LowestCell(const LowestPoint& point) {
    if (!point.found) return "-";
    return FormatAmount(point.amount, kUnitHundredth) + "@" + FormatDate(point.day);
}

}  // namespace

const char* LowestUsage() {
    return "usage: brisvale-cli lowest DB --date YYYY-MM-DD [--period day|week|month] [--series CODE,CODE...]";
}

int RunLowestCommand(const std::vector<std::string>& args, UserInterface& ui, std::ostream& out, std::ostream& err,
                     bool outIsTerminal) {
    const std::optional<PeriodTableRequest> request = ParsePeriodTableRequest(args);
    if (!request) return Usage(err);

    NotingUserInterface noting(ui);
    std::optional<OpenedBook> book = OpenBook(request->database, noting);
    if (!book) return kExitError;
    const SeriesCatalogue& catalogue = book->catalogue;
    std::vector<int> indexes;
    if (request->codes) {
        std::optional<std::vector<int>> named = ResolveCodes(catalogue, *request->codes, noting);
        // RequireBalances runs only once all codes are resolved, and named is moved from only
        // after both checks.
        if (!named || !RequireBalances(catalogue, *named, noting)) return kExitError;
        indexes = std::move(*named);
    } else {
        for (int i = 0; i < catalogue.Count(); ++i) {
            if (IsBalanceType(catalogue.At(i).type)) indexes.push_back(i);
        }
    }

    const std::vector<PeriodEntry>& periods = request->periods.Entries();
    std::vector<std::vector<std::string>> lines = {PeriodTableHeader(periods)};
    for (const int index : indexes) {
        std::vector<std::string> fields = {catalogue.At(index).code};
        // The points must come in the order of periods, since a cell is matched to its heading by
        // position alone.
        for (const LowestPoint& point : LowestPointsOf(*book->db, noting, catalogue, index, periods)) {
            fields.push_back(LowestCell(point));
        }
        lines.push_back(std::move(fields));
    }
    WriteLines(lines, out, outIsTerminal);
    out.flush();
    return noting.ExitStatus();
}

}  // namespace brisvale
