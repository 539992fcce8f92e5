// Pictures of the program for people who want to see it without running it:
// the main window in its three period kinds, the detail view on an invoice
// node, a bank account and the own items with their menu, the weekly table
// with cells under a reserve and its line, the report "Export grafu..." writes
// and "Tisk..." shows in its preview,
// the legend and every dialog, drawn on a database the caller filled (the demo agenda,
// imported, and a few own items).
//
//   brisvale_screenshots OUTPUT_FOLDER PROGRAM_FOLDER AGENDA_FOLDER
//
// PROGRAM_FOLDER holds Brisvale.mdb; run it with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>

#include "app/ui/AboutDialog.h"
#include "app/ui/GraphPage.h"
#include "app/ui/MainWindow.h"
#include "common/System.h"
#include "common/ui/SettingsBar.h"
#include "common/ui/SharedResources.h"
#include "detail/ui/DetailView.h"
#include "detail/ui/DocumentListModel.h"
#include "detail/ui/OwnItemDialog.h"
#include "graph/SeriesValues.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PeriodTableWidget.h"
#include "import/AgendaDiscovery.h"
#include "import/ui/AgendaDialog.h"
#include "import/ui/ProgressDialog.h"
#include "series/ui/LegendDialog.h"
#include "series/ui/SeriesParamsDialog.h"
#include "series/ui/ShownSeriesDialog.h"
#include "store/DataStore.h"
#include "store/ImportRecord.h"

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

// The reserve's pictures (see main); the reserve is shown, never stored.
bool SaveReserveViews(brisvale::MainWindow& frame, brisvale::DataStore& store, const QString& output) {
    const int vpk = store.Catalogue().FindSeries(10, -1);
    std::int64_t low = 0;
    std::int64_t high = 0;
    bool any = false;
    for (const brisvale::PeriodEntry& period : frame.GraphViewWidget()->Periods().Entries()) {
        const brisvale::SeriesValue value =
            GetSeriesValue(store.GetDatabase(), store.Ui(), store.Catalogue(), vpk, period.start, period.end);
        if (!value.found || !value.amount.IsValid()) continue;
        low = any ? std::min(low, value.amount.value) : value.amount.value;
        high = any ? std::max(high, value.amount.value) : value.amount.value;
        any = true;
    }
    if (!any || low == high) {
        std::cerr << "no free money to set a reserve against\n";
        return false;
    }
    const std::int64_t step = 10'000 * brisvale::Amount::kScale;
    frame.SetReserve(brisvale::Amount::FromTenThousandths((low + high) / 2 / step * step));
    bool ok = Save(frame, output, "main-reserve");

    const QString pdf = QDir(output).filePath(QStringLiteral("export-page.pdf"));
    const QString reason = brisvale::ExportGraphPage(pdf, *frame.GraphViewWidget(), frame.GraphPageHeadingNow());
    if (!reason.isEmpty()) {
        std::cerr << reason.toStdString() << '\n';
        ok = false;
    } else if (const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
               !pdftoppm.isEmpty()) {
        const int status = QProcess::execute(
            pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                       QStringLiteral("-singlefile"), pdf, QDir(output).filePath(QStringLiteral("export-page"))});
        // The picture stands for the file; without pdftoppm the PDF stays.
        if (status == 0) QFile::remove(pdf);
        ok = status == 0 && ok;
    }
    // The print preview as "Tisk..." opens it: most of the screen, the page
    // fitted to the width.
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(QPageLayout::Landscape);
        QPrintPreviewDialog preview(&printer, &frame);
        preview.setWindowTitle(QStringLiteral("Náhled tisku"));
        const brisvale::GraphPageHeading heading = frame.GraphPageHeadingNow();
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
            QPainter painter(target);
            brisvale::RenderGraphPage(painter, QRectF(painter.viewport()), *frame.GraphViewWidget(), heading);
        });
        brisvale::MakePreviewReadable(preview, QRect(0, 0, 1280, 800));
        ok = Save(preview, output, "print-preview") && ok;
    }
    frame.SetReserve(brisvale::Amount::FromTenThousandths(0));
    return ok;
}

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
    // The demo was imported by the tool, which keeps no settings; the report
    // names the day as the program keeps it after its own import.
    brisvale::WriteLastImportDay(store.SettingsPath(), brisvale::LocalToday());
    const brisvale::SharedResources resources = brisvale::SharedResources::Create();

    bool ok = true;
    {
        brisvale::MainWindow frame(store, resources);
        frame.SetAgendaFolder(argv[3]);
        frame.resize(1280, 800);
        frame.show();
        frame.BroadcastToViews(brisvale::ViewMessage::DataReloaded);
        const char* kinds[] = {"main-daily", "main-weekly", "main-monthly"};
        for (int kind = 0; kind < 3; ++kind) {
            frame.SettingsBarWidget()->PeriodKindBox()->setCurrentIndex(kind);
            ok = Save(frame, output, kinds[kind]) && ok;
        }

        // Weeks with the rows named in full ("Zobrazit → Názvy řad") and the
        // free money with the coefficient chosen in its second week.
        frame.SettingsBarWidget()->PeriodKindBox()->setCurrentIndex(1);
        brisvale::GraphView& graph = *frame.GraphViewWidget();
        graph.SetShowSeriesNames(true);
        graph.SelectPeriod(1);
        brisvale::PeriodTableWidget& table = *graph.Table();
        for (int row = 0; row < table.rowCount(); ++row) {
            if (table.SeriesIndexOfRow(row) ==
                store.Catalogue().FindSeries(brisvale::sum_type::kFreeMoneyWithCoefficient,
                                             brisvale::series_kind::kWhole)) {
                table.SelectRow(row);
            }
        }
        table.setFocus();
        ok = Save(frame, output, "main-names-selected") && ok;
        graph.SetShowSeriesNames(false);
        table.SelectRow(-1);

        // The weekly table with a reserve half-way between the lowest and the
        // highest free money of the weeks, so that some cells fall below it
        // and its line crosses the chart; then the page "Export grafu..."
        // writes, as a PDF and, when pdftoppm is there, as a picture of it.
        frame.SettingsBarWidget()->PeriodKindBox()->setCurrentIndex(1);
        ok = SaveReserveViews(frame, store, output) && ok;
        frame.SettingsBarWidget()->PeriodKindBox()->setCurrentIndex(2);

        // The detail view for the current month: the issued invoices, one
        // bank account, and the own incomes with the list's menu.
        const brisvale::PeriodEntry month = frame.GraphViewWidget()->Periods().Entry(0);
        frame.ShowDetail(month.start, month.end, store.Catalogue().FindSeries(1, 2));
        ok = Save(frame, output, "detail-invoices") && ok;
        frame.ShowDetail(month.start, month.end, FirstAccountSeries(store, 11));
        ok = Save(frame, output, "detail-bank-account") && ok;
        frame.ShowDetail(month.start, month.end, store.Catalogue().FindSeries(3, 2));
        brisvale::DetailView& detail = *frame.DetailViewWidget();
        if (detail.ListModel().rowCount() == 0) {
            std::cerr << "no own items to show\n";
            ok = false;
        } else {
            detail.List()->selectRow(0);
            const QRect row = detail.List()->visualRect(detail.List()->model()->index(0, 3));
            std::unique_ptr<QMenu> menu(detail.CreateListMenu(true, &frame));
            menu->popup(detail.List()->viewport()->mapToGlobal(row.center()));
            ok = SaveWithMenu(frame, *menu, output, "detail-own-items-menu") && ok;
            menu->close();

            brisvale::OwnItemDialog own(store.GetDatabase(), ui, detail.ListModel().IdOfRow(0), true,
                                        store.Coefficient(), &frame);
            ok = Save(own, output, "dialog-own-item") && ok;
        }
        frame.SwitchToGraphView();
        frame.SettingsBarWidget()->PeriodKindBox()->setCurrentIndex(1);

        frame.ToggleLegend();
        if (brisvale::LegendDialog* legend = frame.Legend()) ok = Save(*legend, output, "legend") && ok;

        brisvale::ShownSeriesDialog shown(store, &frame);
        ok = Save(shown, output, "dialog-shown-series") && ok;

        const int vpk = store.Catalogue().FindSeries(10, -1);
        brisvale::SeriesParamsDialog params(store.Catalogue().At(vpk), store.Coefficient(), ui, &frame);
        ok = Save(params, output, "dialog-series-parameters") && ok;

        brisvale::AgendaDialog agenda(&frame, ui, brisvale::WinePaths(brisvale::WineEnvironment::FromProcess()),
                                      argv[3]);
        ok = Save(agenda, output, "dialog-agenda") && ok;

        brisvale::AboutDialog about(&frame);
        ok = Save(about, output, "dialog-about") && ok;

        brisvale::ProgressDialog progress(QStringLiteral("Import dat z Money"), true);
        progress.Create(&frame);
        progress.SetRange(0, 150);
        progress.SetFirstLine("Importuji bankovní doklady za rok 2026");
        progress.SetSecondLine("1234 z 3000");
        progress.SetPosition(62);
        ok = Save(progress, output, "dialog-progress") && ok;
    }
    return ok ? 0 : 1;
}
