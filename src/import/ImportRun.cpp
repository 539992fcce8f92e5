#include "import/ImportRun.h"

#include "common/Error.h"
#include "common/ProgressPlan.h"
#include "common/ProgressStepper.h"
#include "common/UserInterface.h"
#include "db/Database.h"
#include "import/AgendaDiscovery.h"
#include "import/MoneyTable.h"
#include "import/MoneyValues.h"
#include "import/TableImport.h"
#include "import/XBaseTable.h"
#include "summary/Rebuilds.h"

namespace brisvale {

namespace {

// The rebuild after the tables reads grouped day sums, not documents; it
// weighs about one part in this many of the documents it sums.
constexpr std::int64_t kRebuildShareOfDocuments = 4;

// The sums but the own items' and the accounts; each document table is
// emptied by its own import (ImportTable), which the run always reaches.
void EmptyImportTables(Database& db) {
    db.Execute("DELETE FROM SumOther WHERE (sum_type<>? AND sum_type<>?)",
               {std::int32_t{sum_type::kOwnIncomes}, std::int32_t{sum_type::kOwnExpenses}});
    for (const char* table : {"SumTotal", "SumBank", "SumCash", "SzUcPokl"}) {
        db.Execute(std::string("DELETE FROM ") + table);
    }
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Thrown when the run cannot go on for a reason the message tells.
struct RunStopped {
    std::string message;
};

// The partners' bank accounts from the agenda's address book, open in book,
// reporting to progress. Throws Error and CancelRequest.
PartnerAccounts ReadPartnerAccounts(XBaseTable& book, ProgressWindow& progress) {
    progress.SetRange(0, kProgressRange);
    progress.SetPosition(0);
    progress.SetFirstLine(kAddressBookLine);
    const std::int64_t n = book.RecordCount();
    ProgressStepper stepper(progress, n);
    PartnerAccounts partners;
    book.MoveFirst();
    for (std::int64_t k = 0; !book.AtEnd(); ++k, book.MoveNext()) {
        if (stepper.Cancelled(k + 1)) throw CancelRequest();
        const std::int32_t number = MoneyInteger(book.FieldValue("Cislo"));
        if (Trim(VariantToText(book.FieldValue("Ucet"))).empty()) continue;
        partners[number] = VariantToText(book.FieldValue("Ucet")) + "/" + VariantToText(book.FieldValue("KodBanky"));
    }
    return partners;
}

// The run's parts as shares of its one bar: the address book, the six
// tables (each as many records as it has in all years), then the rebuild,
// which reads the day sums of what was imported and weighs a fraction of it.
std::vector<std::int64_t> RunWeights(std::int64_t addresses, const std::string& folder) {
    std::vector<std::int64_t> weights{addresses};
    std::int64_t documents = 0;
    for (int kind = 0; kind < kImportKinds; ++kind) {
        std::int64_t records = 0;
        for (std::int64_t count : MoneyRecordCounts(kind, folder)) records += count;
        weights.push_back(records);
        documents += records;
    }
    weights.push_back(documents / kRebuildShareOfDocuments + 1);
    return weights;
}

void StopMessage(UserInterface& ui, const std::string& reason, MessageIcon icon) {
    ui.ShowMessage(reason + "\n\n" + kImportKeptText, icon);
}

}  // namespace

bool RunImport(Database& db, UserInterface& ui, const std::string& agendaFolder, int coefficient) {
    if (!FolderHoldsAgenda(agendaFolder)) {
        StopMessage(ui, kAgendaMissingMessage, MessageIcon::Exclamation);
        return false;
    }
    const std::string folder = NormaliseFolder(agendaFolder);
    try {
        // The whole run reaches the file in one commit: a kill, an error or
        // a Storno midway leaves the old data whole, never half of the new.
        // One window for the whole run, from its first step to its last:
        // the main window stays disabled all the while, Storno is always
        // there, and the bar runs once over every table and year.
        const auto window = ui.OpenProgress(kImportWindowTitle, true);
        Savepoint run(db);
        EmptyImportTables(db);
        XBaseTable book;
        if (std::optional<std::string> message = TryOpenMoneyTable(book, folder, "AdresarF")) {
            throw RunStopped{std::move(*message)};
        }
        ProgressPlan plan(*window, RunWeights(book.RecordCount(), folder));
        ProgressShare addresses = plan.NextPart();
        const PartnerAccounts partners = ReadPartnerAccounts(book, addresses);
        book.Close();
        for (int kind = 0; kind < kImportKinds; ++kind) {
            ProgressShare table = plan.NextPart();
            ImportTable(kind, partners, db, ui, folder, table);
        }
        ProgressShare rebuild = plan.NextPart(kRebuildLead);
        RunSummariesRebuild(db, rebuild, coefficient);
        run.Release();
        return true;
    } catch (const StepError& error) {
        StopMessage(ui, ErrorText(error, error.LeadingText()), MessageIcon::Stop);
    } catch (const Error& error) {
        StopMessage(ui, ErrorText(error, std::nullopt), MessageIcon::Stop);
    } catch (const RunStopped& stopped) {
        StopMessage(ui, stopped.message, MessageIcon::Stop);
    } catch (const CancelRequest&) {
        StopMessage(ui, kImportCancelledText, MessageIcon::Exclamation);
    }
    return false;
}

}  // namespace brisvale
