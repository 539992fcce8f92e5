/*
 * Keeps the database, the series catalogue, the settings path and the coefficient together and
 * hands them to the namespace functions that do the work.
 */
#include "series/DataStore.h"

#include "import/ImportRun.h"
#include "series/SeriesSettings.h"
#include "summary/Rebuilds.h"

namespace brisvale {

namespace {
constexpr char kSettingsFileName[] = "Brisvale.ini";
}

DataStore::DataStore(std::filesystem::path folder, UserInterface& ui)
    : folder_(std::move(folder)), settingsPath_(folder_ / kSettingsFileName), ui_(ui), database_(folder_) {}

void DataStore::RebuildAccountSeries() {
    if (database_.IsOpen()) catalogue_.RebuildAccountSeries(database_.Get(), ui_);
    // Must follow the rebuild: new account series start with their whole series' style, and only
    // then can the saved colours and line styles be laid over them.
    ApplySeriesSettings(settingsPath_, catalogue_, coefficient_);
}

bool DataStore::SaveSeriesSettings() { return brisvale::SaveSeriesSettings(settingsPath_, catalogue_, coefficient_); }

// Like the three rebuilds below, asks for the database without checking it, so it must be open.
void DataStore::RebuildSummaries() { brisvale::RebuildSummaries(database_.Get(), ui_, coefficient_); }
void DataStore::RebuildOwnItemSums() { brisvale::RebuildOwnItemSums(database_.Get(), ui_, coefficient_); }
void DataStore::RebuildTotals() { brisvale::RebuildTotals(database_.Get(), ui_, coefficient_); }
void DataStore::RebuildCoefficientSeries() { brisvale::RebuildCoefficientSeries(database_.Get(), ui_, coefficient_); }

bool DataStore::ImportData(const std::string& agendaFolder) { return brisvale::ImportData(*this, agendaFolder); }

}  // namespace brisvale
