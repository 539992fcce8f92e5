#include "import/ImportRun.h"

#include "common/Error.h"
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

// The partners' bank accounts from the agenda's address book. Throws
// RunStopped when the book cannot be opened, Error and CancelRequest.
PartnerAccounts ReadPartnerAccounts(const std::string& agendaFolder, UserInterface& ui) {
    const auto window = ui.OpenProgress("Import adres z Money", true);
    window->SetRange(0, kProgressRange);
    window->SetPosition(0);
    XBaseTable book;
    if (std::optional<std::string> message = TryOpenMoneyTable(book, agendaFolder, "AdresarF")) {
        throw RunStopped{std::move(*message)};
    }
    const std::int64_t n = book.RecordCount();
    ProgressStepper stepper(*window, n);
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
        Savepoint run(db);
        EmptyImportTables(db);
        const PartnerAccounts partners = ReadPartnerAccounts(folder, ui);
        for (int kind = 0; kind < kImportKinds; ++kind) ImportTable(kind, partners, db, ui, folder);
        RunSummariesRebuild(db, ui, coefficient);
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
