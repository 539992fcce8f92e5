// A believable Money S3 agenda of our own invention, written as xBase tables
// and INI files around a given day: the address book, one year folder per
// accounting year with the invoices, receivables, liabilities, bank and cash
// documents and the accounts with their opening balances. It gives the
// program something to show without Money's data, and scales to millions of
// documents for benchmarks, written as streams so memory stays small.
//
// The money adds up: each year's opening balance of an account is the previous
// year's opening balance plus that year's documents of the account, old
// invoices are mostly paid by bank or cash documents, and the open ones fall
// due around the given day. The same options give the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Date.h"

namespace brisvale {

class ProgressWindow;

inline constexpr int kDemoMinYears = 1;
inline constexpr int kDemoMaxYears = 20;
inline constexpr int kDemoDefaultYears = 3;
inline constexpr int kDemoMinDocuments = 50;
inline constexpr int kDemoMaxDocuments = 10'000'000;
inline constexpr int kDemoDefaultDocuments = 2000;
inline constexpr int kDemoDefaultSeed = 1;

// The name the demo agenda gives itself in its Agenda.ini.
inline constexpr const char* kDemoAgendaName = "Tolmark Trading s.r.o. – demo";

struct DemoOptions {
    // Accounting years, the last one that of today: kDemoMinYears..kDemoMaxYears.
    int years = kDemoDefaultYears;
    // Records of the six document tables over all years together:
    // kDemoMinDocuments..kDemoMaxDocuments.
    int documents = kDemoDefaultDocuments;
    // Any value from 0; equal options give byte-identical files.
    int seed = kDemoDefaultSeed;
    // The day the books are written on: nothing is paid after it, and open
    // items fall due around it. Must be valid, in a year from 1900 + years.
    Date today;
};

// What WriteDemoAgenda wrote.
struct DemoAgendaSummary {
    std::vector<int> years;                        // accounting years, in the order of their folders
    std::map<std::string, std::uint64_t> records;  // table name -> records over all year folders
    std::uint64_t documents = 0;                   // records of the six document tables
};

// A demo agenda that could not be written, with a message for the user.
class DemoAgendaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the demo agenda into folder, creating it (and its parents) when
// missing. The folder's Agenda.ini is written last, so a run that failed
// leaves no agenda that looks complete and may simply be repeated.
// progress, when given, gets the range 0..150, a first line per year and the
// position as the documents are written.
// Throws std::invalid_argument for options outside their bounds, and
// DemoAgendaError (with a Czech message naming the folder) when the folder
// already holds an Agenda.ini in any letter case, is no folder, or a file
// cannot be written; files written before a write failure stay.
DemoAgendaSummary WriteDemoAgenda(const std::filesystem::path& folder, const DemoOptions& options,
                                  ProgressWindow* progress = nullptr);

}  // namespace brisvale
