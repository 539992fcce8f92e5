/*
 * Turns rows of cells into the bytes of a CSV file. CsvDocument passes each cell through CsvField,
 * which returns number cells untouched and sends text cells first through the formula guard and
 * then through SeparatedField for quoting. Whether a cell is a number is settled earlier, when
 * FromAmountText asks ParseAmount, and that flag is what lets a negative amount keep its leading
 * minus without an apostrophe.
 */
#include "common/Csv.h"

#include "common/Amount.h"

namespace brisvale {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kNarrowNoBreakSpace = "\xE2\x80\xAF";

// Only the view shrinks, so the result points into the caller's text. No-break spaces are left in
// place.
std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The amount text without its group separators.
std::string WithoutGroupSeparators(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    while (!text.empty()) {
        if (text.front() == ' ') {
            text.remove_prefix(1);
        } else if (text.starts_with(kNoBreakSpace)) {
            text.remove_prefix(kNoBreakSpace.size());
        } else if (text.starts_with(kNarrowNoBreakSpace)) {
            text.remove_prefix(kNarrowNoBreakSpace.size());
        } else {
            // Minus, digits and decimal comma all pass through here, so "-1 234,5" gives
            // "-1234,5".
            digits += text.front();
            text.remove_prefix(1);
        }
    }
    return digits;
}

bool StartsLikeFormula(const std::string& text) {
    if (text.empty()) return false;
    const char first = text.front();
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r';
}

}  // namespace

CsvCell CsvCell::Text(std::string text) {
    return CsvCell{std::move(text), false};
}

CsvCell CsvCell::FromAmountText(std::string_view shown) {
    const std::string_view trimmed = TrimBlanks(shown);
    // Flagged as a number, though empty.
    if (trimmed.empty() || trimmed == "-") return CsvCell{std::string(), true};
    // The untrimmed text is kept.
    if (!ParseAmount(trimmed)) return Text(std::string(shown));
    return CsvCell{WithoutGroupSeparators(trimmed), true};
}

std::string CsvField(const CsvCell& cell) {
    if (cell.number) return cell.text;
    // The apostrophe goes on before quoting so that it lands inside the quotes: =A;B becomes
    // "'=A;B".
    return SeparatedField(StartsLikeFormula(cell.text) ? "'" + cell.text : cell.text);
}

std::string SeparatedField(const std::string& text) {
    // Texts come from the books and the user and may hold anything; quoting
    // keeps one record on one line and its fields apart.
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CsvDocument(const std::vector<CsvRow>& rows) {
    std::string document(kByteOrderMark);
    for (const CsvRow& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) document += ';';
            document += CsvField(row[i]);
        }
        document += "\r\n";
    }
    return document;
}

}  // namespace brisvale
