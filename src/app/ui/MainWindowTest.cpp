// The main window: its menus and bars, the import and agenda commands with
// the agenda dialog replaced by a stand-in, the notifications to the views,
// and the bars and agenda folder kept between runs.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <set>

#include "app/ui/MainWindow.h"
#include "common/CodePage.h"
#include "common/ui/Command.h"
#include "common/ui/DateEdit.h"
#include "common/ui/IconButton.h"
#include "common/ui/SettingsBar.h"
#include "common/ui/SharedResources.h"
#include "db/Database.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PeriodTableWidget.h"
#include "series/GraphItem.h"
#include "store/DataStore.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/TempFolder.h"

namespace brisvale {

namespace {

// A tiny agenda the import accepts: Agenda.ini and an empty address book.
void WriteEmptyAgenda(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    test::WriteFile(folder / "Agenda.ini", EncodeCp1250("[Údaje o firmě]\nNázev=" + name + "\n"));
}

struct Fixture {
    Fixture() {
        Database::Create(folder / "Brisvale.mdb");
        store = std::make_unique<DataStore>(folder.Path(), ui);
        store->OpenDatabase();
    }
    test::TempFolder folder;
    test::RecordingUserInterface ui;
    std::unique_ptr<DataStore> store;
    SharedResources resources = SharedResources::Create();
};

// Notes at every progress window whether the main window's views could
// paint then.
class PaintWatchingUserInterface : public UserInterface {
public:
    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override {
        return recorder.ShowMessage(text, icon, buttons);
    }
    std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, bool cancelable) override {
        if (frame) viewsCouldPaint.push_back(frame->centralWidget()->updatesEnabled());
        return recorder.OpenProgress(title, cancelable);
    }

    test::RecordingUserInterface recorder;
    QMainWindow* frame = nullptr;
    std::vector<bool> viewsCouldPaint;
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("Tolmark-Test"));
        QCoreApplication::setApplicationName(QStringLiteral("Brisvale-Test"));
        QSettings().clear();
    }
    void MenusBarsAndTitle();
    void FirstStartHasOnlyTheFixedPartsOfTheTitle();
    void WindowTitleNamesTheAgenda();
    void EveryMenuHasUniqueMnemonics_data();
    void EveryMenuHasUniqueMnemonics();
    void CtrlQQuits();
    void ToolbarButtonsHaveNames();
    void CoefficientBoxRebuildsTheFreeMoneyAndStaysInStep();
    void SeriesNamesAreKeptBetweenRuns();
    void ReferenceDateTakesATypedDay();
    void ImportWithAValidAgendaAsksNothing();
    void ImportWithoutAgendaAsksForOne_data();
    void ImportWithoutAgendaAsksForOne();
    void ChoosingTheSameAgendaAgainStartsNoImport();
    void AgendaFolderIsKeptInTheSettingsFile();
    void LegendOpensOnceAndGoesWithTheWindow();
    void LegendCheckMarkGoesOffOnceTheLegendIsGone();
    void LegendTakesTheKeyboardAndClosesOnEscape();
    void ViewsPaintNothingWhileAnImportRuns();
    void ChangesByAnotherProgramAreFollowed();
};

void MainWindowTest::MenusBarsAndTitle() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Brisvale"));
    QCOMPARE(frame.minimumSize(), QSize(640, 480));
    QStringList menus;
    for (QAction* menu : frame.menuBar()->actions()) menus << menu->text();
    QCOMPARE(menus, (QStringList{"&Aplikace", "&Data", "&Zobrazit", "&Nápověda"}));
    QCOMPARE(frame.Action(Command::Import)->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(frame.Action(Command::Import)->toolTip(), QStringLiteral("Načíst data z Money S3"));
    QCOMPARE(frame.Action(Command::Help)->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(frame.Action(Command::GraphView)->isChecked());
    // Commands of the detail view are off while the graph view is active.
    QVERIFY(!frame.Action(Command::EditOwnItem)->isEnabled());
    QVERIFY(!frame.Action(Command::DeleteOwnItem)->isEnabled());
    QVERIFY(frame.Action(Command::ShownSeries)->isEnabled());
    QCOMPARE(frame.SettingsBarWidget()->PeriodKind(), 0);
    QCOMPARE(frame.SettingsBarWidget()->ReferenceDate(), QDate::currentDate());
}

void MainWindowTest::FirstStartHasOnlyTheFixedPartsOfTheTitle() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    QCOMPARE(frame.AgendaTitleText(), QStringLiteral("  ; [  ]"));
    // Shown and read aloud: words, not the empty frame of the title.
    const auto* pane = frame.findChild<QLabel*>(QStringLiteral("AgendaTitle"));
    QVERIFY(pane);
    QCOMPARE(pane->text(), QStringLiteral("Agenda není nastavena"));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Brisvale"));
}

void MainWindowTest::WindowTitleNamesTheAgenda() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    const auto named = f.folder / "Agenda.001";
    WriteEmptyAgenda(named, "Pekárna U Mlýna");
    frame.SetAgendaFolder(named.string() + "/");
    QCOMPARE(frame.windowTitle(), QStringLiteral("Brisvale – Pekárna U Mlýna"));
    // An agenda without a company name is named by its folder.
    const auto unnamed = f.folder / "Agenda.002";
    std::filesystem::create_directories(unnamed);
    frame.SetAgendaFolder(unnamed.string() + "/");
    QCOMPARE(frame.windowTitle(), QStringLiteral("Brisvale – Agenda.002"));
    frame.SetAgendaFolder("");
    QCOMPARE(frame.windowTitle(), QStringLiteral("Brisvale"));
}

void MainWindowTest::EveryMenuHasUniqueMnemonics_data() {
    QTest::addColumn<QString>("menu");  // the menu bar itself when empty
    QTest::newRow("menu bar") << QString();
    for (const char* menu : {"&Aplikace", "&Data", "&Zobrazit", "&Nápověda"}) {
        QTest::newRow(menu) << QString::fromUtf8(menu);
    }
}

void MainWindowTest::EveryMenuHasUniqueMnemonics() {
    QFETCH(QString, menu);
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    QList<QAction*> items = frame.menuBar()->actions();
    if (!menu.isEmpty()) {
        QMenu* found = nullptr;
        for (QAction* item : items) {
            if (item->text() == menu) found = item->menu();
        }
        QVERIFY(found);
        items = found->actions();
    }
    std::set<QChar> letters;
    for (const QAction* item : items) {
        if (item->isSeparator()) continue;
        QString text = item->text();
        text.replace(QStringLiteral("&&"), QString());
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        QVERIFY2(at >= 0 && at + 1 < text.size(), qPrintable(item->text() + QStringLiteral(": no mnemonic")));
        const QChar letter = text.at(at + 1).toLower();
        QVERIFY2(letters.insert(letter).second, qPrintable(item->text() + QStringLiteral(": mnemonic taken")));
    }
}

void MainWindowTest::CtrlQQuits() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    QCOMPARE(frame.Action(Command::Exit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    frame.show();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!frame.isVisible());
}

void MainWindowTest::ToolbarButtonsHaveNames() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    const auto* toolBar = frame.findChild<QToolBar*>(QStringLiteral("ToolBar"));
    QVERIFY(toolBar);
    QStringList names;
    for (QAction* action : toolBar->actions()) {
        if (!action->isSeparator()) names << toolBar->widgetForAction(action)->accessibleName();
    }
    QCOMPARE(names, (QStringList{"Import dat", "Grafické zobrazení", "Detailní rozpis", "Nový výdaj/příjem", "Upravit",
                                 "Odstranit", "Zobrazené údaje", "Legenda & parametry zobrazení"}));
    const SettingsBar& bar = *frame.SettingsBarWidget();
    QCOMPARE(bar.ReferenceDateEdit()->accessibleName(), QStringLiteral("Referenční datum"));
    QCOMPARE(bar.CoefficientBox()->accessibleName(), QStringLiteral("Koeficient"));
    QCOMPARE(frame.GraphViewWidget()->PreviousButton()->accessibleName(), QStringLiteral("Předchozí období"));
    QCOMPARE(frame.GraphViewWidget()->NextButton()->accessibleName(), QStringLiteral("Následující období"));
}

// The settings bar's coefficient does what the legend's field does: the free
// money with the coefficient is rebuilt and the views show it; a change made
// elsewhere shows in the box.
void MainWindowTest::CoefficientBoxRebuildsTheFreeMoneyAndStaysInStep() {
    Fixture f;
    // An issued invoice of 1 000 due today: with k = 50 the free money with
    // the coefficient counts half of it.
    const QDate today = QDate::currentDate();
    test::InsertDue(f.store->GetDatabase(), sum_type::kIssuedInvoices, today.toString(Qt::ISODate).toStdString(),
                    "1 000");
    RebuildSummaries(f.store->GetDatabase(), f.ui, 100);
    for (int i = 0; i < f.store->Catalogue().Count(); ++i) {
        GraphItem& series = f.store->Catalogue().At(i);
        series.shown = series.type == sum_type::kFreeMoneyWithCoefficient ? 1 : 0;
    }
    MainWindow frame(*f.store, f.resources);
    PeriodTableWidget& table = *frame.GraphViewWidget()->Table();
    QSpinBox& box = *frame.SettingsBarWidget()->CoefficientBox();
    // The last period lies after the due day, whatever day the periods start.
    const int last = table.columnCount() - 1;
    QCOMPARE(box.value(), 100);
    QCOMPARE(table.CellText(0, last), QStringLiteral("1 000,00"));

    box.setValue(50);
    QCOMPARE(f.store->Coefficient(), 50);
    QCOMPARE(table.CellText(0, last), QStringLiteral("500,00"));

    // Changed elsewhere (the legend's field goes through the store and the
    // views' notification): the box follows without a rebuild of its own.
    f.store->ChangeCoefficient(30);
    frame.BroadcastToViews(ViewMessage::CoefficientChanged);
    QCOMPARE(box.value(), 30);
    QCOMPARE(table.CellText(0, last), QStringLiteral("300,00"));
    QVERIFY(f.ui.messages.empty());
}

// The settings bar's day is typed as text; a day half typed changes nothing,
// a whole one moves the periods once.
void MainWindowTest::ReferenceDateTakesATypedDay() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    SettingsBar& bar = *frame.SettingsBarWidget();
    const QDate before = bar.ReferenceDate();
    QSignalSpy changes(&bar, &SettingsBar::ReferenceDateChanged);
    DateEdit& field = *bar.ReferenceDateEdit();
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("5.3."));
    QCOMPARE(bar.ReferenceDate(), before);
    QCOMPARE(changes.count(), 0);
    QTest::keyClicks(&field, QStringLiteral("2003"));
    QCOMPARE(bar.ReferenceDate(), QDate(2003, 3, 5));
    QCOMPARE(changes.count(), 1);
    const PeriodEntry& first = frame.GraphViewWidget()->Periods().Entries().front();
    QVERIFY(!(Date::FromYmd(2003, 3, 5) < first.start));
}

void MainWindowTest::SeriesNamesAreKeptBetweenRuns() {
    Fixture f;
    {
        MainWindow frame(*f.store, f.resources);
        QVERIFY(!frame.GraphViewWidget()->ShowsSeriesNames());
        frame.Action(Command::SeriesNames)->trigger();
        QVERIFY(frame.GraphViewWidget()->ShowsSeriesNames());
        frame.UpdateCommands();
        QVERIFY(frame.Action(Command::SeriesNames)->isChecked());
        frame.close();
    }
    MainWindow again(*f.store, f.resources);
    QVERIFY(again.GraphViewWidget()->ShowsSeriesNames());
    again.Action(Command::SeriesNames)->trigger();
    again.close();
}

void MainWindowTest::ImportWithAValidAgendaAsksNothing() {
    Fixture f;
    const auto agenda = f.folder / "Agenda.001";
    WriteEmptyAgenda(agenda, "Pekárna U Mlýna");
    MainWindow frame(*f.store, f.resources);
    frame.SetAgendaFolder(agenda.string() + "/");
    QCOMPARE(frame.AgendaTitleText(),
             QStringLiteral("  Pekárna U Mlýna; [ %1/ ]").arg(QString::fromStdString(agenda.string())));
    int asked = 0;
    frame.SetAgendaChooser([&](const std::string&) {
        ++asked;
        return std::optional<std::string>();
    });
    f.ui.progress.clear();
    frame.ImportCommand();
    QCOMPARE(asked, 0);
    QCOMPARE(f.ui.progress.size(), std::size_t{1});  // the import ran with its one progress window
    QCOMPARE(f.ui.progress.front()->title, std::string("Import dat z Money"));
}

void MainWindowTest::ImportWithoutAgendaAsksForOne_data() {
    QTest::addColumn<bool>("choose");
    QTest::newRow("OK with a folder") << true;
    QTest::newRow("Storno") << false;
}

void MainWindowTest::ImportWithoutAgendaAsksForOne() {
    QFETCH(bool, choose);
    Fixture f;
    const auto agenda = f.folder / "Agenda.002";
    WriteEmptyAgenda(agenda, "Novák Stavby");
    MainWindow frame(*f.store, f.resources);
    int asked = 0;
    std::string shownFolder = "not asked";
    frame.SetAgendaChooser([&](const std::string& current) -> std::optional<std::string> {
        ++asked;
        shownFolder = current;
        return choose ? std::optional<std::string>(agenda.string() + "/") : std::nullopt;
    });
    f.ui.progress.clear();
    frame.ImportCommand();
    QCOMPARE(asked, 1);
    QCOMPARE(shownFolder, std::string());
    QCOMPARE(frame.AgendaFolder(), choose ? agenda.string() + "/" : std::string());
    QCOMPARE(f.ui.progress.empty(), !choose);
}

void MainWindowTest::ChoosingTheSameAgendaAgainStartsNoImport() {
    Fixture f;
    const auto agenda = f.folder / "Agenda.003";
    WriteEmptyAgenda(agenda, "Firma");
    MainWindow frame(*f.store, f.resources);
    frame.SetAgendaFolder(agenda.string() + "/");
    QString upper = QString::fromStdString(agenda.string() + "/").toUpper();
    frame.SetAgendaChooser([&](const std::string&) { return std::optional<std::string>(upper.toStdString()); });
    f.ui.progress.clear();
    frame.AgendaCommand();
    QVERIFY(f.ui.progress.empty());
    QCOMPARE(frame.AgendaFolder(), agenda.string() + "/");
}

void MainWindowTest::AgendaFolderIsKeptInTheSettingsFile() {
    Fixture f;
    {
        MainWindow frame(*f.store, f.resources);
        frame.SetAgendaFolder("/data/Agenda.009/");
    }
    MainWindow again(*f.store, f.resources);
    QCOMPARE(again.AgendaFolder(), std::string("/data/Agenda.009/"));
}

void MainWindowTest::LegendOpensOnceAndGoesWithTheWindow() {
    Fixture f;
    QPointer<LegendDialog> legend;
    {
        MainWindow frame(*f.store, f.resources);
        frame.show();
        frame.ToggleLegend();
        legend = frame.Legend();
        QVERIFY(legend);
        QVERIFY(legend->isVisible());
        frame.UpdateCommands();
        QVERIFY(frame.Action(Command::Legend)->isChecked());
        frame.ToggleLegend();  // the second press closes it
        QTRY_VERIFY(!legend);
        frame.ToggleLegend();
        legend = frame.Legend();
        QVERIFY(legend);
    }
    QVERIFY(!legend);  // closing the main window took the open legend along
}

void MainWindowTest::LegendCheckMarkGoesOffOnceTheLegendIsGone() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    frame.show();
    frame.ToggleLegend();
    QPointer<LegendDialog> legend = frame.Legend();
    QVERIFY(legend);
    frame.UpdateCommands();
    QAction* toggle = frame.Action(Command::Legend);
    QVERIFY(toggle->isChecked());

    // The check mark must be taken from a legend that is wholly gone, never
    // from one half way through its destruction.
    int turnedOff = 0;
    bool legendStillThere = false;
    connect(toggle, &QAction::toggled, this, [&](bool on) {
        if (on) return;
        ++turnedOff;
        legendStillThere = !legend.isNull();
    });
    legend->close();
    QTRY_VERIFY(legend.isNull());
    QTRY_COMPARE(turnedOff, 1);
    QVERIFY(!legendStillThere);
    QVERIFY(!toggle->isChecked());
    QVERIFY(!frame.Legend());
}

// The offscreen platform gives every window it shows the keyboard; the
// X11 run of this case (mainframe_x11_test) shows what a desktop does.
void MainWindowTest::LegendTakesTheKeyboardAndClosesOnEscape() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    frame.show();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));

    frame.ToggleLegend();
    QPointer<LegendDialog> legend = frame.Legend();
    QVERIFY(legend);
    // The legend is the active window, not only a tool window of the active
    // main window.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(legend.data()));
    // Escape goes where the keyboard is, without a click into the legend.
    QWidget* keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(keyboard);
    QTest::keyClick(keyboard, Qt::Key_Escape);
    QTRY_VERIFY(legend.isNull());
}

// The views read on the connection the import writes on: a repaint while it
// runs would show half-imported data, so they keep their picture until the
// run has ended, and paint again afterwards.
void MainWindowTest::ViewsPaintNothingWhileAnImportRuns() {
    test::TempFolder folder;
    Database::Create(folder / "Brisvale.mdb");
    PaintWatchingUserInterface ui;
    DataStore store(folder.Path(), ui);
    QVERIFY(store.OpenDatabase());
    const auto agenda = folder / "Agenda.001";
    WriteEmptyAgenda(agenda, "Firma");
    // The window keeps a reference to its resources: they must outlive it.
    const SharedResources resources = SharedResources::Create();
    MainWindow frame(store, resources);
    ui.frame = &frame;
    frame.SetAgendaFolder(agenda.string() + "/");
    frame.ImportCommand();
    QVERIFY(!ui.viewsCouldPaint.empty());
    for (const bool couldPaint : ui.viewsCouldPaint) QVERIFY(!couldPaint);
    QVERIFY(frame.centralWidget()->updatesEnabled());
}

// The tool may change the database while the window is open; the window
// notices at its next activation and shows the new data, and does nothing
// when nothing changed.
void MainWindowTest::ChangesByAnotherProgramAreFollowed() {
    Fixture f;
    MainWindow frame(*f.store, f.resources);
    const int series = f.store->Catalogue().Count();
    frame.FollowOutsideChanges();
    QCOMPARE(f.store->Catalogue().Count(), series);
    {
        Database tool(f.folder / "Brisvale.mdb");
        tool.Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('KB', 'U', 'Komerční banka')");
    }
    frame.FollowOutsideChanges();
    QCOMPARE(f.store->Catalogue().Count(), series + 1);
    // The window's own changes are no outside change.
    f.store->GetDatabase().Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('FIO', 'U', 'Fio')");
    frame.FollowOutsideChanges();
    QCOMPARE(f.store->Catalogue().Count(), series + 1);
}
}  // namespace brisvale

QTEST_MAIN(brisvale::MainWindowTest)
#include "MainWindowTest.moc"
