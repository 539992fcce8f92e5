// The graph view driven as a user drives it, over a tiny database the test
// builds and rebuilds: the period kinds and the arrows at and away from the
// edges, the three refreshes and the cells each one rewrites, clicks in the
// chart, the boxes and the table, the keyboard, the context menu and the
// commands, the layout in pixels, and the picture itself grabbed into an
// image. The period table and the arrow button are checked on their own too.

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "common/ui/Command.h"
#include "common/ui/IconButton.h"
#include "common/ui/SettingsBar.h"
#include "common/ui/SharedResources.h"
#include "db/Database.h"
#include "graph/ChartReadout.h"
#include "graph/ui/ChartPainter.h"
#include "graph/ui/GraphResources.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PeriodTableModel.h"
#include "graph/ui/PeriodTableWidget.h"
#include "series/ui/Colours.h"
#include "series/ui/SeriesParamsDialog.h"
#include "series/ui/ShownSeriesDialog.h"
#include "store/DataStore.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/TempFolder.h"
#include "support/Values.h"

Q_DECLARE_METATYPE(brisvale::Date)

namespace brisvale {

namespace {

QDate ToQDate(const Date& d) {
    return {d.Year(), d.Month(), d.Day()};
}

using test::A;

// The program's data over a fresh database: one bank account KB with 500
// from 1 March 2003, an issued invoice of 1 234,565 due 6 March, an
// account of receivables of 80 due 7 March, and the summary tables rebuilt
// from them with k = 100.
class Books {
public:
    Books() {
        Database::Create(folder_ / "Brisvale.mdb");
        if (!store.OpenDatabase()) throw std::runtime_error("the test database did not open");
        test::UseForTests(Db());
        test::InsertAccount(Db(), "KB", "U");
        test::InsertPayment(Db(), sum_type::kBankAccounts, "KB", "2003-03-01", "500");
        test::InsertDue(Db(), sum_type::kIssuedInvoices, "2003-03-06", "1 234,565");
        test::InsertDue(Db(), sum_type::kReceivables, "2003-03-07", "80");
        Rebuild();
        store.RebuildAccountSeries();
        ui.progress.clear();
    }

    Database& Db() { return store.GetDatabase(); }

    // The summary tables from the documents, as an import leaves them.
    void Rebuild() {
        RebuildOwnItemSums(store.GetDatabase(), store.Ui(), store.Coefficient());
        RebuildSummaries(store.GetDatabase(), store.Ui(), store.Coefficient());
    }

    int Index(const QString& code) const {
        const SeriesCatalogue& catalogue = store.Catalogue();
        for (int i = 0; i < catalogue.Count(); ++i) {
            if (catalogue.At(i).code == code.toStdString()) return i;
        }
        throw std::invalid_argument("no series " + code.toStdString());
    }

    void ShowOnly(const QStringList& codes) {
        for (int i = 0; i < store.Catalogue().Count(); ++i) store.Catalogue().At(i).shown = 0;
        for (const QString& code : codes) store.Catalogue().At(Index(code)).shown = 1;
    }

private:
    test::TempFolder folder_;

public:
    test::RecordingUserInterface ui;
    DataStore store = DataStore::ForDatabaseFile(folder_ / "Brisvale.mdb", ui);
};

// The books, the main window's shared resources and settings bar, and the
// view over them, created as the main window creates it.
class Fixture {
public:
    explicit Fixture(const QStringList& shown, int kind = 0, QDate reference = {2003, 3, 5}, QSize size = {900, 600})
        : resources(SharedResources::Create()) {
        books.ShowOnly(shown);
        bar.PeriodKindBox()->setCurrentIndex(kind);
        bar.SetReferenceDate(reference);
        view = std::make_unique<GraphView>(books.store, resources, bar);
        view->resize(size);
        view->OnInitialUpdate();
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get())) throw std::runtime_error("the view was not shown");
    }

    PeriodTableWidget& Table() const { return *view->Table(); }

    int Row(const QString& code) const {
        for (int row = 0; row < Table().rowCount(); ++row) {
            if (Table().CellText(row, 0) == code) return row;
        }
        return -1;
    }
    QString Cell(const QString& code, int column) const { return Table().CellText(Row(code), column); }

    QDate FirstStart() const { return ToQDate(view->Periods().Entries().front().start); }

    // The centre of a table cell in view coordinates.
    QPoint CellCentre(int row, int column) const {
        return Table().CellBounds(row, column).center() + Table().viewport()->mapTo(view.get(), QPoint(0, 0));
    }

    Books books;
    SharedResources resources;
    SettingsBar bar;
    std::unique_ptr<GraphView> view;
};

QPoint Centre(const PixelRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Acts on the modal window or pop-up that the code under test opens, from
// inside its event loop. It polls for a bounded number of event-loop turns
// and acts at most once; Ran() tells whether it acted.
class PopupHandler {
public:
    using Finder = std::function<QWidget*()>;
    PopupHandler(Finder find, std::function<void(QWidget&)> action)
        : find_(std::move(find)), action_(std::move(action)) {
        timer_.setSingleShot(true);
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    bool Ran() const { return ran_; }

private:
    void Poll() {
        if (QWidget* widget = find_()) {
            ran_ = true;
            action_(*widget);
        } else if (++polls_ < kMaxPolls) {
            timer_.start();
        }
    }

    static constexpr int kMaxPolls = 200;
    Finder find_;
    std::function<void(QWidget&)> action_;
    QTimer timer_;
    int polls_ = 0;
    bool ran_ = false;
};

QWidget* ActiveMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}
QWidget* ActiveModal() {
    return QApplication::activeModalWidget();
}

// What a context menu offered: "text" or "text (šedě)" per item.
QStringList MenuItems(QWidget& widget) {
    QStringList items;
    for (const QAction* action : static_cast<QMenu&>(widget).actions()) {
        items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (šedě)"));
    }
    return items;
}

void OpenContextMenu(QWidget* target, QPoint pos) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
}

bool SameColour(QRgb pixel, const QColor& colour, int tolerance = 0) {
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance &&
           qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

QString Hex(QRgb pixel) {
    return QStringLiteral("#%1").arg(pixel & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QImage Grab(QWidget& widget) {
    QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Look at the picture: BRISVALE_RENDER_DIR=/some/folder saves it there.
    if (const QString folder = qEnvironmentVariable("BRISVALE_RENDER_DIR"); !folder.isEmpty()) {
        image.save(folder + QLatin1Char('/') + QString::fromUtf8(QTest::currentTestFunction()) + QLatin1Char('_') +
                   QString::fromUtf8(QTest::currentDataTag() ? QTest::currentDataTag() : "") + QStringLiteral(".png"));
    }
    return image;
}

}  // namespace

class GraphViewTest : public QObject {
    Q_OBJECT

private slots:
    void periodsFollowKindDateAndArrows_data();
    void periodsFollowKindDateAndArrows();
    void selectionBeyondTheColumnsSlidesAtOnce();
    void monthlyPeriodsEndOnTheLastDay();

    void refreshRewritesItsCells_data();
    void refreshRewritesItsCells();
    void everyRefreshWritesTwoDecimals_data();
    void everyRefreshWritesTwoDecimals();
    void refreshesBeforeCreationAreIgnored();
    void importThatChangesTheAccountsFillsTheRowsAgain();

    void clickSelectsThePeriodUnderThePointer_data();
    void clickSelectsThePeriodUnderThePointer();
    void handOverToTheDetailView_data();
    void handOverToTheDetailView();
    void detailCommandIsEnabledOnlyWithAHandOver();

    void contextMenuOffersTheSeriesCommands_data();
    void contextMenuOffersTheSeriesCommands();
    void chosenMenuCommandRunsInTheView();
    void seriesParametersNeedASelectedRow();
    void doubleClickOnACodeOpensItsParameters();
    void newCoefficientRefreshesTheFreeMoneyRow();

    void layoutInPixels_data();
    void layoutInPixels();
    void newRowsAreLaidOutBesideTheScrollBar_data();
    void newRowsAreLaidOutBesideTheScrollBar();

    void renderingShowsChartBoxesGridAndSeries_data();
    void renderingShowsChartBoxesGridAndSeries();
    void spikesRiseFromTheZeroLine();
    void drawingErrorIsToldOnceAndEndsTheDrawing();
    void repaintReadsNothingFromTheDatabase();

    void reserveWarnsTheCellsBelowIt_data();
    void reserveWarnsTheCellsBelowIt();
    void warningFillIsDrawnUnderTheValue();
    void reserveLineIsDrawnInsideTheScale_data();
    void reserveLineIsDrawnInsideTheScale();
    void balanceTooltipShowsTheLowestPoint_data();
    void balanceTooltipShowsTheLowestPoint();
    void tooltipEventShowsTheLowestPoint();
    void chartScaleFitsTheShownData_data();
    void chartScaleFitsTheShownData();
    void datesAreWrittenUnderThePeriods_data();
    void datesAreWrittenUnderThePeriods();
    void chartTooltipNamesSeriesDayAndValue();
    void periodTableCsvHoldsTheShownRows();

    void periodTableDrawsItsRows_data();
    void periodTableDrawsItsRows();
    void periodTableDrawsTheSelection();
    void rowsAreNamedAndColumnsLabelled();
    void keyboardOpensTheTableMenu_data();
    void keyboardOpensTheTableMenu();
    void iconButtonDrawsItself_data();
    void iconButtonDrawsItself();
};

// ------------------------------------------------------------------ periods

// Each action character: '<' and '>' the arrow keys sent to the view, '{'
// and '}' the arrow keys sent to the table (which has the keyboard while the
// user works in it), '[' and ']' presses of the buttons 1037 and 1038.
void GraphViewTest::periodsFollowKindDateAndArrows_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QDate>("firstStart");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QDate>("picker");
    QTest::addColumn<int>("columns");

    QTest::newRow("daily from the day itself")
        << 0 << QDate(2003, 3, 5) << "" << QDate(2003, 3, 5) << 0 << QDate(2003, 3, 5) << 8;
    QTest::newRow("daily first column, previous slides one day back")
        << 0 << QDate(2003, 3, 5) << "<" << QDate(2003, 3, 4) << 0 << QDate(2003, 3, 4) << 8;
    QTest::newRow("daily, the table's arrow keys move as well")
        << 0 << QDate(2003, 3, 5) << "{{" << QDate(2003, 3, 3) << 0 << QDate(2003, 3, 3) << 8;
    QTest::newRow("daily, next moves the selection within the window")
        << 0 << QDate(2003, 3, 5) << ">>}" << QDate(2003, 3, 5) << 3 << QDate(2003, 3, 5) << 8;
    QTest::newRow("daily, next at the last column slides one day on")
        << 0 << QDate(2003, 3, 5) << ">>>>>>>" << QDate(2003, 3, 6) << 6 << QDate(2003, 3, 6) << 8;
    QTest::newRow("daily, back from the right edge moves inside again")
        << 0 << QDate(2003, 3, 5) << ">>>>>>><" << QDate(2003, 3, 6) << 5 << QDate(2003, 3, 6) << 8;
    QTest::newRow("daily, the previous button")
        << 0 << QDate(2003, 3, 5) << "[" << QDate(2003, 3, 4) << 0 << QDate(2003, 3, 4) << 8;
    QTest::newRow("daily, the next button")
        << 0 << QDate(2003, 3, 5) << "]]" << QDate(2003, 3, 5) << 2 << QDate(2003, 3, 5) << 8;
    QTest::newRow("weekly from a Wednesday starts on Monday")
        << 1 << QDate(2003, 3, 5) << "" << QDate(2003, 3, 3) << 0 << QDate(2003, 3, 5) << 5;
    QTest::newRow("weekly from a Sunday goes back six days")
        << 1 << QDate(2003, 3, 9) << "" << QDate(2003, 3, 3) << 0 << QDate(2003, 3, 9) << 5;
    QTest::newRow("weekly, next at the last column slides a week")
        << 1 << QDate(2003, 3, 5) << ">>>>" << QDate(2003, 3, 10) << 3 << QDate(2003, 3, 10) << 5;
    QTest::newRow("weekly, previous at the first column slides a week back")
        << 1 << QDate(2003, 3, 5) << "[" << QDate(2003, 2, 24) << 0 << QDate(2003, 2, 24) << 5;
    QTest::newRow("monthly from 20 November")
        << 2 << QDate(2003, 11, 20) << "" << QDate(2003, 11, 1) << 0 << QDate(2003, 11, 20) << 5;
    QTest::newRow("monthly, previous from January goes to December")
        << 2 << QDate(2003, 1, 15) << "<" << QDate(2002, 12, 1) << 0 << QDate(2002, 12, 1) << 5;
    QTest::newRow("monthly, next at the last column from December")
        << 2 << QDate(2003, 12, 15) << "]]]]" << QDate(2004, 1, 1) << 3 << QDate(2004, 1, 1) << 5;
}

void GraphViewTest::periodsFollowKindDateAndArrows() {
    QFETCH(int, kind);
    QFETCH(QDate, reference);
    QFETCH(QString, actions);
    QFETCH(QDate, firstStart);
    QFETCH(int, selected);
    QFETCH(QDate, picker);
    QFETCH(int, columns);

    Fixture f({"VF", "FPC"}, kind, reference);
    for (const QChar action : actions) {
        switch (action.toLatin1()) {
            case '<': QTest::keyClick(f.view.get(), Qt::Key_Left); break;
            case '>': QTest::keyClick(f.view.get(), Qt::Key_Right); break;
            case '{': QTest::keyClick(&f.Table(), Qt::Key_Left); break;
            case '}': QTest::keyClick(&f.Table(), Qt::Key_Right); break;
            case '[': QTest::mouseClick(f.view->PreviousButton(), Qt::LeftButton); break;
            case ']': QTest::mouseClick(f.view->NextButton(), Qt::LeftButton); break;
            default: QFAIL("unknown action");
        }
    }
    QCOMPARE(f.FirstStart(), firstStart);
    QCOMPARE(f.view->Periods().SelectedIndex(), selected);
    QCOMPARE(f.bar.ReferenceDate(), picker);
    QCOMPARE(f.Table().columnCount(), columns);
    QCOMPARE(static_cast<int>(f.view->CurrentLayout().boxes.size()), columns - 1);
    // The cells follow the periods: VF is the invoices due up to each end.
    for (int column = 1; column < columns; ++column) {
        const Date end = f.view->Periods().Entry(column - 1).end;
        QCOMPARE(f.Cell("VF", column),
                 end < Date::FromYmd(2003, 3, 6) ? QStringLiteral("-") : QStringLiteral("1 234,57"));
    }
}

void GraphViewTest::selectionBeyondTheColumnsSlidesAtOnce() {
    Fixture f({"VF"}, 0, QDate(2003, 3, 5));
    f.view->SelectPeriod(6);
    f.bar.PeriodKindBox()->setCurrentIndex(1);
    // Four weeks now; the selection stays at 6, beyond the last column.
    QCOMPARE(f.Table().columnCount(), 5);
    QCOMPARE(f.view->Periods().SelectedIndex(), 6);
    QVERIFY(!f.view->Periods().SelectionVisible());
    QCOMPARE(f.FirstStart(), QDate(2003, 3, 3));

    QTest::keyClick(f.view.get(), Qt::Key_Right);
    QCOMPARE(f.view->Periods().SelectedIndex(), 3);
    QCOMPARE(f.FirstStart(), QDate(2003, 3, 10));
    QCOMPARE(f.bar.ReferenceDate(), QDate(2003, 3, 10));

    f.view->SelectPeriod(5);
    QTest::keyClick(f.view.get(), Qt::Key_Left);
    QCOMPARE(f.view->Periods().SelectedIndex(), 0);
    QCOMPARE(f.FirstStart(), QDate(2003, 3, 3));
}

void GraphViewTest::monthlyPeriodsEndOnTheLastDay() {
    Fixture f({"FPC"}, 2, QDate(2003, 11, 20));
    const std::vector<PeriodEntry>& entries = f.view->Periods().Entries();
    QCOMPARE(entries.size(), std::size_t{4});
    QCOMPARE(ToQDate(entries[1].start), QDate(2003, 12, 1));
    QCOMPARE(ToQDate(entries[2].start), QDate(2004, 1, 1));
    QCOMPARE(ToQDate(entries[3].end), QDate(2004, 2, 29));
    QCOMPARE(f.view->Periods().VisibleDays(), 30 + 31 + 31 + 29);
}

// ------------------------------------------------------------------ refreshes

// After the view showed the first values, the data change behind it: 0,05
// more in the bank on 5 March, an own income of 100,01 due 6 March, and k
// becomes 50, everything rebuilt. Then one notification arrives, and only
// the cells it is about show the new data, written as it writes them.
void GraphViewTest::refreshRewritesItsCells_data() {
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const int reloaded = static_cast<int>(ViewMessage::DataReloaded);
    const int own = static_cast<int>(ViewMessage::OwnItemsChanged);
    const int coefficient = static_cast<int>(ViewMessage::CoefficientChanged);

    // Column 1 is 5 March, column 2 is 6 March.
    QTest::newRow("reload: bank balance, two decimals") << reloaded << "FPC" << 1 << "500,00"
                                                        << "500,05";
    QTest::newRow("reload: expected incomes") << reloaded << "P" << 2 << "1 234,57"
                                              << "1 334,58";
    QTest::newRow("reload: own incomes") << reloaded << "DOP" << 2 << "-"
                                         << "100,01";
    QTest::newRow("reload: free money with the coefficient") << reloaded << "VPK" << 2 << "1 734,57"
                                                             << "1 167,34";
    QTest::newRow("reload: invoices unchanged") << reloaded << "VF" << 2 << "1 234,57"
                                                << "1 234,57";

    QTest::newRow("own items: expected incomes, two decimals") << own << "P" << 2 << "1 234,57"
                                                               << "1 334,58";
    QTest::newRow("own items: own incomes") << own << "DOP" << 2 << "-"
                                            << "100,01";
    QTest::newRow("own items: free money with the coefficient") << own << "VPK" << 2 << "1 734,57"
                                                                << "1 167,34";
    QTest::newRow("own items: the first column of the free money") << own << "VPK" << 1 << "500,00"
                                                                   << "500,05";
    QTest::newRow("own items: the bank balance is not rewritten") << own << "FPC" << 1 << "500,00"
                                                                  << "500,00";
    QTest::newRow("own items: the invoices are not rewritten") << own << "VF" << 2 << "1 234,57"
                                                               << "1 234,57";

    QTest::newRow("coefficient: free money with the coefficient") << coefficient << "VPK" << 2 << "1 734,57"
                                                                  << "1 167,34";
    QTest::newRow("coefficient: its first column as well") << coefficient << "VPK" << 1 << "500,00"
                                                           << "500,05";
    QTest::newRow("coefficient: expected incomes are not rewritten") << coefficient << "P" << 2 << "1 234,57"
                                                                     << "1 234,57";
    QTest::newRow("coefficient: own incomes are not rewritten") << coefficient << "DOP" << 2 << "-"
                                                                << "-";
}

void GraphViewTest::refreshRewritesItsCells() {
    QFETCH(int, message);
    QFETCH(QString, code);
    QFETCH(int, column);
    QFETCH(QString, before);
    QFETCH(QString, after);

    Fixture f({"P", "VF", "DOP", "FPC", "VPK"});
    QCOMPARE(f.Cell(code, column), before);
    const ChartScale scaleBefore = f.view->Scale();

    test::InsertPayment(f.books.Db(), sum_type::kBankAccounts, "KB", "2003-03-05", "0,05");
    test::InsertDue(f.books.Db(), sum_type::kOwnIncomes, "2003-03-06", "100,01");
    // The free money is the bank less the expected expenses (none); with
    // k = 50 half the expected incomes are added.
    f.books.store.SetCoefficient(50);
    f.books.Rebuild();
    f.view->OnViewMessage(static_cast<ViewMessage>(message));

    QCOMPARE(f.Cell(code, column), after);
    // Only a full refresh and an own-items refresh with rows move the scale.
    if (static_cast<ViewMessage>(message) == ViewMessage::CoefficientChanged) QCOMPARE(f.view->Scale(), scaleBefore);
}

// The bank gets 366 325,19 more on 5 March, so FPC and VPK hold 366 825,19
// from then on and VPK 368 059,755 from 6 March (with k = 100). Whatever refresh rewrites
// a cell writes it as a full refresh does: in two decimals.
void GraphViewTest::everyRefreshWritesTwoDecimals_data() {
    QTest::addColumn<QString>("refresh");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    for (const char* refresh : {"reload", "own items", "coefficient", "coefficient dialog", "shown series"}) {
        // The dialog's coefficient is 60: VPK gets 60 % of 1 234,565 on 6 March.
        const bool sixty = QByteArray(refresh) == "coefficient dialog";
        QTest::addRow("%s: VPK on 5 March", refresh) << refresh << "VPK" << 1 << "366 825,19";
        QTest::addRow("%s: VPK on 6 March", refresh) << refresh << "VPK" << 2 << (sixty ? "367 565,93" : "368 059,76");
    }
    QTest::addRow("reload: FPC") << "reload"
                                 << "FPC" << 1 << "366 825,19";
    QTest::addRow("own items: P") << "own items"
                                  << "P" << 2 << "1 234,57";
}

void GraphViewTest::everyRefreshWritesTwoDecimals() {
    QFETCH(QString, refresh);
    QFETCH(QString, code);
    QFETCH(int, column);
    QFETCH(QString, text);

    const bool shownSeries = refresh == QStringLiteral("shown series");
    Fixture f(shownSeries ? QStringList{"P", "FPC"} : QStringList{"P", "FPC", "VPK"});
    test::InsertPayment(f.books.Db(), sum_type::kBankAccounts, "KB", "2003-03-05", "366 325,19");
    f.books.Rebuild();

    if (refresh == QStringLiteral("reload")) f.view->OnViewMessage(ViewMessage::DataReloaded);
    if (refresh == QStringLiteral("own items")) f.view->OnViewMessage(ViewMessage::OwnItemsChanged);
    if (refresh == QStringLiteral("coefficient")) f.view->OnViewMessage(ViewMessage::CoefficientChanged);
    if (refresh == QStringLiteral("coefficient dialog")) {
        f.Table().selectRow(f.Row("VPK"));
        PopupHandler handler(ActiveModal, [&](QWidget& dialog) {
            auto* params = qobject_cast<SeriesParamsDialog*>(&dialog);
            if (!params) return;
            params->CoefficientEdit()->setText(QStringLiteral("60"));
            params->accept();
        });
        f.view->RunCommand(Command::SeriesParams);
        QVERIFY(handler.Ran());
    }
    if (shownSeries) {
        PopupHandler handler(ActiveModal, [&](QWidget& dialog) {
            auto* shown = qobject_cast<ShownSeriesDialog*>(&dialog);
            if (!shown) return;
            shown->ShowAllButton()->click();
            shown->accept();
        });
        f.view->RunCommand(Command::ShownSeries);
        QVERIFY(handler.Ran());
    }
    QCOMPARE(f.Cell(code, column), text);
    QVERIFY(f.books.ui.messages.empty());
}

void GraphViewTest::refreshesBeforeCreationAreIgnored() {
    Books books;
    books.ShowOnly({"FPC"});
    const SharedResources resources = SharedResources::Create();
    SettingsBar bar;
    GraphView view(books.store, resources, bar);
    view.OnViewMessage(ViewMessage::DataReloaded);
    view.OnViewMessage(ViewMessage::OwnItemsChanged);
    QCOMPARE(view.Table()->rowCount(), 0);
    QCOMPARE(view.Periods().Count(), 0);
    bar.PeriodKindBox()->setCurrentIndex(2);
    QCOMPARE(view.Periods().Count(), 0);

    view.OnInitialUpdate();
    QCOMPARE(view.Table()->rowCount(), 1);
    QCOMPARE(view.Periods().Count(), 4);
    // A second creation changes nothing.
    view.SelectPeriod(2);
    view.OnInitialUpdate();
    QCOMPARE(view.Periods().SelectedIndex(), 2);
}

void GraphViewTest::importThatChangesTheAccountsFillsTheRowsAgain() {
    Fixture f({"FPC", "KB", "HC"});
    QCOMPARE(f.Table().rowCount(), 3);
    f.Table().selectRow(0);
    // Another account sorts before KB, so every index behind it moves on.
    f.books.Db().Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES ('AB', 'U', 'Airbank')");
    f.books.store.RebuildAccountSeries();
    f.books.store.Catalogue().At(f.books.Index("KB")).shown = 1;
    f.view->OnViewMessage(ViewMessage::DataReloaded);

    QCOMPARE(f.Table().rowCount(), 3);
    QStringList codes;
    for (int row = 0; row < f.Table().rowCount(); ++row) {
        codes << f.Table().CellText(row, 0);
        QCOMPARE(f.Table().SeriesIndexOfRow(row), f.books.Index(f.Table().CellText(row, 0)));
    }
    // The new account takes BUC's shown flag as it was: hidden.
    QCOMPARE(codes, (QStringList{"FPC", "KB", "HC"}));
    QCOMPARE(f.Cell("KB", 1), QStringLiteral("500,00"));

    // Without a change of the rows a reload keeps them, and the selection.
    f.Table().selectRow(1);
    f.view->OnViewMessage(ViewMessage::DataReloaded);
    QCOMPARE(f.Table().SelectedRow(), 1);
}

// ------------------------------------------------------------------ pointer

// Where the left button goes: "box i" the centre of period box i, "chart i"
// the chart straight below it, "table i" a table cell of period column i,
// "code" a table cell of the code column, "edge" the chart's bottom row,
// "margin" the view's right margin, "above" the strip above the boxes.
void GraphViewTest::clickSelectsThePeriodUnderThePointer_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("selected");

    QTest::newRow("daily box 4") << 0 << "box" << 4 << 4;
    QTest::newRow("daily chart below box 2") << 0 << "chart" << 2 << 2;
    QTest::newRow("daily last box") << 0 << "box" << 6 << 6;
    QTest::newRow("daily table column of period 5") << 0 << "table" << 5 << 5;
    QTest::newRow("weekly chart below box 3") << 1 << "chart" << 3 << 3;
    QTest::newRow("monthly box 1") << 2 << "box" << 1 << 1;
    QTest::newRow("the code column selects nothing") << 0 << "code" << 0 << -1;
    QTest::newRow("the chart's bottom edge is outside") << 0 << "edge" << 3 << -1;
    QTest::newRow("the right margin is outside") << 0 << "margin" << 0 << -1;
    QTest::newRow("above the boxes is outside") << 0 << "above" << 2 << -1;
}

void GraphViewTest::clickSelectsThePeriodUnderThePointer() {
    QFETCH(int, kind);
    QFETCH(QString, where);
    QFETCH(int, index);
    QFETCH(int, selected);

    Fixture f({"VF", "FPC"}, kind);
    // Start from a period the click is not about, to see whether it moved.
    const int start = selected == 1 || index == 1 ? 0 : 1;
    f.view->SelectPeriod(start);

    const ViewLayout& layout = f.view->CurrentLayout();
    const PixelRect& box = layout.boxes[static_cast<std::size_t>(where == "margin" ? 0 : index)];
    if (where == "box") {
        QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, Centre(box));
    } else if (where == "chart") {
        QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, QPoint(Centre(box).x(), Centre(layout.chart).y()));
    } else if (where == "edge") {
        QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, QPoint(Centre(box).x(), layout.chart.bottom));
    } else if (where == "margin") {
        QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, QPoint(f.view->width() - 2, Centre(layout.chart).y()));
    } else if (where == "above") {
        QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, QPoint(Centre(box).x(), box.top - 1));
    } else if (where == "table" || where == "code") {
        const int column = where == "table" ? index + 1 : 0;
        const QPoint cell = f.Table().CellBounds(0, column).center();
        QTest::mouseClick(f.Table().viewport(), Qt::LeftButton, {}, cell);
    }
    QCOMPARE(f.view->Periods().SelectedIndex(), selected < 0 ? start : selected);
}

// What the user does, and what the detail view is asked for: the period
// (its index) and the series code ("" for none).
void GraphViewTest::handOverToTheDetailView_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("series");

    QTest::newRow("Enter with no row selected") << "enter" << 0 << "";
    QTest::newRow("Enter in the table with row OP selected") << "enter-in-table" << 0 << "OP";
    QTest::newRow("double click in the chart below box 4") << "double-chart" << 4 << "";
    QTest::newRow("double click on OP in the third column") << "double-cell" << 2 << "OP";
    QTest::newRow("the Detailní rozpis command") << "command" << 1 << "";
    QTest::newRow("selection beyond the columns gives period 0") << "beyond" << 0 << "";
}

void GraphViewTest::handOverToTheDetailView() {
    QFETCH(QString, gesture);
    QFETCH(int, period);
    QFETCH(QString, series);

    Fixture f({"VF", "OP", "FPC"});
    QSignalSpy spy(f.view.get(), &GraphView::DetailRequested);
    const ViewLayout& layout = f.view->CurrentLayout();

    if (gesture == "enter") {
        QTest::keyClick(f.view.get(), Qt::Key_Return);
    } else if (gesture == "enter-in-table") {
        f.Table().selectRow(f.Row("OP"));
        f.Table().setFocus();
        QTest::keyClick(&f.Table(), Qt::Key_Enter);
    } else if (gesture == "double-chart") {
        const PixelRect& box = layout.boxes[4];
        QTest::mouseDClick(f.view.get(), Qt::LeftButton, {}, QPoint(Centre(box).x(), Centre(layout.chart).y()));
    } else if (gesture == "double-cell") {
        const QPoint cell = f.Table().CellBounds(f.Row("OP"), 3).center();
        QTest::mouseClick(f.Table().viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(f.Table().viewport(), Qt::LeftButton, {}, cell);
    } else if (gesture == "command") {
        f.view->SelectPeriod(1);
        QVERIFY(f.view->HandlesCommand(Command::DetailView));
        f.view->RunCommand(Command::DetailView);
    } else if (gesture == "beyond") {
        f.bar.PeriodKindBox()->setCurrentIndex(1);
        f.view->SelectPeriod(6);
        QTest::keyClick(f.view.get(), Qt::Key_Enter);
    }

    QCOMPARE(spy.count(), 1);
    const PeriodEntry& entry = f.view->Periods().Entry(period);
    QCOMPARE(spy.at(0).at(0).value<Date>(), entry.start);
    QCOMPARE(spy.at(0).at(1).value<Date>(), entry.end);
    QCOMPARE(spy.at(0).at(2).toInt(), series.isEmpty() ? -1 : f.books.Index(series));
    QCOMPARE(f.view->Periods().SelectedIndex(), period);
}

void GraphViewTest::detailCommandIsEnabledOnlyWithAHandOver() {
    Fixture f({"VF"});
    QVERIFY(f.view->HandlesCommand(Command::DetailView));
    QVERIFY(!f.view->CommandEnabled(Command::DetailView));
    QVERIFY(f.view->CommandEnabled(Command::ShownSeries));
    QVERIFY(f.view->CommandEnabled(Command::SeriesParams));
    QVERIFY(!f.view->HandlesCommand(Command::EditOwnItem));
    QVERIFY(!f.view->CommandEnabled(Command::DeleteOwnItem));
    // Without anyone to take it, the hand-over does not even move the
    // selection back into the window.
    f.view->SelectPeriod(9);
    f.view->ShowSelectedPeriodDetail();
    QCOMPARE(f.view->Periods().SelectedIndex(), 9);

    int requests = 0;
    const QMetaObject::Connection connection =
        QObject::connect(f.view.get(), &GraphView::DetailRequested, [&] { ++requests; });
    QVERIFY(f.view->CommandEnabled(Command::DetailView));
    f.view->ShowSelectedPeriodDetail();
    QCOMPARE(requests, 1);
    QCOMPARE(f.view->Periods().SelectedIndex(), 0);
    QObject::disconnect(connection);
    QVERIFY(!f.view->CommandEnabled(Command::DetailView));
}

// ------------------------------------------------------------------ menus and commands

void GraphViewTest::contextMenuOffersTheSeriesCommands_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selected");

    // The detail is grey: nothing takes the hand-over in these tests.
    const QString detail = QStringLiteral("&Detailní rozpis (šedě)");
    const QString newItem = QStringLiteral("&Nový výdaj/příjem...");
    const QString shown = QStringLiteral("&Zobrazené údaje");
    const QString params = QStringLiteral("&Parametry zobrazení");
    QTest::newRow("in the chart") << "chart" << QStringList{detail, newItem, QString(), shown, params + " (šedě)"} << 1;
    QTest::newRow("on a value cell of period 3")
        << "row" << QStringList{detail, newItem, QString(), shown, params} << 3;
    QTest::newRow("below the rows of the table")
        << "below" << QStringList{detail, newItem, QString(), shown, params + " (šedě)"} << 5;
}

void GraphViewTest::contextMenuOffersTheSeriesCommands() {
    QFETCH(QString, where);
    QFETCH(QStringList, items);
    QFETCH(int, selected);

    Fixture f({"VF", "FPC"});
    f.view->SelectPeriod(1);

    QStringList offered;
    QString name;
    PopupHandler close(ActiveMenu, [&](QWidget& menu) {
        offered = MenuItems(menu);
        name = menu.objectName();
        menu.close();
    });
    if (where == "chart") {
        OpenContextMenu(f.view.get(), Centre(f.view->CurrentLayout().chart));
    } else if (where == "row") {
        OpenContextMenu(f.Table().viewport(), f.Table().CellBounds(1, 4).center());
    } else {
        const QRect cell = f.Table().CellBounds(1, 6);
        OpenContextMenu(f.Table().viewport(), QPoint(cell.center().x(), f.Table().viewport()->height() - 2));
    }
    QVERIFY(close.Ran());
    QCOMPARE(name, QStringLiteral("GraphItem"));
    QCOMPARE(offered, items);
    QCOMPARE(f.view->Periods().SelectedIndex(), selected);
}

void GraphViewTest::chosenMenuCommandRunsInTheView() {
    Fixture f({"VF", "FPC"});

    // "Zobrazené údaje" chosen in the menu opens the shown-series dialog; OK
    // after showing every series fills the rows again.
    bool sawDialog = false;
    std::unique_ptr<PopupHandler> dialogHandler;
    PopupHandler menuHandler(ActiveMenu, [&](QWidget& widget) {
        auto& menu = static_cast<QMenu&>(widget);
        dialogHandler = std::make_unique<PopupHandler>(ActiveModal, [&](QWidget& dialog) {
            auto* shown = qobject_cast<ShownSeriesDialog*>(&dialog);
            sawDialog = shown != nullptr;
            if (!shown) return;
            shown->ShowAllButton()->click();
            shown->accept();
        });
        menu.setActiveAction(menu.actions().at(3));
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    OpenContextMenu(f.view.get(), Centre(f.view->CurrentLayout().chart));
    QVERIFY(menuHandler.Ran());
    QVERIFY(dialogHandler && dialogHandler->Ran());
    QVERIFY(sawDialog);
    QCOMPARE(f.Table().rowCount(), f.books.store.Catalogue().Count());
    QCOMPARE(f.Cell("VF", 2), QStringLiteral("1 234,57"));
    QCOMPARE(f.Cell("OP", 3), QStringLiteral("80,00"));
}

void GraphViewTest::seriesParametersNeedASelectedRow() {
    Fixture f({"VF", "FPC"});
    const GraphItem before = f.books.store.Catalogue().At(f.books.Index("VF"));
    f.Table().clearSelection();
    f.view->RunCommand(Command::SeriesParams);
    QCOMPARE(f.books.ui.messages.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(f.books.ui.messages[0].text),
             QStringLiteral("Klikněte na položce, kterou chcete změnit!"));
    QCOMPARE(f.books.ui.messages[0].icon, MessageIcon::Exclamation);
    QVERIFY(f.books.store.Catalogue().At(f.books.Index("VF")) == before);
}

void GraphViewTest::doubleClickOnACodeOpensItsParameters() {
    Fixture f({"VF", "FPC"});
    QSignalSpy detail(f.view.get(), &GraphView::DetailRequested);

    // A wider line for FPC: the catalogue takes it; nothing else changes.
    QString caption;
    PopupHandler handler(ActiveModal, [&](QWidget& dialog) {
        auto* params = qobject_cast<SeriesParamsDialog*>(&dialog);
        if (!params) return;
        caption = params->CaptionBox()->text();
        params->WidthEdit()->setText(QStringLiteral("4"));
        params->accept();
    });
    const QPoint code = f.Table().CellBounds(f.Row("FPC"), 0).center();
    QTest::mouseClick(f.Table().viewport(), Qt::LeftButton, {}, code);
    QTest::mouseDClick(f.Table().viewport(), Qt::LeftButton, {}, code);
    QVERIFY(handler.Ran());
    QCOMPARE(caption, QStringLiteral("Finanční prostředky celkem"));
    QCOMPARE(f.books.store.Catalogue().At(f.books.Index("FPC")).lineWidth, 4);
    QCOMPARE(f.books.store.Coefficient(), 100);
    QCOMPARE(detail.count(), 0);
    QVERIFY(f.books.ui.messages.empty());
}

void GraphViewTest::newCoefficientRefreshesTheFreeMoneyRow() {
    Fixture f({"P", "VPK"});
    QCOMPARE(f.Cell("VPK", 2), QStringLiteral("1 734,57"));
    const ChartScale scale = f.view->Scale();
    f.Table().selectRow(f.Row("VPK"));

    PopupHandler handler(ActiveModal, [&](QWidget& dialog) {
        auto* params = qobject_cast<SeriesParamsDialog*>(&dialog);
        if (!params) return;
        params->CoefficientEdit()->setText(QStringLiteral("60"));
        params->accept();
    });
    f.view->RunCommand(Command::SeriesParams);
    QVERIFY(handler.Ran());

    // 500 + 60 % of 1 234,565, cut at the ten-thousandth, two decimals.
    QCOMPARE(f.books.store.Coefficient(), 60);
    QCOMPARE(f.Cell("VPK", 2), QStringLiteral("1 240,74"));
    QCOMPARE(f.Cell("P", 2), QStringLiteral("1 234,57"));
    QCOMPARE(QString::fromStdString(f.books.store.Catalogue().At(f.books.Index("VPK")).caption),
             QStringLiteral("Volné peníze s koeficientem 60 %"));
    QCOMPARE(f.view->Scale(), scale);
}

// ------------------------------------------------------------------ layout

void GraphViewTest::layoutInPixels_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");

    QTest::newRow("four weeks in 600 pixels") << 1 << QSize(600, 450);
    QTest::newRow("seven days in 1000 pixels") << 0 << QSize(1000, 700);
    QTest::newRow("four months in 1280 pixels") << 2 << QSize(1280, 900);
}

void GraphViewTest::layoutInPixels() {
    QFETCH(int, kind);
    QFETCH(QSize, size);

    Fixture f({"VF", "PF", "FPC"}, kind, QDate(2003, 3, 5), size);
    const ViewLayout& layout = f.view->CurrentLayout();
    const PeriodTableWidget& table = f.Table();
    const int count = f.view->Periods().Count();
    const int lx = table.x();

    // The table's right margin equals its left one; the period columns are
    // (table right − 75) ÷ count wide and the codes take the rest.
    QCOMPARE(table.x() + table.width(), size.width() - lx);
    const int periodWidth = (size.width() - lx - 75) / count;
    for (int column = 1; column < count; ++column) QCOMPARE(table.columnWidth(column), periodWidth);
    const int codes = table.width() - count * periodWidth;
    QCOMPARE(table.columnWidth(0), codes);
    QCOMPARE(table.columnViewportPosition(count) + table.columnWidth(count), table.viewport()->width());

    // The table holds whole rows.
    QCOMPARE(table.height() % table.RowHeight(), 0);

    // Buttons share the code column, the boxes stand on the period columns.
    const IconButton* previous = f.view->PreviousButton();
    const IconButton* next = f.view->NextButton();
    QCOMPARE(previous->x(), lx);
    QCOMPARE(previous->width(), (codes - 2) / 2);
    QCOMPARE(next->x(), previous->x() + previous->width());
    QCOMPARE(next->x() + next->width(), lx + codes - 2);
    QCOMPARE(previous->y() + previous->height(), table.y());
    for (int i = 0; i < count; ++i) {
        const PixelRect& box = layout.boxes[static_cast<std::size_t>(i)];
        QCOMPARE(box.left, table.x() + table.columnViewportPosition(i + 1) - (i == 0 ? 1 : 0));
        QCOMPARE(box.bottom, table.y());
        QCOMPARE(box.top, previous->y());
    }
    QCOMPARE(layout.boxes.back().right, table.x() + table.width());

    // The chart below the table, and the strip of dates below the chart,
    // ending the left margin above the bottom.
    const int strip = DateStripHeight(f.resources.chartFont);
    QCOMPARE(layout.chart, (PixelRect{lx + codes, table.y() + table.height() + 1, table.x() + table.width(),
                                      size.height() - lx - strip}));
    QCOMPARE(layout.dates,
             (PixelRect{lx + codes, size.height() - lx - strip, table.x() + table.width(), size.height() - lx}));

    // A new size lays everything out again.
    f.view->resize(size + QSize(100, 50));
    QCOMPARE(f.Table().x() + f.Table().width(), size.width() + 100 - lx);
    QCOMPARE(f.view->CurrentLayout().dates.bottom, size.height() + 50 - lx);
}

// Switching the period kind and then showing more series than the table
// has room for brings the scroll bar: the last period column must end at
// the scroll bar and not under it, and the boxes must stand on the columns.
// Hiding the rows again takes the scroll bar away: the last column must
// reach the table's edge again.
void GraphViewTest::newRowsAreLaidOutBesideTheScrollBar_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("newKind");
    QTest::addColumn<bool>("hideAgain");
    QTest::newRow("days, then weeks") << 0 << 1 << false;
    QTest::newRow("weeks, then months") << 1 << 2 << false;
    QTest::newRow("months, then days") << 2 << 0 << false;
    QTest::newRow("weeks throughout") << 1 << 1 << false;
    QTest::newRow("days, then weeks, then every series hidden") << 0 << 1 << true;
}

void GraphViewTest::newRowsAreLaidOutBesideTheScrollBar() {
    QFETCH(int, kind);
    QFETCH(int, newKind);
    QFETCH(bool, hideAgain);

    Fixture f({"VF", "FPC"}, kind);
    f.bar.PeriodKindBox()->setCurrentIndex(newKind);
    QCoreApplication::processEvents();
    // "Zobrazené údaje" ended with ">>" (every series) or "<<" (none) and OK.
    const auto choose = [&f](bool all) {
        PopupHandler handler(ActiveModal, [all](QWidget& dialog) {
            auto* shown = qobject_cast<ShownSeriesDialog*>(&dialog);
            if (!shown) return;
            (all ? shown->ShowAllButton() : shown->HideAllButton())->click();
            shown->accept();
        });
        f.view->RunCommand(Command::ShownSeries);
        return handler.Ran();
    };

    const PeriodTableWidget& table = f.Table();
    QVERIFY(choose(true));
    QCOMPARE(table.rowCount(), f.books.store.Catalogue().Count());
    // The scroll bar comes and goes with a later turn of the event loop.
    QTRY_VERIFY(table.verticalScrollBar()->isVisible());
    if (hideAgain) {
        QVERIFY(choose(false));
        QCOMPARE(table.rowCount(), 0);
        QTRY_VERIFY(!table.verticalScrollBar()->isVisible());
    }
    QCoreApplication::processEvents();

    const int count = f.view->Periods().Count();
    QCOMPARE(table.columnCount(), count + 1);
    QCOMPARE(table.columnViewportPosition(count) + table.columnWidth(count), table.viewport()->width());
    const ViewLayout& layout = f.view->CurrentLayout();
    QCOMPARE(static_cast<int>(layout.boxes.size()), count);
    for (int i = 0; i < count; ++i) {
        const PixelRect& box = layout.boxes[static_cast<std::size_t>(i)];
        QCOMPARE(box.left, table.x() + table.columnViewportPosition(i + 1) - (i == 0 ? 1 : 0));
    }
    QCOMPARE(layout.boxes.back().right, table.x() + table.width());
}

// ------------------------------------------------------------------ rendering

void GraphViewTest::renderingShowsChartBoxesGridAndSeries_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("squares");

    QTest::newRow("daily") << 0 << true;
    QTest::newRow("weekly") << 1 << true;
    QTest::newRow("monthly") << 2 << false;
}

void GraphViewTest::renderingShowsChartBoxesGridAndSeries() {
    QFETCH(int, kind);
    QFETCH(bool, squares);

    // FPC alone, a thin blue line at 500 from 1 March on.
    Fixture f({"FPC"}, kind, QDate(2003, 3, 5), QSize(900, 600));
    f.books.store.Catalogue().At(f.books.Index("FPC")).lineWidth = 1;
    f.view->SelectPeriod(1);
    const QImage image = Grab(*f.view);
    const ViewLayout& layout = f.view->CurrentLayout();
    const PixelRect& c = layout.chart;
    const ChartGeometry geometry(c, f.view->Scale(), f.view->Periods().VisibleDays());
    const QColor blue = ToQColor(0x0000FF);
    const QColor white(255, 255, 255);

    // The scale of 0 .. 1 000: grid every 100 from 0.
    QCOMPARE(f.view->Scale().step, A("100"));

    // The chart is white where nothing is drawn: a point between grid lines,
    // away from the line at 500.
    const int quiet = (geometry.Y(A("700")) + geometry.Y(A("800"))) / 2;
    const int quietX = geometry.X(f.view->Periods().VisibleDays() / 2) + 3;
    QVERIFY2(SameColour(image.pixel(quietX, quiet), white), qPrintable(Hex(image.pixel(quietX, quiet))));

    // The line at its level on the day centres, with the squares unless
    // the periods are months.
    const int y = geometry.Y(A("500"));
    const std::int32_t days = f.view->Periods().VisibleDays();
    for (std::int32_t day : {1, days / 2, days - 1}) {
        const int x = geometry.X(day);
        QVERIFY2(SameColour(image.pixel(x, y), blue), qPrintable(Hex(image.pixel(x, y))));
        const QRgb corner = image.pixel(x - 2, y - 2);
        QCOMPARE(SameColour(corner, blue), squares);
    }
    // Carried on to the right edge, and in from the left edge where the
    // balance of 1 March lies before the first day.
    QVERIFY(SameColour(image.pixel(c.right - 1, y), blue));
    QCOMPARE(SameColour(image.pixel(c.left + 1, y), blue), f.FirstStart() > QDate(2003, 3, 1));
    // Nothing of the series outside the chart.
    QVERIFY(!SameColour(image.pixel(c.right + 3, y), blue));

    // The boxes: the selected one in the caption colour, the others grey,
    // each with a black outline.
    const PixelRect& selected = layout.boxes[1];
    const PixelRect& other = layout.boxes[2];
    QVERIFY(SameColour(image.pixel(selected.left + 2, selected.top + 2), f.resources.captionBrush.color()));
    QVERIFY(SameColour(image.pixel(other.left + 2, other.top + 2), ToQColor(0xA0A0A0)));
    QVERIFY(SameColour(image.pixel(other.left + 2, other.top), QColor(0, 0, 0)));
    // The label is white text in the middle of its box.
    int labelPixels = 0;
    for (int x = other.left + 1; x < other.right; ++x) {
        if (SameColour(image.pixel(x, (other.top + other.bottom) / 2), white, 40)) ++labelPixels;
    }
    QVERIFY(labelPixels > 0);

    // The grid: a dotted line in light grey at 200 and between the periods.
    int gridPixels = 0;
    int otherPixels = 0;
    const int gridY = geometry.Y(A("200"));
    for (int x = c.left + 60; x < c.right - 1; ++x) {
        const bool onSeparator = std::any_of(layout.boxes.begin() + 1, layout.boxes.end(),
                                             [x](const PixelRect& box) { return box.left == x; });
        if (onSeparator) continue;
        const QRgb pixel = image.pixel(x, gridY);
        if (SameColour(pixel, ToQColor(0xE0E0E0))) {
            ++gridPixels;
        } else if (!SameColour(pixel, white)) {
            ++otherPixels;
        }
    }
    QVERIFY(gridPixels > 10);
    QCOMPARE(otherPixels, 0);
    int separatorPixels = 0;
    for (int yy = c.top + 1; yy < c.bottom; ++yy) {
        if (SameColour(image.pixel(layout.boxes[2].left, yy), ToQColor(0xE0E0E0))) ++separatorPixels;
    }
    QVERIFY(separatorPixels > 10);

    // The frame around the chart and the background around everything.
    QVERIFY(SameColour(image.pixel(c.left - 1, quiet), QColor(0, 0, 0)));
    QVERIFY(SameColour(image.pixel(quietX, c.top - 1), QColor(0, 0, 0)));
    QVERIFY(SameColour(image.pixel(c.right, quiet), QColor(0, 0, 0)));
    // Below the chart the strip of dates, framed with it.
    QVERIFY(SameColour(image.pixel((c.left + c.right) / 2, layout.dates.bottom), QColor(0, 0, 0)));
    QVERIFY(SameColour(image.pixel(f.view->width() - 3, quiet), ToQColor(0x6293CB)));
    QVERIFY(SameColour(image.pixel(f.view->width() / 2, layout.dates.bottom + 3), ToQColor(0x6293CB)));
    // The side picture along the bottom of the left edge differs from the
    // plain background somewhere.
    int pictured = 0;
    for (int yy = f.view->height() - 250; yy < f.view->height(); ++yy) {
        if (!SameColour(image.pixel(30, yy), ToQColor(0x6293CB))) ++pictured;
    }
    QVERIFY(pictured > 50);
}

void GraphViewTest::spikesRiseFromTheZeroLine() {
    // VFOS alone: the invoice of 1 234,565 falls due on 6 March, day 1.
    Fixture f({"VFOS"}, 0, QDate(2003, 3, 5), QSize(900, 600));
    GraphItem& vfos = f.books.store.Catalogue().At(f.books.Index("VFOS"));
    vfos.lineStyle = 0;
    vfos.colour = 0xFF0000;
    const QImage image = Grab(*f.view);
    const PixelRect& c = f.view->CurrentLayout().chart;
    const ChartGeometry geometry(c, f.view->Scale(), f.view->Periods().VisibleDays());
    const QColor red(255, 0, 0);
    const int zero = geometry.Y(A("0"));
    // Nothing fell due before: the spike rises from the zero line by the
    // whole 1 234,565.
    const int apex = geometry.Y(A("1 234,565"));
    QVERIFY2(SameColour(image.pixel(geometry.X(1), apex), red), qPrintable(Hex(image.pixel(geometry.X(1), apex))));
    // Half way up, the triangle's two sides and nothing between them.
    const int middle = (zero + apex) / 2;
    int sides = 0;
    for (int x = geometry.X(0); x <= geometry.X(2); ++x) {
        if (SameColour(image.pixel(x, middle), red, 60)) ++sides;
    }
    QVERIFY2(sides >= 2 && sides <= 6, qPrintable(QString::number(sides)));
    QVERIFY(!SameColour(image.pixel(geometry.X(1), middle), red, 60));
    // No spike on a day without a change.
    QVERIFY(!SameColour(image.pixel(geometry.X(4), zero - 10), red, 60));
}

void GraphViewTest::drawingErrorIsToldOnceAndEndsTheDrawing() {
    // FPC reads SumTotal, the account KB (behind it in the catalogue) SumBank.
    Fixture f({"FPC", "KB"}, 0, QDate(2003, 3, 5), QSize(900, 600));
    f.books.store.Catalogue().At(f.books.Index("FPC")).lineWidth = 1;
    f.books.store.Catalogue().At(f.books.Index("KB")).colour = 0xFF0000;
    f.books.Db().Execute("ALTER TABLE SumBank RENAME TO SumBankAway");
    f.view->OnViewMessage(ViewMessage::DataReloaded);

    // Every cell of KB tells its failure, as a cell always has; the chart's
    // rows tell theirs once for the refresh.
    const std::size_t told = static_cast<std::size_t>(f.view->Periods().Count()) + 1;
    QCOMPARE(f.books.ui.messages.size(), told);
    for (const auto& message : f.books.ui.messages) {
        QVERIFY(QString::fromStdString(message.text).startsWith(QStringLiteral("Došlo k chybě")));
        QCOMPARE(message.icon, MessageIcon::Stop);
    }
    const QImage image = Grab(*f.view);
    QCoreApplication::processEvents();
    Grab(*f.view);
    QCoreApplication::processEvents();
    // The paints read nothing, so they have nothing to tell.
    QCOMPARE(f.books.ui.messages.size(), told);
    // The series drawn before the failure stay.
    const ChartGeometry geometry(f.view->CurrentLayout().chart, f.view->Scale(), f.view->Periods().VisibleDays());
    QVERIFY(SameColour(image.pixel(geometry.X(3), geometry.Y(A("500"))), ToQColor(0x0000FF)));
    QVERIFY(!SameColour(image.pixel(geometry.X(3) - 2, geometry.Y(A("500")) + 2), QColor(255, 0, 0)));

    // After the next refresh a failure is told again.
    f.books.Db().Execute("ALTER TABLE SumBankAway RENAME TO SumBank");
    f.view->OnViewMessage(ViewMessage::DataReloaded);
    QCOMPARE(f.books.ui.messages.size(), told);
    f.books.Db().Execute("ALTER TABLE SumBank RENAME TO SumBankAway");
    f.view->OnViewMessage(ViewMessage::DataReloaded);
    Grab(*f.view);
    QCoreApplication::processEvents();
    QCOMPARE(f.books.ui.messages.size(), 2 * told);
}

// While another connection holds the database under an exclusive lock, no
// statement of the view could run (each would wait for the lock and fail
// with a message): exposing and resizing the view must paint the table and
// the chart from what the last refresh read.
void GraphViewTest::repaintReadsNothingFromTheDatabase() {
    Fixture f({"FPC", "VPK"}, 0, QDate(2003, 3, 5), QSize(900, 600));
    f.books.store.Catalogue().At(f.books.Index("FPC")).colour = 0xFF0000;
    f.books.store.Catalogue().At(f.books.Index("FPC")).lineWidth = 1;
    const QImage before = Grab(*f.view);

    Database other(f.books.Db().Path());
    other.Execute("BEGIN EXCLUSIVE");

    QCOMPARE(Grab(*f.view), before);
    f.view->resize(700, 500);
    QCoreApplication::processEvents();
    const QImage resized = Grab(*f.view);
    QCoreApplication::processEvents();
    QVERIFY2(f.books.ui.messages.empty(), f.books.ui.messages.empty() ? "" : f.books.ui.messages[0].text.c_str());

    // The table keeps its values, and the chart its line of FPC at 500.
    QCOMPARE(f.Cell("FPC", 1), QStringLiteral("500,00"));
    QCOMPARE(f.Cell("VPK", 2), QStringLiteral("1 734,57"));
    const ChartGeometry geometry(f.view->CurrentLayout().chart, f.view->Scale(), f.view->Periods().VisibleDays());
    QVERIFY(SameColour(resized.pixel(geometry.X(3), geometry.Y(A("500"))), ToQColor(0xFF0000), 40));
    QVERIFY(SameColour(resized.pixel(f.CellCentre(f.Row("FPC"), 1).x() - 20, f.CellCentre(f.Row("FPC"), 1).y()),
                       ToQColor(0xEFEFEF)));
    other.Execute("ROLLBACK");
}

// ------------------------------------------------------------------ the controls

// ------------------------------------------------------------------ reserve

// Column 1 is 5 March, column 2 is 6 March: FPC is 500 on every day, VPK 500
// on 5 March and 1 734,57 from 6 March, VF (never warned) 1 234,57.
void GraphViewTest::reserveWarnsTheCellsBelowIt_data() {
    QTest::addColumn<QString>("reserve");
    QTest::addColumn<QStringList>("warned");  // "CODE:column" of every warned cell among columns 1 and 2
    QTest::newRow("no reserve") << "0" << QStringList{};
    QTest::newRow("between the two values of VPK") << "600" << QStringList{"FPC:1", "FPC:2", "VPK:1"};
    QTest::newRow("equal is not below") << "500" << QStringList{};
    QTest::newRow("above every value") << "2 000" << QStringList{"FPC:1", "FPC:2", "VPK:1", "VPK:2"};
    QTest::newRow("an overdraft limit below every value") << "-100" << QStringList{};
}

void GraphViewTest::reserveWarnsTheCellsBelowIt() {
    QFETCH(QString, reserve);
    QFETCH(QStringList, warned);

    Fixture f({"VF", "FPC", "VPK"});
    QCOMPARE(f.Cell("VPK", 2), QStringLiteral("1 734,57"));
    f.view->SetReserve(A(reserve.toStdString().c_str()));
    QStringList found;
    for (const QString& code : {QStringLiteral("VF"), QStringLiteral("FPC"), QStringLiteral("VPK")}) {
        for (int column = 1; column <= 2; ++column) {
            if (f.Table().CellWarning(f.Row(code), column)) found << QStringLiteral("%1:%2").arg(code).arg(column);
        }
    }
    QCOMPARE(found, warned);
    // Every warning goes with the reserve.
    f.view->SetReserve(A("0"));
    for (int row = 0; row < f.Table().rowCount(); ++row) {
        for (int column = 1; column < f.Table().columnCount(); ++column) QVERIFY(!f.Table().CellWarning(row, column));
    }
    // A full refresh keeps the warnings of the reserve that is set.
    f.view->SetReserve(A(reserve.toStdString().c_str()));
    f.view->OnViewMessage(ViewMessage::DataReloaded);
    QCOMPARE(f.Table().CellWarning(f.Row("VPK"), 1), warned.contains(QStringLiteral("VPK:1")));
}

void GraphViewTest::warningFillIsDrawnUnderTheValue() {
    Fixture f({"FPC", "VPK"});
    const QColor fill(255, 214, 214);
    const QColor stripe(204, 0, 0);
    const QColor plain = ToQColor(0xEFEFEF);
    const QColor blue = ToQColor(0x0000FF);
    const auto cellImage = [&](const QString& code, int column) {
        const QImage image = Grab(*f.view->Table()->viewport());
        return image.copy(f.Table().CellBounds(f.Row(code), column));
    };
    const auto count = [](const QImage& image, const QColor& colour, int tolerance) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) n += SameColour(image.pixel(x, y), colour, tolerance) ? 1 : 0;
        }
        return n;
    };

    f.view->SetReserve(A("600"));
    QImage warned = cellImage(QStringLiteral("FPC"), 1);
    QVERIFY(SameColour(warned.pixel(1, warned.height() / 2), stripe));
    QVERIFY(SameColour(warned.pixel(warned.width() / 4, 1), fill));
    // The value stays in its series' colour on the fill.
    QVERIFY(count(warned, blue, 60) > 0);
    QImage kept = cellImage(QStringLiteral("VPK"), 2);
    QVERIFY(SameColour(kept.pixel(kept.width() / 4, 1), plain));
    QCOMPARE(count(kept, stripe, 10), 0);

    f.view->SetReserve(A("0"));
    warned = cellImage(QStringLiteral("FPC"), 1);
    QVERIFY(SameColour(warned.pixel(warned.width() / 4, 1), plain));
    QCOMPARE(count(warned, fill, 4), 0);
    QCOMPARE(count(warned, stripe, 10), 0);
}

void GraphViewTest::reserveLineIsDrawnInsideTheScale_data() {
    QTest::addColumn<QString>("reserve");
    QTest::addColumn<bool>("drawn");
    // FPC alone: the scale runs from 0 to 1 000.
    QTest::newRow("inside") << "300" << true;
    QTest::newRow("at the top") << "1 000" << true;
    QTest::newRow("above the scale") << "5 000" << false;
    QTest::newRow("an overdraft limit below the scale") << "-100" << false;
    QTest::newRow("no reserve") << "0" << false;
}

void GraphViewTest::reserveLineIsDrawnInsideTheScale() {
    QFETCH(QString, reserve);
    QFETCH(bool, drawn);

    Fixture f({"FPC"});
    const Amount amount = A(reserve.toStdString().c_str());
    const PixelRect& c = f.view->CurrentLayout().chart;
    const ChartGeometry geometry(c, f.view->Scale(), f.view->Periods().VisibleDays());
    const QColor red(204, 0, 0);
    const auto redOnRow = [&](const QImage& image, int y) {
        int n = 0;
        for (int x = c.left; x < c.right; ++x) n += SameColour(image.pixel(x, y), red, 40) ? 1 : 0;
        return n;
    };
    const int y = std::clamp(geometry.Y(amount), c.top, c.bottom - 1);
    QCOMPARE(redOnRow(Grab(*f.view), y), 0);

    f.view->SetReserve(amount);
    QCOMPARE(f.view->ReserveLineY().has_value(), drawn);
    QImage image = Grab(*f.view);
    if (drawn) {
        QCOMPARE(*f.view->ReserveLineY(), geometry.Y(amount));
        // Dashed: red along a good part of the row, with gaps.
        const int redPixels = redOnRow(image, y);
        QVERIFY2(redPixels > c.Width() / 4 && redPixels < c.Width(), qPrintable(QString::number(redPixels)));
        // The label: more red just above the line at the right end (below it at the top).
        const int labelTop = y - 16 >= c.top ? y - 16 : y + 2;
        int label = 0;
        for (int x = c.right - 80; x < c.right; ++x) {
            for (int ly = labelTop; ly < labelTop + 14; ++ly) {
                const QRgb pixel = image.pixel(x, ly);
                label += qRed(pixel) - qGreen(pixel) > 60 && qRed(pixel) - qBlue(pixel) > 60 ? 1 : 0;
            }
        }
        QVERIFY(label > 0);
    } else {
        QCOMPARE(redOnRow(image, y), 0);
    }

    // It goes with the reserve.
    f.view->SetReserve(A("0"));
    QVERIFY(!f.view->ReserveLineY());
    QCOMPARE(redOnRow(Grab(*f.view), y), 0);
}

void GraphViewTest::balanceTooltipShowsTheLowestPoint_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("tip");
    // Weeks from 3 March: KB and FPC are 500 from 1 March; VPK rises from
    // 500 to 1 734,57 on 6 March, so the week's lowest is its first day.
    QTest::newRow("week: bank balance") << 1 << "FPC"
                                        << "Nejnižší stav 500,00 dne 03.03.2003";
    QTest::newRow("week: one account") << 1 << "KB"
                                       << "Nejnižší stav 500,00 dne 03.03.2003";
    QTest::newRow("week: free money with the coefficient") << 1 << "VPK"
                                                           << "Nejnižší stav 500,00 dne 03.03.2003";
    QTest::newRow("week: invoices are no balance") << 1 << "VF"
                                                   << "";
    QTest::newRow("month: bank balance from its first value") << 2 << "FPC"
                                                              << "Nejnižší stav 500,00 dne 01.03.2003";
    QTest::newRow("day: nothing more") << 0 << "FPC"
                                       << "";
}

void GraphViewTest::balanceTooltipShowsTheLowestPoint() {
    QFETCH(int, kind);
    QFETCH(QString, code);
    QFETCH(QString, tip);

    Fixture f({"VF", "FPC", "VPK", "KB"}, kind);
    const int column = [&] {
        for (int i = 0; i < f.view->Periods().Count(); ++i) {
            const PeriodEntry& period = f.view->Periods().Entry(i);
            if (!(Date::FromYmd(2003, 3, 5) < period.start) && !(period.end < Date::FromYmd(2003, 3, 5))) return i + 1;
        }
        return -1;
    }();
    QVERIFY(column > 0);
    QCOMPARE(f.view->CellToolTip(f.Row(code), column), tip);
    // Neither the code column nor a cell beyond the table has one.
    QCOMPARE(f.view->CellToolTip(f.Row(code), 0), QString());
    QCOMPARE(f.view->CellToolTip(f.Table().rowCount(), column), QString());
}

void GraphViewTest::tooltipEventShowsTheLowestPoint() {
    Fixture f({"FPC"}, 1);
    // A period before the account's first value: no lowest point, no tip.
    f.bar.SetReferenceDate(QDate(2003, 2, 17));
    QWidget* viewport = f.view->Table()->viewport();
    const int row = f.Row("FPC");
    const int lastColumn = f.Table().columnCount() - 1;
    const QPoint before = f.Table().CellBounds(row, 1).center();
    QHelpEvent none(QEvent::ToolTip, before, viewport->mapToGlobal(before));
    QApplication::sendEvent(viewport, &none);
    QVERIFY(!QToolTip::isVisible() || QToolTip::text().isEmpty());

    const PeriodEntry& last = f.view->Periods().Entry(lastColumn - 1);
    QVERIFY(Date::FromYmd(2003, 3, 1) < last.start);
    const QPoint after = f.Table().CellBounds(row, lastColumn).center();
    QHelpEvent shown(QEvent::ToolTip, after, viewport->mapToGlobal(after));
    QApplication::sendEvent(viewport, &shown);
    QTRY_COMPARE(QToolTip::text(),
                 QStringLiteral("Nejnižší stav 500,00 dne %1").arg(QString::fromStdString(FormatDate(last.start))));
    QToolTip::hideText();
}

void GraphViewTest::chartScaleFitsTheShownData_data() {
    QTest::addColumn<QStringList>("payments");  // "day=amount" into KB, beside its 500 from 1 March
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("lowestGrid");
    QTest::addColumn<QString>("highestGrid");
    QTest::newRow("the starting range") << QStringList() << "100"
                                        << "0"
                                        << "1 000";
    QTest::newRow("weeks up to a million") << QStringList{"2003-03-04=1 039 500"} << "200 000"
                                           << "0"
                                           << "1 200 000";
    QTest::newRow("slightly negative") << QStringList{"2003-03-04=1 040 000", "2003-03-06=-1 040 505"} << "200 000"
                                       << "-200 000"
                                       << "1 200 000";
}

void GraphViewTest::chartScaleFitsTheShownData() {
    QFETCH(QStringList, payments);
    QFETCH(QString, step);
    QFETCH(QString, lowestGrid);
    QFETCH(QString, highestGrid);
    Fixture f({"FPC"});
    for (const QString& payment : payments) {
        const QStringList parts = payment.split(u'=');
        test::InsertPayment(f.books.Db(), sum_type::kBankAccounts, "KB", parts[0].toStdString(),
                            parts[1].toStdString());
    }
    f.books.Rebuild();
    f.view->OnViewMessage(ViewMessage::DataReloaded);
    const ChartScale& scale = f.view->Scale();
    const std::vector<Amount> grid = GridValues(scale);
    QCOMPARE(QString::fromStdString(FormatAmount(scale.step, kUnitWhole)), step);
    QCOMPARE(QString::fromStdString(FormatAmount(grid.front(), kUnitWhole)), lowestGrid);
    QCOMPARE(QString::fromStdString(FormatAmount(grid.back(), kUnitWhole)), highestGrid);
    // The highest value lies in the top fifth of the chart, not half-way up.
    const PixelRect& chart = f.view->CurrentLayout().chart;
    const ChartGeometry geometry(chart, scale, f.view->Periods().VisibleDays());
    const Amount highest = f.view->TableData().Range().max;
    QVERIFY2(geometry.Y(highest) - chart.top < chart.Height() / 5,
             qPrintable(QStringLiteral("%1 in %2..%3").arg(geometry.Y(highest)).arg(chart.top).arg(chart.bottom)));
}

void GraphViewTest::datesAreWrittenUnderThePeriods_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("days") << 0;
    QTest::newRow("weeks") << 1;
    QTest::newRow("months") << 2;
}

void GraphViewTest::datesAreWrittenUnderThePeriods() {
    QFETCH(int, kind);
    Fixture f({"FPC"}, kind);
    const ViewLayout& layout = f.view->CurrentLayout();
    QCOMPARE(layout.dates.top, layout.chart.bottom);
    QVERIFY(layout.dates.Height() >= QFontMetrics(f.resources.chartFont).height());
    const QImage image = Grab(*f.view);
    const ChartGeometry geometry(layout.chart, f.view->Scale(), f.view->Periods().VisibleDays());
    const std::vector<AxisDateLabel> labels = AxisDateLabels(f.view->Periods().Entries());
    QCOMPARE(static_cast<int>(labels.size()), f.view->Periods().Count());
    // Under every period's first day its date in grey on white; between
    // the labels of a week or month the strip stays white.
    for (const AxisDateLabel& label : labels) {
        const int x = geometry.X(label.day);
        int ink = 0;
        for (int y = layout.dates.top + 4; y < layout.dates.bottom; ++y) {
            for (int dx = -12; dx <= 12; ++dx) {
                const int px = std::clamp(x + dx, layout.dates.left, layout.dates.right - 1);
                ink += SameColour(image.pixel(px, y), Qt::white) ? 0 : 1;
            }
        }
        QVERIFY2(ink > 10, label.text.c_str());
    }
    if (kind != 0) {
        const int between = geometry.X(labels[0].day + 3);
        for (int y = layout.dates.top + 4; y < layout.dates.bottom; ++y) {
            QVERIFY(SameColour(image.pixel(between, y), Qt::white));
        }
    }
}

void GraphViewTest::chartTooltipNamesSeriesDayAndValue() {
    // FPC stands at 500 all week.
    Fixture f({"FPC"});
    const ViewLayout& layout = f.view->CurrentLayout();
    const ChartGeometry geometry(layout.chart, f.view->Scale(), f.view->Periods().VisibleDays());
    const QString caption =
        QString::fromStdString(f.books.store.Catalogue().At(f.books.Index(QStringLiteral("FPC"))).caption);
    QVERIFY(!caption.isEmpty());
    const QPoint onLine(geometry.X(2) + 5, geometry.Y(A("500")) + 2);
    QCOMPARE(f.view->ChartToolTip(onLine), QStringLiteral("FPC – %1\n07.03.2003: 500,00").arg(caption));
    // Away from every line, and outside the chart: no tip.
    QCOMPARE(f.view->ChartToolTip(QPoint(onLine.x(), geometry.Y(A("900")))), QString());
    QCOMPARE(f.view->ChartToolTip(QPoint(layout.chart.left - 3, onLine.y())), QString());

    QHelpEvent help(QEvent::ToolTip, onLine, f.view->mapToGlobal(onLine));
    QApplication::sendEvent(f.view.get(), &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("FPC – %1\n07.03.2003: 500,00").arg(caption));
    QToolTip::hideText();
}

void GraphViewTest::periodTableCsvHoldsTheShownRows() {
    Fixture f({"VF", "VPK"});
    const std::string csv = f.view->PeriodTableCsvText();
    // An own-items refresh of unchanged books leaves the file as it was.
    f.view->OnViewMessage(ViewMessage::OwnItemsChanged);
    QCOMPARE(f.view->PeriodTableCsvText(), csv);
    const QStringList lines = QString::fromStdString(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(csv.starts_with("\xEF\xBB\xBF"));
    QVERIFY(lines[1].startsWith(QStringLiteral("VF;")));
    QVERIFY(lines[2].startsWith(QStringLiteral("VPK;500,00;1734,57;")));
}

namespace {

// The period table alone over books where PF (red) and FPC (blue) are both
// 8 888,88 from 2 March 2003: two rows and the given number of daily
// periods from 5 March, each column 120 pixels wide.
struct TwoRowTable {
    explicit TwoRowTable(int periodCount) {
        test::InsertPayment(books.Db(), sum_type::kBankAccounts, "KB", "2003-03-02", "8 388,88");
        test::InsertDue(books.Db(), sum_type::kReceivedInvoices, "2003-03-01", "8 888,88");
        books.Rebuild();
        SeriesCatalogue& catalogue = books.store.Catalogue();
        for (int i = 0; i < catalogue.Count(); ++i) catalogue.At(i).shown = i == pf || i == fpc ? 1 : 0;
        PeriodModel periods;
        if (!periods.Layout(PeriodKind::Daily, Date::FromYmd(2003, 3, 5))) throw std::runtime_error("no periods");
        data.FillRows(catalogue);
        data.SetPeriods({periods.Entries().begin(), periods.Entries().begin() + periodCount});
        model.FillRows();
        model.Refresh(CellRefresh::AllValues, &books.Db(), books.ui);
        table.resize(500, 120);
        for (int column = 0; column < periodCount; ++column) table.setColumnWidth(column, 120);
    }

    Books books;
    const int pf = books.store.Catalogue().FindSeries(5, 2);
    const int fpc = books.store.Catalogue().FindSeries(8, -1);
    PeriodTable data;
    PeriodTableModel model{data, books.store.Catalogue()};
    PeriodTableWidget table{model};
};

}  // namespace

void GraphViewTest::periodTableDrawsItsRows_data() {
    QTest::addColumn<int>("columns");

    QTest::newRow("a code column and three periods") << 4;
    QTest::newRow("a single column draws the code across the row") << 1;
}

void GraphViewTest::periodTableDrawsItsRows() {
    QFETCH(int, columns);

    TwoRowTable two(columns - 1);
    PeriodTableWidget& table = two.table;
    const int pf = two.pf;
    const int fpc = two.fpc;
    QCOMPARE(table.columnCount(), columns);
    for (int column = 1; column < columns; ++column) {
        QCOMPARE(table.CellText(0, column), QStringLiteral("8 888,88"));
        QCOMPARE(table.CellText(1, column), QStringLiteral("8 888,88"));
    }
    table.selectRow(1);
    QCOMPARE(table.SelectedRow(), 1);
    QCOMPARE(table.SeriesIndexOfRow(0), pf);
    QCOMPARE(table.SeriesIndexOfRow(1), fpc);
    QCOMPARE(table.SeriesIndexOfRow(7), -1);
    // The plain look, without a selection (periodTableDrawsTheSelection).
    table.clearSelection();

    const QImage image = table.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect code = table.CellBounds(1, 0);
    QVERIFY(SameColour(image.pixel(code.left() + 3, code.center().y()), ToQColor(0xA0A0A0)));
    QVERIFY(SameColour(image.pixel(code.left(), code.center().y()), QColor(0, 0, 0)));
    // Neighbouring rows share one outline line.
    QVERIFY(SameColour(image.pixel(code.left() + 3, code.top() - 1), QColor(0, 0, 0)));
    int white = 0;
    for (int x = code.left() + 7; x < code.left() + 40; ++x) {
        for (int y = code.top(); y <= code.bottom(); ++y) {
            if (SameColour(image.pixel(x, y), QColor(255, 255, 255), 30)) ++white;
        }
    }
    QVERIFY(white > 0);

    if (columns == 1) {
        // The code cell runs over the whole row.
        QVERIFY(SameColour(image.pixel(table.viewport()->width() - 3, code.center().y()), ToQColor(0xA0A0A0)));
        return;
    }
    const QRect value = table.CellBounds(1, 2);
    QVERIFY(SameColour(image.pixel(value.left() + 2, value.top() + 1), ToQColor(0xEFEFEF)));
    QVERIFY(SameColour(image.pixel(table.CellBounds(0, 1).left() - 1, 100), QColor(0, 0, 0)));
    QVERIFY(SameColour(image.pixel(value.left(), 110), table.palette().color(QPalette::Button)));
    // The values in their series' colours, right-aligned.
    const auto countColour = [&](const QRect& cell, const QColor& colour) {
        int n = 0;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                if (SameColour(image.pixel(x, y), colour, 50)) ++n;
            }
        }
        return n;
    };
    QVERIFY(countColour(table.CellBounds(0, 2), QColor(255, 0, 0)) > 0);
    QVERIFY(countColour(value, QColor(0, 0, 255)) > 0);
    QCOMPARE(countColour(value.adjusted(0, 0, -2 * value.width() / 3, 0), QColor(0, 0, 255)), 0);
    // Below the rows the value columns are light grey.
    QVERIFY(SameColour(image.pixel(value.center().x(), 115), ToQColor(0xEFEFEF)));
}

// The selected row in the selection colour, its values on a pale tint of it
// in their series' colours, the selected period's cell framed; the selection
// and the current cell follow the period and outlive a new filling of rows.
void GraphViewTest::periodTableDrawsTheSelection() {
    TwoRowTable two(3);
    PeriodTableWidget& table = two.table;
    PeriodTableModel& model = two.model;
    const int fpc = two.fpc;

    table.SelectRow(1);
    table.SetSelectedPeriod(1);
    QCOMPARE(table.SelectedRow(), 1);
    // A screen reader's place: the selected row's cell of the selected period.
    QCOMPARE(table.currentIndex(), model.index(1, 2));

    const QImage image = table.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor highlight = table.palette().color(QPalette::Active, QPalette::Highlight);
    const QRect code = table.CellBounds(1, 0);
    QVERIFY(SameColour(image.pixel(code.left() + 3, code.center().y()), highlight));
    QVERIFY(SameColour(image.pixel(table.CellBounds(0, 0).left() + 3, table.CellBounds(0, 0).center().y()),
                       ToQColor(0xA0A0A0)));
    // The other values of the row on the tint: neither plain nor the full
    // selection colour, and FPC's blue still drawn on it.
    const QRect other = table.CellBounds(1, 3);
    const QRgb tint = image.pixel(other.left() + 6, other.top() + 2);
    QVERIFY(!SameColour(tint, ToQColor(0xEFEFEF), 4));
    QVERIFY(!SameColour(tint, highlight, 40));
    int blue = 0;
    for (int x = other.left(); x <= other.right(); ++x) {
        for (int y = other.top(); y <= other.bottom(); ++y)
            blue += SameColour(image.pixel(x, y), QColor(0, 0, 255), 50);
    }
    QVERIFY(blue > 0);
    // The selected cell framed in the selection colour; the row above plain.
    const QRect cell = table.CellBounds(1, 2);
    QVERIFY(SameColour(image.pixel(cell.left() + 2, cell.center().y()), highlight));
    QVERIFY(SameColour(image.pixel(table.CellBounds(0, 3).left() + 6, table.CellBounds(0, 3).top() + 2),
                       ToQColor(0xEFEFEF)));

    // The period moves: the row stays, the current cell follows.
    table.SetSelectedPeriod(2);
    QCOMPARE(table.currentIndex(), model.index(1, 3));
    // The rows are filled anew (the shown series changed): FPC stays chosen.
    model.FillRows();
    QCOMPARE(table.SelectedRow(), 1);
    QCOMPARE(table.SeriesIndexOfRow(table.SelectedRow()), fpc);
}

// Each row is named by its code, with the series' full name as tooltip and
// accessible description; "Názvy řad" names it by the full name and widens
// the code column. The columns are headed by the period labels.
void GraphViewTest::rowsAreNamedAndColumnsLabelled() {
    Fixture f({"VF", "FPC"});
    const PeriodTableModel& model = *qobject_cast<PeriodTableModel*>(f.Table().model());
    const int row = f.Row("VF");
    const QModelIndex code = model.index(row, 0);
    QCOMPARE(code.data().toString(), QStringLiteral("VF"));
    QCOMPARE(code.data(Qt::ToolTipRole).toString(), QStringLiteral("Vystavené faktury"));
    QCOMPARE(code.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Vystavené faktury"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Řada"));
    const std::vector<PeriodEntry>& periods = f.view->Periods().Entries();
    for (int column = 1; column < model.columnCount(); ++column) {
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(),
                 QString::fromStdString(PeriodLabel(periods[static_cast<std::size_t>(column - 1)])));
    }
    QCOMPARE(model.headerData(row, Qt::Vertical).toString(), QStringLiteral("VF"));
    // The pointer over the code tells the name.
    QWidget* viewport = f.Table().viewport();
    const QPoint over = f.Table().CellBounds(row, 0).center();
    QHelpEvent help(QEvent::ToolTip, over, viewport->mapToGlobal(over));
    QApplication::sendEvent(viewport, &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Vystavené faktury"));
    QToolTip::hideText();

    const int narrow = f.Table().columnWidth(0);
    const int fpc = f.Row("FPC");
    const QString fpcBefore = f.Cell("FPC", 1);
    f.view->SetShowSeriesNames(true);
    QVERIFY(f.view->ShowsSeriesNames());
    QCOMPARE(f.Table().CellText(row, 0), QStringLiteral("Vystavené faktury"));
    QCOMPARE(model.headerData(row, Qt::Vertical).toString(), QStringLiteral("Vystavené faktury"));
    const int wide = f.Table().columnWidth(0);
    QVERIFY2(wide > narrow, qPrintable(QStringLiteral("%1 <= %2").arg(wide).arg(narrow)));
    QVERIFY(wide >= f.Table().fontMetrics().horizontalAdvance(QStringLiteral("Finanční prostředky celkem")));
    // The values stay as they were beside the wider names.
    QCOMPARE(f.Table().CellText(fpc, 1), fpcBefore);

    f.view->SetShowSeriesNames(false);
    QCOMPARE(f.Table().CellText(row, 0), QStringLiteral("VF"));
    QCOMPARE(f.Table().columnWidth(0), narrow);
}

// The Menu key and Shift+F10 open the table's menu over the selected cell,
// for the selected row, without moving the period.
void GraphViewTest::keyboardOpensTheTableMenu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu key") << int{Qt::Key_Menu} << int{Qt::NoModifier};
    QTest::newRow("Shift+F10") << int{Qt::Key_F10} << int{Qt::ShiftModifier};
}

void GraphViewTest::keyboardOpensTheTableMenu() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Fixture f({"VF", "FPC"});
    f.view->SelectPeriod(2);
    f.Table().SelectRow(f.Row("FPC"));

    int menus = 0;
    QStringList offered;
    QPoint at;
    PopupHandler close(ActiveMenu, [&](QWidget& menu) {
        ++menus;
        offered = MenuItems(menu);
        at = menu.pos();
        menu.close();
    });
    QTest::keyClick(f.Table().viewport(), static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    QVERIFY(close.Ran());
    QCoreApplication::processEvents();
    QCOMPARE(menus, 1);
    QCOMPARE(offered,
             (QStringList{QStringLiteral("&Detailní rozpis (šedě)"), QStringLiteral("&Nový výdaj/příjem..."), QString(),
                          QStringLiteral("&Zobrazené údaje"), QStringLiteral("&Parametry zobrazení")}));
    const QRect cell = f.Table().CellBounds(f.Row("FPC"), 3);
    QCOMPARE(at, f.Table().viewport()->mapToGlobal(cell.center()));
    QCOMPARE(f.view->Periods().SelectedIndex(), 2);
    QCOMPARE(f.Table().SelectedRow(), f.Row("FPC"));
}

void GraphViewTest::iconButtonDrawsItself_data() {
    QTest::addColumn<bool>("flat");
    QTest::addColumn<bool>("down");

    QTest::newRow("flat") << true << false;
    QTest::newRow("flat, held down") << true << true;
    QTest::newRow("raised") << false << false;
    QTest::newRow("raised, held down") << false << true;
}

void GraphViewTest::iconButtonDrawsItself() {
    QFETCH(bool, flat);
    QFETCH(bool, down);

    IconButton button;
    button.resize(40, 30);
    button.SetIcon(PeriodArrowIcon(PeriodArrow::Next), 20, 20);
    button.SetFlat(flat);
    QCOMPARE(button.IsFlat(), flat);
    QCOMPARE(button.IconSize(), QSize(20, 20));

    // The pixels of the arrow (where the button differs from the same button
    // without its icon): how many, and their mean position.
    const QIcon icon = button.Icon();
    const auto arrow = [&] {
        const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        button.SetIcon(QIcon(), 20, 20);
        const QImage bare = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        button.SetIcon(icon, 20, 20);
        int dark = 0;
        double sumX = 0;
        double sumY = 0;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                const QRgb a = image.pixel(x, y);
                const QRgb b = bare.pixel(x, y);
                if (qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) > 150) {
                    ++dark;
                    sumX += x;
                    sumY += y;
                }
            }
        }
        return std::tuple{image, dark, dark ? sumX / dark : 0.0, dark ? sumY / dark : 0.0};
    };
    const auto [upImage, upDark, upX, upY] = arrow();
    QVERIFY(upDark > 20);
    // Centred in the button.
    QVERIFY2(qAbs(upX - 20) < 3 && qAbs(upY - 15) < 2, qPrintable(QStringLiteral("%1 %2").arg(upX).arg(upY)));
    if (flat) {
        QVERIFY(SameColour(upImage.pixel(3, 3), QColor(0xC0, 0xC0, 0xC0)));
        QVERIFY(!SameColour(upImage.pixel(0, 15), QColor(0xC0, 0xC0, 0xC0)));
        QVERIFY(!SameColour(upImage.pixel(39, 15), QColor(0xC0, 0xC0, 0xC0)));
    }

    // Held down, the content moves one pixel right and down.
    button.setDown(down);
    QCOMPARE(button.ContentRect(), down ? QRect(1, 1, 40, 30) : QRect(0, 0, 40, 30));
    const auto [image, dark, x, y] = arrow();
    // On a flat face the arrow is the same picture, moved; the style's sunken
    // face may shade it a little differently.
    if (flat) QCOMPARE(dark, upDark);
    const double tolerance = flat ? 0.01 : 0.35;
    QVERIFY2(qAbs(x - upX - (down ? 1 : 0)) < tolerance, qPrintable(QStringLiteral("%1 %2").arg(x).arg(upX)));
    QVERIFY2(qAbs(y - upY - (down ? 1 : 0)) < tolerance, qPrintable(QStringLiteral("%1 %2").arg(y).arg(upY)));
}

}  // namespace brisvale

QTEST_MAIN(brisvale::GraphViewTest)
#include "GraphViewTest.moc"
