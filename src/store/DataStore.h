// DataStore: the program's one data object. It holds the local database
// file, the series catalogue, the coefficient and where the settings live,
// and does the few things that need several of them at once (opening with
// the repair of own-item sums, the import run, a change of the coefficient,
// the series settings). Everything else is the subsystems' own functions,
// which the callers run on what it holds (GetDatabase(), Catalogue(),
// Coefficient(), Ui()).
#pragma once

#include <filesystem>
#include <string>

#include "db/LocalDatabase.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

class UserInterface;

class DataStore {
public:
    // The program's data: the database Brisvale.mdb and the settings file
    // Brisvale.ini in the program folder. ui is how the data layer tells the
    // user about failures.
    DataStore(const std::filesystem::path& folder, UserInterface& ui);
    // The program's data where the data folders put them (DataFolders.h):
    // the database file and the settings file.
    DataStore(std::filesystem::path databasePath, std::filesystem::path settingsPath, UserInterface& ui);
    // The tool's data: one database file and no settings file, so series
    // settings are neither read nor written.
    static DataStore ForDatabaseFile(const std::filesystem::path& databasePath, UserInterface& ui);
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    // Opens the database file (see LocalDatabase::OpenDatabase; false after
    // telling the user why not), then repairs sums of the own items that
    // disagree with OwnCash, as an earlier version could leave them
    // (RepairOwnItemSums), with the coefficient the work will use: the
    // settings file's when there is one, else Coefficient(). A failed repair
    // is shown and the database stays open (true).
    bool OpenDatabase();
    // Creates the database file, with every table and empty, from the
    // schema built into the program, when neither it nor a compacted copy
    // (which the opening takes back) is there: the first start of an
    // installed program. True when the file is there now (made or not);
    // false after telling the user why it could not be made, and then no
    // file is left.
    bool CreateMissingDatabase();
    // The database file, for the rest of its lifecycle (closing,
    // compaction, whether it is open).
    LocalDatabase& DatabaseFile() { return database_; }
    const LocalDatabase& DatabaseFile() const { return database_; }
    // Precondition: DatabaseFile().IsOpen().
    Database& GetDatabase() { return database_.Get(); }

    // The series catalogue (see SeriesCatalogue).
    SeriesCatalogue& Catalogue() { return catalogue_; }
    const SeriesCatalogue& Catalogue() const { return catalogue_; }

    // The coefficient k: the share of expected incomes, in whole percent,
    // that the free money with the coefficient counts on. 100 at first.
    int Coefficient() const { return coefficient_; }
    void SetCoefficient(int k) { coefficient_ = k; }
    // The user's change of k: takes it, rebuilds the free money with the
    // coefficient (when the database is open; failures are shown) and gives
    // that series the caption of the new k.
    void ChangeCoefficient(int k);

    // Replaces the account series from the database (when open), then
    // applies the settings file to the catalogue and the coefficient.
    void RebuildAccountSeries();
    // Writes the series settings and the coefficient to the settings file.
    bool SaveSeriesSettings();

    // One import run of the agenda folder, all or nothing (RunImport, with
    // the current coefficient): writes the series settings first and
    // rebuilds the account series from what the database holds afterwards.
    // Failures are shown. The shut-down compacts the database after a run
    // that committed. True when the run committed; false when it stopped and
    // the data of the previous import stayed. A run that committed leaves
    // today in the settings file as the day of the last import
    // (ImportRecord.h).
    bool ImportData(const std::string& agendaFolder);

    UserInterface& Ui() { return ui_; }
    // Empty for the tool's data store.
    const std::filesystem::path& SettingsPath() const { return settingsPath_; }

private:
    std::filesystem::path settingsPath_;
    UserInterface& ui_;
    LocalDatabase database_;
    SeriesCatalogue catalogue_;
    int coefficient_ = 100;
};

}  // namespace brisvale
