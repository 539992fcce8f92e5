// Tables written as CSV text for a Czech spreadsheet: UTF-8 with a byte
// order mark (so the letters arrive whole), cells separated by semicolons
// (the comma is the decimal sign), rows ending in CR LF, numbers with a
// decimal comma and without group separators (so they arrive as numbers),
// and an empty cell where the program shows "-".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brisvale {

// One cell: text as it stands, or a number in the spreadsheet's form.
struct CsvCell {
    std::string text;
    bool number = false;

    // A text cell.
    static CsvCell Text(std::string text);

    // A cell from an amount as the program shows it ("12 345,00",
    // "-1 234,5", "-"): a number cell without the group separators (spaces,
    // also no-break spaces) and with the decimal comma kept; an empty cell
    // for "-" or blank text. Surrounding blanks are ignored. Text that is no
    // amount (ParseAmount) stays a text cell as it was given.
    static CsvCell FromAmountText(std::string_view shown);

    friend bool operator==(const CsvCell&, const CsvCell&) = default;
};

using CsvRow = std::vector<CsvCell>;

// The text of one cell in the file. A number cell as it is. A text cell that
// a spreadsheet would read as a formula (starting with '=', '+', '-', '@', a
// tab or CR) gets an apostrophe in front, so data from the books can never
// run as a formula; then a cell holding ';', '"', CR or LF is put in double
// quotes with every inner quote doubled.
std::string CsvField(const CsvCell& cell);

// A field of a ';'-separated line, in the CSV files and the tool's output
// alike: as it is, or enclosed in double quotes with inner quotes doubled
// when it holds ';', '"', CR or LF.
std::string SeparatedField(const std::string& text);

// The whole file: the UTF-8 byte order mark, then every row as its cells'
// CsvField texts joined by ';' and ended by CR LF. No rows give the byte
// order mark alone.
std::string CsvDocument(const std::vector<CsvRow>& rows);

}  // namespace brisvale
