// The series dialogs driven as a user drives them: the shown-series dialog's
// buttons with OK and Storno, the display parameters with their checks and
// messages, the editing of a series with a real database behind it (a new
// coefficient rebuilds the free money with the coefficient and renames VPK),
// and the legend's swatch buttons.
#include <QApplication>
#include <QColorDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "db/Database.h"
#include "series/ui/Colours.h"
#include "series/ui/LegendDialog.h"
#include "series/ui/SeriesParamsDialog.h"
#include "series/ui/ShownSeriesDialog.h"
#include "store/DataStore.h"
#include "summary/Rebuilds.h"
#include "support/ModalDialogDriver.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {

namespace {

// The caption the built-in catalogue gives VPK before any settings file.
const QString kBareVpkCaption = QStringLiteral("Volné peníze s koeficientem");

// The program's data over a fresh database of its own, with free money
// (type 9) and expected incomes (type 0) on two days, and the free money
// with the coefficient built from them with k = 100.
class TestStore {
public:
    // The database file must lie in the store's folder before OpenDatabase is called. The
    // exception stops a test at once instead of letting it run on without data.
    TestStore() {
        Database::Create(folder_ / "Brisvale.mdb");
        if (!store.OpenDatabase()) throw std::runtime_error("the test database did not open");
        // Amounts are in ten-thousandths: 10000000 is 1000.0000. The two days thus hold free money
        // of 1000 and 700 and expected incomes of 300 and 500, from which the expected coefficient
        // rows further down are worked out.
        AddTotal(sum_type::kFreeMoney, 2024, 3, 1, 10000000);
        AddTotal(sum_type::kExpectedIncomes, 2024, 3, 1, 3000000);
        AddTotal(sum_type::kExpectedIncomes, 2024, 3, 5, 5000000);
        AddTotal(sum_type::kFreeMoney, 2024, 3, 5, 7000000);
        RebuildCoefficientSeries(store.GetDatabase(), store.Ui(), store.Coefficient());
        // The rebuild just done has reported progress. It is cleared because the tests read an
        // empty progress list as the sign that nothing was rebuilt.
        ui.progress.clear();
    }

    // Adds a row without looking for an existing one of the same type and day, so each call of the
    // constructor uses a different pair.
    void AddTotal(int type, int year, int month, int day, std::int64_t tenThousandths) {
        store.GetDatabase().Execute(
            "INSERT INTO SumTotal (sum_type, sum_date, sum_amount) VALUES (?, ?, ?)",
            {std::int32_t{type}, Date::FromYmd(year, month, day), Amount::FromTenThousandths(tenThousandths)});
    }

    // Bank accounts in SzUcPokl, then the account series rebuilt from them.
    void SetBankAccounts(const std::vector<std::string>& codes) {
        // The old accounts go first, so codes replaces them; an empty list leaves no account. The
        // account series come before HC in the catalogue, so HC moves from index 24 to 26 with two
        // accounts and back to 24 without them.
        store.GetDatabase().Execute("DELETE FROM SzUcPokl");
        for (const std::string& code : codes) {
            store.GetDatabase().Execute("INSERT INTO SzUcPokl (Zkrat, UcPokl, Popis) VALUES (?, 'U', ?)",
                                        {code, "Účet " + code});
        }
        store.RebuildAccountSeries();
    }

    // The rows of one summary type as "YYYY-MM-DD ten-thousandths", by day.
    QStringList TotalRows(int type) {
        QStringList rows;
        Statement query = store.GetDatabase().Prepare(
            "SELECT substr(sum_date, 1, 10), sum_amount FROM SumTotal WHERE sum_type = ? ORDER BY sum_date");
        // Parameters are numbered from 1 but result columns from 0: the type is bound as 1, while
        // the day is read as column 0 and the amount as column 1.
        query.BindInt64(1, type);
        while (query.Step()) {
            rows << QStringLiteral("%1 %2").arg(QString::fromUtf8(query.TextAt(0)), QString::number(query.Int64At(1)));
        }
        return rows;
    }

    // Compares codes exactly, letter case included, and gives -1 when none matches. The index is
    // looked up afresh on each call because rebuilding the account series shifts the series behind
    // them.
    int Index(const QString& code) const {
        const SeriesCatalogue& catalogue = store.Catalogue();
        for (int i = 0; i < catalogue.Count(); ++i) {
            if (catalogue.At(i).code == code.toStdString()) return i;
        }
        return -1;
    }

    // Needs a code that is in the catalogue, as the index goes straight to At. The result refers
    // to the catalogue's own entry, so a test that needs the values from before an edit has to
    // copy them first.
    const GraphItem& Series(const QString& code) const { return store.Catalogue().At(Index(code)); }

    // The codes come in catalogue order, which is also the order expected of the dialog's lists,
    // so both can be compared with the same expected list.
    QStringList ShownCodes() const {
        QStringList codes;
        for (const GraphItem& item : store.Catalogue().Items()) {
            if (item.shown) codes << QString::fromStdString(item.code);
        }
        return codes;
    }

private:
    // Members are built in the order declared: store's initializer uses both folder_ and ui, so
    // they have to come before it. Destruction runs the other way, so the store goes while its
    // folder object still exists.
    test::TempFolder folder_;

public:
    test::RecordingUserInterface ui;
    DataStore store{folder_.Path(), ui};
};

// An entry reads "VF - Vystavené faktury"; the part before the first " - " is the code.
QStringList Codes(const QListWidget* list) {
    QStringList codes;
    for (int i = 0; i < list->count(); ++i) codes << list->item(i)->text().section(QStringLiteral(" - "), 0, 0);
    return codes;
}

QListWidgetItem* EntryOf(const QListWidget* list, const QString& code) {
    for (int i = 0; i < list->count(); ++i) {
        // The separator belongs to the match: "VF" alone would also fit an entry that starts with
        // "VFOS - ".
        if (list->item(i)->text().startsWith(code + QStringLiteral(" - "))) return list->item(i);
    }
    return nullptr;
}

void ClickEntry(QListWidget* list, const QString& code) {
    QListWidgetItem* entry = EntryOf(list, code);
    // A failed QVERIFY2 in a helper returns from the helper alone. The test is marked as failed
    // but carries on with its next statement.
    QVERIFY2(entry, qPrintable(code));
    // An entry scrolled out of sight has a rectangle outside the viewport, and a click at its
    // centre would miss it, so it is scrolled into view first and its rectangle is taken
    // afterwards.
    list->scrollToItem(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(entry).center());
}

// What the system sends for a double-click: a press and a release, then the
// double-click and its release (QTest's own sends the double-click alone).
void DoubleClick(QWidget* widget, const QPoint& point) {
    QTest::mousePress(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
    // The second press reaches the widget as a double-click event and not as another press, so
    // code that acts on presses sees one, while code that acts on releases sees two.
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

void DoubleClickEntry(QListWidget* list, const QString& code) {
    QListWidgetItem* entry = EntryOf(list, code);
    QVERIFY2(entry, qPrintable(code));
    // The rectangle is asked for after the scrolling, because scrolling changes it. The click may
    // move the entry to the other list, so the entry must not be used afterwards.
    list->scrollToItem(entry);
    DoubleClick(list->viewport(), list->visualItemRect(entry).center());
}

// Gives the texts in the order they were recorded. Comparing the whole list also proves how many
// messages there were; the icon is checked separately where it matters.
QStringList MessageTexts(const test::RecordingUserInterface& ui) {
    QStringList texts;
    for (const test::RecordedMessage& message : ui.messages) texts << QString::fromStdString(message.text);
    return texts;
}

// The codes shown before any change: the built-in defaults.
const QStringList kDefaultShown = {"VF", "VFOS", "PF", "PFOS", "DOV", "FPC", "VPK"};

// Taken from the built-in catalogue, so it holds no account series. It matches a fresh store,
// which has no accounts until SetBankAccounts adds some.
QStringList AllCodes() {
    QStringList codes;
    for (const GraphItem& item : SeriesCatalogue::BuiltIn()) codes << QString::fromStdString(item.code);
    return codes;
}

// The list is taken by value, so the caller's constant stays whole. A code that is not in it is
// passed over.
QStringList Without(QStringList codes, const QStringList& removed) {
    for (const QString& code : removed) codes.removeAll(code);
    return codes;
}

// codes in catalogue order.
QStringList InCatalogueOrder(const QStringList& codes) {
    // Walking the catalogue rather than the argument does the sorting: codes appended to
    // kDefaultShown, such as P and OP, are put in their catalogue places. A code given twice comes
    // out once, and one unknown to the built-in catalogue is dropped.
    QStringList ordered;
    for (const QString& code : AllCodes()) {
        if (codes.contains(code)) ordered << code;
    }
    return ordered;
}

// A negative style clears the choice, which a click on an entry would not do. Other styles are
// clicked as a user would; the style number serves as the row, which holds because the list's
// entries run from style 0 to 4.
void SetLineStyle(SeriesParamsDialog& dialog, int style) {
    QListWidget* styles = dialog.LineStyleList();
    if (style < 0) {
        styles->clearSelection();
        return;
    }
    QTest::mouseClick(styles->viewport(), Qt::LeftButton, {}, styles->visualItemRect(styles->item(style)).center());
}

// Callers take the first button found as the up arrow and the second as the down arrow, so the
// order in which the spin creates its buttons matters here.
QList<QToolButton*> Arrows(QWidget* spin) {
    return spin->findChildren<QToolButton*>();
}

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot whose name ends in _data
// supplies the rows for the slot it is named after; the names must therefore stay in step. Each
// test builds the data it needs itself, so none depends on what an earlier one left behind.
class SeriesDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // ShownSeriesDialog
    void ShownDialogListsEverySeriesOnItsSide();
    void ShownDialogButtonsThenOkOrStorno_data();
    void ShownDialogButtonsThenOkOrStorno();
    void ShowShownSeriesDialogReportsAChange_data();
    void ShowShownSeriesDialogReportsAChange();

    // SeriesParamsDialog on its own
    void ParamsDialogOpensWithTheSeries_data();
    void ParamsDialogOpensWithTheSeries();
    void ParamsDialogOkChecksTheFields_data();
    void ParamsDialogOkChecksTheFields();
    void ParamsDialogStornoChecksNothing_data();
    void ParamsDialogStornoChecksNothing();
    void ParamsDialogSamplesFollowTheWidth_data();
    void ParamsDialogSamplesFollowTheWidth();
    void ParamsDialogArrowsStepWithinRange_data();
    void ParamsDialogArrowsStepWithinRange();
    void ParamsDialogColourChooser_data();
    void ParamsDialogColourChooser();
    void ParamsDialogDrawsSwatchAndSamples();

    // EditSeries with the database
    void EditSeriesStoresWhatChanged_data();
    void EditSeriesStoresWhatChanged();
    void ColourChangeAfterNewCoefficientKeepsItsCaption();
    void EditSeriesOutsideTheCatalogueOpensNothing_data();
    void EditSeriesOutsideTheCatalogueOpensNothing();
    void EditSelectedSeriesWithoutARowAsksForOne();
    void ApplySeriesParamsWithoutDatabaseStoresK();

    // LegendDialog
    void LegendListsEverySeries_data();
    void LegendListsEverySeries();
    void LegendVisibleRows_data();
    void LegendVisibleRows();
    void LegendSwatchIsAButton_data();
    void LegendSwatchIsAButton();
    void LegendDrawsSwatchesAndLeavesVanishedRowsBlank();
    void LegendClosesItself_data();
    void LegendClosesItself();
    void LegendEnterKeepsItOpen();
    void LegendEnterEditsTheSelectedSeriesAndShowsItsRow();
    void LegendEditRowTellsWhatChanged_data();
    void LegendEditRowTellsWhatChanged();
    void LegendSwatchClickOpensTheParameters();
};

// ---------------------------------------------------------------------------
// ShownSeriesDialog

void SeriesDialogsTest::ShownDialogListsEverySeriesOnItsSide() {
    TestStore data;
    ShownSeriesDialog dialog(data.store, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Zobrazené údaje"));
    QCOMPARE(Codes(dialog.ShownList()), kDefaultShown);
    QCOMPARE(Codes(dialog.HiddenList()), Without(AllCodes(), kDefaultShown));
    const QListWidgetItem* vf = EntryOf(dialog.ShownList(), QStringLiteral("VF"));
    QVERIFY(vf);
    QCOMPARE(vf->text(), QStringLiteral("VF - Vystavené faktury"));
    // The entry's user data is the series' catalogue index, which ties a line of either list to
    // its series even though its row in the list is a different number.
    QCOMPARE(vf->data(Qt::UserRole).toInt(), data.Index(QStringLiteral("VF")));
    const QListWidgetItem* hc = EntryOf(dialog.HiddenList(), QStringLiteral("HC"));
    QVERIFY(hc);
    QCOMPARE(hc->text(), QStringLiteral("HC - Hotovost celkem"));
    // Index 24 holds because this store has no accounts; an account series would push HC further
    // down.
    QCOMPARE(hc->data(Qt::UserRole).toInt(), 24);
    // In this mode a plain click adds an entry to the selection or takes it out, so several series
    // can be chosen without a modifier key.
    QCOMPARE(dialog.HiddenList()->selectionMode(), QAbstractItemView::MultiSelection);
    QCOMPARE(dialog.ShownList()->selectionMode(), QAbstractItemView::MultiSelection);
}

void SeriesDialogsTest::ShownDialogButtonsThenOkOrStorno_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("select");
    QTest::addColumn<bool>("pressOk");
    // Two expectations are kept apart: what the dialog's list shows before a closing button is
    // pressed, and what the catalogue holds after it. They differ in the Storno rows, where the
    // dialog had moved entries and the catalogue must not have.
    QTest::addColumn<QStringList>("shownInDialog");
    QTest::addColumn<QStringList>("shownAfter");
    QTest::addColumn<bool>("changed");

    const QStringList none;
    QTest::newRow("show all, Storno: nothing changes") << ">>" << none << false << AllCodes() << kDefaultShown << false;
    QTest::newRow("show all, OK") << ">>" << none << true << AllCodes() << AllCodes() << true;
    QTest::newRow("hide all, OK") << "<<" << none << true << none << none << true;
    QTest::newRow("hide all, Storno") << "<<" << none << false << none << kDefaultShown << false;
    // The expected lists are put into catalogue order: a moved series has to appear at its
    // catalogue place among those shown, not at the end of the list.
    QTest::newRow("show two hidden, OK") << ">" << QStringList{"P", "OP"} << true
                                         << InCatalogueOrder(kDefaultShown + QStringList{"P", "OP"})
                                         << InCatalogueOrder(kDefaultShown + QStringList{"P", "OP"}) << true;
    QTest::newRow("hide two shown, OK") << "<" << QStringList{"VF", "FPC"} << true
                                        << Without(kDefaultShown, {"VF", "FPC"})
                                        << Without(kDefaultShown, {"VF", "FPC"}) << true;
    QTest::newRow("hide one shown, Storno")
        << "<" << QStringList{"VPK"} << false << Without(kDefaultShown, {"VPK"}) << kDefaultShown << false;
    // With nothing selected the button moves no entry, and the OK that follows must report no
    // change.
    QTest::newRow("show with nothing selected") << ">" << none << true << kDefaultShown << kDefaultShown << false;
    QTest::newRow("double-click a hidden one, OK")
        << "double-click hidden" << QStringList{"HC"} << true << InCatalogueOrder(kDefaultShown + QStringList{"HC"})
        << InCatalogueOrder(kDefaultShown + QStringList{"HC"}) << true;
    QTest::newRow("double-click a shown one, OK")
        << "double-click shown" << QStringList{"PFOS"} << true << Without(kDefaultShown, {"PFOS"})
        << Without(kDefaultShown, {"PFOS"}) << true;
    // The empty action matches no branch of the test, so OK is pressed on an untouched dialog.
    QTest::newRow("nothing done, OK") << "" << none << true << kDefaultShown << kDefaultShown << false;
}

void SeriesDialogsTest::ShownDialogButtonsThenOkOrStorno() {
    QFETCH(QString, action);
    QFETCH(QStringList, select);
    QFETCH(bool, pressOk);
    QFETCH(QStringList, shownInDialog);
    QFETCH(QStringList, shownAfter);
    QFETCH(bool, changed);

    TestStore data;
    ShownSeriesDialog dialog(data.store, nullptr);
    dialog.show();
    // The clicks below need final positions of lists and buttons, which are there once the window
    // is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    if (action == ">>") {
        QTest::mouseClick(dialog.ShowAllButton(), Qt::LeftButton);
    } else if (action == "<<") {
        QTest::mouseClick(dialog.HideAllButton(), Qt::LeftButton);
    } else if (action == ">") {
        // The clicks add up, as the list allows many selected entries: after "P" and "OP" both are
        // selected when the button is pressed.
        for (const QString& code : select) ClickEntry(dialog.HiddenList(), code);
        QTest::mouseClick(dialog.ShowSelectedButton(), Qt::LeftButton);
    } else if (action == "<") {
        for (const QString& code : select) ClickEntry(dialog.ShownList(), code);
        QTest::mouseClick(dialog.HideSelectedButton(), Qt::LeftButton);
    } else if (action == "double-click hidden") {
        // A double-click moves one entry without a button, so just the first code of the row is
        // used.
        DoubleClickEntry(dialog.HiddenList(), select.front());
    } else if (action == "double-click shown") {
        DoubleClickEntry(dialog.ShownList(), select.front());
    }
    QCOMPARE(Codes(dialog.ShownList()), shownInDialog);
    // Moving an entry must neither lose nor double it: the two lists together hold as many entries
    // as the catalogue has series.
    QCOMPARE(dialog.ShownList()->count() + dialog.HiddenList()->count(), data.store.Catalogue().Count());
    // The catalogue changes only on OK.
    QCOMPARE(data.ShownCodes(), kDefaultShown);

    QTest::mouseClick(pressOk ? dialog.OkButton() : dialog.CancelButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), pressOk ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(data.ShownCodes(), shownAfter);
    // A dialog closed with Storno must say that nothing changed even though its lists were
    // altered, and so must an OK that left the same series shown.
    QCOMPARE(dialog.Changed(), changed);
    QVERIFY(data.ui.messages.empty());
}

void SeriesDialogsTest::ShowShownSeriesDialogReportsAChange_data() {
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<bool>("expected");
    QTest::newRow("show all, OK") << true << true << true;
    QTest::newRow("show all, Storno") << true << false << false;
    QTest::newRow("no change, OK") << false << true << false;
}

void SeriesDialogsTest::ShowShownSeriesDialogReportsAChange() {
    QFETCH(bool, showAll);
    QFETCH(bool, pressOk);
    QFETCH(bool, expected);

    TestStore data;
    // The handler must be in place before the function is called: the call runs the dialog modally
    // and comes back after the handler has pressed a button.
    test::ModalHandler<ShownSeriesDialog> handler([&](ShownSeriesDialog& dialog) {
        if (showAll) QTest::mouseClick(dialog.ShowAllButton(), Qt::LeftButton);
        QTest::mouseClick(pressOk ? dialog.OkButton() : dialog.CancelButton(), Qt::LeftButton);
    });
    QCOMPARE(ShowShownSeriesDialog(data.store, nullptr), expected);
    // Without this check a dialog that did not open could pass the row that expects no change.
    QVERIFY(handler.Ran());
    // The default list is expected unless both conditions hold: everything moved to the shown
    // side, and OK pressed.
    QCOMPARE(data.ShownCodes(), showAll && pressOk ? AllCodes() : kDefaultShown);
}

// ---------------------------------------------------------------------------
// SeriesParamsDialog

void SeriesDialogsTest::ParamsDialogOpensWithTheSeries_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("coefficientShown");
    QTest::newRow("VF") << "VF" << false;
    QTest::newRow("VFOS, dotted") << "VFOS" << false;
    QTest::newRow("HC") << "HC" << false;
    // VPK is the one row that expects the coefficient's controls; the others check that they stay
    // hidden.
    QTest::newRow("VPK") << "VPK" << true;
}

void SeriesDialogsTest::ParamsDialogOpensWithTheSeries() {
    QFETCH(QString, code);
    QFETCH(bool, coefficientShown);

    TestStore data;
    const GraphItem& series = data.Series(code);
    // 73 differs from the store's 100, so the checks below show that the dialog takes k from its
    // argument and not from the store.
    SeriesParamsDialog dialog(series, 73, data.ui, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Parametry zobrazení"));
    QCOMPARE(dialog.CaptionBox()->text(), QString::fromStdString(series.caption));
    QCOMPARE(dialog.CaptionBox()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(dialog.WidthEdit()->text(), QString::number(series.lineWidth));
    // The field is filled even for a series that hides it, so its text alone does not tell whether
    // k can be edited.
    QCOMPARE(dialog.CoefficientEdit()->text(), QStringLiteral("73"));
    // isVisible is false for children of a window not yet shown, which is one reason for the wait
    // above.
    QCOMPARE(dialog.CoefficientEdit()->isVisible(), coefficientShown);
    QCOMPARE(dialog.CoefficientSpin()->isVisible(), coefficientShown);
    QCOMPARE(dialog.PercentLabel()->isVisible(), coefficientShown);
    const int captionRight = dialog.CaptionBox()->geometry().right();
    if (coefficientShown) {
        // With k shown the caption has to end before the coefficient's field, or the two would
        // overlap.
        QVERIFY(captionRight < dialog.CoefficientEdit()->geometry().left());
    } else {
        // Without k the caption spans the form, as far as the colour button.
        QVERIFY(captionRight >= dialog.ColourButton()->geometry().right());
    }

    QListWidget* styles = dialog.LineStyleList();
    QCOMPARE(styles->count(), 5);
    // Row i carries style i in its user data, so a clicked row and the style number it gives are
    // the same.
    for (int i = 0; i < 5; ++i) QCOMPARE(styles->item(i)->data(Qt::UserRole).toInt(), i);
    const QList<QListWidgetItem*> selected = styles->selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.front()->data(Qt::UserRole).toInt(), series.lineStyle);
    // Before any edit the dialog must give back the series it was given, in every field compared.
    // Otherwise an OK without edits would look like a change.
    QCOMPARE(dialog.Series(), series);
    QCOMPARE(dialog.Coefficient(), 73);
}

void SeriesDialogsTest::ParamsDialogOkChecksTheFields_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("coefficientText");
    QTest::addColumn<QString>("widthText");
    QTest::addColumn<int>("style");  // the entry clicked; -1 clears the choice, -2 leaves it
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");  // which control gets the keyboard after a message
    // The last three columns hold the values expected after an accepted OK. For a refused one the
    // test compares style and k with the store's values instead and leaves the width unchecked.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lineStyle");
    QTest::addColumn<int>("coefficient");

    const QString none;
    const QString range15 = QStringLiteral("Zadejte celé číslo mezi 1 a 5.");
    const QString range0100 = QStringLiteral("Zadejte celé číslo mezi 0 a 100.");
    const QString whole = QStringLiteral("Zadejte celé číslo.");
    const QString chooseStyle = QStringLiteral("Vyberte typ čáry!");
    // VF: solid, width 3; VPK: solid, width 2; k starts at 100.
    QTest::newRow("VF: width 4, dashed") << "VF"
                                         << "100"
                                         << "4" << 1 << true << none << none << 4 << 1 << 100;
    QTest::newRow("VF: width 5, dash-dot-dot") << "VF"
                                               << "100"
                                               << "5" << 4 << true << none << none << 5 << 4 << 100;
    QTest::newRow("VF: width 1, dotted") << "VF"
                                         << "100"
                                         << "1" << 2 << true << none << none << 1 << 2 << 100;
    // Blanks round the number are accepted: " 3 " is read as 3.
    QTest::newRow("VF: width with blanks") << "VF"
                                           << "100"
                                           << " 3 " << -2 << true << none << none << 3 << 0 << 100;
    QTest::newRow("VF: width 0") << "VF"
                                 << "100"
                                 << "0" << -2 << false << range15 << "width" << 3 << 0 << 100;
    QTest::newRow("VF: width 6") << "VF"
                                 << "100"
                                 << "6" << -2 << false << range15 << "width" << 3 << 0 << 100;
    // A minus sign still makes a whole number, so -1 is refused for its range, with a different
    // message than text that is no number.
    QTest::newRow("VF: width -1") << "VF"
                                  << "100"
                                  << "-1" << -2 << false << range15 << "width" << 3 << 0 << 100;
    QTest::newRow("VF: width not a number") << "VF"
                                            << "100"
                                            << "abc" << -2 << false << whole << "width" << 3 << 0 << 100;
    QTest::newRow("VF: width empty") << "VF"
                                     << "100"
                                     << "" << -2 << false << whole << "width" << 3 << 0 << 100;
    // 2.5 is refused as not whole, although it lies between 1 and 5.
    QTest::newRow("VF: width 2.5") << "VF"
                                   << "100"
                                   << "2.5" << -2 << false << whole << "width" << 3 << 0 << 100;
    // VF does not show the coefficient, so the text "abc" in its hidden field must neither block
    // OK nor change k.
    QTest::newRow("VF: hidden coefficient is not read") << "VF"
                                                        << "abc"
                                                        << "3" << -2 << true << none << none << 3 << 0 << 100;
    // A missing style is refused at width 1 alone: there the user has to choose. The next two rows
    // show that from width 2 on a missing style passes as solid, style 0.
    QTest::newRow("no style at width 1") << "VF"
                                         << "100"
                                         << "1" << -1 << false << chooseStyle << "styles" << 1 << 0 << 100;
    QTest::newRow("no style at width 2 is solid") << "VF"
                                                  << "100"
                                                  << "2" << -1 << true << none << none << 2 << 0 << 100;
    QTest::newRow("no style at width 5 is solid") << "VF"
                                                  << "100"
                                                  << "5" << -1 << true << none << none << 5 << 0 << 100;
    QTest::newRow("VPK: k 50") << "VPK"
                               << "50"
                               << "2" << -2 << true << none << none << 2 << 0 << 50;
    // The ends of the range belong to it: 0 and 100 are both accepted, while the rows with 101 and
    // -1 fall just outside.
    QTest::newRow("VPK: k 0") << "VPK"
                              << "0"
                              << "2" << -2 << true << none << none << 2 << 0 << 0;
    QTest::newRow("VPK: k 100") << "VPK"
                                << "100"
                                << "2" << -2 << true << none << none << 2 << 0 << 100;
    QTest::newRow("VPK: k 101") << "VPK"
                                << "101"
                                << "2" << -2 << false << range0100 << "coefficient" << 2 << 0 << 100;
    QTest::newRow("VPK: k -1") << "VPK"
                               << "-1"
                               << "2" << -2 << false << range0100 << "coefficient" << 2 << 0 << 100;
    QTest::newRow("VPK: k not a number") << "VPK"
                                         << "půl"
                                         << "2" << -2 << false << whole << "coefficient" << 2 << 0 << 100;
    // Both fields are wrong here, 200 and 9, and the single expected message is about k. This
    // fixes the order of the checks and that the first failure ends them.
    QTest::newRow("VPK: k is checked before the width")
        << "VPK"
        << "200"
        << "9" << -2 << false << range0100 << "coefficient" << 2 << 0 << 100;
    // Three edits in one OK must all arrive: k 35, width 3 and style 2.
    QTest::newRow("VPK: k and width 3, dotted") << "VPK"
                                                << "35"
                                                << "3" << 2 << true << none << none << 3 << 2 << 35;
}

void SeriesDialogsTest::ParamsDialogOkChecksTheFields() {
    QFETCH(QString, code);
    QFETCH(QString, coefficientText);
    QFETCH(QString, widthText);
    QFETCH(int, style);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(int, width);
    QFETCH(int, lineStyle);
    QFETCH(int, coefficient);

    TestStore data;
    SeriesParamsDialog dialog(data.Series(code), data.store.Coefficient(), data.ui, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // setText puts in the text in one step, so invalid text reaches the field just as valid text
    // does and it is up to OK to judge it.
    dialog.CoefficientEdit()->setText(coefficientText);
    dialog.WidthEdit()->setText(widthText);
    // -2 leaves the style the dialog opened with; -1 goes on to SetLineStyle, which clears it.
    if (style != -2) SetLineStyle(dialog, style);

    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);

    QCOMPARE(dialog.isVisible(), !accepted);
    // A dialog that is still open also gives Rejected, since that is a QDialog's result until it
    // is accepted. The visibility check above is what tells a refused OK from a closed dialog.
    QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (message.isEmpty()) {
        QCOMPARE(MessageTexts(data.ui), QStringList());
    } else {
        // Comparing with a list of one text also proves that one attempt brings one message, not
        // one for each wrong field.
        QCOMPARE(MessageTexts(data.ui), QStringList{message});
        QCOMPARE(data.ui.messages.front().icon, MessageIcon::Exclamation);
        QWidget* expectedFocus = focus == "width"         ? static_cast<QWidget*>(dialog.WidthEdit())
                                 : focus == "coefficient" ? static_cast<QWidget*>(dialog.CoefficientEdit())
                                                          : static_cast<QWidget*>(dialog.LineStyleList());
        // focusWidget names the control that has the focus within the dialog, so the check does
        // not need the window to be the active one.
        QCOMPARE(dialog.focusWidget(), expectedFocus);
    }
    if (accepted) {
        QCOMPARE(dialog.Series().lineWidth, width);
        QCOMPARE(dialog.Series().lineStyle, lineStyle);
        QCOMPARE(dialog.Coefficient(), coefficient);
    } else {
        // A refused OK must leave k and the style as they were. A caller that reads them
        // afterwards then finds no half-accepted input.
        QCOMPARE(dialog.Coefficient(), data.store.Coefficient());
        QCOMPARE(dialog.Series().lineStyle, data.Series(code).lineStyle);
    }
    // Whatever the dialog did, the catalogue is not its to change.
    QCOMPARE(data.Series(code), SeriesCatalogue::BuiltIn()[static_cast<std::size_t>(data.Index(code))]);
}

void SeriesDialogsTest::ParamsDialogStornoChecksNothing_data() {
    QTest::addColumn<QString>("coefficientText");
    QTest::addColumn<QString>("widthText");
    QTest::addColumn<bool>("clearStyle");
    // Valid input is tried too: Storno has to throw away a good 10 just as it ignores a bad 500.
    QTest::newRow("valid values") << "10"
                                  << "4" << false;
    QTest::newRow("k out of range") << "500"
                                    << "2" << false;
    QTest::newRow("width not a number") << "50"
                                        << "x" << false;
    QTest::newRow("no style at width 1") << "50"
                                         << "1" << true;
}

void SeriesDialogsTest::ParamsDialogStornoChecksNothing() {
    QFETCH(QString, coefficientText);
    QFETCH(QString, widthText);
    QFETCH(bool, clearStyle);

    TestStore data;
    // VPK is used because its coefficient field is shown; with another series a wrong k would not
    // be checked on OK either, and the test would prove less.
    SeriesParamsDialog dialog(data.Series(QStringLiteral("VPK")), 100, data.ui, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.CoefficientEdit()->setText(coefficientText);
    dialog.WidthEdit()->setText(widthText);
    if (clearStyle) dialog.LineStyleList()->clearSelection();
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Coefficient stays at the 100 the dialog was opened with, whatever the field says, and no
    // message is expected even for text that OK would refuse.
    QCOMPARE(dialog.Coefficient(), 100);
    QVERIFY(data.ui.messages.empty());
}

void SeriesDialogsTest::ParamsDialogSamplesFollowTheWidth_data() {
    // The texts are typed one after the other, each replacing the one before. A row can thus set a
    // valid width first and then show what a bad one does to it.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("sampleWidth");
    QTest::newRow("a valid width") << QStringList{"4"} << 4;
    QTest::newRow("the last valid width") << QStringList{"2", "5"} << 5;
    // 7 is above 5, so the samples stay at the 2 typed before it and do not go back to the series'
    // own 3.
    QTest::newRow("out of range keeps the last valid") << QStringList{"2", "7"} << 2;
    QTest::newRow("emptied keeps the last valid") << QStringList{"4", ""} << 4;
    // No valid width has been typed yet, so VF's own 3 stays.
    QTest::newRow("not a number keeps the series' width") << QStringList{"x"} << 3;
}

void SeriesDialogsTest::ParamsDialogSamplesFollowTheWidth() {
    QFETCH(QStringList, typed);
    QFETCH(int, sampleWidth);

    TestStore data;
    SeriesParamsDialog dialog(data.Series(QStringLiteral("VF")), 100, data.ui, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const QString& text : typed) {
        // Selecting all makes the next key replace the old text; otherwise "5" typed after "2"
        // would give "25".
        dialog.WidthEdit()->selectAll();
        if (text.isEmpty()) {
            // Emptying needs a key of its own: typing an empty text sends no key and would leave
            // the old number there.
            QTest::keyClick(dialog.WidthEdit(), Qt::Key_Backspace);
        } else {
            QTest::keyClicks(dialog.WidthEdit(), text);
        }
    }
    // The width is read while the dialog is still open and OK has not been pressed: it follows the
    // typing at once, and wrong text brings no message at this point.
    QCOMPARE(dialog.Series().lineWidth, sampleWidth);
    QVERIFY(data.ui.messages.empty());
}

void SeriesDialogsTest::ParamsDialogArrowsStepWithinRange_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("how");  // "key" or "button"
    QTest::addColumn<int>("steps");    // positive up, negative down
    QTest::addColumn<QString>("expected");

    QTest::newRow("width up by key") << "width"
                                     << "1"
                                     << "key" << 2 << "3";
    // Three steps up from 4 end at 5: the first reaches the limit and the other two have no
    // effect.
    QTest::newRow("width up stops at 5") << "width"
                                         << "4"
                                         << "key" << 3 << "5";
    QTest::newRow("width down stops at 1") << "width"
                                           << "2"
                                           << "button" << -4 << "1";
    QTest::newRow("width up by button") << "width"
                                        << "3"
                                        << "button" << 1 << "4";
    // "x" is no number, so the step starts from VPK's width 2, the last number known, and gives 3.
    QTest::newRow("width from no number starts at the last") << "width"
                                                             << "x"
                                                             << "key" << 1 << "3";
    QTest::newRow("k down by key") << "coefficient"
                                   << "50"
                                   << "key" << -3 << "47";
    QTest::newRow("k up stops at 100") << "coefficient"
                                       << "99"
                                       << "button" << 5 << "100";
    QTest::newRow("k down stops at 0") << "coefficient"
                                       << "1"
                                       << "key" << -2 << "0";
    // One step down from 250 must give 99, one below the top of the range, and not 249.
    QTest::newRow("k above the range comes back into it") << "coefficient"
                                                          << "250"
                                                          << "key" << -1 << "99";
}

void SeriesDialogsTest::ParamsDialogArrowsStepWithinRange() {
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(QString, how);
    QFETCH(int, steps);
    QFETCH(QString, expected);

    TestStore data;
    SeriesParamsDialog dialog(data.Series(QStringLiteral("VPK")), 100, data.ui, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // VPK's width is 2 and k is 100 when the dialog opens: the last numbers
    // the arrows know before the start text is typed.
    QLineEdit* edit = field == "width" ? dialog.WidthEdit() : dialog.CoefficientEdit();
    QWidget* spin = field == "width" ? dialog.WidthSpin() : dialog.CoefficientSpin();
    // The start text goes in through setText and may lie outside the range or be no number; the
    // first step has to cope with that.
    edit->setText(start);
    const QList<QToolButton*> arrows = Arrows(spin);
    QCOMPARE(arrows.size(), 2);
    for (int i = 0; i < std::abs(steps); ++i) {
        if (how == "key") {
            // The arrow keys go to the text field itself, while the mouse clicks go to the buttons
            // of the spin beside it. Both ways have to follow the same limits.
            QTest::keyClick(edit, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        } else {
            QTest::mouseClick(steps > 0 ? arrows[0] : arrows[1], Qt::LeftButton);
        }
    }
    QCOMPARE(edit->text(), expected);
}

void SeriesDialogsTest::ParamsDialogColourChooser_data() {
    QTest::addColumn<QString>("how");  // what opens the chooser
    QTest::addColumn<bool>("chooseOk");
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<uint>("expected");  // 0x00RRGGBB

    // VF is 0x00C000 (green).
    QTest::newRow("button, OK with blue") << "button" << true << QColor(0, 0, 255) << 0x0000FFu;
    QTest::newRow("swatch, OK with red") << "swatch" << true << QColor(255, 0, 0) << 0xFF0000u;
    // All three channels differ, so an exchange of red and blue, which would give 0x563412, shows
    // up here. The pure colours would reveal it as well, but not a mistake that touches green.
    QTest::newRow("swatch, OK with a mixed colour") << "swatch" << true << QColor(0x12, 0x34, 0x56) << 0x123456u;
    // The test sets red in the chooser before it cancels, so the green that remains proves that
    // Storno drops a colour already picked.
    QTest::newRow("button, Storno") << "button" << false << QColor(255, 0, 0) << 0x00C000u;
    QTest::newRow("button, OK with the same colour") << "button" << true << QColor(0, 0xC0, 0) << 0x00C000u;
}

void SeriesDialogsTest::ParamsDialogColourChooser() {
    QFETCH(QString, how);
    QFETCH(bool, chooseOk);
    QFETCH(QColor, chosen);
    QFETCH(uint, expected);

    TestStore data;
    SeriesParamsDialog dialog(data.Series(QStringLiteral("VF")), 100, data.ui, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QColor preset;
    // The handler is made before the click, because the chooser is modal: the click does not
    // return until the chooser has been closed.
    test::ModalHandler<QColorDialog> handler([&](QColorDialog& chooser) {
        // The colour the chooser opens with is noted before another is set. The check below
        // expects it to be the series' own green.
        preset = chooser.currentColor();
        chooser.setCurrentColor(chosen);
        if (chooseOk) {
            chooser.accept();
        } else {
            chooser.reject();
        }
    });
    QTest::mouseClick(how == "button" ? static_cast<QWidget*>(dialog.ColourButton()) : dialog.Swatch(), Qt::LeftButton);
    QVERIFY(handler.Ran());
    QCOMPARE(preset, QColor(0, 0xC0, 0));
    QCOMPARE(dialog.Series().colour, Colour{expected});
    // Ending the chooser, by OK or Storno, must not end the parameters dialog behind it.
    QVERIFY(dialog.isVisible());
}

void SeriesDialogsTest::ParamsDialogDrawsSwatchAndSamples() {
    TestStore data;
    GraphItem series = data.Series(QStringLiteral("PF"));  // red, solid, width 3
    // The dashed style is set so that the solid entry is left unselected: one picture then shows a
    // sample on the plain background and one on the highlight.
    series.lineStyle = 1;
    SeriesParamsDialog dialog(series, 100, data.ui, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const QImage swatch = dialog.Swatch()->grab().toImage();
    QCOMPARE(swatch.pixelColor(swatch.rect().center()), QColor(255, 0, 0));

    // The solid entry is not selected, so its sample lies on the window colour.
    QListWidget* styles = dialog.LineStyleList();
    // The viewport is grabbed and not the whole list, because the entries' rectangles count from
    // the viewport's corner; the frame would shift each pixel looked up.
    const QImage list = styles->viewport()->grab().toImage();
    const QRect solid = styles->visualItemRect(styles->item(0));
    const int middle = solid.top() + solid.height() / 2;
    QCOMPARE(list.pixelColor(solid.center().x(), middle), QColor(255, 0, 0));
    QCOMPARE(list.pixelColor(solid.left() + 1, middle), styles->palette().color(QPalette::Base));
    QCOMPARE(list.pixelColor(solid.center().x(), solid.top() + 1), styles->palette().color(QPalette::Base));
    // The dashed entry is selected: its sample lies on the highlight.
    const QRect dashed = styles->visualItemRect(styles->item(1));
    // Two pixels in from the left lies before the dashed line begins, so a gap between dashes
    // cannot be what is seen there.
    QCOMPARE(list.pixelColor(dashed.left() + 2, dashed.top() + dashed.height() / 2),
             styles->palette().color(QPalette::Highlight));
}

// ---------------------------------------------------------------------------
// EditSeries with the database

void SeriesDialogsTest::EditSeriesStoresWhatChanged_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("change");  // "k", "width", "style", "colour" or "" for none
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("coefficientChanged");
    QTest::addColumn<int>("coefficient");
    QTest::addColumn<QString>("vpkCaption");
    // The rows of the free money with the coefficient after the edit, in the form TotalRows gives
    // them.
    QTest::addColumn<QStringList>("coefficientRows");

    // Each row is the day's free money plus k per cent of that day's expected incomes. At 100 this
    // is 1000 + 300 = 1300 and 700 + 500 = 1200; the incomes of 1 March do not carry over to 5
    // March.
    const QStringList k100 = {"2024-03-01 13000000", "2024-03-05 12000000"};
    // Half of the incomes: 1000 + 150 = 1150 and 700 + 250 = 950.
    const QStringList k50 = {"2024-03-01 11500000", "2024-03-05 9500000"};
    const QStringList k0 = {"2024-03-01 10000000", "2024-03-05 7000000"};
    // 33 per cent of 300 is 99 and of 500 is 165, giving 1099 and 865.
    const QStringList k33 = {"2024-03-01 10990000", "2024-03-05 8650000"};
    QTest::newRow("VPK: k 100 to 50") << "VPK"
                                      << "k"
                                      << "50" << true << true << true << true << 50
                                      << "Volné peníze s koeficientem 50 %" << k50;
    QTest::newRow("VPK: k 100 to 0") << "VPK"
                                     << "k"
                                     << "0" << true << true << true << true << 0 << "Volné peníze s koeficientem 0 %"
                                     << k0;
    QTest::newRow("VPK: k 100 to 33") << "VPK"
                                      << "k"
                                      << "33" << true << true << true << true << 33
                                      << "Volné peníze s koeficientem 33 %" << k33;
    // Storno leaves the caption without a percentage, as the built-in catalogue has it: the
    // percentage appears with the first new k, not with the opening of the dialog.
    QTest::newRow("VPK: k 50, Storno") << "VPK"
                                       << "k"
                                       << "50" << false << false << false << false << 100 << kBareVpkCaption << k100;
    QTest::newRow("VPK: nothing changed, OK") << "VPK"
                                              << ""
                                              << "" << true << true << false << false << 100 << kBareVpkCaption << k100;
    // Typing the same 100 again is no change: no rebuild, and the caption does not gain "100 %".
    QTest::newRow("VPK: k typed as it was, OK")
        << "VPK"
        << "k"
        << "100" << true << true << false << false << 100 << kBareVpkCaption << k100;
    // A new width on VPK itself must not count as a new coefficient, although both are edited in
    // the same dialog.
    QTest::newRow("VPK: only the width") << "VPK"
                                         << "width"
                                         << "4" << true << true << true << false << 100 << kBareVpkCaption << k100;
    QTest::newRow("VPK: only the colour")
        << "VPK"
        << "colour"
        << "#0000ff" << true << true << true << false << 100 << kBareVpkCaption << k100;
    QTest::newRow("VF: width") << "VF"
                               << "width"
                               << "4" << true << true << true << false << 100 << kBareVpkCaption << k100;
    QTest::newRow("VF: line style") << "VF"
                                    << "style"
                                    << "3" << true << true << true << false << 100 << kBareVpkCaption << k100;
    QTest::newRow("VF: colour") << "VF"
                                << "colour"
                                << "#123456" << true << true << true << false << 100 << kBareVpkCaption << k100;
    QTest::newRow("VF: width, Storno") << "VF"
                                       << "width"
                                       << "4" << false << false << false << false << 100 << kBareVpkCaption << k100;
    QTest::newRow("HC: nothing changed, OK") << "HC"
                                             << ""
                                             << "" << true << true << false << false << 100 << kBareVpkCaption << k100;
}

void SeriesDialogsTest::EditSeriesStoresWhatChanged() {
    QFETCH(QString, code);
    QFETCH(QString, change);
    QFETCH(QString, value);
    QFETCH(bool, pressOk);
    QFETCH(bool, accepted);
    QFETCH(bool, changed);
    QFETCH(bool, coefficientChanged);
    QFETCH(int, coefficient);
    QFETCH(QString, vpkCaption);
    QFETCH(QStringList, coefficientRows);

    TestStore data;
    const int index = data.Index(code);
    // A copy, because EditSeries changes the catalogue entry and the comparison at the end needs
    // the old values.
    const GraphItem before = data.Series(code);
    QString captionSeen;
    bool coefficientShown = false;
    test::ModalHandler<SeriesParamsDialog> handler([&](SeriesParamsDialog& dialog) {
        // The dialog exists only while EditSeries runs, so what is to be checked of it is noted
        // here and compared after the call.
        captionSeen = dialog.CaptionBox()->text();
        coefficientShown = dialog.CoefficientEdit()->isVisible();
        if (change == "k") dialog.CoefficientEdit()->setText(value);
        if (change == "width") dialog.WidthEdit()->setText(value);
        if (change == "style") SetLineStyle(dialog, value.toInt());
        if (change == "colour") {
            // A second handler inside the first, since the colour chooser is modal on top of the
            // modal parameters dialog. It is made before the click that opens the chooser and ends
            // with this block.
            test::ModalHandler<QColorDialog> chooser([&](QColorDialog& colours) {
                colours.setCurrentColor(QColor(value));
                colours.accept();
            });
            QTest::mouseClick(dialog.ColourButton(), Qt::LeftButton);
        }
        QTest::mouseClick(pressOk ? dialog.OkButton() : dialog.CancelButton(), Qt::LeftButton);
    });
    // Blocks until the handler above has closed the dialog.
    const EditSeriesResult result = EditSeries(data.store, index, nullptr);
    QVERIFY(handler.Ran());

    QCOMPARE(result.accepted, accepted);
    QCOMPARE(result.changed, changed);
    QCOMPARE(result.coefficientChanged, coefficientChanged);
    QCOMPARE(coefficientShown, code == "VPK");
    // VPK shows the bare caption even in the rows that set a new k: the caption is noted on
    // opening, before the change is stored.
    QCOMPARE(captionSeen, code == "VPK" ? kBareVpkCaption : QString::fromStdString(before.caption));
    QCOMPARE(data.store.Coefficient(), coefficient);
    QCOMPARE(QString::fromStdString(data.Series(QStringLiteral("VPK")).caption), vpkCaption);
    QCOMPARE(data.TotalRows(sum_type::kFreeMoneyWithCoefficient), coefficientRows);
    // Only a new k rebuilds anything.
    QCOMPARE(!data.ui.progress.empty(), coefficientChanged);
    QVERIFY(data.ui.messages.empty());

    const GraphItem& after = data.Series(code);
    // The expected series is the old one with the single edited field replaced. Comparing whole
    // series then also shows that no other field moved.
    GraphItem expected = before;
    if (changed && change == "width") expected.lineWidth = value.toInt();
    if (changed && change == "style") expected.lineStyle = value.toInt();
    if (changed && change == "colour") expected.colour = FromQColor(QColor(value));
    // A new k renames the series as well, so for VPK the caption has to be part of the expected
    // change.
    if (coefficientChanged) expected.caption = vpkCaption.toStdString();
    QCOMPARE(after, expected);
}

void SeriesDialogsTest::ColourChangeAfterNewCoefficientKeepsItsCaption() {
    TestStore data;
    const int vpk = data.Index(QStringLiteral("VPK"));
    // This copy is taken before k changes, so it carries the bare caption throughout the test,
    // also into the second call.
    GraphItem edited = data.Series(QStringLiteral("VPK"));
    EditSeriesResult result = ApplySeriesParams(data.store, vpk, edited, 60);
    QVERIFY(result.coefficientChanged);
    QCOMPARE(QString::fromStdString(data.Series(QStringLiteral("VPK")).caption),
             QStringLiteral("Volné peníze s koeficientem 60 %"));

    // The first call has rebuilt the rows and reported progress; without clearing it the check
    // after the second call would see the old report.
    data.ui.progress.clear();
    edited.colour = 0x123456;
    // k is 60 both before and now, so just the colour differs. The outdated caption in edited must
    // not overwrite the one with "60 %" in the catalogue.
    result = ApplySeriesParams(data.store, vpk, edited, 60);
    QVERIFY(result.changed);
    QVERIFY(!result.coefficientChanged);
    QVERIFY(data.ui.progress.empty());
    QCOMPARE(data.Series(QStringLiteral("VPK")).colour, Colour{0x123456});
    QCOMPARE(QString::fromStdString(data.Series(QStringLiteral("VPK")).caption),
             QStringLiteral("Volné peníze s koeficientem 60 %"));
    QCOMPARE(data.store.Coefficient(), 60);
}

void SeriesDialogsTest::EditSeriesOutsideTheCatalogueOpensNothing_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    // Without accounts the catalogue has 25 series, 0 to 24, so 25 is the first index outside it.
    QTest::newRow("one past the last") << 25;
    QTest::newRow("far beyond") << 1000;
}

void SeriesDialogsTest::EditSeriesOutsideTheCatalogueOpensNothing() {
    QFETCH(int, index);
    TestStore data;
    // Waits for any QDialog, not just the parameters dialog, so that whatever window might open is
    // noticed and closed rather than blocking the test.
    test::ModalHandler<QDialog> handler([](QDialog& dialog) { dialog.reject(); });
    const EditSeriesResult result = EditSeries(data.store, index, nullptr);
    // Let the handler look for a dialog for a while: there must be none.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    QVERIFY(!handler.Ran());
    QVERIFY(!result.accepted);
    QVERIFY(!result.changed);
    QVERIFY(!result.coefficientChanged);
    QVERIFY(data.ui.messages.empty());
    // An index outside the catalogue must leave k alone too.
    QCOMPARE(data.store.Coefficient(), 100);
}

void SeriesDialogsTest::EditSelectedSeriesWithoutARowAsksForOne() {
    TestStore data;
    // -1 stands for no selected row: the user is told to pick one and no dialog opens.
    const EditSeriesResult result = EditSelectedSeries(data.store, -1, nullptr);
    QVERIFY(!result.accepted);
    QCOMPARE(MessageTexts(data.ui), QStringList{QStringLiteral("Klikněte na položce, kterou chcete změnit!")});
    QCOMPARE(data.ui.messages.front().icon, MessageIcon::Exclamation);

    // The earlier message is cleared so that the last check speaks for the second call alone.
    data.ui.messages.clear();
    test::ModalHandler<SeriesParamsDialog> handler([](SeriesParamsDialog& dialog) { dialog.reject(); });
    // With a valid row the same function opens the parameters dialog and brings no message.
    EditSelectedSeries(data.store, data.Index(QStringLiteral("VF")), nullptr);
    QVERIFY(handler.Ran());
    QVERIFY(data.ui.messages.empty());
}

void SeriesDialogsTest::ApplySeriesParamsWithoutDatabaseStoresK() {
    test::RecordingUserInterface ui;
    test::TempFolder folder;
    // OpenDatabase is not called on this store, so there is nothing to rebuild from.
    DataStore store(folder.Path(), ui);
    // The series is found by type and kind here, as the code lookup belongs to TestStore, which
    // this test does not use.
    const int vpk = store.Catalogue().FindSeries(sum_type::kFreeMoneyWithCoefficient, series_kind::kWhole);
    const EditSeriesResult result = ApplySeriesParams(store, vpk, store.Catalogue().At(vpk), 20);
    // k counts as changed and the caption takes it up even though no row could be rebuilt; the
    // empty progress shows that no rebuild was started.
    QVERIFY(result.coefficientChanged);
    QCOMPARE(store.Coefficient(), 20);
    QCOMPARE(store.Catalogue().At(vpk).caption, std::string("Volné peníze s koeficientem 20 %"));
    QVERIFY(ui.progress.empty());
    QVERIFY(ui.messages.empty());
}

// ---------------------------------------------------------------------------
// LegendDialog

void SeriesDialogsTest::LegendListsEverySeries_data() {
    QTest::addColumn<QStringList>("accounts");
    QTest::newRow("built-in series only") << QStringList();
    // The accounts are given as B2, A1 while the list is expected to show A1 first, so the row
    // also checks that the order does not come from the order of insertion.
    QTest::newRow("two bank accounts") << QStringList{"B2", "A1"};
}

void SeriesDialogsTest::LegendListsEverySeries() {
    QFETCH(QStringList, accounts);
    TestStore data;
    std::vector<std::string> codes;
    for (const QString& account : accounts) codes.push_back(account.toStdString());
    data.SetBankAccounts(codes);

    QMainWindow owner;
    owner.resize(800, 600);
    owner.show();
    // The legend deletes itself when it is closed, and a QPointer turns null then, where a plain
    // pointer would dangle.
    QPointer<LegendDialog> legend = new LegendDialog(data.store, &owner);
    legend->show();
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    QCOMPARE(legend->windowTitle(), QStringLiteral("Legenda & parametry zobrazení"));
    QVERIFY(legend->windowFlags() & Qt::Tool);
    QVERIFY(!legend->isModal());

    LegendList* list = legend->List();
    const SeriesCatalogue& catalogue = data.store.Catalogue();
    QCOMPARE(list->topLevelItemCount(), catalogue.Count());
    QCOMPARE(catalogue.Count(), 25 + static_cast<int>(accounts.size()));
    for (int i = 0; i < catalogue.Count(); ++i) {
        QCOMPARE(list->topLevelItem(i)->text(1), QString::fromStdString(catalogue.At(i).code));
        QCOMPARE(list->topLevelItem(i)->text(2), QString::fromStdString(catalogue.At(i).caption));
    }
    if (!accounts.isEmpty()) {
        // The accounts take rows 24 and 25; HC follows them at 26.
        QCOMPARE(list->topLevelItem(24)->text(1), QStringLiteral("A1"));
        QCOMPARE(list->topLevelItem(25)->text(1), QStringLiteral("B2"));
    }
    QCOMPARE(list->headerItem()->text(0), QString());
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("Zkratka"));
    QCOMPARE(list->headerItem()->text(2), QStringLiteral("Popis"));
    QVERIFY(!list->header()->sectionsClickable());
    QCOMPARE(list->columnWidth(0), 20);
    QCOMPARE(list->columnWidth(1), 60);
    // The viewport's width already leaves out the frame and the scroll bar. Of the 82 pixels kept
    // back, 80 are the two columns before it and 2 stay free at the edge.
    QCOMPARE(list->columnWidth(2), list->viewport()->width() - 82);

    // More than twenty series: twenty rows show and the list scrolls.
    const int rowHeight = list->RowHeight();
    QCOMPARE(list->visualItemRect(list->topLevelItem(0)).height(), rowHeight);
    // The viewport does not include the header, so its height is a whole number of rows and no row
    // is cut off at the bottom.
    QCOMPARE(list->viewport()->height(), 20 * rowHeight);
    // Even without accounts 25 rows stand against 20 places, so the bar has somewhere to go in
    // both rows of the table.
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    // Deleting the legend here takes it from its owner, so the owner's own destruction does not
    // meet it again.
    delete legend;
}

void SeriesDialogsTest::LegendVisibleRows_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("8 series") << 8 << 8;
    QTest::newRow("20 series") << 20 << 20;
    // 20 and 21 enclose the limit: the first still shows all its rows, the second is the first
    // count that scrolls.
    QTest::newRow("21 series") << 21 << 20;
    QTest::newRow("25 series") << 25 << 20;
}

void SeriesDialogsTest::LegendVisibleRows() {
    QFETCH(int, count);
    QFETCH(int, rows);
    QCOMPARE(LegendDialog::VisibleRows(count), rows);
}

void SeriesDialogsTest::LegendSwatchIsAButton_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("where");  // the cell pressed: "swatch", "code" or "caption"
    QTest::addColumn<QString>("path");   // "click", "out", "out and back", "double-click"
    // The rows for which editing is requested, in order. A list rather than a flag, so a request
    // made twice would be seen.
    QTest::addColumn<QList<int>>("requests");
    QTest::addColumn<int>("selected");  // the selected row afterwards, -1 none

    QTest::newRow("click a swatch") << 3 << "swatch"
                                    << "click" << QList<int>{3} << -1;
    // Releasing outside the swatch cancels the press, as with a push button. No row gets selected
    // either, since the press did not reach the tree.
    QTest::newRow("press a swatch, leave it, release") << 5 << "swatch"
                                                       << "out" << QList<int>{} << -1;
    QTest::newRow("press a swatch, leave and come back") << 0 << "swatch"
                                                         << "out and back" << QList<int>{0} << -1;
    // The request comes from the first release; the double-click that follows on the swatch is
    // swallowed, so the list holds one 6 and not two.
    QTest::newRow("double-click a swatch edits once") << 6 << "swatch"
                                                      << "double-click" << QList<int>{6} << -1;
    QTest::newRow("click a code selects the row") << 4 << "code"
                                                  << "click" << QList<int>{} << 4;
    // Outside the swatch the first click selects the row and the double-click asks for the
    // editing, so both columns name row 7.
    QTest::newRow("double-click a caption") << 7 << "caption"
                                            << "double-click" << QList<int>{7} << 7;
    QTest::newRow("double-click a code") << 10 << "code"
                                         << "double-click" << QList<int>{10} << 10;
}

void SeriesDialogsTest::LegendSwatchIsAButton() {
    QFETCH(int, row);
    QFETCH(QString, where);
    QFETCH(QString, path);
    QFETCH(QList<int>, requests);
    QFETCH(int, selected);

    TestStore data;
    QMainWindow owner;
    owner.show();
    QPointer<LegendDialog> legend = new LegendDialog(data.store, &owner);
    legend->show();
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    LegendList* list = legend->List();
    QWidget* viewport = list->viewport();
    // The spy listens to the list itself, whose signal comes at once; the legend's answer to it is
    // queued and dealt with at the end.
    QSignalSpy spy(list, &LegendList::EditRequested);

    const QRect swatch = list->SwatchRect(row);
    QVERIFY(!swatch.isEmpty());
    QPoint point = swatch.center();
    // Ten pixels into the cell, at the height of the swatch's centre: the same row, but clear of
    // the button.
    if (where == "code") point.setX(list->columnViewportPosition(1) + 10);
    if (where == "caption") point.setX(list->columnViewportPosition(2) + 10);

    if (path == "double-click") {
        DoubleClick(viewport, point);
    } else if (path == "click") {
        QTest::mousePress(viewport, Qt::LeftButton, {}, point);
        // Checked between press and release, as the held state is gone after the release. A press
        // on the code or the caption must not start it.
        QCOMPARE(list->PressedRow(), where == "swatch" ? row : -1);
        QCOMPARE(list->SwatchPressed(), where == "swatch");
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
    } else {
        QTest::mousePress(viewport, Qt::LeftButton, {}, point);
        const QPoint outside(list->columnViewportPosition(2) + 10, point.y());
        // The move is sent straight to the viewport with the left button given as held, which is
        // what a drag looks like to the list.
        QMouseEvent leave(QEvent::MouseMove, outside, viewport->mapToGlobal(outside), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &leave);
        // The press still belongs to its row while the pointer is away; just the sunken look is
        // gone, so coming back can restore it.
        QCOMPARE(list->PressedRow(), row);
        QVERIFY(!list->SwatchPressed());
        QPoint release = outside;
        if (path == "out and back") {
            QMouseEvent back(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &back);
            QVERIFY(list->SwatchPressed());
            // Released on the swatch again, so this path has to count as a click, unlike the one
            // that ends outside.
            release = point;
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, release);
    }
    QCOMPARE(list->PressedRow(), -1);
    QVERIFY(!list->SwatchPressed());

    QList<int> seen;
    for (const QList<QVariant>& arguments : spy) seen << arguments.at(0).toInt();
    QCOMPARE(seen, requests);
    const QList<QTreeWidgetItem*> selection = list->selectedItems();
    // At most one row can be selected, so the first entry of the selection is enough.
    QCOMPARE(selection.isEmpty() ? -1 : list->indexOfTopLevelItem(selection.front()), selected);

    // The legend edits through a posted request; throw it away unanswered.
    test::ModalHandler<SeriesParamsDialog> handler([](SeriesParamsDialog& dialog) { dialog.reject(); });
    // The legend is connected to the list through a queued connection, so a request waits as a
    // MetaCall event until it is delivered here.
    QCoreApplication::sendPostedEvents(legend, QEvent::MetaCall);
    // The dialog must open exactly in the rows that expect a request, which also proves that the
    // signal reaches the legend.
    QCOMPARE(handler.Ran(), !requests.isEmpty());
    delete legend;
}

void SeriesDialogsTest::LegendDrawsSwatchesAndLeavesVanishedRowsBlank() {
    TestStore data;
    // Two accounts make 27 series, so the legend is filled with rows 0 to 26.
    data.SetBankAccounts({"A1", "B2"});
    QMainWindow owner;
    owner.show();
    QPointer<LegendDialog> legend = new LegendDialog(data.store, &owner);
    legend->show();
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    LegendList* list = legend->List();
    const QColor face = list->palette().color(QPalette::Button);

    QImage image = list->viewport()->grab().toImage();
    // VF is green 0x00C000, V red 0xFF0000; the button frame lies on the face.
    QCOMPARE(image.pixelColor(list->SwatchRect(1).center()), QColor(0, 0xC0, 0));
    QCOMPARE(image.pixelColor(list->SwatchRect(10).center()), QColor(255, 0, 0));
    const QRect first = list->SwatchRect(0);
    QVERIFY(image.pixelColor(first.center()) != face);
    // Two pixels from the edge lies within the 4-pixel inset, where the button's edge and face are
    // drawn and not the series' colour.
    QVERIFY(image.pixelColor(first.left() + 2, first.center().y()) != QColor(0, 0xC0, 0));

    // The accounts vanish: the catalogue shrinks to 25 and the legend's last
    // two rows have no series any more.
    data.SetBankAccounts({});
    QCOMPARE(data.store.Catalogue().Count(), 25);
    // The row must be in view before it is grabbed, and SwatchRect is asked afterwards because its
    // answer changes with the scrolling.
    list->scrollToItem(list->topLevelItem(26));
    image = list->viewport()->grab().toImage();
    const QRect lastRow = list->SwatchRect(26);
    QCOMPARE(image.pixelColor(lastRow.center()), face);
    const QRect caption(list->columnViewportPosition(2), lastRow.top(), list->columnWidth(2), lastRow.height());
    // Every third pixel along the middle of the caption cell is looked at: letters left over from
    // the vanished series would break the plain face.
    for (int x = caption.left(); x < caption.right(); x += 3) {
        QCOMPARE(image.pixelColor(x, caption.center().y()), face);
    }
    // HC (black) is now series 24, and row 24 shows it.
    QCOMPARE(image.pixelColor(list->SwatchRect(24).center()), QColor(0, 0, 0));
    delete legend;
}

void SeriesDialogsTest::LegendClosesItself_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape in the list") << "escape list";
    QTest::newRow("Escape in the window") << "escape window";
    QTest::newRow("close box") << "close";
}

void SeriesDialogsTest::LegendClosesItself() {
    QFETCH(QString, how);
    TestStore data;
    QMainWindow owner;
    owner.show();
    QPointer<LegendDialog> legend = new LegendDialog(data.store, &owner);
    legend->show();
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    if (how == "escape list") {
        // The key goes to the list and not to the dialog, which tests that the list passes Escape
        // on to the window around it.
        QTest::keyClick(legend->List(), Qt::Key_Escape);
    } else if (how == "escape window") {
        QTest::keyClick(legend.data(), Qt::Key_Escape);
    } else {
        QVERIFY(legend->close());
    }
    // A window that deletes itself on closing does so through a posted event. No event loop is
    // running in the test to carry it out, so it is delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(legend.isNull());
}

void SeriesDialogsTest::LegendEnterKeepsItOpen() {
    TestStore data;
    QMainWindow owner;
    owner.show();
    QPointer<LegendDialog> legend = new LegendDialog(data.store, &owner);
    legend->show();
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    // The legend is made active first, so that the main window becoming active at the end can be
    // put down to Enter.
    legend->activateWindow();
    QTest::keyClick(legend->List(), Qt::Key_Return);
    // Would carry out the deletion if Enter had closed the window; without it the next check could
    // pass although a deletion was waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!legend.isNull());
    QVERIFY(legend->isVisible());
    QVERIFY(data.ui.messages.empty());
    // No row is selected, so Enter opens no dialog and hands the keyboard to the owner instead.
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    delete legend;
}

void SeriesDialogsTest::LegendEnterEditsTheSelectedSeriesAndShowsItsRow() {
    TestStore data;
    QMainWindow owner;
    owner.show();
    QPointer<LegendDialog> legend = new LegendDialog(data.store, &owner);
    legend->show();
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    LegendList* list = legend->List();
    const int vf = data.Index(QStringLiteral("VF"));
    // With single selection, making the item current also selects it, and the selection is what
    // Enter looks at.
    list->setCurrentItem(list->topLevelItem(vf));

    // The selected row's caption lies on the selection colour, the others'
    // on the button face.
    const QImage image = list->viewport()->grab().toImage();
    const auto captionPixel = [&](int row) {
        const QRect swatch = list->SwatchRect(row);
        // Three pixels before the end of the caption cell lies within the 4-pixel text inset, so
        // the pixel shows the cell's background whatever the length of the caption.
        return image.pixelColor(list->columnViewportPosition(2) + list->columnWidth(2) - 3, swatch.center().y());
    };
    QCOMPARE(captionPixel(vf), list->palette().color(QPalette::Highlight));
    QCOMPARE(captionPixel(vf + 1), list->palette().color(QPalette::Button));

    QString edited;
    test::ModalHandler<SeriesParamsDialog> handler([&](SeriesParamsDialog& dialog) {
        // The code is copied out while the dialog is open; it shows that Enter opened the selected
        // series and not just some series.
        edited = QString::fromStdString(dialog.Series().code);
        dialog.reject();
    });
    // Enter calls EditRow directly, not through the queue, so the dialog runs inside this key
    // press and the handler has to be there before it.
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(handler.Ran());
    QCOMPARE(edited, QStringLiteral("VF"));
    QVERIFY(legend->isVisible());
    delete legend;
}

void SeriesDialogsTest::LegendEditRowTellsWhatChanged_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<int>("coefficientSignals");
    QTest::addColumn<int>("seriesSignals");
    QTest::addColumn<QString>("caption");  // of the row afterwards

    // A new k brings both signals: the views must be told of the rebuilt rows, and the chart must
    // be repainted.
    QTest::newRow("VPK: new k") << "VPK"
                                << "k" << true << 1 << 1 << "Volné peníze s koeficientem 40 %";
    QTest::newRow("VPK: new k, Storno") << "VPK"
                                        << "k" << false << 0 << 0 << kBareVpkCaption;
    QTest::newRow("VPK: new width") << "VPK"
                                    << "width" << true << 0 << 1 << kBareVpkCaption;
    QTest::newRow("VF: new width") << "VF"
                                   << "width" << true << 0 << 1 << "Vystavené faktury";
    // OK without an edit counts as no change and stays silent, just as Storno does.
    QTest::newRow("VF: nothing, OK") << "VF"
                                     << "" << true << 0 << 0 << "Vystavené faktury";
}

void SeriesDialogsTest::LegendEditRowTellsWhatChanged() {
    QFETCH(QString, code);
    QFETCH(QString, change);
    QFETCH(bool, pressOk);
    QFETCH(int, coefficientSignals);
    QFETCH(int, seriesSignals);
    QFETCH(QString, caption);

    TestStore data;
    QMainWindow owner;
    owner.show();
    QPointer<LegendDialog> legend = new LegendDialog(data.store, &owner);
    legend->show();
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    QSignalSpy coefficientSpy(legend.data(), &LegendDialog::CoefficientChanged);
    QSignalSpy seriesSpy(legend.data(), &LegendDialog::SeriesChanged);

    const int row = data.Index(code);
    test::ModalHandler<SeriesParamsDialog> handler([&](SeriesParamsDialog& dialog) {
        // 40 is the value the later checks expect for k and in the caption; the width goes to 5
        // for both series, which is new to each of them.
        if (change == "k") dialog.CoefficientEdit()->setText(QStringLiteral("40"));
        if (change == "width") dialog.WidthEdit()->setText(QStringLiteral("5"));
        QTest::mouseClick(pressOk ? dialog.OkButton() : dialog.CancelButton(), Qt::LeftButton);
    });
    // Called directly, so the whole editing is over when it returns and no posted event has to be
    // delivered.
    legend->EditRow(row);
    QVERIFY(handler.Ran());
    QCOMPARE(coefficientSpy.count(), coefficientSignals);
    QCOMPARE(seriesSpy.count(), seriesSignals);
    // The list keeps its own copy of the caption, taken when it was filled. This and the next
    // check together show that the row was refreshed from the catalogue after the edit.
    QCOMPARE(legend->List()->topLevelItem(row)->text(2), caption);
    QCOMPARE(QString::fromStdString(data.Series(code).caption), caption);
    // The expected k follows from the signal: 40 where one was expected, otherwise the 100 the
    // store began with.
    QCOMPARE(data.store.Coefficient(), coefficientSignals ? 40 : 100);
    delete legend;
}

void SeriesDialogsTest::LegendSwatchClickOpensTheParameters() {
    TestStore data;
    QMainWindow owner;
    owner.show();
    QPointer<LegendDialog> legend = new LegendDialog(data.store, &owner);
    legend->show();
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    QSignalSpy seriesSpy(legend.data(), &LegendDialog::SeriesChanged);
    QSignalSpy coefficientSpy(legend.data(), &LegendDialog::CoefficientChanged);
    LegendList* list = legend->List();

    const int vpk = data.Index(QStringLiteral("VPK"));
    // VPK lies beyond the twenty rows the legend shows at once, so without scrolling the click
    // would land outside the viewport.
    list->scrollToItem(list->topLevelItem(vpk));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->SwatchRect(vpk).center());
    QVERIFY(seriesSpy.isEmpty());  // the request is posted, not run inside the click

    QString captionSeen;
    // Made after the click and before the delivery below: until then no dialog is open, as the
    // click has merely posted its request.
    test::ModalHandler<SeriesParamsDialog> handler([&](SeriesParamsDialog& dialog) {
        captionSeen = dialog.CaptionBox()->text();
        dialog.CoefficientEdit()->setText(QStringLiteral("50"));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    QCoreApplication::sendPostedEvents(legend, QEvent::MetaCall);
    QVERIFY(handler.Ran());
    QCOMPARE(captionSeen, kBareVpkCaption);
    QCOMPARE(coefficientSpy.count(), 1);
    QCOMPARE(seriesSpy.count(), 1);
    QCOMPARE(data.store.Coefficient(), 50);
    // The full path from the click to the database: with k at 50 the days become 1000 + 150 = 1150
    // and 700 + 250 = 950.
    QCOMPARE(data.TotalRows(sum_type::kFreeMoneyWithCoefficient),
             (QStringList{"2024-03-01 11500000", "2024-03-05 9500000"}));
    QCOMPARE(list->topLevelItem(vpk)->text(2), QStringLiteral("Volné peníze s koeficientem 50 %"));
    delete legend;
}

}  // namespace brisvale

// Supplies main with a QApplication, which widgets need. The moc output is included after it
// because the test class, with its Q_OBJECT, is declared in a source file and not in a header.
QTEST_MAIN(brisvale::SeriesDialogsTest)
#include "SeriesDialogsTest.moc"
