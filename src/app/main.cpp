// Brisvale: cash-flow planning over the books of a Money S3 agenda.
#include <QApplication>

#include "app/ProgramFolder.h"
#include "app/ui/Application.h"
#include "app/ui/CommandLineExport.h"
#include "app/ui/MainWindow.h"
#include "app/ui/QtUserInterface.h"
#include "store/DataStore.h"

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const bool exporting = brisvale::AsksForExport(arguments);
    // The export opens no window, so it needs no display: a script runs it
    // from cron or over ssh.
    if (exporting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tolmark"));
    QApplication::setApplicationName(QStringLiteral("Brisvale"));
    if (exporting) {
        // Only reads: no single-copy lock, no settings written, no compaction.
        return brisvale::RunCommandLineExport(
            arguments, brisvale::ProgramFolderOf(QApplication::applicationFilePath().toStdString()));
    }

    brisvale::QtUserInterface ui;
    brisvale::DataStore store(brisvale::ProgramFolderOf(QApplication::applicationFilePath().toStdString()), ui);
    brisvale::Application app(store, ui);
    if (!app.InitInstance()) {
        // A second copy ends quietly; a failed start has shown why.
        return app.AnotherCopyRuns() ? 0 : 1;
    }
    ui.SetMainWindow(app.MainFrame());
    QApplication::exec();
    return app.ExitInstance();
}
