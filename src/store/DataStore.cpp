#include "store/DataStore.h"

#include "common/ComError.h"
#include "common/UserInterface.h"
#include "db/Database.h"
#include "import/ImportRun.h"
#include "series/SeriesSettings.h"
#include "summary/OwnSumCheck.h"
#include "summary/Rebuilds.h"

namespace brisvale {

namespace {
constexpr char kSettingsFileName[] = "Brisvale.ini";
}

DataStore::DataStore(const std::filesystem::path& folder, UserInterface& ui)
    : DataStore(folder / kDatabaseFileName, folder / kSettingsFileName, ui) {}

DataStore::DataStore(std::filesystem::path databasePath, std::filesystem::path settingsPath, UserInterface& ui)
    : settingsPath_(std::move(settingsPath)), ui_(ui), database_(std::move(databasePath)) {}

DataStore DataStore::ForDatabaseFile(const std::filesystem::path& databasePath, UserInterface& ui) {
    return DataStore(databasePath, {}, ui);
}

bool DataStore::OpenDatabase() {
    if (!database_.OpenDatabase(ui_)) return false;
    // The program applies its settings only after the opening; the repair
    // rebuilds the totals and the coefficient series, so it needs their k now.
    const int coefficient = settingsPath_.empty() ? coefficient_ : ReadSeriesCoefficient(settingsPath_, coefficient_);
    RepairOwnItemSums(database_.Get(), ui_, coefficient);
    return true;
}

void DataStore::RebuildAccountSeries() {
    if (database_.IsOpen()) catalogue_.RebuildAccountSeries(database_.Get(), ui_);
    if (!settingsPath_.empty()) ApplySeriesSettings(settingsPath_, catalogue_, coefficient_);
}

void DataStore::ChangeCoefficient(int k) {
    coefficient_ = k;
    if (database_.IsOpen()) RebuildCoefficientSeries();
    ApplyCoefficientCaption(catalogue_, k);
}

bool DataStore::SaveSeriesSettings() {
    return settingsPath_.empty() || brisvale::SaveSeriesSettings(settingsPath_, catalogue_, coefficient_);
}

void DataStore::RebuildSummaries() {
    brisvale::RebuildSummaries(database_.Get(), ui_, coefficient_);
}
RebuildOutcome DataStore::RebuildOwnItemSums() {
    return brisvale::RebuildOwnItemSums(database_.Get(), ui_, coefficient_);
}
void DataStore::RebuildTotals() {
    brisvale::RebuildTotals(database_.Get(), ui_, coefficient_);
}
void DataStore::RebuildCoefficientSeries() {
    brisvale::RebuildCoefficientSeries(database_.Get(), ui_, coefficient_);
}

SeriesValue DataStore::GetSeriesValue(int index, const Date& from, const Date& to) {
    return brisvale::GetSeriesValue(database_.Get(), ui_, catalogue_, index, from, to);
}

bool DataStore::ImportData(const std::string& agendaFolder) {
    SaveSeriesSettings();
    database_.NoteWholesaleRewrite();
    Database& db = database_.Get();
    try {
        // The whole run reaches the file in one commit: a crash or a kill
        // midway leaves the old data whole, never half of the new. A Storno
        // or an error still leaves what the run says it leaves.
        Savepoint run(db);
        ImportAgendaTables(db, ui_, agendaFolder);
        // The run empties SzUcPokl and may have refilled part of it, whatever
        // its outcome: the account series follow what is there now.
        RebuildAccountSeries();
        RebuildSummaries();
        run.Release();
    } catch (const ComError& error) {
        // Only the outer savepoint itself can fail here; its rollback leaves
        // the old data.
        ReportComError(ui_, error);
        RebuildAccountSeries();
    }
    return true;
}

}  // namespace brisvale
