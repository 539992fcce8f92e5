// The detail view inside the main window: the graph view hands over its
// period and series and gets them back unchanged, the period controls are
// off meanwhile, "Nový výdaj/příjem..." from the graph view changes the own
// items' cells, a Storno or an error in the own items' rebuild keeps nothing
// of the new item and leaves its dialog open, and an import that adds a bank
// account leaves every node on its own series.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/ui/MainWindow.h"
#include "common/ui/Command.h"
#include "common/ui/DateEdit.h"
#include "common/ui/SettingsBar.h"
#include "common/ui/SharedResources.h"
#include "db/Database.h"
#include "demo/DemoAgenda.h"
#include "detail/DocumentList.h"
#include "detail/ui/CategoryTree.h"
#include "detail/ui/DetailView.h"
#include "detail/ui/DocumentListModel.h"
#include "detail/ui/OwnItemDialog.h"
#include "graph/SeriesValues.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PeriodTableWidget.h"
#include "store/DataStore.h"
#include "summary/Rebuilds.h"
#include "support/ModalDialogDriver.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {

namespace {

using test::A;

// Goes through QDate so that the day is the local calendar day, the one a user of the window would
// call today.
Date Today() {
    const QDate today = QDate::currentDate();
    return Date::FromYmd(today.year(), today.month(), today.day());
}

// The program's data and its main window over a fresh database with an
// issued invoice due today, the graph view by days from today showing the
// rows VF, DOP and DOV.
class Fixture {
public:
    // The order of the steps matters. The invoice goes in before the summaries are built, or they
    // would know nothing of it; the account series are rebuilt before the shown flags are set, so
    // the flags land on the final catalogue; and the window comes last, so its first table already
    // has just the three rows.
    Fixture() : resources(SharedResources::Create()) {
        Database::Create(folder / "Brisvale.mdb");
        store = std::make_unique<DataStore>(folder.Path(), ui);
        if (!store->OpenDatabase()) throw std::runtime_error("the test database did not open");
        Db().Execute("INSERT INTO VFaktury (Doklad, O_NazevOb, Splatno, Proplatit) VALUES ('F1', 'Alfa', ?, ?)",
                     {Today().ToSqlText(), A("800")});
        RebuildSummaries(store->GetDatabase(), store->Ui(), store->Coefficient());
        store->RebuildAccountSeries();
        for (int i = 0; i < store->Catalogue().Count(); ++i) {
            const std::string& code = store->Catalogue().At(i).code;
            // The comparison binds tighter than the conditional, so a series gets 1 for one of the
            // three codes and 0 otherwise. The flag is written for every series, so nothing
            // depends on what the catalogue shows by default.
            store->Catalogue().At(i).shown = code == "VF" || code == "DOP" || code == "DOV" ? 1 : 0;
        }
        frame = std::make_unique<MainWindow>(*store, resources);
        frame->resize(1100, 700);
        frame->show();
        Activate();
        // Drops what the setup itself reported, so a test can count messages from zero, as the
        // failed rebuild does when it expects exactly one.
        ui.messages.clear();
        ui.progress.clear();
    }

    // The main window takes the keyboard (the offscreen platform does not
    // give it back by itself when a dialog closes).
    void Activate() {
        QApplication::setActiveWindow(frame.get());
        // The helpers throw instead of using QVERIFY, because QVERIFY only returns from the
        // function it stands in and the test would go on with a window that is not ready.
        if (!QTest::qWaitForWindowActive(frame.get())) throw std::runtime_error("the main window is not active");
    }

    Database& Db() { return store->GetDatabase(); }
    GraphView& Graph() const { return *frame->GraphViewWidget(); }
    PeriodTableWidget& Table() const { return *Graph().Table(); }

    // Looks the row up by its code in column 0, so the tests don't depend on the order of the
    // series. A series that is not shown has no row and ends in the exception.
    int Row(const QString& code) const {
        for (int row = 0; row < Table().rowCount(); ++row) {
            if (Table().CellText(row, 0) == code) return row;
        }
        throw std::invalid_argument("no row " + code.toStdString());
    }
    // The period that holds today, and a row's cell in it.
    int TodaysPeriod() const {
        const std::vector<PeriodEntry>& periods = Graph().Periods().Entries();
        for (std::size_t i = 0; i < periods.size(); ++i) {
            // Written with "less than" alone, this means start <= today <= end, with both ends
            // included. For a period of 1 to 31 March, 31 March is inside and 1 April fails the
            // second half.
            if (!(Today() < periods[i].start) && !(periods[i].end < Today())) return static_cast<int>(i);
        }
        throw std::logic_error("no period holds today");
    }
    // Column 0 holds the code, so period i stands in column i + 1: period 0 is read from column 1.
    QString TodaysCell(const QString& code) const { return Table().CellText(Row(code), TodaysPeriod() + 1); }

    // For queries whose single value is an integer, such as count(*), which gives a row even for
    // an empty table. A value of another type makes std::get throw.
    std::int64_t Count(const char* sql) { return std::get<std::int64_t>(Db().QueryValue(sql)); }
    // The rows of SumOther built from own items have type 3 or 7. Zero means that no sum of an own
    // item is left behind.
    std::int64_t OwnSumRows() { return Count("SELECT count(*) FROM SumOther WHERE sum_type = 3 OR sum_type = 7"); }
    bool Active(View* view) const { return frame->ActiveView() == view; }

    // Adds an own item through "Nový výdaj/příjem..." with the dialog filled in.
    void AddOwnItem(bool income, const QString& amount) {
        // The handler must exist before the action is triggered, since the modal dialog opens and
        // closes within that call. The date is left alone, so the item gets the day the dialog
        // starts with.
        test::ModalHandler<OwnItemDialog> dialog([&](OwnItemDialog& d) {
            (income ? d.IncomeButton() : d.ExpenseButton())->setChecked(true);
            d.AmountEdit()->setText(amount);
            d.accept();
        });
        frame->Action(Command::NewOwnItem)->trigger();
        // A disabled action ignores trigger() without a word. This check keeps a test from going
        // on as if the item had been added.
        if (!dialog.Ran()) throw std::runtime_error("the own-item dialog did not open");
    }

    // Members are destroyed from the last to the first, so the window goes before the resources
    // and the store it was built on, and the folder goes only after the store that has its
    // database open. Keep this order when adding members.
    test::TempFolder folder;
    test::RecordingUserInterface ui;
    std::unique_ptr<DataStore> store;
    SharedResources resources;
    std::unique_ptr<MainWindow> frame;
};

}  // namespace

// Each test builds its own Fixture, and QtTest calls a test once per row of its _data slot, so
// every row starts from a fresh database and window.
class DetailHandOverTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test. The names must be set before QSettings is used,
    // because they choose which settings it opens; clearing them removes what an earlier run may
    // have left.
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("Tolmark-Test"));
        QCoreApplication::setApplicationName(QStringLiteral("Brisvale-Detail-Test"));
        QSettings().clear();
    }
    void handOverAndBackKeepThePeriod_data();
    void handOverAndBackKeepThePeriod();
    void detailCommandDoesNothingInTheDetailView();
    void commandsFollowTheDetailViewsList();
    void newOwnItemFromTheGraphViewChangesItsCells_data();
    void newOwnItemFromTheGraphViewChangesItsCells();
    void aFailedRebuildKeepsNothingAndTheDialogOpen_data();
    void aFailedRebuildKeepsNothingAndTheDialogOpen();
    void importThatAddsABankAccountKeepsEveryNodeOnItsSeries();
    void aNewItemStartsOnTheSelectedPeriodWhenItLiesAhead();
};

// Every way in is paired with a different way out, so three rows cover all six. In the "back"
// column "command" stands for the graph view's command, in "there" for the detail view's.
void DetailHandOverTest::handOverAndBackKeepThePeriod_data() {
    QTest::addColumn<QString>("there");
    QTest::addColumn<QString>("back");
    QTest::newRow("Detailní rozpis, then Esc") << "command"
                                               << "escape";
    QTest::newRow("Enter in the table, then Grafické zobrazení") << "enter"
                                                                 << "command";
    QTest::newRow("double click on a cell, then the caption strip") << "double-click"
                                                                    << "caption";
}

void DetailHandOverTest::handOverAndBackKeepThePeriod() {
    QFETCH(QString, there);
    QFETCH(QString, back);
    Fixture f;
    SettingsBar& bar = *f.frame->SettingsBarWidget();
    // Chosen before the period is selected and the entries are read, so everything compared after
    // the return belongs to this kind.
    bar.PeriodKindBox()->setCurrentIndex(1);
    QVERIFY(f.frame->Action(Command::DetailView)->isEnabled());
    // The detail view does not exist until it is first opened, so the pointer has to be fetched
    // again after the hand-over.
    QVERIFY(f.frame->DetailViewWidget() == nullptr);

    const int period = 2;
    const int row = f.Row("VF");
    f.Graph().SelectPeriod(period);
    f.Table().selectRow(row);
    // The entry and the list are copies. A reference would show the graph view's present state
    // later, and the comparison after the return would check it against itself.
    const PeriodEntry entry = f.Graph().Periods().Entry(period);
    const std::vector<PeriodEntry> periods = f.Graph().Periods().Entries();
    const QDate reference = bar.ReferenceDate();

    if (there == "command") {
        f.frame->Action(Command::DetailView)->trigger();
    } else if (there == "enter") {
        f.Table().setFocus();
        QTest::keyClick(&f.Table(), Qt::Key_Return);
    } else {
        // The table view accepts a double click only on the cell that was pressed before, so a
        // single click goes first. Both go to the viewport, which is the widget that gets a
        // table's mouse events.
        const QPoint cell = f.Table().CellBounds(row, period + 1).center();
        QTest::mouseClick(f.Table().viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(f.Table().viewport(), Qt::LeftButton, {}, cell);
    }

    DetailView* detail = f.frame->DetailViewWidget();
    QVERIFY(detail);
    QVERIFY(f.Active(detail));
    QVERIFY(detail->isVisible());
    QVERIFY(!f.Graph().isVisible());
    QCOMPARE(detail->PeriodStart(), entry.start);
    QCOMPARE(detail->PeriodEnd(), entry.end);
    // The row selected in the table must arrive as the node of the same series. The index and the
    // node's text are both checked, so a right index under a wrong label fails too.
    QCOMPARE(CategoryTree::SeriesIndexOf(detail->Tree()->SelectedNode()), f.store->Catalogue().FindSeries(1, 2));
    QCOMPARE(detail->Tree()->SelectedNode()->text(0), QStringLiteral("Vystavené faktury"));
    // The period can change only in the graph view.
    QVERIFY(!bar.PeriodKindBox()->isEnabled());
    QVERIFY(!bar.ReferenceDateEdit()->isEnabled());
    QVERIFY(f.frame->Action(Command::DetailView)->isChecked());
    QVERIFY(!f.frame->Action(Command::GraphView)->isChecked());
    QVERIFY(!f.frame->Action(Command::Legend)->isEnabled());
    QVERIFY(!f.frame->Action(Command::ShownSeries)->isEnabled());

    if (back == "escape") {
        QTest::keyClick(detail->Tree(), Qt::Key_Escape);
    } else if (back == "command") {
        f.frame->Action(Command::GraphView)->trigger();
    } else {
        QTest::mouseDClick(detail, Qt::LeftButton, {}, detail->CaptionStrip().center());
    }
    QVERIFY(f.Active(&f.Graph()));
    QVERIFY(f.Graph().isVisible());
    QVERIFY(bar.PeriodKindBox()->isEnabled());
    QVERIFY(bar.ReferenceDateEdit()->isEnabled());
    QCOMPARE(bar.PeriodKind(), 1);
    QCOMPARE(bar.ReferenceDate(), reference);
    QCOMPARE(f.Graph().Periods().Entries(), periods);
    QCOMPARE(f.Graph().Periods().SelectedIndex(), period);

    // The detail view is kept, with its period and node, for the next time.
    f.Graph().SelectPeriod(0);
    f.frame->Action(Command::DetailView)->trigger();
    QCOMPARE(f.frame->DetailViewWidget(), detail);
    QCOMPARE(detail->PeriodStart(), f.Graph().Periods().Entry(0).start);
    QCOMPARE(detail->Tree()->SelectedNode()->text(0), QStringLiteral("Vystavené faktury"));
}

void DetailHandOverTest::detailCommandDoesNothingInTheDetailView() {
    Fixture f;
    f.Graph().SelectPeriod(1);
    f.frame->Action(Command::DetailView)->trigger();
    DetailView* detail = f.frame->DetailViewWidget();
    const Date start = detail->PeriodStart();
    // The command has to be enabled here, or the second trigger would be ignored by the action
    // itself and the test would say nothing about the window.
    QVERIFY(f.frame->Action(Command::DetailView)->isEnabled());
    f.frame->Action(Command::DetailView)->trigger();
    QVERIFY(f.Active(detail));
    QCOMPARE(detail->PeriodStart(), start);
}

void DetailHandOverTest::commandsFollowTheDetailViewsList() {
    Fixture f;
    f.AddOwnItem(true, QStringLiteral("40"));
    // An income counts in DOP, so the detail view opened from this row lists just the item added
    // above.
    f.Table().selectRow(f.Row("DOP"));
    f.frame->Action(Command::DetailView)->trigger();
    DetailView* detail = f.frame->DetailViewWidget();
    QCOMPARE(detail->ListModel().List().RowCount(), std::size_t{1});
    QVERIFY(f.frame->Action(Command::NewOwnItem)->isEnabled());
    QVERIFY(!f.frame->Action(Command::EditOwnItem)->isEnabled());
    // Editing and deleting need a selected row, a new item does not. Selecting the row must be
    // enough to switch both commands on.
    detail->List()->selectRow(0);
    QVERIFY(f.frame->Action(Command::EditOwnItem)->isEnabled());
    QVERIFY(f.frame->Action(Command::DeleteOwnItem)->isEnabled());

    // Ins goes to the detail view, which opens the dialog for its node.
    bool income = false;
    // The flag starts as false, so it turns true only if the dialog opens with income already
    // chosen for the DOP node. The dialog is rejected to keep the list at one row, which Del then
    // removes.
    test::ModalHandler<OwnItemDialog> dialog([&](OwnItemDialog& d) {
        income = d.IncomeButton()->isChecked();
        d.reject();
    });
    f.Activate();
    detail->List()->setFocus();
    QTest::keyClick(detail->List(), Qt::Key_Insert);
    QVERIFY(dialog.Ran());
    QVERIFY(income);

    // Del, answered Yes: the row goes, the sums follow, the commands too.
    f.ui.answerToQuestions = MessageAnswer::Yes;
    QTest::keyClick(detail->List(), Qt::Key_Delete);
    QCOMPARE(detail->ListModel().List().RowCount(), std::size_t{0});
    QCOMPARE(f.OwnSumRows(), std::int64_t{0});
    QVERIFY(!f.frame->Action(Command::EditOwnItem)->isEnabled());
    QVERIFY(!f.frame->Action(Command::DeleteOwnItem)->isEnabled());
    // The hidden graph view followed the change.
    QCOMPARE(f.TodaysCell(QStringLiteral("DOP")), QStringLiteral("-"));
}

// The two rows mirror each other: the item must reach the cell of its own direction and leave the
// other one alone.
void DetailHandOverTest::newOwnItemFromTheGraphViewChangesItsCells_data() {
    QTest::addColumn<bool>("income");
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QString>("stays");
    QTest::newRow("an income") << true << "DOP"
                               << "DOV";
    QTest::newRow("an expense") << false << "DOV"
                                << "DOP";
}

void DetailHandOverTest::newOwnItemFromTheGraphViewChangesItsCells() {
    QFETCH(bool, income);
    QFETCH(QString, changes);
    QFETCH(QString, stays);
    Fixture f;
    QVERIFY(f.frame->Action(Command::NewOwnItem)->isEnabled());
    // Both cells start empty, shown as "-", because the fixture's invoice does not count among own
    // items. The amount seen below can therefore come only from the new item.
    QCOMPARE(f.TodaysCell(changes), QStringLiteral("-"));
    QCOMPARE(f.TodaysCell(stays), QStringLiteral("-"));
    f.AddOwnItem(income, QStringLiteral("1 500"));
    QCOMPARE(f.TodaysCell(changes), QStringLiteral("1 500,00"));
    QCOMPARE(f.TodaysCell(stays), QStringLiteral("-"));
    QCOMPARE(f.Count("SELECT count(*) FROM OwnCash"), std::int64_t{1});
    QVERIFY(f.ui.messages.empty());
    QVERIFY(f.Active(&f.Graph()));
}

// Each row has one cause of failure: a progress line at which Storno is given, or the condition of
// a trigger that makes an insert fail. The message is the start of the expected text, not always
// the whole.
void DetailHandOverTest::aFailedRebuildKeepsNothingAndTheDialogOpen_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("cancelAtLine");
    QTest::addColumn<QString>("message");
    QTest::newRow("Storno in the own items' pass") << ""
                                                   << "Očekávané příjmy a výdaje" << kOwnNotSavedCancelledMessage;
    QTest::newRow("Storno in the coefficient series") << ""
                                                      << "Volné peníze s koeficientem" << kOwnNotSavedCancelledMessage;
    QTest::newRow("an error in the own items' pass")
        << "BEFORE INSERT ON SumOther WHEN NEW.sum_type = 3"
        << ""
        << "Záznam nebyl uložen, protože se nepodařilo přepočítat součty vlastních očekávaných příjmů a výdajů.\n\n"
           "Během aktualizace tabulky 'Očekávané příjmy a výdaje' došlo k chybě COM";
}

void DetailHandOverTest::aFailedRebuildKeepsNothingAndTheDialogOpen() {
    QFETCH(QString, trigger);
    QFETCH(QString, cancelAtLine);
    QFETCH(QString, message);
    Fixture f;
    // The trigger is created after the fixture has finished its own rebuild, so it can hit only
    // the one started by the dialog. RAISE(ABORT) undoes just the failing statement and leaves the
    // transaction open, so taking back the earlier writes is left to the program.
    if (!trigger.isEmpty()) {
        f.Db().Execute("CREATE TRIGGER fail " + trigger.toStdString() + " BEGIN SELECT RAISE(ABORT, 'full'); END");
    }
    f.ui.cancelAtLine = cancelAtLine.toStdString();
    // These start with values that fail the checks below, so a handler that never ran cannot pass
    // for a kept dialog and an empty table.
    bool openAfterOk = false;
    std::int64_t itemsAfterOk = -1;
    std::int64_t sumsAfterOk = -1;
    // The results are stored and checked outside. A failed QCOMPARE in here would leave the
    // handler before the second accept(), with the dialog still open.
    test::ModalHandler<OwnItemDialog> dialog([&](OwnItemDialog& d) {
        d.IncomeButton()->setChecked(true);
        d.AmountEdit()->setText(QStringLiteral("1 500"));
        d.accept();
        openAfterOk = d.isVisible();
        // This reads through the program's own connection, which also sees its uncommitted writes,
        // so an item that was written but not undone would be counted.
        itemsAfterOk = f.Count("SELECT count(*) FROM OwnCash");
        // An amount of 1 500 is stored as 15000000, with four decimal places. The invoice of 800
        // alone stays below that limit, so a row of SumTotal is counted only if the new item has
        // gone into it.
        sumsAfterOk = f.OwnSumRows() + f.Count(
                                           "SELECT count(*) FROM SumTotal WHERE sum_type IN (0, 10) AND "
                                           "sum_amount >= 15000000");
        // With the cause gone, OK again stores the item with its sums.
        f.ui.cancelAtLine.clear();
        if (!trigger.isEmpty()) f.Db().Execute("DROP TRIGGER fail");
        // The fields are not filled in again: the dialog must have kept the direction and the
        // amount from the first try.
        d.accept();
    });
    f.frame->Action(Command::NewOwnItem)->trigger();
    QVERIFY(dialog.Ran());

    // After the first OK: nothing saved, the dialog still open, told once.
    QVERIFY(openAfterOk);
    QCOMPARE(itemsAfterOk, std::int64_t{0});
    QCOMPARE(sumsAfterOk, std::int64_t{0});
    // Counted after both tries, so the second, successful OK must have reported nothing.
    QCOMPARE(f.ui.messages.size(), std::size_t{1});
    // rfind with position 0 can match only at the very start, so this means "begins with" and
    // leaves the tail of a database error open.
    QVERIFY2(f.ui.messages[0].text.rfind(message.toStdString(), 0) == 0, f.ui.messages[0].text.c_str());
    QCOMPARE(f.ui.messages[0].icon, MessageIcon::Exclamation);

    // After the second: the item, its sums and the cells.
    QCOMPARE(f.Count("SELECT count(*) FROM OwnCash"), std::int64_t{1});
    QVERIFY(f.OwnSumRows() > 0);
    QCOMPARE(f.TodaysCell(QStringLiteral("DOP")), QStringLiteral("1 500,00"));
}

// The demo agenda of seed 2 has two bank accounts and one cash desk, that of
// seed 4 three bank accounts: the second import puts one more account series
// before "HC" in the catalogue.
void DetailHandOverTest::importThatAddsABankAccountKeepsEveryNodeOnItsSeries() {
    Fixture f;
    // A fixed day makes the demo documents the same on any date the test runs, with payments in
    // March 2026.
    const Date today = Date::FromYmd(2026, 3, 10);
    const auto write = [&](const char* name, int seed) {
        DemoOptions options;
        options.years = 1;
        options.documents = 200;
        options.seed = seed;
        options.today = today;
        WriteDemoAgenda(f.folder / name, options);
        return (f.folder / name).string() + "/";
    };
    const std::string two = write("Agenda.002", 2);
    const std::string three = write("Agenda.003", 4);
    // The chooser takes the place of the user picking a folder. It holds its own copy of the path,
    // because it stays installed in the window after this call returns.
    const auto import = [&](const std::string& agenda) {
        f.frame->SetAgendaChooser([agenda](const std::string&) { return std::optional<std::string>(agenda); });
        f.frame->AgendaCommand();
    };
    const char* banks = "SELECT count(*) FROM SzUcPokl WHERE UcPokl = 'U'";
    import(two);
    // Checks the premise about the seed first, so a change in the demo data fails here and not in
    // the index checks further down.
    QCOMPARE(f.Count(banks), std::int64_t{2});

    f.frame->ShowDetail(Date::FromYmd(2026, 3, 1), Date::FromYmd(2026, 3, 31), f.store->Catalogue().FindSeries(12, -1));
    DetailView& detail = *f.frame->DetailViewWidget();
    // Kept as a pointer and compared as one after the second import: the tree has to keep this
    // node and its selection, and only the series index in it may change.
    QTreeWidgetItem* cash = detail.Tree()->CashGroup();
    QCOMPARE(detail.Tree()->SelectedNode(), cash);
    const int cashBefore = f.store->Catalogue().FindSeries(12, -1);

    import(three);
    QCOMPARE(f.Count(banks), std::int64_t{3});
    const int cashNow = f.store->Catalogue().FindSeries(12, -1);
    // The new account series moves the cash series up by one. A node still holding the old index
    // would now stand for the series just before it, with that one's list and total.
    QCOMPARE(cashNow, cashBefore + 1);
    QCOMPARE(detail.Tree()->CashGroup(), cash);
    QCOMPARE(CategoryTree::SeriesIndexOf(cash), cashNow);
    QCOMPARE(detail.Tree()->SelectedNode(), cash);
    QCOMPARE(detail.Tree()->BankGroup()->childCount(), 3);
    // The list and the total are the cash desks'.
    const std::int64_t payments =
        f.Count("SELECT count(*) FROM PoklKnih WHERE DatPlat >= '2026-03-01' AND DatPlat < '2026-04-01'");
    // The query stops before 1 April, so a payment on 31 March with a time of day is counted, in
    // step with the inclusive 31 March given to ShowDetail. It must find something, or an empty
    // list would pass.
    QVERIFY(payments > 0);
    QCOMPARE(static_cast<std::int64_t>(detail.ListModel().List().RowCount()), payments);
    // Asked anew with the shifted index and put through the label's own text function, so the
    // comparison is about the series and its amount, not about formatting.
    const SeriesValue cashTotal = GetSeriesValue(f.store->GetDatabase(), f.store->Ui(), f.store->Catalogue(), cashNow,
                                                 Date::FromYmd(2026, 3, 1), Date::FromYmd(2026, 3, 31));
    QVERIFY(cashTotal.found);
    QCOMPARE(detail.TotalLabel()->text(), QString::fromStdString(TotalLabelText(cashTotal)));
    // Every built-in node still stands for its own series.
    std::function<void(QTreeWidgetItem*)> check = [&](QTreeWidgetItem* node) {
        // The type and kind stored in the node stay the same while its index shifts. Looking the
        // series up by the index and comparing both shows whether the index moved along with it.
        const int type = node->data(0, CategoryTree::kTypeRole).toInt();
        const int kind = node->data(0, CategoryTree::kKindRole).toInt();
        const GraphItem& series = f.store->Catalogue().At(CategoryTree::SeriesIndexOf(node));
        QCOMPARE(series.type, type);
        QCOMPARE(series.kind, kind);
        for (int i = 0; i < node->childCount(); ++i) check(node->child(i));
    };
    for (int i = 0; i < detail.Tree()->topLevelItemCount(); ++i) check(detail.Tree()->topLevelItem(i));
}

void DetailHandOverTest::aNewItemStartsOnTheSelectedPeriodWhenItLiesAhead() {
    Fixture f;
    const std::vector<PeriodEntry>& periods = f.Graph().Periods().Entries();
    int ahead = -1;
    for (std::size_t i = 0; i < periods.size() && ahead < 0; ++i) {
        // Stops at the first period that begins after today. With daily periods from today, period
        // 0 starts today and is passed over, and period 1 gives ahead = 1.
        if (Today() < periods[i].start) ahead = static_cast<int>(i);
    }
    // This rejects -1, for no later period, and also 0, since the first period must not lie ahead.
    QVERIFY(ahead > 0);
    for (const int period : {f.TodaysPeriod(), ahead}) {
        f.Graph().SelectPeriod(period);
        // A default QDate is invalid and equals no expected day, so a date that was never read
        // cannot pass.
        QDate shown;
        test::ModalHandler<OwnItemDialog> dialog([&](OwnItemDialog& d) {
            shown = d.DateEdit()->date();
            d.reject();
        });
        f.frame->Action(Command::NewOwnItem)->trigger();
        QVERIFY(dialog.Ran());
        // The dialog starts on today unless the selected period begins later, and then on that
        // period's first day.
        const Date expected = period == ahead ? periods[static_cast<std::size_t>(ahead)].start : Today();
        QCOMPARE(shown, QDate(expected.Year(), expected.Month(), expected.Day()));
        f.Activate();
    }
}

}  // namespace brisvale

// QTEST_MAIN supplies main() with the QApplication that widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(brisvale::DetailHandOverTest)
#include "DetailHandOverTest.moc"
