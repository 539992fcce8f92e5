// The exports of the period table and of the detail list: their bytes, and
// the same file read back by Python's csv module where Python is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph/CsvExport.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {
namespace {

using test::D;

const std::vector<std::string> kDetailHeadings = {
    "Č. dokl.",    "Var. symbol", "Zákazník",        "Bank. účet", "Vystaveno", "Plnění DPH", "Splatno",
    "Cena celkem", "Popis",       "Zbývá proplatit", "Středisko",  "Zakázka",   "Činnost"};

TEST(CsvExportTest, PeriodTableHeaderIsTheTablesFirstLine) {
    PeriodModel periods;
    ASSERT_TRUE(periods.Layout(PeriodKind::Monthly, D("2027-01-20")));
    EXPECT_EQ(PeriodTableHeader(periods.Entries()),
              (std::vector<std::string>{"Řada", "01.01.2027 - 31.01.2027", "01.02.2027 - 28.02.2027",
                                        "01.03.2027 - 31.03.2027", "01.04.2027 - 30.04.2027"}));
    ASSERT_TRUE(periods.Layout(PeriodKind::Daily, D("2027-01-20")));
    EXPECT_EQ(PeriodTableHeader(periods.Entries()).at(1), "20.01.2027");
    EXPECT_EQ(PeriodTableHeader({}), std::vector<std::string>{"Řada"});
}

TEST(CsvExportTest, PeriodTableBytes) {
    const std::vector<std::string> header = {"Řada", "04.01.2027 - 10.01.2027", "11.01.2027 - 17.01.2027"};
    const std::vector<PeriodTableRow> rows = {
        {"VPK", {"1 234 567,89", "-12 345,00"}},
        {"KB", {"-", "0,00"}},
        {"A;\"B", {"1,5", "-"}},
        {"=1+1", {"12,3", "4"}},
    };
    EXPECT_EQ(PeriodTableCsv(header, rows),
              "\xEF\xBB\xBF"
              "Řada;04.01.2027 - 10.01.2027;11.01.2027 - 17.01.2027\r\n"
              "VPK;1234567,89;-12345,00\r\n"
              "KB;;0,00\r\n"
              "\"A;\"\"B\";1,5;\r\n"
              "'=1+1;12,3;4\r\n");
}

// A list of two documents and one own item, with the characters that need
// care: separators, quotes, a line break, a formula, letters beyond ASCII.
std::vector<std::vector<std::string>> DetailRows() {
    return {
        {"FV-2027/001", "2027001", "Tolmark; s.r.o.", "123456789/0800", "02.01.2027", "02.01.2027", "16.01.2027",
         "12 100,00", "Služby \"leden\"", "2 100,00", "PRAHA", "Z-7", "Č1"},
        {"FV-2027/002", "", "=HYPERLINK(\"http://x\")", "", "03.01.2027", "03.01.2027", "17.01.2027", "-500,50",
         "dva\nřádky", "", "", "", ""},
        {"", "", "Vlastní", "", "05.01.2027", "05.01.2027", "05.01.2027", "1 000 000,00", "", "", "", "", ""},
    };
}

TEST(CsvExportTest, DetailListBytes) {
    EXPECT_EQ(DetailListCsv(kDetailHeadings, DetailRows(), "1 011 599,50 "),
              "\xEF\xBB\xBF"
              "Č. dokl.;Var. symbol;Zákazník;Bank. účet;Vystaveno;Plnění DPH;Splatno;Cena celkem;Popis;"
              "Zbývá proplatit;Středisko;Zakázka;Činnost\r\n"
              "FV-2027/001;2027001;\"Tolmark; s.r.o.\";123456789/0800;02.01.2027;02.01.2027;16.01.2027;12100,00;"
              "\"Služby \"\"leden\"\"\";2100,00;PRAHA;Z-7;Č1\r\n"
              "FV-2027/002;;\"'=HYPERLINK(\"\"http://x\"\")\";;03.01.2027;03.01.2027;17.01.2027;-500,50;"
              "\"dva\nřádky\";;;;\r\n"
              ";;Vlastní;;05.01.2027;05.01.2027;05.01.2027;1000000,00;;;;;\r\n"
              "Celkem;1011599,50\r\n");
    // A zero total shows " - ": an empty cell; an empty list has the headings and the total.
    const std::string empty = DetailListCsv(kDetailHeadings, {}, " - ");
    EXPECT_EQ(empty.substr(empty.size() - 9), "Celkem;\r\n");
    EXPECT_EQ(std::count(empty.begin(), empty.end(), '\n'), 2);
}

// Whether python3 with its csv module can be run here.
bool PythonAvailable() {
    return std::system("python3 -c 'import csv' >/dev/null 2>&1") == 0;
}

// The cells of a CSV file as Python's csv module reads it for a Czech
// spreadsheet (';', the byte order mark dropped), one line per cell
// "row,column=<cell with \ and line breaks escaped>".
std::string ReadWithPython(const std::filesystem::path& file) {
    const std::string command =
        "PYTHONIOENCODING=utf-8 python3 -c '\n"
        "import csv, sys\n"
        "with open(sys.argv[1], encoding=\"utf-8-sig\", newline=\"\") as f:\n"
        "    for r, row in enumerate(csv.reader(f, delimiter=\";\")):\n"
        "        for c, cell in enumerate(row):\n"
        "            text = cell.replace(\"\\\\\", \"\\\\\\\\\").replace(\"\\r\", \"\\\\r\").replace(\"\\n\", "
        "\"\\\\n\")\n"
        "            sys.stdout.write(\"%d,%d=%s\\n\" % (r, c, text))\n"
        "' '" +
        file.string() + "'";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\n') {
            escaped += "\\n";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

TEST(CsvExportTest, PythonReadsTheCellsBack) {
    if (!PythonAvailable()) GTEST_SKIP() << "python3 is not installed; the bytes are checked by the other tests";
    test::TempFolder folder;
    const auto file = folder / "rozpis.csv";
    std::vector<std::vector<std::string>> rows = DetailRows();
    rows[2][8] = "CR\rLF\nobojí\r\n\"\";;\\";
    test::WriteFile(file, DetailListCsv(kDetailHeadings, rows, "-"));

    // What the spreadsheet should get: every text as it was (a formula with
    // its guard), every amount without group spaces, the empty total.
    std::vector<std::vector<std::string>> expected = {kDetailHeadings};
    for (std::vector<std::string> row : rows) {
        for (const int column : kDetailAmountColumns) {
            std::string& cell = row[static_cast<std::size_t>(column)];
            std::erase(cell, ' ');
        }
        if (row[2].front() == '=') row[2] = "'" + row[2];
        expected.push_back(row);
    }
    expected.push_back({"Celkem", ""});
    std::string lines;
    for (std::size_t r = 0; r < expected.size(); ++r) {
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
            lines += std::to_string(r) + "," + std::to_string(c) + "=" + Escaped(expected[r][c]) + "\n";
        }
    }
    EXPECT_EQ(ReadWithPython(file), lines);
}

}  // namespace
}  // namespace brisvale
