// Pictures of the program for people who want to see it without running it:
// the main window in its three period kinds, the detail view on an invoice
// node, a bank account and the own items with their menu, the legend and
// every dialog, drawn on a database the caller filled (the demo agenda,
// imported, and a few own items).
//
//   brisvale_screenshots OUTPUT_FOLDER PROGRAM_FOLDER AGENDA_FOLDER
//
// PROGRAM_FOLDER holds Brisvale.mdb; run it with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QTimer>
#include <iostream>
#include <memory>

#include "app/ui/AboutDialog.h"
#include "app/ui/CMainFrame.h"
#include "common/ui/CSettingsBar.h"
#include "common/ui/SharedResources.h"
#include "detail/ui/COwnCashDlg.h"
#include "detail/ui/CViewDetail.h"
#include "detail/ui/DocumentListModel.h"
#include "graph/ui/CViewBasic.h"
#include "import/AgendaDiscovery.h"
#include "import/ui/CDlgAgenda.h"
#include "import/ui/CDlgProgress.h"
#include "series/ui/LegendDialog.h"
#include "series/ui/SeriesParamsDialog.h"
#include "series/ui/ShownSeriesDialog.h"
#include "store/DataStore.h"

namespace {

// Messages go to standard error; no window may wait for a person here.
class PrintingUserInterface : public brisvale::UserInterface {
public:
    brisvale::MessageAnswer ShowMessage(const std::string& text, brisvale::MessageIcon,
                                        brisvale::MessageButtons) override {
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

bool SavePicture(const QPixmap& picture, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool saved = picture.save(path);
    std::cout << (saved ? "wrote " : "could not write ") << path.toStdString() << '\n';
    return saved;
}

bool Save(QWidget& widget, const QString& folder, const QString& name) {
    widget.show();
    Settle();
    return SavePicture(widget.grab(), folder, name);
}

// The main window with a pop-up menu open over it: the menu is a window of
// its own, so it is drawn onto the picture where it stands.
bool SaveWithMenu(QWidget& window, QMenu& menu, const QString& folder, const QString& name) {
    Settle();
    QPixmap picture = window.grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(menu.pos()), menu.grab());
    }
    return SavePicture(picture, folder, name);
}

// The first series of the catalogue with that type whose kind is not the
// whole type (one account), or -1.
int FirstAccountSeries(const brisvale::DataStore& store, int type) {
    for (int i = 0; i < store.Catalogue().Count(); ++i) {
        const brisvale::GraphItem& item = store.Catalogue().At(i);
        if (item.type == type && item.kind != brisvale::series_kind::kWhole) return i;
    }
    return -1;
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

        // The detail view for the current month: the issued invoices, one
        // bank account, and the own incomes with the list's menu.
        const brisvale::PeriodEntry month = frame.GraphView()->Periods().Entry(0);
        frame.ShowDetail(month.start, month.end, store.FindSeries(1, 2));
        ok = Save(frame, output, "detail-invoices") && ok;
        frame.ShowDetail(month.start, month.end, FirstAccountSeries(store, 11));
        ok = Save(frame, output, "detail-bank-account") && ok;
        frame.ShowDetail(month.start, month.end, store.FindSeries(3, 2));
        brisvale::CViewDetail& detail = *frame.DetailView();
        if (detail.ListModel().Rows().empty()) {
            std::cerr << "no own items to show\n";
            ok = false;
        } else {
            detail.List()->selectRow(0);
            const QRect row = detail.List()->visualRect(detail.List()->model()->index(0, 3));
            std::unique_ptr<QMenu> menu(detail.CreateListMenu(true, &frame));
            menu->popup(detail.List()->viewport()->mapToGlobal(row.center()));
            ok = SaveWithMenu(frame, *menu, output, "detail-own-items-menu") && ok;
            menu->close();

            brisvale::COwnCashDlg own(store.GetDatabase(), ui, detail.ListModel().IdOfRow(0), true, &frame);
            ok = Save(own, output, "dialog-own-item") && ok;
        }
        frame.SwitchToGraphView();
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
