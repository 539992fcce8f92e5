/*
 * Prints one row per series and one column per period, as plain lines, aligned columns or CSV. The
 * --csv flag is taken out first because the shared parser knows only options with a value; the
 * rest becomes a PeriodTableRequest whose periods are already laid out. RunTableCommand then opens
 * the book, turns codes into catalogue indexes, collects the cell texts and picks the output form
 * at the end.
 */
#include "cli/TableCommand.h"

#include <optional>
#include <utility>

#include "cli/Arguments.h"
#include "cli/CommandSupport.h"
#include "common/Amount.h"
#include "common/Date.h"
#include "graph/CsvExport.h"
#include "graph/SeriesValues.h"

namespace brisvale {

namespace {

int Usage(std::ostream& err) {
    err << TableUsage() << '\n';
    return kExitUsage;
}

// Takes the flag --csv out of args; nullopt when it is given twice. The
// other options all take a value, so a "--csv" in a value's place is that
// value, not the flag.
std::optional<bool> TakeCsvFlag(std::vector<std::string>& args) {
    bool csv = false;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--csv") {
            if (csv) return std::nullopt;
            csv = true;
            continue;
        }
        rest.push_back(args[i]);
        // An option is copied together with the argument after it, which keeps that argument from
        // being looked at as a flag: "--date --csv" leaves "--csv" as the date, and the date then
        // fails to parse.
        if (args[i].rfind("--", 0) == 0 && i + 1 < args.size()) rest.push_back(args[++i]);
    }
    args = std::move(rest);
    return csv;
}

}  // namespace

const char* TableUsage() {
    return "usage: brisvale-cli table DB --date YYYY-MM-DD [--period day|week|month] [--series CODE,CODE...] [--csv]";
}

std::optional<PeriodTableRequest> ParsePeriodTableRequest(const std::vector<std::string>& args) {
    const std::optional<Arguments> parsed = Arguments::Parse(args, {"date", "period", "series"});
    if (!parsed || parsed->positional.size() != 1 || !parsed->options.contains("date")) return std::nullopt;
    PeriodTableRequest request;
    request.database = parsed->positional[0];
    const std::optional<Date> reference = ParseIsoDay(parsed->options.at("date"));
    const auto period = parsed->options.find("period");
    const std::optional<PeriodKind> kind =
        period == parsed->options.end() ? PeriodKind::Daily : ParsePeriodOption(period->second);
    const auto series = parsed->options.find("series");
    if (series != parsed->options.end()) {
        request.codes = SplitCodes(series->second);
        // Without this return a malformed list would look like an absent --series, since nullopt
        // in codes means every series.
        if (!request.codes) return std::nullopt;
    }
    if (!reference || !kind) return std::nullopt;
    // Refused when the periods would leave the calendar.
    if (!request.periods.Layout(*kind, *reference)) return std::nullopt;
    return request;
}

int RunTableCommand(const std::vector<std::string>& args, UserInterface& ui, std::ostream& out, std::ostream& err,
                    bool outIsTerminal) {
    std::vector<std::string> rest = args;
    const std::optional<bool> csv = TakeCsvFlag(rest);
    if (!csv) return Usage(err);
    const std::optional<PeriodTableRequest> request = ParsePeriodTableRequest(rest);
    if (!request) return Usage(err);

    NotingUserInterface noting(ui);
    std::optional<OpenedBook> book = OpenBook(request->database, noting);
    if (!book) return kExitError;
    std::vector<int> indexes;
    if (request->codes) {
        std::optional<std::vector<int>> named = ResolveCodes(book->catalogue, *request->codes, noting);
        if (!named) return kExitError;
        indexes = std::move(*named);
    } else {
        for (int i = 0; i < book->catalogue.Count(); ++i) indexes.push_back(i);
    }

    const std::vector<PeriodEntry>& periods = request->periods.Entries();
    std::vector<PeriodTableRow> rows;
    // Rows follow indexes as they stand, so a code named twice gives two rows.
    for (int index : indexes) {
        rows.push_back(
            PeriodTableRow{book->catalogue.At(index).code,
                           SeriesCellTexts(*book->db, noting, book->catalogue, index, periods, kUnitHundredth)});
    }
    const std::vector<std::string> header = PeriodTableHeader(periods);
    if (*csv) {
        out << PeriodTableCsv(header, rows);
    } else {
        std::vector<std::vector<std::string>> lines = {header};
        // The texts are moved out of rows, which must not be read after this loop.
        for (PeriodTableRow& row : rows) {
            std::vector<std::string> fields = {std::move(row.code)};
            for (std::string& cell : row.cells) fields.push_back(std::move(cell));
            lines.push_back(std::move(fields));
        }
        WriteLines(lines, out, outIsTerminal);
    }
    out.flush();
    // Asked last because reading the cells can note errors too: the table is then still written,
    // but the status tells of the failure.
    return noting.ExitStatus();
}

}  // namespace brisvale
