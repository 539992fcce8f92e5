/*
 * Turns what a command is given into series and rows: SplitCodes yields the codes that
 * ResolveCodes looks up in the catalogue OpenBook filled, and RequireBalances then checks the
 * indexes found. Failures are told through the user interface passed in and come back as an empty
 * optional or false, so a caller only has to stop. NotingUserInterface wraps such an interface and
 * keeps in one flag whether a failure was among the messages. WriteLines prints the finished rows,
 * padded for a terminal or separated for other programs.
 */
#include "cli/CommandSupport.h"

#include <algorithm>

#include "common/Csv.h"
#include "common/Error.h"
#include "common/TextCase.h"
#include "series/GraphItem.h"
#include "summary/OwnSumCheck.h"

namespace brisvale {

namespace {

// Characters on screen of UTF-8 text: every byte that does not continue a
// character starts one.
std::size_t DisplayWidth(const std::string& text) {
    // A continuation byte has the top bits 10, so "Řada", five bytes long, counts as 4.
    std::size_t width = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    }
    return width;
}

// Codes to the left, values and labels to the right, as in the view.
void WriteAligned(const std::vector<std::vector<std::string>>& lines, std::ostream& out) {
    // The first pass finds the widest field of each column, since no line can be padded before the
    // last one is measured. Lines may differ in their number of fields.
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
                // A line's only field is not padded, which leaves no trailing blanks.
                line += fields[i] + (fields.size() > 1 ? padding : std::string());
            } else {
                line += "  " + padding + fields[i];
            }
        }
        out << line << '\n';
    }
}

}  // namespace

MessageAnswer NotingUserInterface::ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    if (icon == MessageIcon::Stop || icon == MessageIcon::Exclamation || icon == MessageIcon::None) {
        // Once set, the flag stays set, so a later harmless message does not hide the failure.
        errorShown_ = true;
    }
    return inner_.ShowMessage(text, icon, buttons);
}

std::unique_ptr<ProgressWindow> NotingUserInterface::OpenProgress(const std::string& title, bool cancelable) {
    return inner_.OpenProgress(title, cancelable);
}

std::optional<PeriodKind> ParsePeriodOption(const std::string& text) {
    if (text == "day") return PeriodKind::Daily;
    if (text == "week") return PeriodKind::Weekly;
    if (text == "month") return PeriodKind::Monthly;
    return std::nullopt;
}

std::optional<std::vector<std::string>> SplitCodes(const std::string& text) {
    std::vector<std::string> codes;
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = text.find(',', begin);
        // With "FPC," the second round starts at the end of the text, where substr still gives an
        // empty string, so a trailing comma is refused like a doubled one.
        const std::string code = text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        if (code.empty()) return std::nullopt;
        codes.push_back(code);
        if (comma == std::string::npos) return codes;
        begin = comma + 1;
    }
}

int FindSeriesByCode(const SeriesCatalogue& catalogue, const std::string& code) {
    for (int i = 0; i < catalogue.Count(); ++i) {
        if (catalogue.At(i).code == code) return i;
    }
    // Reached only when the whole catalogue holds no exact match, so "Kb" finds its own series
    // even if "KB" stands before it.
    for (int i = 0; i < catalogue.Count(); ++i) {
        if (EqualsIgnoringAsciiCase(catalogue.At(i).code, code)) return i;
    }
    return -1;
}

void WriteSeparatedLine(std::ostream& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out << ';';
        out << SeparatedField(fields[i]);
    }
    out << '\n';
}

std::optional<OpenedBook> OpenBook(const std::string& path, UserInterface& ui) {
    OpenedBook book;
    try {
        book.db = std::make_unique<Database>(path);
    } catch (const Error& error) {
        ReportError(ui, error);
        return std::nullopt;
    }
    RepairOwnItemSums(*book.db, ui, kDefaultCoefficient);
    book.catalogue.RebuildAccountSeries(*book.db, ui);
    return book;
}

std::optional<std::vector<int>> ResolveCodes(const SeriesCatalogue& catalogue, const std::vector<std::string>& codes,
                                             UserInterface& ui) {
    std::vector<int> indexes;
    bool unknown = false;
    for (const std::string& code : codes) {
        const int index = FindSeriesByCode(catalogue, code);
        if (index < 0) {
            ui.ShowMessage("Řada \"" + code + "\" neexistuje.", MessageIcon::Stop, MessageButtons::Ok);
            unknown = true;
        }
        // A -1 goes in too, but the list is dropped below once a code was unknown. Going on lets
        // one call name all the unknown codes.
        indexes.push_back(index);
    }
    if (unknown) return std::nullopt;
    return indexes;
}

bool RequireBalances(const SeriesCatalogue& catalogue, const std::vector<int>& indexes, UserInterface& ui) {
    bool all = true;
    for (const int index : indexes) {
        const GraphItem& item = catalogue.At(index);
        if (IsBalanceType(item.type)) continue;
        ui.ShowMessage("Řada \"" + item.code + "\" není zůstatek (FPC, VP, VPK, BUC, HC, účet nebo pokladna).",
                       MessageIcon::Stop, MessageButtons::Ok);
        all = false;
    }
    return all;
}

void WriteLines(const std::vector<std::vector<std::string>>& lines, std::ostream& out, bool aligned) {
    if (aligned) {
        WriteAligned(lines, out);
    } else {
        for (const std::vector<std::string>& fields : lines) WriteSeparatedLine(out, fields);
    }
}

}  // namespace brisvale
