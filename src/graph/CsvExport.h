// What "Export tabulky..." writes: the graph view's period table, and the
// detail view's document list with its total, as CSV for a Czech
// spreadsheet (see common/Csv.h). Both take the texts the views show, so a
// file always says what the screen said.
#pragma once

#include <string>
#include <vector>

#include "graph/PeriodModel.h"

namespace brisvale {

class PeriodTable;
class SeriesCatalogue;

// The period table's header: "Řada", then every period's label
// (PeriodLabel) in order. The tool's table and the export both start with it.
std::vector<std::string> PeriodTableHeader(const std::vector<PeriodEntry>& periods);

// One row of the period table: the series' code and its cells as CellText
// wrote them ("1 234,57", "-").
struct PeriodTableRow {
    std::string code;
    std::vector<std::string> cells;
};

// The period table as a CSV file (CsvDocument): header as the first row
// (text cells), then per row the code as text and every cell as an amount
// cell (CsvCell::FromAmountText: group spaces dropped, "-" empty).
std::string PeriodTableCsv(const std::vector<std::string>& header, const std::vector<PeriodTableRow>& rows);

// The graph view's table as "Export tabulky..." writes it: the header of
// its periods, then per row whose series lies inside catalogue the series'
// code and the values last read, in two decimals (PeriodTable::CellText),
// as brisvale-cli table --csv gives them for those series. Reads nothing.
std::string PeriodTableCsv(const PeriodTable& table, const SeriesCatalogue& catalogue);

// The columns of the detail view's document list that hold amounts ("Cena
// celkem" and "Zbývá proplatit"); every other column holds text or days.
inline constexpr int kDetailAmountColumns[] = {7, 9};

// The detail view's list as a CSV file: the headings as the first row, then
// every list row's cells as the list shows them (the amount columns as
// amount cells, the rest as text), then the row "Celkem" with the total
// label's text as an amount cell (" - " and "-" empty). The rows are plain
// texts, so any list that shows the same columns can be written.
std::string DetailListCsv(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows,
                          const std::string& totalText);

}  // namespace brisvale
