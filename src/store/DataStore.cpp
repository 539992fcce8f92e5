#include "store/DataStore.h"

#include "common/DataFolders.h"
#include "common/Error.h"
#include "common/System.h"
#include "common/UserInterface.h"
#include "db/Database.h"
#include "import/ImportRun.h"
#include "series/SeriesSettings.h"
#include "store/ImportRecord.h"
#include "summary/OwnSumCheck.h"
#include "summary/Rebuilds.h"

namespace brisvale {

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

bool DataStore::CreateMissingDatabase() {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(database_.DatabasePath(), ec)) ||
        std::filesystem::exists(std::filesystem::symlink_status(database_.CompactPath(), ec))) {
        return true;
    }
    try {
        Database::Create(database_.DatabasePath());
    } catch (const Error& error) {
        ReportError(ui_, error, "Nemohu vytvořit databázi '" + database_.DatabasePath().string() + "'.");
        return false;
    }
    return true;
}

void DataStore::RebuildAccountSeries() {
    if (database_.IsOpen()) catalogue_.RebuildAccountSeries(database_.Get(), ui_);
    if (!settingsPath_.empty()) ApplySeriesSettings(settingsPath_, catalogue_, coefficient_);
}

void DataStore::ChangeCoefficient(int k) {
    coefficient_ = k;
    if (database_.IsOpen()) brisvale::RebuildCoefficientSeries(database_.Get(), ui_, coefficient_);
    ApplyCoefficientCaption(catalogue_, k);
}

bool DataStore::SaveSeriesSettings() {
    return settingsPath_.empty() || brisvale::SaveSeriesSettings(settingsPath_, catalogue_, coefficient_);
}

bool DataStore::ImportData(const std::string& agendaFolder) {
    SaveSeriesSettings();
    const bool done = RunImport(database_.Get(), ui_, agendaFolder, coefficient_);
    if (done) database_.NoteWholesaleRewrite();
    // The report names the day of the data; a settings file that cannot be
    // written costs only that line of the report.
    if (done && !settingsPath_.empty()) WriteLastImportDay(settingsPath_, LocalToday());
    // The accounts may have changed with the run; after a stopped run the
    // series follow the old data again.
    RebuildAccountSeries();
    return done;
}

}  // namespace brisvale
