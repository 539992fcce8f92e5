#include "app/ui/Application.h"

#include "app/ui/CzechLanguage.h"
#include "app/ui/MainWindow.h"
#include "app/ui/SingleInstance.h"
#include "common/UserInterface.h"
#include "import/MoneyTable.h"
#include "store/DataStore.h"

namespace brisvale {

Application::Application(DataStore& store, UserInterface& ui, QString instanceName)
    : store_(store), ui_(ui), instanceName_(std::move(instanceName)) {}

Application::~Application() = default;

bool Application::InitInstance() {
    instance_ = std::make_unique<SingleInstance>(instanceName_);
    if (!instance_->Claim()) {
        anotherCopy_ = true;
        return false;
    }
    // Qt's dialogs, calendar, dates and numbers speak Czech whatever the
    // system's language; every message and widget comes after this.
    language_ = std::make_unique<CzechLanguage>();

    settingsPath_ = store_.SettingsPath();
    resources_ = SharedResources::Create();

    if (createMissingDatabase_ && !store_.CreateMissingDatabase()) return false;
    if (!store_.OpenDatabase()) return false;
    store_.RebuildAccountSeries();

    if (!MoneyReaderAvailable()) {
        ui_.ShowMessage(kMoneyReaderMissing, MessageIcon::Stop);
        store_.DatabaseFile().CloseDatabase();
        return false;
    }

    frame_ = std::make_unique<MainWindow>(store_, *resources_, nullptr, layoutFile_);
    connect(instance_.get(), &SingleInstance::RaiseRequested, frame_.get(), &MainWindow::BringToFront);
    frame_->showMaximized();
    frame_->repaint();
    started_ = true;
    return true;
}

void Application::KeepDataPerUser(QString layoutFile) {
    createMissingDatabase_ = true;
    layoutFile_ = std::move(layoutFile);
}

int Application::ExitInstance() {
    if (!started_) return 0;
    started_ = false;
    frame_.reset();
    // Compaction rewrites the whole file (over a second for a large book);
    // a run that wins little by it ends at once.
    store_.DatabaseFile().CloseAtExit();
    store_.DatabaseFile().CloseDatabase();
    store_.SaveSeriesSettings();
    return 0;
}

}  // namespace brisvale
