// Brisvale: cash-flow planning over the books of a Money S3 agenda.
#include <QApplication>

#include "app/ProgramFolder.h"
#include "app/ui/CBrisvaleApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/QtUserInterface.h"
#include "store/DataStore.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tolmark"));
    QApplication::setApplicationName(QStringLiteral("Brisvale"));

    brisvale::QtUserInterface ui;
    brisvale::DataStore store(
        brisvale::ProgramFolderOf(QApplication::applicationFilePath().toStdString()), ui);
    brisvale::CBrisvaleApp app(store, ui);
    if (!app.InitInstance()) {
        // A second copy ends quietly; a failed start has shown why.
        return app.AnotherCopyRuns() ? 0 : 1;
    }
    ui.SetMainWindow(app.MainFrame());
    QApplication::exec();
    return app.ExitInstance();
}
