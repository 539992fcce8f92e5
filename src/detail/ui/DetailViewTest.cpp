// The detail view driven as a user drives it, over a tiny database the test
// builds: the tree and what each node lists for a period with its total,
// the hand-over of a period and series, the notifications, the own-item
// commands with their enabled states, the list's menu and keys, Esc and the
// caption strip, the layout and the splitter bar's limits and drag.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "common/ui/Command.h"
#include "common/ui/DateEdit.h"
#include "common/ui/SharedResources.h"
#include "db/Database.h"
#include "detail/DocumentList.h"
#include "detail/OwnItems.h"
#include "detail/OwnSeries.h"
#include "detail/ui/CategoryTree.h"
#include "detail/ui/DetailView.h"
#include "detail/ui/DocumentListModel.h"
#include "detail/ui/OwnItemDialog.h"
#include "detail/ui/SplitterBar.h"
#include "store/DataStore.h"
#include "summary/Rebuilds.h"
#include "support/ModalDialogDriver.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {

namespace {

using test::A;
using test::D;

// The program's data over a fresh database, for the period 1 .. 7 March
// 2003: issued invoices of Alfa (1 000, due 28 February), Beta (200, due
// 7 March) and Gama (30, due 8 March); the bank account KB with a payment
// of 500 on 2 March; the cash desk HP; an own income of Delta (1 500, on
// 3 March) and an own expense of Ema (250, on 4 March). The summary tables
// are rebuilt from them.
class Books {
public:
    // Builds the file before opening it, because the member initialiser of store only names the
    // path. The order of the Own calls matters too: Delta gets ID 1 and Ema ID 2, and
    // AddRentSeries and the series tests count on the next IDs starting at 3.
    Books() {
        Database::Create(folder_ / "Brisvale.mdb");
        if (!store.OpenDatabase()) throw std::runtime_error("the test database did not open");
        test::UseForTests(Db());
        Account("KB", "U");
        Account("HP", "P");
        // The amounts are chosen so that a total shows which rows went into it. For 1 .. 7 March,
        // 1 200 is Alfa and Beta, 1 000 is Alfa alone, 200 is Beta alone, and a 30 at the end
        // means that Gama, due one day too late, slipped in.
        Invoice("F1", "Alfa", "2003-02-28", "1 000");
        Invoice("F2", "Beta", "2003-03-07", "200");
        Invoice("F3", "Gama", "2003-03-08", "30");
        Db().Execute(
            "INSERT INTO BankKnih (Ucet, Doklad, AdNazev, DatPlat, Celkem) VALUES ('KB', 'B1', 'Banka', "
            "'2003-03-02 00:00:00', ?)",
            {A("500")});
        Own(true, "Delta", "2003-03-03", "1 500");
        Own(false, "Ema", "2003-03-04", "250");
        // Has to come last. The inserts above write plain records, while the totals and the
        // account series that Index looks up come from the rebuild. A test that inserts more
        // records calls Rebuild again before it compares totals.
        Rebuild();
    }

    Database& Db() { return store.GetDatabase(); }

    // kind is "U" for a bank account and "P" for a cash desk, which decides the group the node
    // appears under. The code is stored as the description as well, so a node's caption can be
    // handed straight to Index.
    void Account(const char* code, const char* kind) {
        Db().Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES (?, ?, ?)",
                     {std::string(code), std::string(kind), std::string(code)});
    }
    // due is a bare day, "2003-03-07", and gets midnight appended to match the stored form. The
    // invoice counts in the sums only after the next Rebuild.
    void Invoice(const char* number, const char* customer, const char* due, const char* amount) {
        Db().Execute("INSERT INTO VFaktury (Doklad, O_NazevOb, Splatno, Proplatit) VALUES (?, ?, ?, ?)",
                     {std::string(number), std::string(customer), std::string(due) + " 00:00:00", A(amount)});
    }
    // The direction is stored in Prijem, -1 for an income and 0 for an expense, and not in the
    // sign of the amount: Ema's expense goes in as plus 250. The sums are left as they were until
    // Rebuild runs.
    void Own(bool income, const char* customer, const char* day, const char* amount) {
        Db().Execute("INSERT INTO OwnCash (Prijem, Zakaznik, Datum, Castka) VALUES (?, ?, ?, ?)",
                     {std::int32_t{income ? -1 : 0}, std::string(customer), std::string(day) + " 10:00:00", A(amount)});
    }
    // Counts incomes and expenses together straight from the table, so a test can tell a deleted
    // record from one that merely vanished from the list. Fresh books give 2.
    std::int64_t OwnCount() { return std::get<std::int64_t>(Db().QueryValue("SELECT count(*) FROM OwnCash")); }

    // The summary tables and the account series, as an import leaves them.
    void Rebuild() {
        RebuildOwnItemSums(store.GetDatabase(), store.Ui(), store.Coefficient());
        RebuildSummaries(store.GetDatabase(), store.Ui(), store.Coefficient());
        store.RebuildAccountSeries();
        // Forgets the progress recorded while the data was being prepared, so that it does not mix
        // with what the tested action reports.
        ui.progress.clear();
    }

    // Throws for an unknown code instead of returning -1, because ShowPeriod accepts -1 as "no
    // node" and a mistyped code would go unnoticed. Look the index up anew after a Rebuild: a new
    // bank account moves the series behind it, as everyNodeFollowsTheCatalogueAfterAnImport shows.
    int Index(const std::string& code) const {
        for (int i = 0; i < store.Catalogue().Count(); ++i) {
            if (store.Catalogue().At(i).code == code) return i;
        }
        throw std::invalid_argument("no series " + code);
    }

private:
    // Stays the first member: the initialiser of store builds its path from it, and because
    // members are destroyed in reverse order the store is gone before the folder object is.
    test::TempFolder folder_;

public:
    // Declared before store, which is initialised with it. Tests read the shown messages here and
    // set beforehand how questions are answered and at which progress line a run is cancelled.
    test::RecordingUserInterface ui;
    // The database file does not exist yet when this initialiser runs. Creating and opening it is
    // the work of the constructor's body.
    DataStore store = DataStore::ForDatabaseFile(folder_ / "Brisvale.mdb", ui);
};

// The books and the view over them, created and shown as the main window
// creates it, handed the period 1 .. 7 March 2003 when asked.
class Fixture {
public:
    // Creates the view in the order the tests rely on: sized first, so that the layout is computed
    // for known pixels, then filled by OnInitialUpdate, then shown.
    explicit Fixture(QSize size = {900, 600}) : resources(SharedResources::Create()) {
        view = std::make_unique<DetailView>(books.store, resources);
        view->resize(size);
        view->OnInitialUpdate();
        view->show();
        // Visibility, mouse positions and grabbed pictures need a window that is really on the
        // screen. It throws because QVERIFY would return from this constructor only and let the
        // test go on with a half-made fixture.
        if (!QTest::qWaitForWindowExposed(view.get())) throw std::runtime_error("the view was not shown");
        // What the main window does after a change of own items, stored
        // with its sums.
        QObject::connect(view.get(), &DetailView::OwnItemsChanged,
                         [this] { view->OnViewMessage(ViewMessage::OwnItemsChanged); });
    }

    // An empty code becomes -1, the hand-over without a node. The index is looked up at each call,
    // so it also holds after the catalogue has changed. The default period ends on 7 March, one
    // day before Gama's invoice is due.
    void Show(const std::string& code, const char* from = "2003-03-01", const char* to = "2003-03-07") {
        view->ShowPeriod(D(from), D(to), code.empty() ? -1 : books.Index(code));
    }

    CategoryTree& Tree() const { return *view->Tree(); }
    QTableView& List() const { return *view->List(); }

    // The node at a path of captions separated by '/'.
    QTreeWidgetItem* Node(const QString& path) const {
        // Starts with no node, which stands for the tree's top level, and goes down one level per
        // caption. Full paths are needed because captions such as "neuhrazené po splatnosti" occur
        // under several groups.
        QTreeWidgetItem* node = nullptr;
        for (const QString& caption : path.split(QLatin1Char('/'))) {
            QTreeWidgetItem* found = nullptr;
            const int count = node ? node->childCount() : Tree().topLevelItemCount();
            // Stops at the first child with the caption, so among siblings of equal captions the
            // first one would win.
            for (int i = 0; i < count && !found; ++i) {
                QTreeWidgetItem* child = node ? node->child(i) : Tree().topLevelItem(i);
                if (child->text(0) == caption) found = child;
            }
            // A path that leads nowhere ends here, and so does an empty one, since splitting ""
            // yields one empty caption. Callers that mean "no node" have to test for the empty
            // path themselves.
            if (!found) throw std::invalid_argument("no node " + path.toStdString());
            node = found;
        }
        return node;
    }
    // Selects as a click would, without handing over a period: if Show was not called before, the
    // view still has its initial period.
    void Select(const QString& path) { Tree().setCurrentItem(Node(path)); }

    // The texts of one column of the list, row by row.
    QStringList Column(int column) const {
        // Reads the model and not the painted table, so it also works while the view is hidden.
        // The columns used by the tests are 2 for the customer, 7 for the total price and 9 for
        // what remains to be paid.
        QStringList cells;
        const DocumentListModel& model = view->ListModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            cells << model.data(model.index(row, column), Qt::DisplayRole).toString();
        }
        return cells;
    }
    // The exact spacing carries meaning. A total that was read ends in a space, "1 200,00 ", and a
    // total of zero reads " - ", while "0,00" without the space is the state in which no series
    // was read.
    QString TotalText() const { return view->TotalLabel()->text(); }

    // The centre of row in the list's viewport.
    QPoint RowCentre(int row) const { return List().visualRect(List().model()->index(row, 2)).center(); }

    // The order of these three members is a rule. The view refers to the store inside books and to
    // resources, so it is declared last and thereby destroyed first.
    Books books;
    SharedResources resources;
    std::unique_ptr<DetailView> view;
};

// Paths for Node, which have to match the tree's captions letter for letter. In order they lead to
// the series VF, VFOS, VFPS, DOP, DOV, DOVMO, BUC and HC.
const char kIssued[] = "Očekávané příjmy/Vystavené faktury";
const char kIssuedWithin[] = "Očekávané příjmy/Vystavené faktury/neuhrazené, v období splatné";
const char kIssuedBefore[] = "Očekávané příjmy/Vystavené faktury/neuhrazené po splatnosti";
const char kOwnIncomes[] = "Očekávané příjmy/Další očekávané příjmy";
const char kOwnExpenses[] = "Očekávané výdaje/Další očekávané výdaje";
const char kOwnExpensesBefore[] = "Očekávané výdaje/Další očekávané výdaje/v minulých období";
const char kBankGroup[] = "Stav finančních prostředků/Stav na běžných účtech";
const char kCashGroup[] = "Stav finančních prostředků/Stav v hotovosti";

// The books with a series of twelve own expenses ("Nájem", -100 on the 5th
// of each month of 2003, IDs 3 .. 14): the one in the period 1 .. 7 March
// is the third.
void AddRentSeries(Books& books) {
    // The series is written with its sums, so no Rebuild is needed afterwards, but the view is not
    // told about it. Tests call Show after this so that the list reads the new items.
    OwnItem rent;
    rent.income = false;
    rent.amount = A("-100");
    rent.date = D("2003-01-05");
    rent.description = "Nájem";
    // The last date is included: from 5 January to 5 December the series has twelve items.
    // Following the two items of Books they get the IDs 3 to 14, so ID 5 is the one of 5 March.
    if (!AddOwnSeriesWithSums(books.Db(), books.ui, rent, 1, D("2003-12-05"), 100)) {
        throw std::runtime_error("the series was not stored");
    }
}

// The list's row that shows the record id.
int RowOfId(const DetailView& view, std::int64_t id) {
    // Tests look rows up by ID because the place of an item depends on what else the period lists.
    // The row found is good only until the next refresh. A missing ID throws, so that no test goes
    // on with a wrong row.
    for (int row = 0; row < view.ListModel().rowCount(); ++row) {
        if (view.ListModel().IdOfRow(row) == id) return row;
    }
    throw std::invalid_argument("no row of " + std::to_string(id));
}

// The amounts of the series' items by month, in day order.
QString RentAmounts(Books& books) {
    // Reads the table and not the view's list, so items outside the shown period are covered. The
    // amounts here are below a thousand, so a space can only stand between two items. With no
    // items left the result is "", which split still turns into one element, so counting the parts
    // works from one item up.
    QString amounts;
    for (const OwnItem& item : ListOwnItems(books.Db())) {
        // Series 0 marks an item that belongs to no series, which leaves out Delta and Ema.
        if (item.series == 0) continue;
        amounts += (amounts.isEmpty() ? "" : " ") + QString::fromStdString(FormatAmount(item.amount, kUnitHundredth));
    }
    return amounts;
}

// Gives null while no menu is open, and also when the open popup is something else. The handler in
// rightClickOnARowOffersItsCommands can therefore cast what it gets to QMenu without checking.
QWidget* ActivePopup() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// What a menu offered: "text" or "text (šedě)" per item.
QStringList MenuItems(const QMenu& menu) {
    // The texts are kept raw, with the "&" of the access key and the tab before the shortcut, so
    // the expected strings have to contain both.
    QStringList items;
    for (const QAction* action : menu.actions()) {
        items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (šedě)"));
    }
    return items;
}

}  // namespace

// Runs one behaviour of the view per slot. A slot whose name ends in _data fills the table of rows
// for the slot of the same name, which then runs once per row. Each test builds its own Fixture,
// so database, selection and recorded messages do not carry over from one test or row to the next.
class DetailViewTest : public QObject {
    Q_OBJECT

private slots:
    void afterCreationNothingIsSelected();
    void balanceNodesShowTheirTotalAsASum();
    void tabWalksTheTwoPanesAndShowsWhichHasTheKeyboard();
    void treeHasItsNodesInOrderWithTheirSeries();
    void columnsHaveTheirHeadingsAndAlignments();

    void showPeriodSelectsTheNodeAndFillsTheList_data();
    void showPeriodSelectsTheNodeAndFillsTheList();
    void showPeriodWithoutANodeKeepsTheSelection();
    void showPeriodOnTheSelectedNodeRefreshesOnce();
    void captionStripShowsTheDays_data();
    void captionStripShowsTheDays();
    void columnsAreWideEnoughForTheirTexts();
    void columnsFitTheWidestTextsAfterManyRows();

    void dataReloadedRebuildsTheAccountNodes();
    void everyNodeFollowsTheCatalogueAfterAnImport();
    void ownCashChangedRefreshesOnlyOwnItems();

    void commandsAreEnabledAsTheListAllows_data();
    void commandsAreEnabledAsTheListAllows();
    void listMenuGreysWhatCannotBeDone_data();
    void listMenuGreysWhatCannotBeDone();
    void rightClickOnARowOffersItsCommands();
    void addOpensTheDialogWithTheNodesDirection_data();
    void addOpensTheDialogWithTheNodesDirection();
    void editAndDeleteWithoutARowSaySo_data();
    void editAndDeleteWithoutARowSaySo();
    void doubleClickEditsTheRow();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deletingTheLastRowLeavesAnEmptyOwnList();
    void aDeleteWhoseRebuildFailsKeepsTheRowAndItsSums_data();
    void aDeleteWhoseRebuildFailsKeepsTheRowAndItsSums();
    void addingFromAnotherNodeLeavesTheListAlone();
    void addStartsOnTheFirstDayOfALaterPeriod();
    void seriesItemsShowTheirPlaceAndOfferBothWays();
    void deletingASeriesItemAsksWhichAndThenConfirms_data();
    void deletingASeriesItemAsksWhichAndThenConfirms();
    void editingTheFollowingItemsFromTheMenu();

    void escapeGoesBackToTheGraphView_data();
    void escapeGoesBackToTheGraphView();
    void doubleClickOnTheCaptionStripGoesBack_data();
    void doubleClickOnTheCaptionStripGoesBack();

    void layoutPlacesTheControls();
    void splitterStopsAtItsLimits_data();
    void splitterStopsAtItsLimits();
    void splitterShowsItsBandWhileDragging();
    void splitterGivesUpWhenTheMouseIsLost_data();
    void splitterGivesUpWhenTheMouseIsLost();
    void pictureShowsCaptionStripAndBoldTotal();
};

// ------------------------------------------------------------------ creation and tree

void DetailViewTest::afterCreationNothingIsSelected() {
    // Show is deliberately absent here, so what is compared is the state that creation alone
    // leaves.
    Fixture f;
    QVERIFY(f.Tree().SelectedNode() == nullptr);
    QCOMPARE(f.List().model()->rowCount(), 0);
    QCOMPARE(f.TotalText(), QStringLiteral("0,00"));
    QVERIFY(!f.view->ShowsOwnItems());
    QCOMPARE(f.view->CaptionText(), QStringLiteral("30.12.1899"));
    QCOMPARE(f.view->TotalLabel()->font().weight(), QFont::Bold);
    // The alignment value holds a vertical part as well. The mask keeps the horizontal bits, so
    // the comparison does not depend on how the text sits vertically.
    QCOMPARE(f.view->TotalLabel()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(f.view->TotalLabel()->frameShadow(), QFrame::Sunken);
    QCOMPARE(f.view->TotalCaption()->text(), QStringLiteral("Celkem:"));
}

void DetailViewTest::treeHasItsNodesInOrderWithTheirSeries() {
    Fixture f;
    QStringList lines;
    const SeriesCatalogue& catalogue = f.books.store.Catalogue();
    // A std::function, because the lambda calls itself for the children and needs a name it can
    // capture.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int depth) {
        const int index = CategoryTree::SeriesIndexOf(node);
        // One line per node: two spaces for each level, the caption, the code of its series, and "
        // +" when it is expanded. A node without a series would read "?", so a missing index shows
        // up in the comparison instead of reaching At with -1.
        lines << QString(depth * 2, QLatin1Char(' ')) + node->text(0) + QStringLiteral(" = ") +
                     QString::fromStdString(index >= 0 ? catalogue.At(index).code : "?") +
                     (node->isExpanded() ? QStringLiteral(" +") : QString());
        for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), depth + 1);
    };
    for (int i = 0; i < f.Tree().topLevelItemCount(); ++i) walk(f.Tree().topLevelItem(i), 0);
    // The nodes in pre-order, the order in which ShowPeriod looks for the node of a series. The
    // three roots start expanded and everything below them collapsed.
    const QStringList expected = {
        "Očekávané příjmy = P +",
        "  Vystavené faktury = VF",
        "    neuhrazené, v období splatné = VFOS",
        "    neuhrazené po splatnosti = VFPS",
        "  Ostatní pohledávky = OP",
        "    neuhrazené, v období splatné = OPOS",
        "    neuhrazené po splatnosti = OPPS",
        "  Další očekávané příjmy = DOP",
        "    v aktuálním období = DOPAO",
        "    v minulých období = DOPMO",
        "Očekávané výdaje = V +",
        "  Přijaté faktury = PF",
        "    neuhrazené, v období splatné = PFOS",
        "    neuhrazené po splatnosti = PFPS",
        "  Ostatní závazky = OZ",
        "    neuhrazené, v období splatné = OZOS",
        "    neuhrazené po splatnosti = OZPS",
        "  Další očekávané výdaje = DOV",
        "    v aktuálním období = DOVAO",
        "    v minulých období = DOVMO",
        "Stav finančních prostředků = FPC +",
        "  Stav na běžných účtech = BUC",
        "    KB = KB",
        "  Stav v hotovosti = HC",
        "    HP = HP",
    };
    QCOMPARE(lines, expected);
    // The tree hands out its two account groups directly, and they have to be the very nodes that
    // hold the accounts in the listing above, not merely ones with equal captions.
    QCOMPARE(f.Tree().BankGroup(), f.Node(kBankGroup));
    QCOMPARE(f.Tree().CashGroup(), f.Node(kCashGroup));
}

void DetailViewTest::columnsHaveTheirHeadingsAndAlignments() {
    Fixture f;
    const QAbstractItemModel& model = *f.List().model();
    QStringList headings;
    QList<bool> right;
    for (int column = 0; column < model.columnCount(); ++column) {
        headings << model.headerData(column, Qt::Horizontal).toString();
    }
    // The column numbers used throughout the tests follow from this order, counted from 0:
    // "Zákazník" is 2, "Cena celkem" is 7 and "Zbývá proplatit" is 9.
    QCOMPARE(headings,
             (QStringList{"Č. dokl.", "Var. symbol", "Zákazník", "Bank. účet", "Vystaveno", "Plnění DPH", "Splatno",
                          "Cena celkem", "Popis", "Zbývá proplatit", "Středisko", "Zakázka", "Činnost"}));
    // The alignments below are read from the cells of row 0, so the list needs at least one row.
    // In an empty model the index would be invalid and say nothing about the columns.
    f.Show("VF");
    for (int column = 0; column < model.columnCount(); ++column) {
        const auto alignment = model.data(model.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>();
        right << ((alignment & Qt::AlignRight) != 0);
    }
    // The two amount columns, 7 and 9, are the ones aligned to the right.
    QCOMPARE(right,
             (QList<bool>{false, false, false, false, false, false, false, true, false, true, false, false, false}));
    // Every row carries the ID of its record, and the headings never sort.
    QCOMPARE(model.data(model.index(1, 4), DocumentListModel::kIdRole).toLongLong(), f.view->ListModel().IdOfRow(1));
    // Two different records have to have different IDs. Otherwise the comparison before this would
    // also pass if both ways of asking returned the same constant.
    QVERIFY(f.view->ListModel().IdOfRow(0) != f.view->ListModel().IdOfRow(1));
    QVERIFY(!f.List().isSortingEnabled());
    QVERIFY(!f.List().horizontalHeader()->sectionsClickable());
    QVERIFY(f.List().horizontalHeader()->sectionsMovable());
    QCOMPARE(f.List().selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(f.List().selectionBehavior(), QAbstractItemView::SelectRows);
}

// ------------------------------------------------------------------ the hand-over and the lists

void DetailViewTest::showPeriodSelectsTheNodeAndFillsTheList_data() {
    QTest::addColumn<QString>("series");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("customers");
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("ownItems");

    // Alfa was due on 28 February and Beta on 7 March, so 1 000 + 200 = 1 200. The group takes in
    // what was due before the period as well as in it, and the two rows after this one split the
    // same sum into 200 and 1 000.
    QTest::newRow("VF: everything due up to 7 March")
        << "VF" << kIssued << QStringList{"Alfa", "Beta"} << "1 200,00 " << false;
    QTest::newRow("VFOS: due within the period")
        << "VFOS" << kIssuedWithin << QStringList{"Beta"} << "200,00 " << false;
    QTest::newRow("VFPS: due before the period")
        << "VFPS" << kIssuedBefore << QStringList{"Alfa"} << "1 000,00 " << false;
    QTest::newRow("DOP: own incomes") << "DOP" << kOwnIncomes << QStringList{"Delta"} << "1 500,00 " << true;
    QTest::newRow("DOV: own expenses") << "DOV" << kOwnExpenses << QStringList{"Ema"} << "250,00 " << true;
    // The flag depends on the kind of node and not on the rows: an own-item node without rows
    // still counts as showing own items. The total was read and is zero, hence " - " and not
    // "0,00".
    QTest::newRow("DOVMO: none before the period, still own items")
        << "DOVMO" << kOwnExpensesBefore << QStringList{} << " - " << true;
    QTest::newRow("KB: the account's payments and its balance")
        << "KB" << QString(kBankGroup) + "/KB" << QStringList{"Banka"} << "500,00 " << false;
    QTest::newRow("HC: the cash desks, nothing paid") << "HC" << kCashGroup << QStringList{} << " - " << false;
    // The root sums its groups: 1 200 of issued invoices and 1 500 of own incomes make 2 700. It
    // has no documents of its own to list.
    QTest::newRow("P: a root lists nothing, only its total")
        << "P"
        << "Očekávané příjmy" << QStringList{} << "2 700,00 " << false;
    // The hand-over of -1 on a fresh view: there is no node to fall back on, so the total keeps
    // the "0,00" of an unread series.
    QTest::newRow("no series and nothing selected: empty") << ""
                                                           << "" << QStringList{} << "0,00" << false;
}

void DetailViewTest::showPeriodSelectsTheNodeAndFillsTheList() {
    QFETCH(QString, series);
    QFETCH(QString, node);
    QFETCH(QStringList, customers);
    QFETCH(QString, total);
    QFETCH(bool, ownItems);

    Fixture f;
    f.Show(series.toStdString());
    // The empty node name is handled here because Node throws for an empty path.
    QCOMPARE(f.Tree().SelectedNode(), node.isEmpty() ? nullptr : f.Node(node));
    QCOMPARE(f.Column(2), customers);
    QCOMPARE(f.TotalText(), total);
    QCOMPARE(f.view->ShowsOwnItems(), ownItems);
    QCOMPARE(f.view->PeriodStart(), D("2003-03-01"));
    QCOMPARE(f.view->PeriodEnd(), D("2003-03-07"));
    // A database error is shown as a message while the rows read so far stay, so a list that looks
    // right is not proof enough. No message means that the reading went through.
    QVERIFY(f.books.ui.messages.empty());
}

void DetailViewTest::showPeriodWithoutANodeKeepsTheSelection() {
    Fixture f;
    f.Show("VFOS");
    QCOMPARE(f.Column(2), QStringList{"Beta"});
    // The new week, 8 to 14 March, is handed over without a node. Beta, due on 7 March, drops out
    // and Gama, due on 8 March, comes in, which shows that the kept node was read again for the
    // new days.
    f.Show("", "2003-03-08", "2003-03-14");
    QCOMPARE(f.Tree().SelectedNode(), f.Node(kIssuedWithin));
    QCOMPARE(f.Column(2), QStringList{"Gama"});
    QCOMPARE(f.TotalText(), QStringLiteral("30,00 "));
}

void DetailViewTest::showPeriodOnTheSelectedNodeRefreshesOnce() {
    Fixture f;
    f.Show("VF");
    // Both spies start after the first Show, so they count what the second one causes and nothing
    // from the first selection.
    QSignalSpy resets(f.List().model(), &QAbstractItemModel::modelReset);
    QSignalSpy selections(&f.Tree(), &QTreeWidget::itemSelectionChanged);
    f.Show("VF", "2003-03-01", "2003-03-31");
    // The node is selected already, so the tree has no change to report. The refresh has to come
    // from ShowPeriod itself.
    QCOMPARE(selections.count(), 0);
    // One refresh: the list is emptied once and filled once.
    QCOMPARE(resets.count(), 2);
    // The period now runs to 31 March and takes in Gama as well. Had the list been refreshed both
    // by the selection and by the hand-over, the resets above would number four.
    QCOMPARE(f.Column(2), (QStringList{"Alfa", "Beta", "Gama"}));
}

void DetailViewTest::captionStripShowsTheDays_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("caption");
    // When both ends are the same day the date appears once, without the dash.
    QTest::newRow("one day") << "2003-03-05"
                             << "2003-03-05"
                             << "05.03.2003";
    QTest::newRow("a week") << "2003-03-03"
                            << "2003-03-09"
                            << "03.03.2003 - 09.03.2003";
    QTest::newRow("a month") << "2003-02-01"
                             << "2003-02-28"
                             << "01.02.2003 - 28.02.2003";
}

void DetailViewTest::captionStripShowsTheDays() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, caption);
    Fixture f;
    // The byte arrays made by toLatin1 live until the end of this statement, so the pointers into
    // them are good for the whole call and must not be kept in variables of their own.
    f.Show("VF", from.toLatin1().constData(), to.toLatin1().constData());
    QCOMPARE(f.view->CaptionText(), caption);
}

void DetailViewTest::columnsAreWideEnoughForTheirTexts() {
    Fixture f;
    // Due within the period so that it enters the list, with a name and an amount longer than any
    // the books contain.
    f.books.Invoice("F4", "Stavební společnost Horní Dolní a synové, spol. s r. o.", "2003-03-05", "1 234 567,89");
    f.books.Rebuild();
    f.Show("VF");
    const QHeaderView& header = *f.List().horizontalHeader();
    const QAbstractItemModel& model = *f.List().model();
    // Every cell fits its column as the list draws it, so none is cut short.
    for (int column = 0; column < model.columnCount(); ++column) {
        // The heading counts too: a column with short or empty cells still has to be wide enough
        // for its own title.
        QVERIFY(header.sectionSize(column) >= header.sectionSizeHint(column));
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex cell = model.index(row, column);
            // Strictly greater, because a table that draws its grid takes the line's pixel from
            // the section. A section exactly as wide as the hint would leave the cell one pixel
            // short.
            QVERIFY2(header.sectionSize(column) > f.List().sizeHintForIndex(cell).width(),
                     qPrintable(model.data(cell).toString()));
        }
    }
}

// More rows than the fitting measures, the widest texts in the last one:
// its amount rounds up to a digit and a group more than the others show.
void DetailViewTest::columnsFitTheWidestTextsAfterManyRows() {
    Fixture f;
    // These rows, F10 to F29, have short numbers and names. Columns measured from them alone would
    // be too narrow for the row added after them.
    for (int i = 0; i < 20; ++i) {
        f.books.Invoice(qPrintable(QStringLiteral("F%1").arg(10 + i)), "Beta", "2003-03-05", "-9 999,99");
    }
    // Due on the last day of the period, to place it at the end of the list. Its third decimal
    // rounds 99 999,995 up to 100 000,00, so the shown text is wider than the stored digits
    // suggest.
    f.books.Invoice("F9999", "Stavební společnost Horní Dolní", "2003-03-07", "99 999,995");
    f.books.Rebuild();
    f.Show("VF");
    const QHeaderView& header = *f.List().horizontalHeader();
    const QAbstractItemModel& model = *f.List().model();
    // Pins two assumptions at once: that the wide invoice really is the last row, and that its
    // amount is shown rounded up. If either failed, the widths below would be compared for an
    // easier case.
    QCOMPARE(model.data(model.index(model.rowCount() - 1, 9)).toString(), QStringLiteral("100 000,00"));
    for (int column = 0; column < model.columnCount(); ++column) {
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex cell = model.index(row, column);
            QVERIFY2(header.sectionSize(column) > f.List().sizeHintForIndex(cell).width(),
                     qPrintable(model.data(cell).toString()));
        }
    }
}

// ------------------------------------------------------------------ balance nodes and keyboard

// A bank node lists the period's movements while its total is the closing
// balance: the line over the total tells how the two add up. The tool's
// total ("Celkem;") stays the closing balance alone.
void DetailViewTest::balanceNodesShowTheirTotalAsASum() {
    // The account gets a second payment, 300 on 20 February, before the period. The books' own 500
    // of 2 March falls into it, so the opening balance is 300, the movements are 500 and the
    // closing balance is 800.
    Fixture f;
    f.books.Db().Execute(
        "INSERT INTO BankKnih (Ucet, Doklad, AdNazev, DatPlat, Celkem) VALUES ('KB', 'B0', 'Dříve', "
        "'2003-02-20 00:00:00', ?)",
        {A("300")});
    f.books.Rebuild();
    f.view->OnViewMessage(ViewMessage::DataReloaded);
    f.Show("KB");
    // The February payment is part of the balance but not of the list, which shows the period's
    // movements only. That gap is what the line over the total explains.
    QCOMPARE(f.Column(2), QStringList{"Banka"});
    QCOMPARE(f.TotalText(), QStringLiteral("800,00 "));
    QVERIFY(f.view->BalanceSumLabel()->isVisible());
    QString sum = f.view->BalanceSumLabel()->text();
    // The label's no-break spaces are turned into plain ones, so the expected text can be written
    // with ordinary spaces.
    sum.replace(QChar(0x00A0), QLatin1Char(' '));
    QCOMPARE(sum, QStringLiteral("Počáteční stav 300,00 + pohyby 500,00 ="));
    // The whole sum is seen, above the total and beside the tree.
    const QRect line = f.view->BalanceSumLabel()->geometry();
    // The line needs room of its own: the tree has to end above it while the total keeps its place
    // below. The next check covers the tree's side.
    QVERIFY(line.bottom() < f.view->TotalLabel()->geometry().top());
    QVERIFY(f.Tree().geometry().bottom() < line.top());

    // Nodes that are no balance show their total alone.
    f.Show("VF");
    QVERIFY(!f.view->BalanceSumLabel()->isVisible());
}

void DetailViewTest::tabWalksTheTwoPanesAndShowsWhichHasTheKeyboard() {
    Fixture f;
    f.Show("KB");
    // The view itself is no stop: the keyboard given to it goes to the tree.
    QCOMPARE(f.view->focusPolicy(), Qt::NoFocus);
    QList<QWidget*> stops;
    // Collects the visible descendants that accept the Tab key, at whatever depth they sit. A
    // control added later with such a focus policy would make the count fail here.
    for (QWidget* child : f.view->findChildren<QWidget*>()) {
        if (child->isVisible() && (child->focusPolicy() & Qt::TabFocus) != 0) stops << child;
    }
    QCOMPARE(stops.size(), 2);
    QVERIFY(stops.contains(&f.Tree()));
    QVERIFY(stops.contains(&f.List()));

    f.view->activateWindow();
    // hasFocus is true only in the active window. Without waiting for the activation, setFocus
    // would merely note the wish and the checks below would fail.
    QVERIFY(QTest::qWaitForWindowActive(f.view.get()));
    f.view->setFocus();
    QVERIFY(f.Tree().hasFocus());
    // The reference is the application's own highlight colour for a table. The pane with the
    // keyboard has to show exactly this colour and the other one a different colour, and after Tab
    // the two swap.
    const QColor selection = QApplication::palette(&f.List()).color(QPalette::Active, QPalette::Highlight);
    QCOMPARE(f.Tree().palette().color(QPalette::Active, QPalette::Highlight), selection);
    QVERIFY(f.List().palette().color(QPalette::Active, QPalette::Highlight) != selection);

    QTest::keyClick(&f.Tree(), Qt::Key_Tab);
    QVERIFY(f.List().hasFocus());
    QCOMPARE(f.List().palette().color(QPalette::Active, QPalette::Highlight), selection);
    QVERIFY(f.Tree().palette().color(QPalette::Active, QPalette::Highlight) != selection);
}

// ------------------------------------------------------------------ notifications

void DetailViewTest::dataReloadedRebuildsTheAccountNodes() {
    Fixture f;
    f.Show("KB");
    // CS is inserted before AB on purpose: sorted by name they would come the other way round, so
    // the comparison below can tell the table's order from an alphabetical one.
    f.books.Account("CS", "U");
    f.books.Account("AB", "U");
    f.books.Db().Execute(
        "INSERT INTO BankKnih (Ucet, AdNazev, DatPlat, Celkem) VALUES ('KB', 'Druhá', '2003-03-05 00:00:00', ?)",
        {A("1")});
    f.books.Rebuild();
    // The view is hidden, as when the graph view is active: it follows all the same.
    f.view->hide();
    QSignalSpy resets(f.List().model(), &QAbstractItemModel::modelReset);
    f.view->OnViewMessage(ViewMessage::DataReloaded);
    QStringList banks;
    for (int i = 0; i < f.Tree().BankGroup()->childCount(); ++i) banks << f.Tree().BankGroup()->child(i)->text(0);
    // In the table's order, not the catalogue's.
    QCOMPARE(banks, (QStringList{"KB", "CS", "AB"}));
    // The indexes are checked node by node because the new accounts also shift the old ones.
    // Caption and code are equal here, as Account stores them, so the caption finds the series.
    for (int i = 0; i < f.Tree().BankGroup()->childCount(); ++i) {
        QTreeWidgetItem* node = f.Tree().BankGroup()->child(i);
        QCOMPARE(CategoryTree::SeriesIndexOf(node), f.books.Index(node->text(0).toStdString()));
    }
    // The same account stays selected, and its list is filled once, after the rebuild.
    QCOMPARE(f.Tree().SelectedNode(), f.Node(QString(kBankGroup) + "/KB"));
    // Two resets make one refresh, one for emptying and one for filling. Replacing the nodes
    // changes the selection on the way, and those changes must not refill the list as well.
    QCOMPARE(resets.count(), 2);
    QCOMPARE(f.Column(2), (QStringList{"Banka", "Druhá"}));

    // An account that is gone leaves its group selected.
    f.books.Db().Execute("DELETE FROM SzUcPokl WHERE Zkrat = 'KB'");
    // The payments of KB stay in their table, and just the account is removed. The catalogue has
    // to be rebuilt before the view is told, since the view takes its indexes from there.
    f.books.Rebuild();
    f.view->OnViewMessage(ViewMessage::DataReloaded);
    QCOMPARE(f.Tree().SelectedNode(), f.Node(kBankGroup));
    QCOMPARE(f.Tree().BankGroup()->childCount(), 2);
}

// The account series sit between the built-in ones in the catalogue: a new
// bank account moves "HC" one place on. Every node must follow, not only the
// account nodes.
void DetailViewTest::everyNodeFollowsTheCatalogueAfterAnImport() {
    Fixture f;
    f.Select(kCashGroup);
    // Remembered as a number, because after the import the same number belongs to the series just
    // before "HC". A node that kept it would list and total something else.
    const int cashBefore = f.books.Index("HC");
    QCOMPARE(CategoryTree::SeriesIndexOf(f.Node(kCashGroup)), cashBefore);

    f.books.Account("FIO", "U");
    f.books.Rebuild();
    f.view->OnViewMessage(ViewMessage::DataReloaded);

    // Makes sure that the new account really moved the series. Without a move the checks after it
    // would pass for a tree that updates nothing.
    QCOMPARE(f.books.Index("HC"), cashBefore + 1);
    QCOMPARE(CategoryTree::SeriesIndexOf(f.Node(kCashGroup)), f.books.Index("HC"));
    QCOMPARE(CategoryTree::SeriesIndexOf(f.Node(kBankGroup)), f.books.Index("BUC"));
    QCOMPARE(CategoryTree::SeriesIndexOf(f.Node(QString(kCashGroup) + "/HP")), f.books.Index("HP"));
    // The cash group still lists cash documents and totals the cash desks.
    f.books.Db().Execute(
        "INSERT INTO PoklKnih (Pokl, AdNazev, DatPlat, Celkem) VALUES ('HP', 'Hotově', '2003-03-03 00:00:00', ?)",
        {A("70")});
    f.books.Rebuild();
    f.view->OnViewMessage(ViewMessage::DataReloaded);
    // Show finds the node by the index the catalogue has now, so a stale index in the tree would
    // select another node here.
    f.Show("HC");
    QCOMPARE(f.Tree().SelectedNode(), f.Node(kCashGroup));
    QCOMPARE(f.Column(2), QStringList{"Hotově"});
    QCOMPARE(f.TotalText(), QStringLiteral("70,00 "));
}

void DetailViewTest::ownCashChangedRefreshesOnlyOwnItems() {
    Fixture f;
    f.Show("DOP");
    // Inserted without a Rebuild, because the list reads the own items themselves. The sums do not
    // know Filip yet, so the rows are compared and the total is not.
    f.books.Own(true, "Filip", "2003-03-05", "10");
    f.view->hide();
    f.view->OnViewMessage(ViewMessage::OwnItemsChanged);
    QCOMPARE(f.Column(2), (QStringList{"Delta", "Filip"}));

    f.view->show();
    f.Show("VF");
    QSignalSpy resets(f.List().model(), &QAbstractItemModel::modelReset);
    f.view->OnViewMessage(ViewMessage::OwnItemsChanged);
    // The invoices do not depend on own items, so the message must leave this list, and with it a
    // selected row, untouched.
    QCOMPARE(resets.count(), 0);
}

// ------------------------------------------------------------------ own items: commands, menu, keys

void DetailViewTest::commandsAreEnabledAsTheListAllows_data() {
    QTest::addColumn<QString>("series");
    QTest::addColumn<bool>("rowSelected");
    QTest::addColumn<bool>("editAndDelete");
    QTest::newRow("own incomes with a row selected") << "DOP" << true << true;
    QTest::newRow("own incomes without a selected row") << "DOP" << false << false;
    QTest::newRow("invoices with a row selected") << "VF" << true << false;
    QTest::newRow("nothing selected") << "" << false << false;
}

void DetailViewTest::commandsAreEnabledAsTheListAllows() {
    QFETCH(QString, series);
    QFETCH(bool, rowSelected);
    QFETCH(bool, editAndDelete);
    Fixture f;
    f.Show(series.toStdString());
    // The spy starts after the hand-over, which changes the list and may signal by itself. What is
    // counted is the effect of selecting a row.
    QSignalSpy changes(f.view.get(), &DetailView::CommandsChanged);
    if (rowSelected) f.List().selectRow(0);
    QCOMPARE(changes.isEmpty(), !rowSelected);
    for (Command id : {Command::NewOwnItem, Command::EditOwnItem, Command::DeleteOwnItem}) {
        QVERIFY(f.view->HandlesCommand(id));
    }
    // Adding needs neither a row nor an own-item node, so it is expected in every line of the
    // table, even with nothing selected.
    QVERIFY(f.view->CommandEnabled(Command::NewOwnItem));
    QCOMPARE(f.view->CommandEnabled(Command::EditOwnItem), editAndDelete);
    QCOMPARE(f.view->CommandEnabled(Command::DeleteOwnItem), editAndDelete);
    // Commands that are not the view's own are neither handled nor reported as enabled, so the
    // view does not claim them from the window around it.
    QVERIFY(!f.view->HandlesCommand(Command::ShownSeries));
    QVERIFY(!f.view->CommandEnabled(Command::Legend));
}

void DetailViewTest::listMenuGreysWhatCannotBeDone_data() {
    QTest::addColumn<QString>("series");
    QTest::addColumn<bool>("onRow");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("own items, on a row") << "DOV" << true
                                         << QStringList{"&Přidat\tIns", "&Upravit\tEnter", "&Odstranit\tDel"};
    // A click below the rows has no item to act on, so editing and deleting are grey, but a new
    // item can still be added to this node.
    QTest::newRow("own items, below the rows")
        << "DOV" << false << QStringList{"&Přidat\tIns", "&Upravit\tEnter (šedě)", "&Odstranit\tDel (šedě)"};
    // On an invoice list even "Přidat" is grey in the menu, although the command itself stays
    // enabled for this node, as commandsAreEnabledAsTheListAllows expects. The menu and
    // CommandEnabled follow different rules here.
    QTest::newRow("invoices") << "VF" << true
                              << QStringList{"&Přidat\tIns (šedě)", "&Upravit\tEnter (šedě)", "&Odstranit\tDel (šedě)"};
}

void DetailViewTest::listMenuGreysWhatCannotBeDone() {
    QFETCH(QString, series);
    QFETCH(bool, onRow);
    QFETCH(QStringList, items);
    Fixture f;
    f.Show(series.toStdString());
    // Created without a parent, so nothing else would delete the menu. The unique_ptr takes it
    // over.
    std::unique_ptr<QMenu> menu(f.view->CreateListMenu(onRow, nullptr));
    QCOMPARE(menu->objectName(), QStringLiteral("OwnCash"));
    QCOMPARE(MenuItems(*menu), items);
    QList<Command> commands;
    for (const QAction* action : menu->actions()) commands << action->data().value<Command>();
    QCOMPARE(commands, (QList<Command>{Command::NewOwnItem, Command::EditOwnItem, Command::DeleteOwnItem}));
}

void DetailViewTest::rightClickOnARowOffersItsCommands() {
    Fixture f;
    f.Show("DOP");
    QStringList offered;
    // Set up before the event is sent: the menu stays open inside sendEvent, so the choice has to
    // be made by a handler that runs while it is up.
    test::ModalDialogDriver menu(ActivePopup, [&](QWidget& popup) {
        auto& shown = static_cast<QMenu&>(popup);
        offered = MenuItems(shown);
        // "Odstranit" goes to the view, which asks first; the answer is No.
        shown.setActiveAction(shown.actions().at(2));
        QTest::keyClick(&shown, Qt::Key_Return);
    });
    f.books.ui.answerToQuestions = MessageAnswer::No;
    const QPoint row = f.RowCentre(0);
    // The press selects the row and the context menu event opens the menu. A simulated press does
    // not produce the second event by itself, so the test sends both, as a user's right click
    // would.
    QTest::mousePress(f.List().viewport(), Qt::RightButton, {}, row);
    QContextMenuEvent event(QContextMenuEvent::Mouse, row, f.List().viewport()->mapToGlobal(row));
    QApplication::sendEvent(f.List().viewport(), &event);
    QVERIFY(menu.Ran());
    QCOMPARE(offered, (QStringList{"&Přidat\tIns", "&Upravit\tEnter", "&Odstranit\tDel"}));
    QCOMPARE(f.view->SelectedRow(), 0);
    QCOMPARE(f.books.ui.messages.size(), std::size_t{1});
    // The question names the item by its day and amount. Delta's item has no description, so the
    // line ends there, while the items of the rent series add ", Nájem".
    QCOMPARE(f.books.ui.messages[0].text, std::string(kDeleteQuestion) + "\n\n03.03.2003, 1 500,00");
    QCOMPARE(f.books.OwnCount(), std::int64_t{2});
}

void DetailViewTest::addOpensTheDialogWithTheNodesDirection_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("income");
    QTest::newRow("v minulých období under Další očekávané výdaje") << kOwnExpensesBefore << false;
    QTest::newRow("Další očekávané výdaje") << kOwnExpenses << false;
    QTest::newRow("Další očekávané příjmy") << kOwnIncomes << true;
    // The root of the expenses does not belong to "Další očekávané výdaje", so it gets the income
    // dialog. Just that group and the nodes under it ask for an expense.
    QTest::newRow("Očekávané výdaje itself") << "Očekávané výdaje" << true;
    QTest::newRow("an invoice node") << kIssued << true;
    QTest::newRow("no node") << "" << true;
}

void DetailViewTest::addOpensTheDialogWithTheNodesDirection() {
    QFETCH(QString, node);
    QFETCH(bool, income);
    Fixture f;
    if (!node.isEmpty()) f.Select(node);
    QSignalSpy changed(f.view.get(), &DetailView::OwnItemsChanged);
    // Starts as the opposite of what is expected, so the comparison cannot pass by chance when the
    // handler has not read the button.
    bool shownIncome = !income;
    QString amount;
    // The dialog blocks RunCommand until it is closed, so its handler has to exist before the
    // command runs. The same holds for the dialog handlers in the other tests.
    test::ModalHandler<OwnItemDialog> dialog([&](OwnItemDialog& d) {
        shownIncome = d.IncomeButton()->isChecked();
        amount = d.AmountEdit()->text();
        d.reject();
    });
    f.view->RunCommand(Command::NewOwnItem);
    QVERIFY(dialog.Ran());
    QCOMPARE(shownIncome, income);
    QCOMPARE(amount, QStringLiteral("0"));
    // Storno writes nothing and runs no follow-up.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.books.OwnCount(), std::int64_t{2});
}

void DetailViewTest::editAndDeleteWithoutARowSaySo_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("edit") << Command::EditOwnItem;
    QTest::newRow("delete") << Command::DeleteOwnItem;
}

void DetailViewTest::editAndDeleteWithoutARowSaySo() {
    QFETCH(Command, command);
    Fixture f;
    // Outside own items the commands do nothing at all.
    f.Show("VF");
    f.List().selectRow(0);
    // A row is selected and the command still says nothing: the kind of list is looked at before
    // the row, so the user of an invoice list does not get the message about a missing record.
    f.view->RunCommand(command);
    QVERIFY(f.books.ui.messages.empty());

    f.Show("DOP");
    // The new list starts without a selected row. Row 0 was selected among the invoices and must
    // not carry over to the own items.
    QCOMPARE(f.view->SelectedRow(), -1);
    f.view->RunCommand(command);
    QCOMPARE(f.books.ui.messages.size(), std::size_t{1});
    QCOMPARE(f.books.ui.messages[0].text, std::string(kNoRecordSelectedMessage));
    QCOMPARE(f.books.ui.messages[0].icon, MessageIcon::Exclamation);
}

void DetailViewTest::doubleClickEditsTheRow() {
    Fixture f;
    f.Show("DOV");
    QSignalSpy changed(f.view.get(), &DetailView::OwnItemsChanged);
    QString customer;
    test::ModalHandler<OwnItemDialog> dialog([&](OwnItemDialog& d) {
        customer = d.CustomerEdit()->text();
        d.AmountEdit()->setText(QStringLiteral("-300"));
        d.accept();
    });
    // The item view accepts a double click only on the item that was pressed just before, and
    // treats any other as a plain press. The single click makes the row that item.
    QTest::mouseClick(f.List().viewport(), Qt::LeftButton, {}, f.RowCentre(0));
    QTest::mouseDClick(f.List().viewport(), Qt::LeftButton, {}, f.RowCentre(0));
    QVERIFY(dialog.Ran());
    QCOMPARE(customer, QStringLiteral("Ema"));
    QCOMPARE(changed.count(), 1);
    // The follow-up refreshed the list: the same row, the new amount.
    QCOMPARE(f.Column(2), QStringList{"Ema"});
    QCOMPARE(f.Column(7), QStringList{"-300,00"});
    // Still two records: the change was written over Ema's item and not added beside it.
    QCOMPARE(f.books.OwnCount(), std::int64_t{2});
}

void DetailViewTest::deleteAsksFirst_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Del, answered Yes") << "key" << true;
    QTest::newRow("Del, answered No") << "key" << false;
    QTest::newRow("the command, answered Yes") << "command" << true;
}

void DetailViewTest::deleteAsksFirst() {
    QFETCH(QString, gesture);
    QFETCH(bool, yes);
    Fixture f;
    f.Show("DOP");
    f.List().selectRow(0);
    // The Del key has to reach the view through the list, where the keyboard is when a user has
    // just picked a row.
    f.List().setFocus();
    QSignalSpy changed(f.view.get(), &DetailView::OwnItemsChanged);
    f.books.ui.answerToQuestions = yes ? MessageAnswer::Yes : MessageAnswer::No;
    if (gesture == "key") {
        QTest::keyClick(&f.List(), Qt::Key_Delete);
    } else {
        f.view->RunCommand(Command::DeleteOwnItem);
    }
    QCOMPARE(f.books.ui.messages.size(), std::size_t{1});
    QCOMPARE(f.books.ui.messages[0].text, std::string(kDeleteQuestion) + "\n\n03.03.2003, 1 500,00");
    QCOMPARE(f.books.ui.messages[0].icon, MessageIcon::Question);
    // "Ne" is the default button, so an Enter pressed too quickly deletes nothing.
    QCOMPARE(f.books.ui.messages[0].buttons, MessageButtons::YesNoDefaultNo);
    QCOMPARE(changed.count(), yes ? 1 : 0);
    QCOMPARE(f.books.OwnCount(), std::int64_t{yes ? 1 : 2});
}

void DetailViewTest::deletingTheLastRowLeavesAnEmptyOwnList() {
    Fixture f;
    f.Show("DOP");
    f.List().selectRow(0);
    // No answer is set here, so this test counts on the recording interface answering Yes on its
    // own.
    f.view->RunCommand(Command::DeleteOwnItem);
    QCOMPARE(f.List().model()->rowCount(), 0);
    // The list is empty but still one of own items, so later OwnItemsChanged messages keep
    // refreshing it and an item added from here appears at once.
    QVERIFY(f.view->ShowsOwnItems());
    QCOMPARE(f.TotalText(), QStringLiteral(" - "));
    QVERIFY(!f.view->CommandEnabled(Command::EditOwnItem));
}

// Four ways to fail during the recalculation: two triggers that raise an error, one when old sums
// are removed and one when new totals are written, and two cancellations at different progress
// lines. Whichever stage is hit, the record and the sums have to come back together.
void DetailViewTest::aDeleteWhoseRebuildFailsKeepsTheRowAndItsSums_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("cancelAtLine");
    QTest::addColumn<QString>("message");
    QTest::newRow("an error while the old sums are cleared")
        << "BEFORE DELETE ON SumOther WHEN OLD.sum_type = 3"
        << ""
        << "Záznam nebyl odstraněn, protože se nepodařilo přepočítat součty vlastních očekávaných příjmů a výdajů.";
    QTest::newRow("an error in the totals")
        << "BEFORE INSERT ON SumTotal WHEN NEW.sum_type = 0"
        << ""
        << "Záznam nebyl odstraněn, protože se nepodařilo přepočítat součty vlastních očekávaných příjmů a výdajů.";
    QTest::newRow("Storno in the own items' pass") << ""
                                                   << "Očekávané příjmy a výdaje" << kOwnNotDeletedCancelledMessage;
    QTest::newRow("Storno in the totals") << ""
                                          << "Celkové příjmy" << kOwnNotDeletedCancelledMessage;
}

void DetailViewTest::aDeleteWhoseRebuildFailsKeepsTheRowAndItsSums() {
    QFETCH(QString, trigger);
    QFETCH(QString, cancelAtLine);
    QFETCH(QString, message);
    Fixture f;
    f.Show("DOP");
    // Every summary row.
    const auto sums = [&f] {
        // Joins the rows of both summary tables into one string that can be compared before and
        // after. UNION ALL keeps equal rows, so a doubled one would be noticed, and the inner
        // ordering makes the string independent of the order of writing.
        return std::get<std::string>(
            f.books.Db().QueryValue("SELECT group_concat(sum_type || ' ' || sum_date || ' ' || sum_amount, ';') FROM "
                                    "(SELECT * FROM SumOther UNION ALL SELECT * FROM SumTotal ORDER BY 1, 2, 3)"));
    };
    const std::string sumsBefore = sums();
    // Delta's sum has to be there beforehand. If the tables were empty, the comparison at the end
    // would pass without saying anything.
    QVERIFY(sumsBefore.find("3 2003-03-03") != std::string::npos);
    if (!trigger.isEmpty()) {
        // Created only now, because the fixture's own rebuild clears and fills the same tables.
        // ABORT undoes the failing statement but leaves the transaction open, so undoing the
        // statements before it is up to the delete command.
        f.books.Db().Execute("CREATE TRIGGER fail " + trigger.toStdString() +
                             " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    f.books.ui.cancelAtLine = cancelAtLine.toStdString();
    f.List().selectRow(0);
    QSignalSpy changed(f.view.get(), &DetailView::OwnItemsChanged);
    f.books.ui.answerToQuestions = MessageAnswer::Yes;
    f.view->RunCommand(Command::DeleteOwnItem);

    // The question, then one message that says the row stays and why.
    QCOMPARE(f.books.ui.messages.size(), std::size_t{2});
    // Compares the beginning of the message only, as the details of an error may follow the fixed
    // sentence.
    QVERIFY2(f.books.ui.messages[1].text.rfind(message.toStdString(), 0) == 0, f.books.ui.messages[1].text.c_str());
    QCOMPARE(f.books.ui.messages[1].icon, MessageIcon::Exclamation);
    QCOMPARE(changed.count(), 0);
    // Record, sums and list are checked separately: the deletion and the recalculation have to be
    // undone as one, and without OwnItemsChanged the list keeps its row.
    QCOMPARE(f.books.OwnCount(), std::int64_t{2});
    QCOMPARE(sums(), sumsBefore);
    QCOMPARE(f.List().model()->rowCount(), 1);
}

void DetailViewTest::addingFromAnotherNodeLeavesTheListAlone() {
    Fixture f;
    f.Show("VF");
    test::ModalHandler<OwnItemDialog> dialog([&](OwnItemDialog& d) {
        d.AmountEdit()->setText(QStringLiteral("99"));
        d.CustomerEdit()->setText(QStringLiteral("Nový"));
        // A day inside the default period, so that the new item can be found in the list of own
        // incomes afterwards. An invoice node opens the dialog for an income, which is why it
        // turns up under "DOP".
        d.DateEdit()->setDate(QDate(2003, 3, 6));
        d.accept();
    });
    QSignalSpy resets(f.List().model(), &QAbstractItemModel::modelReset);
    f.view->RunCommand(Command::NewOwnItem);
    QVERIFY(dialog.Ran());
    // The item was stored and announced, and the invoice list was still not refilled, so the
    // user's place in it is kept.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(f.Column(2), (QStringList{"Alfa", "Beta"}));
    f.Show("DOP");
    QCOMPARE(f.Column(2), (QStringList{"Delta", "Nový"}));
}

// ------------------------------------------------------------------ the way back

void DetailViewTest::escapeGoesBackToTheGraphView_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("the view") << "view";
    QTest::newRow("the tree") << "tree";
    QTest::newRow("the list") << "list";
}

void DetailViewTest::escapeGoesBackToTheGraphView() {
    QFETCH(QString, target);
    Fixture f;
    f.Show("DOP");
    // The casts give the branches one common type, which the conditional expression needs.
    QWidget* widget = target == "tree"   ? static_cast<QWidget*>(&f.Tree())
                      : target == "list" ? static_cast<QWidget*>(&f.List())
                                         : static_cast<QWidget*>(f.view.get());
    QSignalSpy back(f.view.get(), &DetailView::GraphViewRequested);
    QTest::keyClick(widget, Qt::Key_Escape);
    // Exactly one request. Esc in the tree or the list could be handled there and then again by
    // the view, and a second signal would reveal it.
    QCOMPARE(back.count(), 1);
    // Enter in the tree or the list is the edit command: no row, so it says so.
    QTest::keyClick(widget, Qt::Key_Return);
    // One message and not two, for the same reason: Enter has to be used up by the first handler
    // that takes it.
    QCOMPARE(f.books.ui.messages.size(), std::size_t{1});
    QCOMPARE(f.books.ui.messages[0].text, std::string(kNoRecordSelectedMessage));
    QCOMPARE(back.count(), 1);
}

void DetailViewTest::doubleClickOnTheCaptionStripGoesBack_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("requests");
    QTest::newRow("in the caption strip") << "strip" << 1;
    QTest::newRow("between the list and the view's edge") << "below-list" << 0;
}

void DetailViewTest::doubleClickOnTheCaptionStripGoesBack() {
    QFETCH(QString, where);
    QFETCH(int, requests);
    Fixture f;
    f.Show("VF");
    QSignalSpy back(f.view.get(), &DetailView::GraphViewRequested);
    const QRect strip = f.view->CaptionStrip();
    // The second point lies in the right margin, halfway down. The list ends a margin's width
    // before the edge, so the double click reaches the view itself and has to be ignored because
    // it is outside the strip.
    const QPoint at = where == "strip" ? strip.center() : QPoint(f.view->width() - 2, f.view->height() / 2);
    QTest::mouseDClick(f.view.get(), Qt::LeftButton, {}, at);
    QCOMPARE(back.count(), requests);
}

// ------------------------------------------------------------------ layout and the splitter bar

void DetailViewTest::layoutPlacesTheControls() {
    Fixture f(QSize(900, 600));
    // The margin is read from the tree and not written as a number, and the positions below are
    // expressed through it. What is fixed in pixels is the bar's width of 5 and the gaps of 1 and
    // 2.
    const int m = f.Tree().x();
    QVERIFY(m > 0);
    const QRect bar = f.view->Splitter()->geometry();
    // Where creation put the bar, within its limits.
    QCOMPARE(bar, QRect(240, m, 5, 600 - 2 * m));
    const QRect total = f.view->TotalLabel()->geometry();
    // QRect::right() is the last pixel inside, hence the + 1 for the edge. The total ends at 238
    // and leaves a gap of 2 pixels before the bar at 240.
    QCOMPARE(total.right() + 1, 240 - 2);
    QCOMPARE(total.bottom() + 1, 600 - m);
    QCOMPARE(f.view->TotalCaption()->x(), m);
    QCOMPARE(f.view->TotalCaption()->geometry().bottom() + 1, 600 - m);
    QCOMPARE(f.view->CaptionStrip(), QRect(m, m, 240 - 2 - m, total.height()));
    // The tree fills what is left between the strip and the total, with one pixel free on either
    // side. The strip is as high as the total, so the tree's top follows from the total's height.
    QCOMPARE(f.Tree().geometry(),
             QRect(m, m + total.height() + 1, 240 - 2 - m, total.top() - 1 - (m + total.height() + 1)));
    // The list starts 2 pixels right of the bar, at 247, and keeps the margin at the top and on
    // the right, but runs down to the view's very bottom.
    QCOMPARE(f.List().geometry(), QRect(245 + 2, m, 900 - 245 - m - 2, 600 - m));

    // A narrower view pulls the bar in so that it ends 120 pixels before the edge.
    f.view->resize(300, 400);
    // Left at 240 the bar would end at 245, only 55 pixels before the edge of a view 300 wide. It
    // moves to 175, ends at 180, and the list starts at 182.
    QCOMPARE(f.view->Splitter()->geometry(), QRect(300 - 120 - 5, m, 5, 400 - 2 * m));
    QCOMPARE(f.List().x(), 300 - 120 + 2);
}

void DetailViewTest::splitterStopsAtItsLimits_data() {
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("target");  // where the pointer is taken, in view coordinates
    QTest::addColumn<int>("barLeft");
    // The pointer is stopped at 122 and the bar is centred on it, two pixels to either side, so
    // its left edge lands on 120.
    QTest::newRow("far left") << true << -500 << 120;
    // The last pixel the pointer may take is 777, which puts the bar at 775 and its right edge at
    // 780, 120 before the end.
    QTest::newRow("far right") << true << 5000 << 900 - 120 - 5;
    QTest::newRow("in between") << true << 402 << 400;
    // The press is at pixel 4 of the bar, which is 244 in the view. Centring the bar on it gives
    // 242, so even a plain click moves the bar by two pixels.
    QTest::newRow("a click without moving centres the bar on it") << false << 0 << 242;
}

void DetailViewTest::splitterStopsAtItsLimits() {
    QFETCH(bool, moves);
    QFETCH(int, target);
    QFETCH(int, barLeft);
    Fixture f(QSize(900, 600));
    SplitterBar& bar = *f.view->Splitter();
    QSignalSpy moved(&bar, &SplitterBar::SplitterMoved);
    // Two pixels right of the bar's middle.
    const QPoint grip(4, bar.height() / 2);
    QTest::mousePress(&bar, Qt::LeftButton, {}, grip);
    QVERIFY(bar.Dragging());
    // The target is given in view coordinates and the events in the bar's own. For 402 that is 402
    // - 240 = 162, and it stays right for the release too because the bar itself does not move
    // during the drag.
    const QPoint to = moves ? QPoint(target - bar.x(), grip.y()) : grip;
    if (moves) QTest::mouseMove(&bar, to);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
    QVERIFY(!bar.Dragging());
    // Reported once, when the button is released. The moves in between do not lay the view out
    // again.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(bar.x(), barLeft);
    QCOMPARE(f.List().x(), barLeft + 5 + 2);
    QCOMPARE(f.Tree().geometry().right() + 1, barLeft - 2);
}

void DetailViewTest::splitterShowsItsBandWhileDragging() {
    Fixture f(QSize(900, 600));
    SplitterBar& bar = *f.view->Splitter();
    // Taken before the press, while no band covers the view, as the reference for the pixels under
    // the band. Both pictures get the same format so that their pixel values compare directly.
    // Widget coordinates serve as picture coordinates here, which holds at a device pixel ratio of
    // 1.
    const QImage before = f.view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The middle of the bar's five pixels, so the band starts exactly over the bar and follows the
    // pointer without an offset.
    const QPoint grip(2, 50);
    QTest::mousePress(&bar, Qt::LeftButton, {}, grip);
    QWidget* band = bar.Feedback();
    QVERIFY(band);
    QCOMPARE(band->parentWidget(), f.view.get());
    QVERIFY(band->isVisible());
    QCOMPARE(band->geometry(), bar.geometry());
    QCOMPARE(QWidget::mouseGrabber(), &bar);
    // The pointer is kept 122 pixels from either side of the view and within the bar's height.
    const QPoint origin = f.view->mapToGlobal(QPoint(0, 0));
    // In screen coordinates, since it limits the cursor: for a view 900 wide it begins at 122 and
    // is 900 - 244 = 656 wide. The two extra pixels over the limit of 120 are the half of the bar
    // on either side of its middle.
    const QRect expectedBand(origin.x() + 122, bar.mapToGlobal(QPoint(0, 0)).y(), 900 - 2 * 122, bar.height());
    QCOMPARE(bar.PointerBand(), expectedBand);

    // From 2 to 102 is a way of 100 pixels, and the band shifts by the same amount while the bar
    // stays where it was.
    QTest::mouseMove(&bar, QPoint(102, 50));
    QCOMPARE(band->geometry(), bar.geometry().translated(100, 0));
    // A move that changes only the height moves nothing.
    QTest::mouseMove(&bar, QPoint(102, 80));
    QCOMPARE(band->geometry(), bar.geometry().translated(100, 0));
    // The band shows the view under it with every other pixel inverted.
    const QImage shown = band->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int inverted = 0;
    int kept = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb under = before.pixel(band->x() + x, band->y() + y);
            const QRgb pixel = shown.pixel(x, y);
            // A pixel can never count twice: no whole number equals 255 minus itself. So when both
            // counts add up to the area, each pixel is either unchanged or inverted.
            if (pixel == under) ++kept;
            if (pixel == qRgb(255 - qRed(under), 255 - qGreen(under), 255 - qBlue(under))) ++inverted;
        }
    }
    QCOMPARE(kept + inverted, shown.width() * shown.height());
    // Exactly half works out because the bar's height, 600 - 2m, is even, so 5 times the height is
    // even too.
    QCOMPARE(inverted, shown.width() * shown.height() / 2);
    QTest::mouseMove(&bar, QPoint(-1000, 50));
    QCOMPARE(band->x(), 122 - 2);
    // The cursor itself is held at the limit and not just the band, so the user sees where the
    // movement ends.
    QCOMPARE(QCursor::pos().x(), expectedBand.left());

    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(-1000, 50));
    QVERIFY(bar.Feedback() == nullptr);
    QVERIFY(QWidget::mouseGrabber() != &bar);
    // The bar takes the place where the band stood, the left limit, although the release came from
    // far outside.
    QCOMPARE(bar.x(), 120);
}

void DetailViewTest::splitterGivesUpWhenTheMouseIsLost_data() {
    QTest::addColumn<QString>("loss");
    QTest::newRow("the window is deactivated") << "deactivate";
    QTest::newRow("the bar is hidden") << "hide";
    QTest::newRow("another window takes the mouse") << "grab";
}

void DetailViewTest::splitterGivesUpWhenTheMouseIsLost() {
    QFETCH(QString, loss);
    Fixture f(QSize(900, 600));
    SplitterBar& bar = *f.view->Splitter();
    QSignalSpy moved(&bar, &SplitterBar::SplitterMoved);
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(2, 50));
    QTest::mouseMove(&bar, QPoint(60, 50));
    // A QPointer turns null when the band is destroyed, so the check below can tell a deleted band
    // from a hidden one.
    QPointer<QWidget> band = bar.Feedback();
    QVERIFY(band);

    QWidget other;
    if (loss == "deactivate") {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&bar, &deactivate);
    } else if (loss == "hide") {
        bar.hide();
    } else {
        // A widget has to be visible to grab the mouse. The bar is not told of the loss, so it can
        // notice it only with the next move that reaches it, which is sent to it directly below.
        other.show();
        other.grabMouse();
        QMouseEvent move(QEvent::MouseMove, QPointF(90, 50), bar.mapToGlobal(QPointF(90, 50)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        // Given back before the checks, so that the grab does not outlast this branch.
        other.releaseMouse();
    }
    QVERIFY(!bar.Dragging());
    QVERIFY(!band);
    QVERIFY(QWidget::mouseGrabber() != &bar);
    // The button goes up after the drag was given up. This late release must not finish it: no
    // signal is sent and the bar stays at 240, although the pointer had moved on.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(90, 50), bar.mapToGlobal(QPointF(90, 50)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(bar.x(), 240);
}

void DetailViewTest::pictureShowsCaptionStripAndBoldTotal() {
    Fixture f;
    f.Show("VF", "2003-03-03", "2003-03-09");
    const QImage image = f.view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect strip = f.view->CaptionStrip();
    const QColor caption = f.resources.captionBrush.color();
    // The outline is black, the inside the caption colour, and white text sits in the middle.
    QCOMPARE(QColor(image.pixel(strip.topLeft())), QColor(Qt::black));
    // Two pixels in from the corner is past the outline and still clear of the text, which sits in
    // the middle.
    QCOMPARE(QColor(image.pixel(strip.left() + 2, strip.top() + 2)), caption);
    bool white = false;
    // The outline is left out of the search. One fully white pixel is enough, since the exact
    // shape of the letters depends on the font.
    for (int x = strip.left() + 1; x < strip.right(); ++x) {
        for (int y = strip.top() + 1; y < strip.bottom(); ++y)
            white = white || image.pixel(x, y) == qRgb(255, 255, 255);
    }
    QVERIFY(white);
    // This period ends on 9 March, so Gama counts as well: 1 000 + 200 + 30 = 1 230.
    QCOMPARE(f.TotalText(), QStringLiteral("1 230,00 "));
}

void DetailViewTest::addStartsOnTheFirstDayOfALaterPeriod() {
    Fixture f;
    // Counted from the real current date, because the rule compares the period with today. A fixed
    // day would lie in the past sooner or later and the test would then check the other case.
    const QDate start = QDate::currentDate().addDays(14);
    const Date day = Date::FromYmd(start.year(), start.month(), start.day());
    f.view->ShowPeriod(day, day.AddDays(6), f.books.Index("DOV"));
    QDate shown;
    test::ModalHandler<OwnItemDialog> dialog([&](OwnItemDialog& d) {
        shown = d.DateEdit()->date();
        d.reject();
    });
    f.view->RunCommand(Command::NewOwnItem);
    QVERIFY(dialog.Ran());
    QCOMPARE(shown, start);
}

void DetailViewTest::seriesItemsShowTheirPlaceAndOfferBothWays() {
    Fixture f;
    AddRentSeries(f.books);
    f.Show("DOV");
    // The series' third item (ID 5) on the 5th, Ema (ID 2) on the 4th.
    const int third = RowOfId(*f.view, 5);
    // Both rows are looked up by ID because the list for the expenses also holds the rent items
    // due before the period, which shift the positions.
    const int ema = RowOfId(*f.view, 2);
    const QAbstractItemModel& model = *f.List().model();
    // The tip repeats the cell's amount and adds the place in the series. An item outside a
    // series, such as Ema's, has the plain amount as its tip.
    const QString tip = model.data(model.index(third, 7), Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(QStringLiteral("3/12")), qPrintable(tip));
    QVERIFY(tip.startsWith(QStringLiteral("-100,00")));
    QCOMPARE(model.data(model.index(ema, 7), Qt::ToolTipRole).toString(), QStringLiteral("250,00"));
    // The list's columns stay as they were.
    QCOMPARE(model.columnCount(), 13);

    f.List().selectRow(third);
    // March is the third of the twelve months, hence "3/12". Reading the value without a check is
    // allowed because the selected row is known to belong to the series.
    QCOMPARE(OwnSeriesPlaceText(*f.view->SelectedSeriesPlace()), std::string("3/12"));
    std::unique_ptr<QMenu> menu(f.view->CreateListMenu(true, nullptr));
    // The two additional entries sit right after the command they extend, so the positions in this
    // menu differ from the short one: "Odstranit" is at 3 here and at 2 there.
    QCOMPARE(MenuItems(*menu), (QStringList{"&Přidat\tIns", "&Upravit\tEnter", "Upravit &tuto a všechny následující",
                                            "&Odstranit\tDel", "Odstranit tuto a &všechny následující"}));
    QList<Command> commands;
    for (const QAction* action : menu->actions()) commands << action->data().value<Command>();
    QCOMPARE(commands, (QList<Command>{Command::NewOwnItem, Command::EditOwnItem, Command::EditFollowingOwnItems,
                                       Command::DeleteOwnItem, Command::DeleteFollowingOwnItems}));
    // An item of its own is offered the one way only.
    f.List().selectRow(ema);
    QVERIFY(!f.view->SelectedSeriesPlace());
    // The reset deletes the previous menu. A menu shows the state at the moment it was created, so
    // a new selection needs a new one.
    menu.reset(f.view->CreateListMenu(true, nullptr));
    QCOMPARE(menu->actions().size(), 3);
}

void DetailViewTest::deletingASeriesItemAsksWhichAndThenConfirms_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("scope");  // the button pressed; empty: no question
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("left");  // items of the series left
    QTest::addColumn<QString>("question");
    const QString one = QString::fromUtf8(kDeleteQuestion);
    // Ten is counted from the selected item to the end: the third to the twelfth, 12 - 3 + 1.
    const QString all = QStringLiteral(
        "Opravdu si přejete odstranit vybraný záznam a všechny následující položky jeho řady (celkem 10)?");
    QTest::newRow("only this one") << Command::DeleteOwnItem << "thisOnly" << true << 11 << one;
    // Ten of the twelve go and January and February stay. With "only this one" it is one item, and
    // eleven stay.
    QTest::newRow("this and the following") << Command::DeleteOwnItem << "following" << true << 2 << all;
    QTest::newRow("the following, then Ne") << Command::DeleteOwnItem << "following" << false << 12 << all;
    // Storno at the first question ends the command before the second, so the answer in the next
    // column is not used and no message is expected.
    QTest::newRow("Storno") << Command::DeleteOwnItem << "cancel" << true << 12 << "";
    // The menu entry already says which items are meant, so the choice is skipped, but the
    // confirmation is still asked.
    QTest::newRow("the menu's following") << Command::DeleteFollowingOwnItems << "" << true << 2 << all;
}

void DetailViewTest::deletingASeriesItemAsksWhichAndThenConfirms() {
    QFETCH(Command, command);
    QFETCH(QString, scope);
    QFETCH(bool, yes);
    QFETCH(int, left);
    QFETCH(QString, question);
    Fixture f;
    AddRentSeries(f.books);
    f.Show("DOV");
    f.List().selectRow(RowOfId(*f.view, 5));
    f.books.ui.answerToQuestions = yes ? MessageAnswer::Yes : MessageAnswer::No;
    QString asked;
    QString defaultButton;
    // Two questions take two different ways. The choice between one item and the following ones is
    // a real message box, handled here, while the confirmation goes through the recording
    // interface and gets its answer from there.
    test::ModalHandler<QMessageBox> box([&](QMessageBox& shown) {
        asked = shown.text();
        defaultButton = shown.defaultButton()->text();
        if (scope == "cancel") {
            shown.reject();
        } else {
            // The buttons are found by object name, so the scope column of the table has to hold
            // exactly the names the box gives them.
            shown.findChild<QPushButton*>(scope)->click();
        }
    });
    f.view->RunCommand(command);
    QCOMPARE(box.Ran(), !scope.isEmpty());
    if (box.Ran()) {
        QVERIFY2(asked.contains(QStringLiteral("(3/12)")), qPrintable(asked));
        QCOMPARE(defaultButton, QStringLiteral("&Jen tuto položku"));
    }
    if (question.isEmpty()) {
        QVERIFY(f.books.ui.messages.empty());
    } else {
        QCOMPARE(f.books.ui.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(f.books.ui.messages[0].text), question + "\n\n05.03.2003, -100,00, Nájem");
        QCOMPARE(f.books.ui.messages[0].buttons, MessageButtons::YesNoDefaultNo);
    }
    QCOMPARE(RentAmounts(f.books).split(QLatin1Char(' ')).size(), left);
    // Delta and Ema are the 2 and have to survive each of the cases, including the one that
    // deletes the rest of the series.
    QCOMPARE(f.books.OwnCount(), std::int64_t{2 + left});
}

void DetailViewTest::editingTheFollowingItemsFromTheMenu() {
    Fixture f;
    AddRentSeries(f.books);
    f.Show("DOV");
    f.List().selectRow(RowOfId(*f.view, 5));
    QSignalSpy changed(f.view.get(), &DetailView::OwnItemsChanged);
    QString title;
    test::ModalHandler<OwnItemDialog> dialog([&](OwnItemDialog& d) {
        title = d.windowTitle();
        // Only the amount is changed. The dialog then closes by itself, as the choice of the
        // following items was made by the command and no further question comes up.
        d.AmountEdit()->setText(QStringLiteral("-150"));
        d.accept();
    });
    f.view->RunCommand(Command::EditFollowingOwnItems);
    QVERIFY(dialog.Ran());
    QCOMPARE(title, QStringLiteral("Upravit očekávaný příjem/výdaj"));
    // Ten records are rewritten in one go, and the signal comes once for the whole change and not
    // once per item.
    QCOMPARE(changed.count(), 1);
    // January and February keep their -100, and the ten items from March on get -150.
    QCOMPARE(RentAmounts(f.books), QStringLiteral("-100,00 -100,00") + QStringLiteral(" -150,00").repeated(10));
    // The row is looked up again, because the signal has refilled the list in the meantime.
    QCOMPARE(f.Column(7).at(RowOfId(*f.view, 5)), QStringLiteral("-150,00"));
    // ID 4 is the February item. It lies before the period, is still listed among the expenses,
    // and has to show its old amount.
    QCOMPARE(f.Column(7).at(RowOfId(*f.view, 4)), QStringLiteral("-100,00"));
}

}  // namespace brisvale

// Supplies main with a QApplication, which the widgets need, and runs the slots of the class. The
// include after it brings in the meta-object code, necessary because the Q_OBJECT class is
// declared in a source file and not in a header.
QTEST_MAIN(brisvale::DetailViewTest)
#include "DetailViewTest.moc"
