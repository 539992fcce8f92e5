/*
 * Turns plain values into record fields, opens the tables of Money's layouts and keeps the books
 * of the year being written. YearBooks runs in a cycle: Open creates the six tables, the documents
 * and payments add records and call Count for each, and Close adds up the records and shuts the
 * tables. The count of written records runs on over the years, as the progress window needs it.
 */
#include "demo/DemoTables.h"

#include <cerrno>
#include <exception>
#include <system_error>

#include "common/Amount.h"
#include "common/CodePage.h"
#include "common/ProfileFile.h"

namespace brisvale::demo {

namespace fs = std::filesystem;

Variant Text(std::string text) {
    return text;
}
Variant Day(const Date& d) {
    return d.IsValid() ? Variant(d) : Variant(VariantEmpty{});
}
// A hundredth is 100 ten-thousandths, so 12,345 becomes 1,234,500, exactly 123.45 crowns. Decimal
// gives the same sum as a double.
Variant Currency(Hal hal) {
    return Amount::FromTenThousandths(hal * 100);
}
Variant Decimal(Hal hal) {
    return static_cast<double>(hal) / 100.0;
}
Variant Flag(bool set) {
    return VariantBool::From(set);
}
Variant Number(int n) {
    return static_cast<std::int32_t>(n);
}

fs::path TablePath(const fs::path& folder, const MoneyTableLayout& layout) {
    return folder / (std::string(layout.name) + ".dbf");
}

XBaseStream OpenTable(const fs::path& folder, const MoneyTableLayout& layout, Date lastUpdate) {
    return MoneyTableWriter(layout, lastUpdate).OpenStream(TablePath(folder, layout));
}

void WriteProfile(const fs::path& path, const std::vector<std::array<std::string, 3>>& entries) {
    ProfileFile file(path);
    for (const auto& [section, key, value] : entries) {
        // Section and key are encoded too, since they may hold Czech letters as well as the value.
        file.SetString(EncodeCp1250(section), EncodeCp1250(key), EncodeCp1250(value));
    }
    if (!file.Save()) throw std::system_error(errno, std::generic_category(), "cannot write " + path.string());
}

// If a table cannot be created, those opened before it are destroyed and the exception leaves
// tables_ empty.
YearBooks::Tables::Tables(const fs::path& folder, Date lastUpdate)
    : issued(OpenTable(folder, money_layout::kIssuedInvoices, lastUpdate)),
      received(OpenTable(folder, money_layout::kReceivedInvoices, lastUpdate)),
      liabilities(OpenTable(folder, money_layout::kLiabilities, lastUpdate)),
      receivables(OpenTable(folder, money_layout::kReceivables, lastUpdate)),
      bank(OpenTable(folder, money_layout::kBankDocuments, lastUpdate)),
      cash(OpenTable(folder, money_layout::kCashDocuments, lastUpdate)) {}

YearBooks::YearBooks(ProgressWindow* progress, int documents)
    : stepper_(progress ? std::optional<ProgressStepper>(std::in_place, *progress, documents) : std::nullopt) {}

void YearBooks::Open(const fs::path& folder, int year, Date lastUpdate) {
    year_ = year;
    // Tables still open would be dropped here without being counted, so Close has to come first.
    tables_.emplace(folder, lastUpdate);
}

void YearBooks::Close(DemoAgendaSummary& summary) {
    if (!tables_) return;
    for (int kind = 0; kind < kDocumentKinds; ++kind) {
        // Added rather than assigned, so the summary covers all years. The counts are read before
        // the streams close.
        summary.records[kDocumentLayouts[static_cast<std::size_t>(kind)]->name] += Documents(kind).RecordCount();
    }
    summary.records[money_layout::kBankDocuments.name] += tables_->bank.RecordCount();
    summary.records[money_layout::kCashDocuments.name] += tables_->cash.RecordCount();
    std::exception_ptr failure;
    for (XBaseStream* s : {&tables_->issued, &tables_->received, &tables_->liabilities, &tables_->receivables,
                           &tables_->bank, &tables_->cash}) {
        try {
            s->Close();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    // Cleared before the failure is thrown again, so a second Close finds nothing to do.
    tables_.reset();
    if (failure) std::rethrow_exception(failure);
}

XBaseStream& YearBooks::Documents(int kind) {
    switch (kind) {
        case kIssued: return tables_->issued;
        case kReceived: return tables_->received;
        case kLiability: return tables_->liabilities;
        default: return tables_->receivables;
    }
}

void YearBooks::Count() {
    ++written_;
    // The stepper gets the running total, not a step of one.
    if (stepper_) stepper_->Advance(static_cast<std::int64_t>(written_));
}

}  // namespace brisvale::demo
