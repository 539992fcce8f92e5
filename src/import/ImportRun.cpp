#include "import/ImportRun.h"

#include "common/ComError.h"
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

void EmptyImportTables(Database& db, UserInterface& ui) {
    ExecuteSql(db, ui, "DELETE FROM SumOther WHERE (sum_type<>? AND sum_type<>?)",
               {std::int32_t{sum_type::kOwnIncomes}, std::int32_t{sum_type::kOwnExpenses}});
    for (const char* table : {"SumTotal", "SumBank", "SumCash", "VFaktury", "PFaktury", "KnihZav", "KnihPohl",
                              "BankKnih", "PoklKnih", "SzUcPokl"}) {
        ExecuteSql(db, ui, std::string("DELETE FROM ") + table);
    }
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The partners' bank accounts from the agenda's address book; nullopt when
// the run must stop (the book cannot be opened, or Storno). Throws ComError.
std::optional<PartnerAccounts> ReadPartnerAccounts(const std::string& agendaFolder, UserInterface& ui) {
    const auto window = ui.OpenProgress("Import adres z Money", true);
    window->SetRange(0, kProgressRange);
    window->SetPosition(0);
    XBaseTable book;
    if (!OpenMoneyTable(book, agendaFolder, "AdresarF", ui)) return std::nullopt;
    const std::int64_t n = book.RecordCount();
    ProgressStepper stepper(*window, n);
    PartnerAccounts partners;
    book.MoveFirst();
    for (std::int64_t k = 0; !book.AtEnd(); ++k, book.MoveNext()) {
        if (stepper.Cancelled(k + 1)) return std::nullopt;
        const std::int32_t number = MoneyInteger(book.FieldValue("Cislo"));
        if (Trim(VariantToText(book.FieldValue("Ucet"))).empty()) continue;
        partners[number] = VariantToText(book.FieldValue("Ucet")) + "/" + VariantToText(book.FieldValue("KodBanky"));
    }
    return partners;
}

}  // namespace

bool ImportAgendaTables(Database& db, UserInterface& ui, const std::string& agendaFolder) {
    EmptyImportTables(db, ui);
    if (!FolderHoldsAgenda(agendaFolder)) {
        ui.ShowMessage(kAgendaMissingMessage, MessageIcon::Exclamation);
        return false;
    }
    const std::string folder = NormaliseFolder(agendaFolder);
    try {
        const std::optional<PartnerAccounts> partners = ReadPartnerAccounts(folder, ui);
        if (!partners) return false;
        for (int kind = 0; kind < kImportKinds; ++kind) {
            if (!ImportTable(kind, *partners, db, ui, folder)) return false;
        }
        return true;
    } catch (const ComError& error) {
        ReportComError(ui, error);
        return false;
    }
}

}  // namespace brisvale
