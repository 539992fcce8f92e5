// The application object: start-up and shut-down of the program around the
// main window's run.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/ui/SharedResources.h"

namespace brisvale {

class MainWindow;
class CzechLanguage;
class DataStore;
class SingleInstance;
class UserInterface;

class Application : public QObject {
    Q_OBJECT
public:
    // store and ui outlive the application object. instanceName names the
    // single-copy lock (tests give their own so they never meet a running
    // program).
    Application(DataStore& store, UserInterface& ui,
                QString instanceName = QStringLiteral("Tolmark-Brisvale-44e5-951A-080D243CE255"));
    ~Application() override;

    // Starts the program: one copy only, Czech for Qt's own texts, dates and
    // numbers (in force until the application object goes), the settings
    // path, the shared fonts and brushes, the database, the check of the
    // Money reader, the main window shown maximised. True to run the event
    // loop; false when the program must end (a message has been shown,
    // except when another copy runs, which has been brought to the front
    // instead).
    bool InitInstance();

    // Makes the start that of a program keeping its data per user (call
    // before InitInstance): a missing database is created from the built-in
    // schema (DataStore::CreateMissingDatabase), once this copy holds the
    // single-copy lock, and the window layout is kept in layoutFile.
    void KeepDataPerUser(QString layoutFile);

    // Shuts down after a run that started: closes the database, compacting
    // it when that is worth the wait (LocalDatabase::CloseAtExit), and
    // writes the series settings. Does nothing after a failed start.
    // Returns the process exit code.
    int ExitInstance();

    // The main window, or null before a successful start.
    MainWindow* MainFrame() const { return frame_.get(); }
    const std::filesystem::path& SettingsPath() const { return settingsPath_; }
    // After a false start: whether it was because another copy runs.
    bool AnotherCopyRuns() const { return anotherCopy_; }

private:
    DataStore& store_;
    UserInterface& ui_;
    QString instanceName_;
    std::unique_ptr<SingleInstance> instance_;
    bool createMissingDatabase_ = false;
    QString layoutFile_;
    // Before the main window, so that it outlives every widget.
    std::unique_ptr<CzechLanguage> language_;
    std::filesystem::path settingsPath_;
    std::optional<SharedResources> resources_;
    std::unique_ptr<MainWindow> frame_;
    bool started_ = false;
    bool anotherCopy_ = false;
};

}  // namespace brisvale
