#include "cli/TableCommand.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "cli/Arguments.h"
#include "cli/CommandSupport.h"
#include "common/Amount.h"
#include "common/ComError.h"
#include "common/Date.h"
#include "common/UserInterface.h"
#include "db/Database.h"
#include "graph/PeriodModel.h"
#include "graph/SeriesValues.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

namespace {

std::optional<PeriodKind> ParsePeriod(const std::string& text) {
    if (text == "day") return PeriodKind::Daily;
    if (text == "week") return PeriodKind::Weekly;
    if (text == "month") return PeriodKind::Monthly;
    return std::nullopt;
}

// The codes of a comma-separated list; nullopt when one of them is empty.
std::optional<std::vector<std::string>> SplitCodes(const std::string& text) {
    std::vector<std::string> codes;
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = text.find(',', begin);
        const std::string code = text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        if (code.empty()) return std::nullopt;
        codes.push_back(code);
        if (comma == std::string::npos) return codes;
        begin = comma + 1;
    }
}

// Characters on screen of UTF-8 text: every byte that does not continue a
// character starts one.
std::size_t DisplayWidth(const std::string& text) {
    std::size_t width = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    }
    return width;
}

void WriteSeparated(const std::vector<std::vector<std::string>>& lines, std::ostream& out) {
    for (const std::vector<std::string>& fields : lines) WriteSeparatedLine(out, fields);
}

// Codes to the left, values and labels to the right, as in the view.
void WriteAligned(const std::vector<std::vector<std::string>>& lines, std::ostream& out) {
    std::vector<std::size_t> widths;
    for (const std::vector<std::string>& fields : lines) {
        if (widths.size() < fields.size()) widths.resize(fields.size(), 0);
        for (std::size_t i = 0; i < fields.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(fields[i]));
    }
    for (const std::vector<std::string>& fields : lines) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string padding(widths[i] - DisplayWidth(fields[i]), ' ');
            if (i == 0) {
                line += fields[i] + (fields.size() > 1 ? padding : std::string());
            } else {
                line += "  " + padding + fields[i];
            }
        }
        out << line << '\n';
    }
}

int Usage(std::ostream& err) {
    err << TableUsage() << '\n';
    return kExitUsage;
}

}  // namespace

const char* TableUsage() {
    return "usage: brisvale-cli table DB --date YYYY-MM-DD [--period day|week|month] [--series CODE,CODE...]";
}

int RunTableCommand(const std::vector<std::string>& args, UserInterface& ui, std::ostream& out, std::ostream& err,
                    bool outIsTerminal) {
    const std::optional<Arguments> parsed = Arguments::Parse(args, {"date", "period", "series"});
    if (!parsed || parsed->positional.size() != 1 || !parsed->options.contains("date")) return Usage(err);
    const std::optional<Date> reference = ParseDay(parsed->options.at("date"));
    const auto period = parsed->options.find("period");
    const std::optional<PeriodKind> kind = period == parsed->options.end() ? PeriodKind::Daily
                                                                           : ParsePeriod(period->second);
    const auto series = parsed->options.find("series");
    std::optional<std::vector<std::string>> codes;
    if (series != parsed->options.end()) {
        codes = SplitCodes(series->second);
        if (!codes) return Usage(err);
    }
    if (!reference || !kind) return Usage(err);
    PeriodModel periods;
    if (!periods.Layout(*kind, *reference)) return Usage(err);  // the periods would leave the calendar

    NotingUserInterface noting(ui);
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(parsed->positional[0]);
    } catch (const ComError& error) {
        ReportComError(noting, error);
        return kExitError;
    }
    SeriesCatalogue catalogue;
    catalogue.RebuildAccountSeries(*db, noting);

    std::vector<int> indexes;
    if (codes) {
        bool unknown = false;
        for (const std::string& code : *codes) {
            const int index = FindSeriesByCode(catalogue, code);
            if (index < 0) {
                noting.ShowMessage("Řada \"" + code + "\" neexistuje.", MessageIcon::Stop, MessageButtons::Ok);
                unknown = true;
            }
            indexes.push_back(index);
        }
        if (unknown) return kExitError;
    } else {
        for (int i = 0; i < catalogue.Count(); ++i) indexes.push_back(i);
    }

    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> header = {"Řada"};
    for (const PeriodEntry& entry : periods.Entries()) header.push_back(PeriodLabel(entry));
    lines.push_back(std::move(header));
    for (int index : indexes) {
        std::vector<std::string> fields = {catalogue.At(index).code};
        for (std::string& text : SeriesCellTexts(*db, noting, catalogue, index, periods.Entries(), kUnitHundredth)) {
            fields.push_back(std::move(text));
        }
        lines.push_back(std::move(fields));
    }
    if (outIsTerminal) {
        WriteAligned(lines, out);
    } else {
        WriteSeparated(lines, out);
    }
    out.flush();
    return noting.ExitStatus();
}

}  // namespace brisvale
