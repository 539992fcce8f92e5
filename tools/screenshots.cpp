// Pictures of the program for people who want to see it without running it:
// the main window in its three period kinds, the legend and every dialog,
// drawn on a database the caller filled (the demo agenda, imported).
//
//   brisvale_screenshots OUTPUT_FOLDER PROGRAM_FOLDER AGENDA_FOLDER
//
// PROGRAM_FOLDER holds Brisvale.mdb; run it with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <iostream>

#include "app/ui/AboutDialog.h"
#include "app/ui/CMainFrame.h"
#include "common/ui/CSettingsBar.h"
#include "common/ui/SharedResources.h"
#include "import/AgendaDiscovery.h"
#include "import/ui/CDlgAgenda.h"
#include "import/ui/CDlgProgress.h"
#include "store/DataStore.h"
#include "series/ui/LegendDialog.h"
#include "series/ui/SeriesParamsDialog.h"
#include "series/ui/ShownSeriesDialog.h"

namespace {

// Messages go to standard error; no window may wait for a person here.
class PrintingUserInterface : public brisvale::UserInterface {
public:
    brisvale::MessageAnswer ShowMessage(const std::string& text, brisvale::MessageIcon, brisvale::MessageButtons) override {
        std::cerr << text << '\n';
        return brisvale::MessageAnswer::Ok;
    }
    std::unique_ptr<brisvale::ProgressWindow> OpenProgress(const std::string&, bool) override {
        return std::make_unique<brisvale::SilentProgressWindow>();
    }
};

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool Save(QWidget& widget, const QString& folder, const QString& name) {
    widget.show();
    Settle();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool saved = widget.grab().save(path);
    std::cout << (saved ? "wrote " : "could not write ") << path.toStdString() << '\n';
    return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tolmark-Screenshots"));
    QApplication::setApplicationName(QStringLiteral("Brisvale"));
    if (argc != 4) {
        std::cerr << "usage: brisvale_screenshots OUTPUT_FOLDER PROGRAM_FOLDER AGENDA_FOLDER\n";
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    PrintingUserInterface ui;
    brisvale::DataStore store(argv[2], ui);
    if (!store.OpenDatabase()) return 1;
    store.RebuildAccountSeries();
    const brisvale::SharedResources resources = brisvale::SharedResources::Create();

    bool ok = true;
    {
        brisvale::CMainFrame frame(store, resources);
        frame.SetAgendaFolder(argv[3]);
        frame.resize(1280, 800);
        frame.show();
        frame.BroadcastToViews(brisvale::ViewMessage::DataReloaded);
        const char* kinds[] = {"main-daily", "main-weekly", "main-monthly"};
        for (int kind = 0; kind < 3; ++kind) {
            frame.SettingsBar()->PeriodKindBox()->setCurrentIndex(kind);
            ok = Save(frame, output, kinds[kind]) && ok;
        }
        frame.SettingsBar()->PeriodKindBox()->setCurrentIndex(1);

        frame.ToggleLegend();
        if (brisvale::LegendDialog* legend = frame.Legend()) ok = Save(*legend, output, "legend") && ok;

        brisvale::ShownSeriesDialog shown(store, &frame);
        ok = Save(shown, output, "dialog-shown-series") && ok;

        const int vpk = store.FindSeries(10, -1);
        brisvale::SeriesParamsDialog params(store.Catalogue().At(vpk), store.Coefficient(), ui, &frame);
        ok = Save(params, output, "dialog-series-parameters") && ok;

        brisvale::CDlgAgenda agenda(&frame, ui, brisvale::WinePaths(brisvale::WineEnvironment::FromProcess()), argv[3]);
        ok = Save(agenda, output, "dialog-agenda") && ok;

        brisvale::AboutDialog about(&frame);
        ok = Save(about, output, "dialog-about") && ok;

        brisvale::CDlgProgress progress(QStringLiteral("Import dat z Money"), true);
        progress.Create(&frame);
        progress.SetRange(0, 150);
        progress.SetFirstLine("Importuji bankovní doklady za rok 2026");
        progress.SetSecondLine("1234 z 3000");
        progress.SetPosition(62);
        ok = Save(progress, output, "dialog-progress") && ok;
    }
    return ok ? 0 : 1;
}
