#include "store/DataStore.h"

#include "import/ImportRun.h"
#include "series/SeriesSettings.h"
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

void DataStore::RebuildAccountSeries() {
    if (database_.IsOpen()) catalogue_.RebuildAccountSeries(database_.Get(), ui_);
    if (!settingsPath_.empty()) ApplySeriesSettings(settingsPath_, catalogue_, coefficient_);
}

bool DataStore::SaveSeriesSettings() {
    return settingsPath_.empty() || brisvale::SaveSeriesSettings(settingsPath_, catalogue_, coefficient_);
}

void DataStore::RebuildSummaries() { brisvale::RebuildSummaries(database_.Get(), ui_, coefficient_); }
RebuildOutcome DataStore::RebuildOwnItemSums() {
    return brisvale::RebuildOwnItemSums(database_.Get(), ui_, coefficient_);
}
void DataStore::RebuildTotals() { brisvale::RebuildTotals(database_.Get(), ui_, coefficient_); }
void DataStore::RebuildCoefficientSeries() { brisvale::RebuildCoefficientSeries(database_.Get(), ui_, coefficient_); }

SeriesValue DataStore::GetSeriesValue(int index, const Date& from, const Date& to) {
    return brisvale::GetSeriesValue(database_.Get(), ui_, catalogue_, index, from, to);
}

bool DataStore::ImportData(const std::string& agendaFolder) {
    SaveSeriesSettings();
    if (ImportAgendaTables(database_.Get(), ui_, agendaFolder)) RebuildAccountSeries();
    RebuildSummaries();
    return true;
}

}  // namespace brisvale
