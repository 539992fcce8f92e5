// DataStore: the program's one data object. It owns the connection to the
// local database and is the facade through which the rest of the program
// reaches the data; the work itself lives in the subsystems' own modules.
#pragma once

#include <filesystem>

#include "db/LocalDatabase.h"

namespace brisvale {

class UserInterface;

class DataStore {
public:
    // folder is the program folder, which holds the database file; ui is
    // how the data layer tells the user about failures.
    DataStore(std::filesystem::path folder, UserInterface& ui);
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    // See LocalDatabase.
    bool OpenDatabase() { return database_.OpenDatabase(ui_); }
    bool CloseDatabase() { return database_.CloseDatabase(); }
    bool CompactDatabase() { return database_.CompactDatabase(); }

    bool IsDatabaseOpen() const { return database_.IsOpen(); }
    // Precondition: IsDatabaseOpen().
    Database& GetDatabase() { return database_.Get(); }
    UserInterface& Ui() { return ui_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    UserInterface& ui_;
    LocalDatabase database_;
};

}  // namespace brisvale
