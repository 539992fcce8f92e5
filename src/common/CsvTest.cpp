// CSV for a Czech spreadsheet: amount cells, quoting, the formula guard and
// the bytes of a whole file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Csv.h"

namespace brisvale {
namespace {

TEST(CsvTest, AmountTextBecomesANumberCell) {
    struct Case {
        const char* shown;
        CsvCell expected;
    };
    // The "1 2 3" row shows why separators are removed only after ParseAmount has accepted the
    // text: stripped first, it would turn into the number 123. The rows with a dash or nothing
    // expect the number flag together with an empty text.
    const Case cases[] = {
        {"12 345,00", {"12345,00", true}},
        {"-1 234 567,5", {"-1234567,5", true}},
        {"0,00", {"0,00", true}},
        {"7", {"7", true}},
        {"1\xC2\xA0"
         "000,25",
         {"1000,25", true}},  // a no-break space between groups
        {"1\xE2\x80\xAF"
         "000,25",
         {"1000,25", true}},                // a narrow no-break space
        {" 1 234,57 ", {"1234,57", true}},  // the total label's surrounding blanks
        {"-", {"", true}},
        {" - ", {"", true}},
        {"", {"", true}},
        {"12.345,00", {"12.345,00", false}},  // no amount: kept as text
        {"1 2 3", {"1 2 3", false}},
        {"abc", {"abc", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The defaulted equality compares both the text and the number flag, so a right text with
        // the wrong flag fails too.
        EXPECT_EQ(CsvCell::FromAmountText(c.shown), c.expected);
    }
}

TEST(CsvTest, FieldsAreQuotedAndGuardedOnlyWhenNeeded) {
    struct Case {
        CsvCell cell;
        const char* expected;
    };
    // The guard and the quoting are separate steps, and the cases cover them alone and together. A
    // leading tab gets only the apostrophe, a leading CR gets the apostrophe and the quotes, and
    // an equals sign further inside the text gets neither.
    const Case cases[] = {
        {CsvCell::Text("Tolmark s.r.o."), "Tolmark s.r.o."},
        {CsvCell::Text(""), ""},
        {CsvCell::Text("a;b"), "\"a;b\""},
        {CsvCell::Text("řekl \"ano\""), "\"řekl \"\"ano\"\"\""},
        {CsvCell::Text("dva\nřádky"), "\"dva\nřádky\""},
        {CsvCell::Text("CR\ruvnitř"), "\"CR\ruvnitř\""},
        {CsvCell::Text("\""), "\"\"\"\""},
        {CsvCell::Text("=HYPERLINK(\"x\")"), "\"'=HYPERLINK(\"\"x\"\")\""},
        {CsvCell::Text("+420 777"), "'+420 777"},
        {CsvCell::Text("-záloha"), "'-záloha"},
        {CsvCell::Text("@SUM(A1)"), "'@SUM(A1)"},
        {CsvCell::Text("\tx"), "'\tx"},
        {CsvCell::Text("\rx"), "\"'\rx\""},
        {CsvCell::Text("a=b"), "a=b"},
        {CsvCell::FromAmountText("-1 234,50"), "-1234,50"},  // a number is never guarded
        {CsvCell::FromAmountText("-"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.text);
        EXPECT_EQ(CsvField(c.cell), c.expected);
    }
}

TEST(CsvTest, DocumentHasTheMarkSemicolonsAndCrLf) {
    EXPECT_EQ(CsvDocument({}), "\xEF\xBB\xBF");
    // The empty row must still give its own CR LF, and the empty last cell of the final row must
    // still leave the semicolon before it, so that cells keep their columns.
    const std::vector<CsvRow> rows = {
        {CsvCell::Text("Řada"), CsvCell::Text("01.01.2027 - 31.01.2027")},
        {CsvCell::Text("VPK"), CsvCell::FromAmountText("12 345,00")},
        {CsvCell::Text("KB"), CsvCell::FromAmountText("-")},
        {},
        {CsvCell::Text("A;B"), CsvCell::FromAmountText("0,00"), CsvCell::Text("")},
    };
    EXPECT_EQ(CsvDocument(rows),
              "\xEF\xBB\xBF"
              "Řada;01.01.2027 - 31.01.2027\r\n"
              "VPK;12345,00\r\n"
              "KB;\r\n"
              "\r\n"
              "\"A;B\";0,00;\r\n");
}

}  // namespace
}  // namespace brisvale
