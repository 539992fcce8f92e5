/*
 * Turns the texts the views show into CSV cells and leaves the file format to CsvDocument. The
 * PeriodTable overload collects codes and cell texts, then calls the overload for plain rows, so
 * both write the same layout. DetailListCsv chooses between text and amount cells by column
 * position.
 */
#include "graph/CsvExport.h"

#include <algorithm>
#include <iterator>

#include "common/Csv.h"
#include "graph/PeriodTable.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

namespace {

CsvRow TextRow(const std::vector<std::string>& texts) {
    CsvRow row;
    row.reserve(texts.size());
    for (const std::string& text : texts) row.push_back(CsvCell::Text(text));
    return row;
}

bool IsDetailAmountColumn(std::size_t column) {
    return std::find(std::begin(kDetailAmountColumns), std::end(kDetailAmountColumns), static_cast<int>(column)) !=
           std::end(kDetailAmountColumns);
}

}  // namespace

std::vector<std::string> PeriodTableHeader(const std::vector<PeriodEntry>& periods) {
    std::vector<std::string> header = {"Řada"};
    for (const PeriodEntry& period : periods) header.push_back(PeriodLabel(period));
    return header;
}

// Rows are written with as many cells as they have; matching them to the header is up to the
// caller.
std::string PeriodTableCsv(const std::vector<std::string>& header, const std::vector<PeriodTableRow>& rows) {
    std::vector<CsvRow> csv = {TextRow(header)};
    for (const PeriodTableRow& row : rows) {
        CsvRow cells = {CsvCell::Text(row.code)};
        for (const std::string& cell : row.cells) cells.push_back(CsvCell::FromAmountText(cell));
        csv.push_back(std::move(cells));
    }
    return CsvDocument(csv);
}

std::string PeriodTableCsv(const PeriodTable& table, const SeriesCatalogue& catalogue) {
    std::vector<PeriodTableRow> rows;
    for (int row = 0; row < table.RowCount(); ++row) {
        const int index = table.SeriesOfRow(row);
        // Checked before At is called. Skipped rows leave no gap, so a line's position in the file
        // can differ from its table row.
        if (index < 0 || index >= catalogue.Count()) continue;
        PeriodTableRow line{catalogue.At(index).code, {}};
        for (int period = 0; period < table.PeriodCount(); ++period) line.cells.push_back(table.CellText(row, period));
        rows.push_back(std::move(line));
    }
    return PeriodTableCsv(PeriodTableHeader(table.Periods()), rows);
}

std::string DetailListCsv(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows,
                          const std::string& totalText) {
    std::vector<CsvRow> csv = {TextRow(headings)};
    for (const std::vector<std::string>& row : rows) {
        CsvRow cells;
        cells.reserve(row.size());
        for (std::size_t column = 0; column < row.size(); ++column) {
            // Columns count from 0, so 7 and 9 are the eighth and tenth. If the list's columns
            // move, kDetailAmountColumns must follow.
            cells.push_back(IsDetailAmountColumn(column) ? CsvCell::FromAmountText(row[column])
                                                         : CsvCell::Text(row[column]));
        }
        csv.push_back(std::move(cells));
    }
    // The total stands right after its label, not under an amount column, and is written for an
    // empty list too.
    csv.push_back({CsvCell::Text("Celkem"), CsvCell::FromAmountText(totalText)});
    return CsvDocument(csv);
}

}  // namespace brisvale
