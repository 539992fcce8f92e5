// Brisvale: cash-flow planning over the books of a Money S3 agenda.
#include <QApplication>
#include <QIcon>
#include <iostream>
#include <string>
#include <vector>

#include "app/ProgramFolder.h"
#include "app/ProgramOptions.h"
#include "app/ui/Application.h"
#include "app/ui/CommandLineExport.h"
#include "app/ui/MainWindow.h"
#include "app/ui/QtUserInterface.h"
#include "common/DataFolders.h"
#include "store/DataStore.h"

namespace {

// The file of the window layout in the per-user settings folder.
constexpr char kLayoutFileName[] = "window-layout.conf";

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before Qt starts: a terminal without a display asks too.
    if (const auto answered =
            brisvale::AnswerInformationRequest(std::vector<std::string>(argv + 1, argv + argc), std::cout)) {
        return *answered;
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const bool exporting = brisvale::AsksForExport(arguments);
    // The export opens no window, so it needs no display: a script runs it
    // from cron or over ssh.
    if (exporting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tolmark"));
    QApplication::setApplicationName(QStringLiteral("Brisvale"));
    QApplication::setApplicationVersion(QStringLiteral(BRISVALE_VERSION));
    // The desktop file's name, so that the window finds its menu entry.
    QApplication::setDesktopFileName(QStringLiteral("cz.tolmark.Brisvale"));
    // Every drawn size, so no size is scaled from another (and no SVG
    // plug-in is needed): the windows, the about box and the task bar.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/%1/brisvale.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);

    const std::filesystem::path programFolder =
        brisvale::ProgramFolderOf(QApplication::applicationFilePath().toStdString());
    const std::optional<brisvale::DataFolders> folders = brisvale::ChooseDataFolders(programFolder);
    if (exporting) {
        if (!folders) {
            std::cerr << brisvale::kNoHomeFolderText << '\n';
            return 1;
        }
        // Only reads: no single-copy lock, no settings written, no compaction.
        return brisvale::RunCommandLineExport(arguments, folders->database / brisvale::kDatabaseFileName,
                                              folders->settings / brisvale::kSettingsFileName);
    }

    brisvale::QtUserInterface ui;
    if (!folders) {
        ui.ShowMessage(brisvale::kNoHomeFolderText, brisvale::MessageIcon::Stop, brisvale::MessageButtons::Ok);
        return 1;
    }
    if (!folders->portable) {
        for (const std::filesystem::path& folder : {folders->database, folders->settings}) {
            if (const std::optional<std::string> problem = brisvale::PrepareDataFolder(folder)) {
                ui.ShowMessage(*problem + " Program bude ukončen!", brisvale::MessageIcon::Stop,
                               brisvale::MessageButtons::Ok);
                return 1;
            }
        }
    }
    brisvale::DataStore store(folders->database / brisvale::kDatabaseFileName,
                              folders->settings / brisvale::kSettingsFileName, ui);
    brisvale::Application app(store, ui);
    if (!folders->portable) {
        app.KeepDataPerUser(QString::fromStdString((folders->settings / kLayoutFileName).string()));
    }
    if (!app.InitInstance()) {
        // A second copy ends quietly; a failed start has shown why.
        return app.AnotherCopyRuns() ? 0 : 1;
    }
    ui.SetMainWindow(app.MainFrame());
    QApplication::exec();
    return app.ExitInstance();
}
