// The main window's reserve and export commands: the reserve pane of the
// status bar following the data, the reserve dialog with the settings file
// behind it, and "Export tabulky..." writing the graph view's table (the
// same bytes as brisvale-cli table --csv) and the detail view's list, with
// the save dialog replaced by a stand-in.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

#include "app/ui/GraphPage.h"
#include "app/ui/MainWindow.h"
#include "common/ui/Command.h"
#include "common/ui/SettingsBar.h"
#include "common/ui/SharedResources.h"
#include "db/Database.h"
#include "detail/ui/DetailView.h"
#include "detail/ui/DocumentListModel.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PeriodTableWidget.h"
#include "series/GraphItem.h"
#include "series/ReserveSettings.h"
#include "series/ui/ReserveDialog.h"
#include "store/DataStore.h"
#include "summary/Rebuilds.h"
#include "support/ModalDialogDriver.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {

namespace {

// A day counted from today, but never before this year's 1 January: the
// balances start again from each year's opening balance, so a payment the
// fixture puts into the old year would not count in the new one (and the
// tests would fail in the first days of every year).
std::string IsoDay(int fromToday) {
    // The date is read once so that the day and the 1 January it is held to belong to the same
    // year. On 4 January, IsoDay(-10) gives 1 January instead of 25 December; days ahead are not
    // affected.
    const QDate today = QDate::currentDate();
    const QDate day = std::max(today.addDays(fromToday), QDate(today.year(), 1, 1));
    return day.toString(Qt::ISODate).toStdString();
}

// Writes the day as the pane and the page heading show it. Unlike IsoDay it is not held to 1
// January, which makes no difference here because the tests pass 0 or 91.
QString CzechDay(int fromToday) {
    return QDate::currentDate().addDays(fromToday).toString(QStringLiteral("dd.MM.yyyy"));
}

// The program's folder with its database: bank account KB holding 500 from
// ten days ago, and an issued invoice of 1 000 due in twenty days, so that
// the free money with the coefficient is 500 until then and 1 500 after.
struct Fixture {
    // The order matters: the file must exist before the store opens it, and the rows must be in
    // before Rebuild derives the sums from them. A window made on the finished fixture therefore
    // finds sums that match its rows.
    Fixture() {
        Database::Create(folder / "Brisvale.mdb");
        store = std::make_unique<DataStore>(folder.Path(), ui);
        store->OpenDatabase();
        test::UseForTests(store->GetDatabase());
        test::InsertAccount(store->GetDatabase(), "KB", "U");
        test::InsertPayment(store->GetDatabase(), sum_type::kBankAccounts, "KB", IsoDay(-10), "500");
        test::InsertDue(store->GetDatabase(), sum_type::kIssuedInvoices, IsoDay(20), "1 000");
        Rebuild();
        // Drops the progress that the setup's own rebuild recorded. Messages are not dropped here,
        // so tests that count them clear them just before the command.
        ui.progress.clear();
    }
    // Brings the stored sums and the store's account series up to date after rows were inserted
    // directly. It tells no window: an open one keeps its old pane until a message or signal
    // reaches it, which ReservePaneFollowsEveryChange relies on.
    void Rebuild() {
        RebuildOwnItemSums(store->GetDatabase(), store->Ui(), store->Coefficient());
        RebuildSummaries(store->GetDatabase(), store->Ui(), store->Coefficient());
        store->RebuildAccountSeries();
    }
    QString Pane(const MainWindow& frame) const { return frame.ReservePane()->text(); }

    // Members are destroyed in reverse order, so the store goes before the ui and the folder it
    // was built with. Keep folder and ui declared above store.
    test::TempFolder folder;
    test::RecordingUserInterface ui;
    std::unique_ptr<DataStore> store;
    SharedResources resources = SharedResources::Create();
};

// A file that cannot be opened reads as empty. The export tests then fail on their first look at
// the content, so a missing file does not pass unnoticed.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace

// Qt Test runs the private slots below as tests, and a slot ending in _data supplies the rows for
// the slot of the same name without that ending. The tests build their own Fixture and window, so
// data and reserve start afresh for each row.
class MainWindowReserveExportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A default QSettings finds its storage through these two names, so they are set before it
        // is used. Clearing it once before the first test removes what an earlier run stored under
        // them.
        QCoreApplication::setOrganizationName(QStringLiteral("Tolmark-Test"));
        QCoreApplication::setApplicationName(QStringLiteral("Brisvale-Test"));
        QSettings().clear();
    }
    void CommandsAreInTheirMenus();
    void ReservePaneShowsTheFirstDayBelow_data();
    void ReservePaneShowsTheFirstDayBelow();
    void ReservePaneFollowsEveryChange_data();
    void ReservePaneFollowsEveryChange();
    void ReserveDialogKeepsTheReserve();
    void ExportTableWritesWhatTheToolWrites();
    void ExportTableOfTheDetailViewWritesItsList();
    void FailedExportIsToldAndLeavesNoFile();
    void StornoWritesNothing();
    void ExportGraphWritesThePage_data();
    void ExportGraphWritesThePage();
    void PrintOpensThePreview();
};

void MainWindowReserveExportTest::CommandsAreInTheirMenus() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    QStringList application;
    QStringList show;
    for (QAction* menu : frame.menuBar()->actions()) {
        // For a menu that is neither of the two, the reference is bound to show, but the next line
        // skips that menu before anything is appended.
        QStringList& texts = menu->text() == QStringLiteral("&Aplikace") ? application : show;
        if (menu->text() != QStringLiteral("&Aplikace") && menu->text() != QStringLiteral("&Zobrazit")) continue;
        for (QAction* item : menu->menu()->actions()) texts << item->text();
    }
    QVERIFY(application.contains(QStringLiteral("&Export tabulky...")));
    QVERIFY(show.contains(QStringLiteral("Minimální &rezerva...")));
    // The commands are updated first, so the two checks below see the enabled state for the window
    // as it now stands.
    frame.UpdateCommands();
    QVERIFY(frame.Action(Command::ExportTable)->isEnabled());
    QVERIFY(frame.Action(Command::Reserve)->isEnabled());
}

void MainWindowReserveExportTest::ReservePaneShowsTheFirstDayBelow_data() {
    QTest::addColumn<QString>("reserve");
    QTest::addColumn<QString>("pane");
    QTest::newRow("no reserve: nothing shown") << "0" << QString();
    // The free money is 500 today, which is under 600, so the first day below is today even though
    // the invoice lifts it to 1 500 later.
    QTest::newRow("below from today") << "600" << QStringLiteral("Pod rezervou od %1").arg(CzechDay(0));
    // 500 never falls under 400. The 92 days count today as the first, so the last one is today
    // plus 91.
    QTest::newRow("held over the 92 days") << "400" << QStringLiteral("Rezerva držena do %1").arg(CzechDay(91));
}

void MainWindowReserveExportTest::ReservePaneShowsTheFirstDayBelow() {
    QFETCH(QString, reserve);
    QFETCH(QString, pane);
    Fixture f;
    // The reserve must be in the settings file before the window is made, because the window takes
    // it from there when it is constructed.
    QVERIFY(WriteReserve(f.store->SettingsPath(), test::A(reserve.toStdString())));
    MainWindow frame(*f.store, f.resources);
    // A child of a hidden window reports itself as not visible, so without this call the
    // visibility check below would fail for the rows that expect a text.
    frame.show();
    QCOMPARE(f.Pane(frame), pane);
    // Without a reserve the pane is hidden as well as empty, so it takes no room in the status
    // bar.
    QCOMPARE(frame.ReservePane()->isVisible(), !pane.isEmpty());
    QCOMPARE(frame.GraphViewWidget()->Reserve(), test::A(reserve.toStdString()));
}

void MainWindowReserveExportTest::ReservePaneFollowsEveryChange_data() {
    QTest::addColumn<int>("change");
    // The numbers select the branch of the switch in the test; 3 reaches its default branch.
    QTest::newRow("import") << 0;
    QTest::newRow("own items") << 1;
    QTest::newRow("coefficient in the legend") << 2;
    QTest::newRow("coefficient in the series dialog") << 3;
}

void MainWindowReserveExportTest::ReservePaneFollowsEveryChange() {
    QFETCH(int, change);
    Fixture f;
    QVERIFY(WriteReserve(f.store->SettingsPath(), test::A("600")));
    MainWindow frame(*f.store, f.resources);
    QCOMPARE(f.Pane(frame), QStringLiteral("Pod rezervou od %1").arg(CzechDay(0)));

    // A payment of 200 yesterday: the free money holds above 600 from then on.
    test::InsertPayment(f.store->GetDatabase(), sum_type::kBankAccounts, "KB", IsoDay(-1), "200");
    // With the payment the balance is 500 + 200 = 700, above the reserve of 600, and the invoice
    // only adds to it. The pane should therefore turn from "below from today" to "held" for the
    // whole period, once the window hears of the change.
    f.Rebuild();
    QCOMPARE(f.Pane(frame), QStringLiteral("Pod rezervou od %1").arg(CzechDay(0)));  // not before it is told
    // Any one of these notices must be enough to refresh the pane. The first three go out as
    // broadcasts from the window; the last is the graph view's own signal, so it also checks that
    // the window is connected to it.
    switch (change) {
        case 0: frame.BroadcastToViews(ViewMessage::DataReloaded); break;
        case 1: frame.BroadcastToViews(ViewMessage::OwnItemsChanged); break;
        case 2: frame.BroadcastToViews(ViewMessage::CoefficientChanged); break;
        default: emit frame.GraphViewWidget()->CoefficientChanged(); break;
    }
    QCOMPARE(f.Pane(frame), QStringLiteral("Rezerva držena do %1").arg(CzechDay(91)));
}

void MainWindowReserveExportTest::ReserveDialogKeepsTheReserve() {
    Fixture f;
    {
        MainWindow frame(*f.store, f.resources);
        QCOMPARE(frame.Reserve(), test::A("0"));
        QCOMPARE(f.Pane(frame), QString());
        // The handler has to exist before the command is triggered, because trigger() returns only
        // after the dialog has closed. It types an amount and then cancels, so a dialog that
        // stored the amount too early would be caught.
        test::ModalHandler<ReserveDialog> storno([](ReserveDialog& dialog) {
            dialog.AmountEdit()->setText(QStringLiteral("600"));
            dialog.CancelButton()->click();
        });
        frame.Action(Command::Reserve)->trigger();
        // The reserve stays 0 both when the dialog is cancelled and when it never opens; this
        // check tells the two apart.
        QVERIFY(storno.Ran());
        QCOMPARE(frame.Reserve(), test::A("0"));
        QCOMPARE(ReadReserve(f.store->SettingsPath()), test::A("0"));

        // The first handler is still in scope, but it has acted once and does not poll again, so
        // this one alone handles the second dialog.
        test::ModalHandler<ReserveDialog> ok([](ReserveDialog& dialog) {
            dialog.AmountEdit()->setText(QStringLiteral("600"));
            dialog.OkButton()->click();
        });
        frame.Action(Command::Reserve)->trigger();
        QVERIFY(ok.Ran());
        QCOMPARE(frame.Reserve(), test::A("600"));
        QCOMPARE(frame.GraphViewWidget()->Reserve(), test::A("600"));
        QCOMPARE(f.Pane(frame), QStringLiteral("Pod rezervou od %1").arg(CzechDay(0)));
    }
    // The first window is gone by now, so the amount found here and by the second window cannot
    // come from it.
    QCOMPARE(ReadReserve(f.store->SettingsPath()), test::A("600"));
    MainWindow again(*f.store, f.resources);
    QCOMPARE(again.Reserve(), test::A("600"));
}

void MainWindowReserveExportTest::ExportTableWritesWhatTheToolWrites() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    const QString path = QString::fromStdString((f.folder / "tabulka.csv").string());
    QString offered;
    // Takes the place of the save dialog: it notes the suggested name and answers with a path of
    // the test's own. The suggestion has no influence on where the file goes, so it is checked
    // separately.
    frame.SetFileChooser([&](const QString&, const QString& suggested, const QString&) -> std::optional<QString> {
        offered = suggested;
        return path;
    });
    frame.Action(Command::ExportTable)->trigger();
    QVERIFY(offered.endsWith(QStringLiteral(".csv")));
    const QByteArray written = ReadAll(path);
    // The file opens with the UTF-8 byte order mark, followed by the two bytes of "Ř". The literal
    // is split because "ada" consists of hexadecimal digits, which would otherwise be read as part
    // of the \x98 escape.
    QVERIFY(
        written.startsWith("\xEF\xBB\xBF\xC5\x98"
                           "ada;"));
    // The line break in front ties the match to the start of a row. Amounts use a decimal comma,
    // which the semicolon between fields keeps apart from the separators.
    QVERIFY(written.contains("\r\nVPK;500,00;"));

    // The codes are taken from the first column of the table on screen, in row order, so the tool
    // is asked for the same series in the same order as the window shows.
    QStringList codes;
    const PeriodTableWidget& table = *frame.GraphViewWidget()->Table();
    for (int row = 0; row < table.rowCount(); ++row) codes << table.CellText(row, 0);
    QProcess tool;
    // The arguments go to the program as a list, without a shell, so the paths need no quoting.
    // The reference date comes from the settings bar, which keeps both sides on the window's date.
    tool.start(QStringLiteral(BRISVALE_OUTPUT_DIR "/brisvale-cli"),
               {QStringLiteral("table"), QString::fromStdString((f.folder / "Brisvale.mdb").string()),
                QStringLiteral("--date"), frame.SettingsBarWidget()->ReferenceDate().toString(Qt::ISODate),
                QStringLiteral("--period"), QStringLiteral("day"), QStringLiteral("--series"), codes.join(u','),
                QStringLiteral("--csv")});
    // This is also false when the tool could not be started, so the test stops before it looks at
    // an exit code that means nothing.
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    // Compares all bytes, including the byte order mark and the line ends. What the tool writes to
    // its error output is kept separate and does not enter the comparison.
    QCOMPARE(written, tool.readAllStandardOutput());
    // The status bar names the file.
    QCOMPARE(frame.statusBar()->currentMessage(), ExportedMessage(path));
}

void MainWindowReserveExportTest::ExportTableOfTheDetailViewWritesItsList() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    frame.resize(900, 600);
    int invoices = -1;
    for (int i = 0; i < f.store->Catalogue().Count(); ++i) {
        // Keeps the first matching position: once invoices is no longer negative, later series of
        // the same type are passed over. If none matches it stays -1 and the check below fails.
        if (invoices < 0 && f.store->Catalogue().At(i).type == sum_type::kIssuedInvoices) invoices = i;
    }
    QVERIFY(invoices >= 0);
    // The range of today to thirty days ahead takes in the invoice due in twenty days, hence the
    // single row expected below. The call also makes the detail view the active one, which is what
    // turns the same export command to its list.
    frame.ShowDetail(test::D(IsoDay(0)), test::D(IsoDay(30)), invoices);
    QVERIFY(frame.ActiveView() == frame.DetailViewWidget());
    QCOMPARE(frame.DetailViewWidget()->ListModel().rowCount(), 1);

    const QString path = QString::fromStdString((f.folder / "rozpis.csv").string());
    QString offered;
    frame.SetFileChooser([&](const QString&, const QString& suggested, const QString&) -> std::optional<QString> {
        offered = suggested;
        return path;
    });
    frame.Action(Command::ExportTable)->trigger();
    QVERIFY(offered.endsWith(QStringLiteral("rozpis.csv")));
    const QByteArray written = ReadAll(path);
    // Lines end in \r\n, so splitting at \n leaves the \r on each piece and an empty piece after
    // the last line end: three lines give four pieces.
    const QList<QByteArray> lines = written.split('\n');
    // The headings, the one invoice, the total, and the end of the last line.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith("\xEF\xBB\xBF"));
    // Twelve semicolons separate thirteen columns.
    QCOMPARE(lines[0].count(';'), 12);
    // The amount entered as "1 000" is written without a thousands separator, and the semicolons
    // on both sides show that it fills the whole field.
    QVERIFY(lines[1].contains(";1000,00;"));
    QVERIFY(lines[2].startsWith("Celkem;"));
    QVERIFY(lines[2].endsWith("\r"));
    QCOMPARE(lines[3], QByteArray());
    QCOMPARE(written, QByteArray::fromStdString(frame.DetailViewWidget()->DocumentListCsvText()));
}

void MainWindowReserveExportTest::FailedExportIsToldAndLeavesNoFile() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    // The folder "chybi" is never created, so no file can be opened at this path.
    const QString path = QString::fromStdString((f.folder / "chybi" / "tabulka.csv").string());
    frame.SetFileChooser([&](const QString&, const QString&, const QString&) { return std::optional<QString>(path); });
    f.ui.messages.clear();
    frame.ExportTableCommand();
    QCOMPARE(f.ui.messages.size(), std::size_t{1});
    // Only the beginning is compared, which leaves room for further text after the sentence. The
    // path appears with the platform's own separators.
    QVERIFY(QString::fromStdString(f.ui.messages[0].text)
                .startsWith(QStringLiteral("Soubor %1 se nepodařilo uložit.").arg(QDir::toNativeSeparators(path))));
    QCOMPARE(f.ui.messages[0].icon, MessageIcon::Stop);
    QVERIFY(!QFile::exists(path));
    // A failed export must not leave the status bar naming a file as exported.
    QVERIFY(frame.statusBar()->currentMessage().isEmpty());
}

void MainWindowReserveExportTest::StornoWritesNothing() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    // Counting the calls shows that the command did ask and was cancelled; without it, a command
    // that did nothing at all would pass too.
    int asked = 0;
    frame.SetFileChooser([&](const QString&, const QString&, const QString&) {
        ++asked;
        return std::optional<QString>();
    });
    f.ui.messages.clear();
    frame.ExportTableCommand();
    QCOMPARE(asked, 1);
    QVERIFY(f.ui.messages.empty());
    // No path was chosen, so the whole program folder is searched for a table under any name.
    QCOMPARE(QDir(QString::fromStdString(f.folder.Path().string())).entryList({QStringLiteral("*.csv")}).size(), 0);
}

void MainWindowReserveExportTest::ExportGraphWritesThePage_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG") << "graf.png";
    QTest::newRow("PDF") << "graf.pdf";
    QTest::newRow("SVG") << "graf.svg";
}

void MainWindowReserveExportTest::ExportGraphWritesThePage() {
    QFETCH(QString, name);
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    frame.resize(1000, 700);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.SetReserve(test::A("800"));
    const GraphPageHeading heading = frame.GraphPageHeadingNow();
    QCOMPARE(
        GraphPageSubtitle(heading),
        QStringLiteral("denní zobrazení · ke dni %1 · koeficient 100 % · minimální rezerva 800,00").arg(CzechDay(0)));
    // The fixture puts its rows straight into the database and runs no import, so there is no
    // import date to show.
    QCOMPARE(GraphPageFooter(heading), QStringLiteral("Datum posledního importu není známo."));
    const QString path = QString::fromStdString((f.folder / name.toStdString()).string());
    QString filter;
    frame.SetFileChooser([&](const QString&, const QString&, const QString& offered) -> std::optional<QString> {
        filter = offered;
        return path;
    });
    frame.Action(Command::ExportGraph)->trigger();
    // All three formats are offered whichever one the row then picks.
    QVERIFY(filter.contains(QStringLiteral("*.pdf")) && filter.contains(QStringLiteral("*.png")) &&
            filter.contains(QStringLiteral("*.svg")));
    QVERIFY(QFile::exists(path));
    // An image that cannot be read has size 0 × 0, so this also checks that the PNG is readable.
    // For PDF and SVG the test goes no further than the file's existence.
    if (name.endsWith(QStringLiteral(".png"))) QCOMPARE(QImage(path).size(), GraphPageSize());
    QVERIFY(f.ui.messages.empty());
    QCOMPARE(frame.statusBar()->currentMessage(), ExportedMessage(path));
    QVERIFY(frame.statusBar()->currentMessage().contains(name));
}

void MainWindowReserveExportTest::PrintOpensThePreview() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    QCOMPARE(frame.Action(Command::Print)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // The three starting values differ from what is expected, so a value that the handler does not
    // fill in fails its check.
    bool landscape = false;
    QSize size;
    QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
    // The dialog is examined while its event loop runs, and what the checks need is copied out,
    // since it need not exist after trigger() returns. Rejecting it at the end is what lets
    // trigger() return.
    test::ModalHandler<QPrintPreviewDialog> preview([&](QPrintPreviewDialog& dialog) {
        landscape = dialog.printer()->pageLayout().orientation() == QPageLayout::Landscape;
        size = dialog.size();
        if (const auto* widget = dialog.findChild<QPrintPreviewWidget*>()) zoom = widget->zoomMode();
        dialog.reject();
    });
    frame.Action(Command::Print)->trigger();
    QVERIFY(preview.Ran());
    QVERIFY(landscape);
    // Most of the screen, the page fitted to the width.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Multiplying before dividing keeps the integer arithmetic exact enough: a screen of 1920 ×
    // 1080 asks for at least 1536 × 864, while 8 / 10 on its own would be 0.
    QVERIFY2(size.width() >= screen.width() * 8 / 10 && size.height() >= screen.height() * 8 / 10,
             qPrintable(QStringLiteral("%1×%2 on %3×%4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(screen.width())
                            .arg(screen.height())));
    QCOMPARE(zoom, QPrintPreviewWidget::FitToWidth);
}

}  // namespace brisvale

// The generated main creates the application object before the slots run, as the widgets need. The
// include after it is required because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(brisvale::MainWindowReserveExportTest)
#include "MainWindowReserveExportTest.moc"
