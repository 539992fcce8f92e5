// What the parts of the demo generator write with: the values of record
// fields, the tables of Money's layouts (MoneyLayouts.h), the INI files in
// code page 1250, and the books of the year being written, which the
// documents and the payments both add records to.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/Date.h"
#include "common/ProgressStepper.h"
#include "common/Variant.h"
#include "demo/DemoAgenda.h"
#include "demo/DemoRandom.h"
#include "demo/MoneyLayouts.h"
#include "demo/XBaseWriter.h"

namespace brisvale {

class ProgressWindow;

namespace demo {

// ---- Values of record fields --------------------------------------------------

Variant Text(std::string text);
// An invalid day is a blank field.
Variant Day(const Date& d);
Variant Currency(Hal hal);
Variant Decimal(Hal hal);
Variant Flag(bool set);
Variant Number(int n);

// printf into a string; the texts of the books are short.
std::string Format(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// ---- Files ----------------------------------------------------------------------

// "<layout's name>.dbf" in folder.
std::filesystem::path TablePath(const std::filesystem::path& folder, const MoneyTableLayout& layout);

// Creates layout's table in folder and returns the stream of its records.
// Throws std::system_error when the file cannot be created.
XBaseStream OpenTable(const std::filesystem::path& folder, const MoneyTableLayout& layout, Date lastUpdate);

// Writes the profile file at path with the entries (section, key, value),
// given in UTF-8 and written in code page 1250, as Money writes its own.
// Throws std::system_error when the file cannot be written.
void WriteProfile(const std::filesystem::path& path, const std::vector<std::array<std::string, 3>>& entries);

// ---- The books of a year ----------------------------------------------------------

// The four kinds of document, each in a table of its own.
enum DocumentKind { kIssued, kReceived, kLiability, kReceivable, kDocumentKinds };

// The layouts of the document tables, by DocumentKind.
inline constexpr std::array<const MoneyTableLayout*, kDocumentKinds> kDocumentLayouts = {
    &money_layout::kIssuedInvoices, &money_layout::kReceivedInvoices, &money_layout::kLiabilities,
    &money_layout::kReceivables};

// The six document tables of the year folder being written, open as streams,
// and the count of the records written into them over all years, which moves
// the progress window.
class YearBooks {
public:
    // progress, when given, advances over documents records.
    YearBooks(ProgressWindow* progress, int documents);

    // Creates the tables of year in folder, those of the year before being
    // closed (Close). Throws std::system_error when a file cannot be created.
    void Open(const std::filesystem::path& folder, int year, Date lastUpdate);

    // Adds the record counts of the year's tables to summary and closes the
    // tables; every table is closed before the first failure is thrown again.
    // Harmless when no year is open.
    void Close(DemoAgendaSummary& summary);

    // The tables of the open year. Precondition: a year is open.
    XBaseStream& Documents(int kind);
    XBaseStream& Bank() { return tables_->bank; }
    XBaseStream& Cash() { return tables_->cash; }

    int Year() const { return year_; }
    // The year's last two digits, as document numbers carry them.
    std::string Yy() const { return Format("%02d", year_ % 100); }

    // One more record written into the year's tables.
    void Count();
    std::uint64_t Written() const { return written_; }

private:
    struct Tables {
        Tables(const std::filesystem::path& folder, Date lastUpdate);
        XBaseStream issued;
        XBaseStream received;
        XBaseStream liabilities;
        XBaseStream receivables;
        XBaseStream bank;
        XBaseStream cash;
    };

    std::optional<ProgressStepper> stepper_;
    int year_ = 0;
    std::optional<Tables> tables_;
    std::uint64_t written_ = 0;
};

}  // namespace demo
}  // namespace brisvale
