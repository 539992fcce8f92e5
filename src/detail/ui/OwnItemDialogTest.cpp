// The own-item dialog over a fresh database: what it opens with for a new
// item and for a stored row, the checks of OK (zero, text that is no
// amount, an amount beyond the limit, a day outside the years, the save
// error) and where they leave the focus, the item stored with its sums, the
// limits of the text fields, the date that keeps its time of day, negative
// amounts, and Storno that writes nothing.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "common/ui/DateEdit.h"
#include "db/Database.h"
#include "detail/OwnItems.h"
#include "detail/OwnSeries.h"
#include "detail/ui/OwnItemDialog.h"
#include "summary/OwnSumCheck.h"
#include "support/ModalDialogDriver.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {

namespace {

using test::A;
using test::D;

// Each test builds one of these on its stack before its dialogs, so the dialogs, which hold
// references to db and ui, are destroyed before the objects they refer to.
class Fixture {
public:
    // The file is created first and then opened as a second step, so a test starts with an empty
    // OwnCash and IDs that count from 1, which the series tests rely on.
    Fixture() {
        Database::Create(folder_ / "Brisvale.mdb");
        db = std::make_unique<Database>(folder_ / "Brisvale.mdb");
    }

    // Counts on the fixture's own connection, so it sees what OK wrote through the same database.
    // The value must come back as a 64-bit integer, else std::get throws and the test fails.
    std::int64_t Count() { return std::get<std::int64_t>(db->QueryValue("SELECT count(*) FROM OwnCash")); }

    // One stored row: an expense of 1 234,5 on 6 March 2003 at 14:30:15.
    std::int64_t StoreExpense() {
        // Goes through SaveOwnItem, which does not take the user interface or a coefficient as
        // SaveOwnItemWithSums does; the tests that start from this row therefore check the row
        // itself and not the sums.
        OwnItem item;
        item.income = false;
        item.amount = A("1 234,5");
        item.date = D("2003-03-06");
        // 14 * 3600 + 30 * 60 + 15 = 52215, the seconds since midnight of 14:30:15. The time is
        // deliberately not a round one, so that a time of day lost or rounded in an edit shows up
        // in theDateKeepsItsTimeOfDay.
        item.secondOfDay = 14 * 3600 + 30 * 60 + 15;
        item.customer = "Novák";
        item.centre = "BRNO";
        item.job = "Z-7";
        item.activity = "SERVIS";
        // The line break matters: the description must come back from the row with both of its
        // lines.
        item.description = "Záloha\nna materiál";
        return SaveOwnItem(*db, item);
    }

    // The dialog, shown so that focus and selection can be seen.
    std::unique_ptr<OwnItemDialog> Open(std::int64_t id = -1, bool income = true, int coefficient = 100) {
        // For a stored id the income argument does not decide the direction, since the row's own
        // is taken; it shows through when the row cannot be read. The coefficient reaches the sums
        // only when OK saves.
        auto dialog = std::make_unique<OwnItemDialog>(*db, ui, id, income, coefficient);
        dialog->show();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks in the tests would fail without this activation and the wait that follows.
        QApplication::setActiveWindow(dialog.get());
        // An exception is used because QVERIFY leaves a function with a plain return, which does
        // not compile in one that returns a value.
        if (!QTest::qWaitForWindowActive(dialog.get())) throw std::runtime_error("the dialog was not shown");
        return dialog;
    }

private:
    // Declared before db on purpose: members are destroyed in reverse order, so the connection is
    // closed before the folder with its file goes.
    test::TempFolder folder_;

public:
    std::unique_ptr<Database> db;
    test::RecordingUserInterface ui;
};

}  // namespace

// Qt Test runs the private slots one after another. A slot named with the suffix _data fills the
// table for the slot of the same name, which then runs once per row and reads its columns with
// QFETCH. Each run makes its own Fixture, so no test depends on rows another one left.
class OwnItemDialogTest : public QObject {
    Q_OBJECT

private slots:
    void newItemOpensWithItsDefaults_data();
    void newItemOpensWithItsDefaults();
    void storedRowOpensWithItsValues();
    void okRefusesWhatIsNoAmount_data();
    void okRefusesWhatIsNoAmount();
    void okSavesTheAmountAsTyped_data();
    void okSavesTheAmountAsTyped();
    void okStoresTheItemWithItsSums();
    void okRefusesADayOutsideTheYears_data();
    void okRefusesADayOutsideTheYears();
    void theDateKeepsItsTimeOfDay();
    void editSavesOverTheRowOrAppendsWhenItIsGone_data();
    void editSavesOverTheRowOrAppendsWhenItIsGone();
    void textFieldsTakeNoMoreThanTheirLimit_data();
    void textFieldsTakeNoMoreThanTheirLimit();
    void descriptionTakesNoMoreThanItsLimit_data();
    void descriptionTakesNoMoreThanItsLimit();
    void saveErrorKeepsTheDialogOpen();
    void loadErrorIsShownAndTheDialogOpens();
    void stornoWritesNothing_data();
    void stornoWritesNothing();
    void aNewItemStartsOnTheFirstDayOfALaterPeriod_data();
    void aNewItemStartsOnTheFirstDayOfALaterPeriod();
    void labelsAndRadiosHaveUniqueMnemonics();
    void theKeypadDecimalKeyTypesTheComma();
    void aTypedDayIsTakenOrRefused_data();
    void aTypedDayIsTakenOrRefused();
    void theRuleFieldsShowTheirPreview_data();
    void theRuleFieldsShowTheirPreview();
    void okStoresTheSeriesOrRefusesItsRule_data();
    void okStoresTheSeriesOrRefusesItsRule();
    void anEditOfASeriesItemAsksWhatItAppliesTo_data();
    void anEditOfASeriesItemAsksWhatItAppliesTo();
};

void OwnItemDialogTest::newItemOpensWithItsDefaults_data() {
    QTest::addColumn<bool>("income");
    QTest::newRow("income") << true;
    QTest::newRow("expense") << false;
}

// Covers both directions, as the income argument is the one thing the caller decides about a new
// item's first look. The amount starts at "0", which OK refuses, so a user who types nothing
// cannot store an item by pressing Enter.
void OwnItemDialogTest::newItemOpensWithItsDefaults() {
    QFETCH(bool, income);
    Fixture f;
    const auto dialog = f.Open(-1, income);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Očekávaný příjem/výdaj"));
    QCOMPARE(dialog->IncomeButton()->text(), QStringLiteral("&Příjem"));
    QCOMPARE(dialog->ExpenseButton()->text(), QStringLiteral("&Výdaj"));
    // Both buttons are checked, not just one: the pair must be exclusive from the start, with
    // exactly the requested direction on.
    QCOMPARE(dialog->IncomeButton()->isChecked(), income);
    QCOMPARE(dialog->ExpenseButton()->isChecked(), !income);
    QCOMPARE(dialog->AmountEdit()->text(), QStringLiteral("0"));
    QCOMPARE(dialog->DateEdit()->date(), QDate::currentDate());
    QCOMPARE(dialog->OkButton()->text(), QStringLiteral("OK"));
    QCOMPARE(dialog->CancelButton()->text(), QStringLiteral("Storno"));
    QVERIFY(dialog->OkButton()->isDefault());
    // The amount has the focus with its whole text selected.
    QCOMPARE(QApplication::focusWidget(), dialog->AmountEdit());
    QCOMPARE(dialog->AmountEdit()->selectedText(), QStringLiteral("0"));
    // Opening fills the amount field, which counts as a change.
    QVERIFY(dialog->Changed());
    // -1 marks an item that has no row yet; it is replaced by a real ID when OK has saved.
    QCOMPARE(dialog->RecordId(), std::int64_t{-1});
    QVERIFY(f.ui.messages.empty());
}

// Opens the stored expense with income passed as true, so a checked Výdaj proves that the
// direction comes from the row and not from the argument.
void OwnItemDialogTest::storedRowOpensWithItsValues() {
    Fixture f;
    const std::int64_t id = f.StoreExpense();
    const auto dialog = f.Open(id, true);
    QVERIFY(dialog->ExpenseButton()->isChecked());
    // The field shows the amount without the grouping space and without padded decimals: 1 234,5
    // is stored and "1234,5" appears. The text must still parse, since OK reads the amount back
    // from it.
    QCOMPARE(dialog->AmountEdit()->text(), QStringLiteral("1234,5"));
    QCOMPARE(dialog->AmountEdit()->selectedText(), QStringLiteral("1234,5"));
    QCOMPARE(dialog->DateEdit()->date(), QDate(2003, 3, 6));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Upravit očekávaný příjem/výdaj"));
    // A stored item never becomes a series here.
    QVERIFY(dialog->RepeatBox()->isHidden());
    // isHidden() asks whether the widget itself was hidden, so it gives the same answer whether or
    // not the dialog around it is on screen.
    QVERIFY(dialog->UntilEdit()->isHidden());
    QCOMPARE(dialog->CustomerEdit()->text(), QStringLiteral("Novák"));
    QCOMPARE(dialog->CentreEdit()->text(), QStringLiteral("BRNO"));
    QCOMPARE(dialog->JobEdit()->text(), QStringLiteral("Z-7"));
    QCOMPARE(dialog->ActivityEdit()->text(), QStringLiteral("SERVIS"));
    QCOMPARE(dialog->DescriptionEdit()->toPlainText(), QStringLiteral("Záloha\nna materiál"));
    QCOMPARE(dialog->RecordId(), id);
}

// Three outcomes are kept apart: text that parses to zero, text that is no number, and a number
// beyond the limit. The order of the checks matters to the user, who must be told which of them
// applies.
void OwnItemDialogTest::okRefusesWhatIsNoAmount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << "0" << kOwnAmountZeroMessage;
    // Parses as a number, so it gets the message about zero. An empty field, by contrast, is no
    // number at all and gets the message about invalid text.
    QTest::newRow("zero with decimals") << "0,000" << kOwnAmountZeroMessage;
    QTest::newRow("minus zero") << "-0" << kOwnAmountZeroMessage;
    QTest::newRow("empty") << "" << kOwnAmountInvalidMessage;
    QTest::newRow("letters") << "sto" << kOwnAmountInvalidMessage;
    QTest::newRow("a decimal point") << "12.50" << kOwnAmountInvalidMessage;
    // Amounts are held in ten-thousandths, so four decimals fit and a fifth is refused instead of
    // being rounded away.
    QTest::newRow("five decimals") << "1,23456" << kOwnAmountInvalidMessage;
    // The largest amount taken is 999 999 999 999,99; this one is 0,0001 above it, the smallest
    // step an amount can make.
    QTest::newRow("just beyond the limit") << "999 999 999 999,9901" << kOwnAmountTooLargeMessage;
    QTest::newRow("just beyond the limit, negative") << "-999 999 999 999,9901" << kOwnAmountTooLargeMessage;
    QTest::newRow("a thousand milliards") << "1000000000000" << kOwnAmountTooLargeMessage;
    // In ten-thousandths this is 9223372036854775807, the largest signed 64-bit value. It still
    // parses, so it is the limit that refuses it.
    QTest::newRow("the largest amount the program holds") << "922 337 203 685 477,5807" << kOwnAmountTooLargeMessage;
    // Too many digits for a 64-bit amount, so parsing cannot yield a value. The user must
    // nevertheless hear that the number is too large and not that it is no number.
    QTest::newRow("more digits than the program holds") << "99999999999999999999" << kOwnAmountTooLargeMessage;
}

void OwnItemDialogTest::okRefusesWhatIsNoAmount() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    Fixture f;
    const auto dialog = f.Open();
    // Takes the focus away from the amount field, where opening put it. Without this the later
    // focus check would pass even if OK did not move the focus.
    dialog->CustomerEdit()->setFocus();
    dialog->AmountEdit()->setText(text);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(f.ui.messages.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(f.ui.messages[0].text), message);
    QCOMPARE(f.ui.messages[0].icon, MessageIcon::Exclamation);
    // The dialog stays open, the amount focused and selected, nothing written.
    QVERIFY(dialog->isVisible());
    // 0 is QDialog::Rejected and also the result before the dialog has ended, so the visibility
    // check above is what tells an open dialog from a cancelled one.
    QCOMPARE(dialog->result(), 0);
    QCOMPARE(QApplication::focusWidget(), dialog->AmountEdit());
    // The refused text stays as typed and is selected whole, so the next key replaces it. For the
    // empty row both sides are empty strings.
    QCOMPARE(dialog->AmountEdit()->selectedText(), text);
    QCOMPARE(f.Count(), std::int64_t{0});
}

// The sign is independent of the direction: a negative income and a negative expense are both
// stored with their minus. The column "stored" holds the amount formatted to hundredths.
void OwnItemDialogTest::okSavesTheAmountAsTyped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("income");
    QTest::addColumn<QString>("stored");
    QTest::newRow("an income") << "1 500,25" << true << "1 500,25";
    QTest::newRow("a negative income is kept negative") << "-250" << true << "-250,00";
    QTest::newRow("an expense stays positive") << "99,9" << false << "99,90";
    // Not zero, so OK takes it, although it reads 0,00 in hundredths. The zero check works on the
    // exact amount and not on what is displayed.
    QTest::newRow("four decimals") << "0,0001" << false << "0,00";
    // The limit itself is allowed, on both sides of zero; the refused neighbours are in
    // okRefusesWhatIsNoAmount_data.
    QTest::newRow("the limit") << "999 999 999 999,99" << true << "999 999 999 999,99";
    QTest::newRow("the limit, negative") << "-999 999 999 999,99" << false << "-999 999 999 999,99";
}

void OwnItemDialogTest::okSavesTheAmountAsTyped() {
    QFETCH(QString, text);
    QFETCH(bool, income);
    QFETCH(QString, stored);
    Fixture f;
    const auto dialog = f.Open(-1, true);
    // The dialog opens as an income and is switched by a click, so the expense rows also prove
    // that OK reads the buttons and not the direction given at opening.
    if (!income) QTest::mouseClick(dialog->ExpenseButton(), Qt::LeftButton);
    dialog->AmountEdit()->setText(text);
    dialog->CustomerEdit()->setText(QStringLiteral("Pekárna"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QVERIFY(f.ui.messages.empty());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(f.Count(), std::int64_t{1});
    const std::optional<OwnItem> item = LoadOwnItem(*f.db, dialog->RecordId());
    QVERIFY(item);
    QCOMPARE(item->income, income);
    // Compared exactly, since the formatted text below cannot tell 0,0001 from zero.
    QCOMPARE(item->amount, *ParseAmount(text.toStdString()));
    QCOMPARE(QString::fromStdString(FormatAmount(item->amount, kUnitHundredth)), stored);
    QCOMPARE(item->customer, std::string("Pekárna"));
    // The dialog's own copy must equal the row read back, because callers take Item() and
    // RecordId() after OK without loading the row again.
    QCOMPARE(*item, dialog->Item());
}

void OwnItemDialogTest::okStoresTheItemWithItsSums() {
    Fixture f;
    // A coefficient other than the fixture's default of 100 shows that the dialog's own k reaches
    // the rebuilding of the sums.
    const auto dialog = f.Open(-1, true, 40);
    dialog->AmountEdit()->setText(QStringLiteral("1 000"));
    dialog->DateEdit()->setDate(QDate(2026, 3, 5));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(OwnItemSumsAgree(*f.db));
    // The free money with the dialog's coefficient: 40 % of the income.
    QCOMPARE(std::get<std::int64_t>(f.db->QueryValue("SELECT sum_amount FROM SumTotal WHERE sum_type = 10")),
             std::int64_t{4000000});
}

// Both ends of the range 1900 to 9999 are included. The refused days are ones the date field
// itself accepts, so the range is a rule of OK and not of the field.
void OwnItemDialogTest::okRefusesADayOutsideTheYears_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("saved");
    QTest::newRow("the last day before 1900") << QDate(1899, 12, 31) << false;
    QTest::newRow("the first day the field takes") << QDate(1752, 9, 14) << false;
    QTest::newRow("1 January 1900") << QDate(1900, 1, 1) << true;
    QTest::newRow("31 December 9999") << QDate(9999, 12, 31) << true;
}

void OwnItemDialogTest::okRefusesADayOutsideTheYears() {
    QFETCH(QDate, day);
    QFETCH(bool, saved);
    Fixture f;
    const auto dialog = f.Open();
    dialog->AmountEdit()->setText(QStringLiteral("10"));
    dialog->DateEdit()->setDate(day);
    // Makes sure the field did not move the day into a range of its own; otherwise OK would be
    // checking a different day from the one in the row.
    QCOMPARE(dialog->DateEdit()->date(), day);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    if (saved) {
        QVERIFY(f.ui.messages.empty());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const std::optional<OwnItem> item = LoadOwnItem(*f.db, dialog->RecordId());
        QVERIFY(item);
        QCOMPARE(item->date, Date::FromYmd(day.year(), day.month(), day.day()));
        return;
    }
    QCOMPARE(f.ui.messages.size(), std::size_t{1});
    QCOMPARE(f.ui.messages[0].text, std::string(kOwnDateOutOfRangeMessage));
    QCOMPARE(f.ui.messages[0].icon, MessageIcon::Exclamation);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), 0);
    QCOMPARE(QApplication::focusWidget(), dialog->DateEdit());
    QCOMPARE(f.Count(), std::int64_t{0});
}

void OwnItemDialogTest::theDateKeepsItsTimeOfDay() {
    Fixture f;
    // The clock is read on both sides of the constructor, because the time of day is taken when
    // the dialog is made and not when OK is pressed.
    const QTime before = QTime::currentTime();
    const auto dialog = f.Open();
    const QTime after = QTime::currentTime();
    // A new item's amount is 0, which OK would refuse before it looked at the date.
    dialog->AmountEdit()->setText(QStringLiteral("10"));
    dialog->DateEdit()->setDate(QDate(2026, 2, 27));
    dialog->accept();
    const std::optional<OwnItem> item = LoadOwnItem(*f.db, dialog->RecordId());
    QVERIFY(item);
    QCOMPARE(item->date, D("2026-02-27"));
    // The moment the dialog was made, whole seconds (unless midnight passed meanwhile).
    if (before <= after) {
        // Both bounds are cut to whole seconds as the stored value is. With 10:00:00.900 read
        // before and the dialog made at 10:00:00.950, both give 36000, whereas a bound in
        // milliseconds would fail.
        QVERIFY(item->secondOfDay >= before.msecsSinceStartOfDay() / 1000);
        QVERIFY(item->secondOfDay <= after.msecsSinceStartOfDay() / 1000);
    }

    // An edited row keeps its own time of day when only its day changes.
    const std::int64_t id = f.StoreExpense();
    const auto edit = f.Open(id);
    edit->DateEdit()->setDate(QDate(2003, 3, 20));
    edit->accept();
    const std::optional<OwnItem> edited = LoadOwnItem(*f.db, id);
    QVERIFY(edited);
    QCOMPARE(edited->date, D("2003-03-20"));
    // The date field holds just a day, so the 52215 seconds must survive in the dialog's item from
    // loading to saving; rebuilding the moment from the field alone would reset them.
    QCOMPARE(edited->secondOfDay, 14 * 3600 + 30 * 60 + 15);
}

void OwnItemDialogTest::editSavesOverTheRowOrAppendsWhenItIsGone_data() {
    QTest::addColumn<bool>("gone");
    QTest::newRow("the row is there") << false;
    QTest::newRow("the row was deleted meanwhile") << true;
}

void OwnItemDialogTest::editSavesOverTheRowOrAppendsWhenItIsGone() {
    QFETCH(bool, gone);
    Fixture f;
    const std::int64_t id = f.StoreExpense();
    const auto dialog = f.Open(id);
    // Deleted after the dialog has read the row, so from here the values exist just in the dialog.
    if (gone) f.db->Execute("DELETE FROM OwnCash");
    dialog->JobEdit()->setText(QStringLiteral("Z-8"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(f.Count(), std::int64_t{1});
    // The ID stays the same exactly when the row was still there. An appended row gets an ID
    // different from the deleted one, so a caller must use RecordId() after OK and not the ID it
    // passed in.
    QCOMPARE(dialog->RecordId() != id, gone);
    const std::optional<OwnItem> item = LoadOwnItem(*f.db, dialog->RecordId());
    QVERIFY(item);
    QCOMPARE(item->job, std::string("Z-8"));
    // The customer, amount and direction were not touched in the dialog. In the deleted case they
    // can come only from what it had loaded, so the appended row is complete and not just the
    // edited field.
    QCOMPARE(item->customer, std::string("Novák"));
    QCOMPARE(item->amount, A("1 234,5"));
    QVERIFY(!item->income);
}

void OwnItemDialogTest::textFieldsTakeNoMoreThanTheirLimit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("limit");
    QTest::newRow("Zákazník") << "customer" << 50;
    QTest::newRow("Středisko") << "centre" << 10;
    QTest::newRow("Zakázka") << "job" << 10;
    QTest::newRow("Činnost") << "activity" << 10;
}

void OwnItemDialogTest::textFieldsTakeNoMoreThanTheirLimit() {
    QFETCH(QString, field);
    QFETCH(int, limit);
    Fixture f;
    const auto dialog = f.Open();
    QLineEdit* edit = field == "customer" ? dialog->CustomerEdit()
                      : field == "centre" ? dialog->CentreEdit()
                      : field == "job"    ? dialog->JobEdit()
                                          : dialog->ActivityEdit();
    // maxLength() alone would not prove the limit works, so the field is then overfilled in three
    // ways: by keys, by an insertion in one piece and from the clipboard.
    QCOMPARE(edit->maxLength(), limit);
    edit->setFocus();
    // Five characters more than fit; the first ones typed stay and the surplus is dropped.
    QTest::keyClicks(edit, QString(limit + 5, QLatin1Char('x')));
    QCOMPARE(edit->text(), QString(limit, QLatin1Char('x')));
    // Letters of the language count one each.
    edit->clear();
    // ř takes two bytes in UTF-8, so a limit counted in bytes would stop at 5 of them in a field
    // of 10. The limit counts characters.
    edit->insert(QString(limit + 5, QChar(u'ř')));
    QCOMPARE(edit->text(), QString(limit, QChar(u'ř')));
    // Pasting does not get past the limit either.
    edit->clear();
    QApplication::clipboard()->setText(QString(limit + 20, QChar(u'x')));
    edit->paste();
    QCOMPARE(edit->text().size(), limit);
}

void OwnItemDialogTest::descriptionTakesNoMoreThanItsLimit_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("typed") << "type";
    QTest::newRow("pasted into the middle") << "paste";
}

// The description is a QPlainTextEdit, which has no maxLength of its own, so both ways into it are
// tried: single keys at the end, and a larger piece put into the middle.
void OwnItemDialogTest::descriptionTakesNoMoreThanItsLimit() {
    QFETCH(QString, how);
    Fixture f;
    const auto dialog = f.Open();
    QPlainTextEdit* edit = dialog->DescriptionEdit();
    edit->setFocus();
    if (how == "type") {
        QTest::keyClicks(edit, QString(250, QChar(u'a')));
        // 250 characters are in the field and the limit is 255, so "bcdef" fits and the remaining
        // five keys do nothing.
        QTest::keyClicks(edit, QStringLiteral("bcdefghijk"));
        QCOMPARE(edit->toPlainText(), QString(250, QChar(u'a')) + QStringLiteral("bcdef"));
    } else {
        edit->setPlainText(QString(240, QChar(u'a')) + QStringLiteral("ZZ"));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(240);
        // textCursor() returns a copy, so moving it has no effect on the field until it is set
        // back.
        edit->setTextCursor(cursor);
        // 240 + 2 characters leave room for 13, so 13 of the 30 go in and the total is 240 + 13 +
        // 2 = 255. Cutting the end of the whole text instead would lose the "ZZ" behind the
        // insertion.
        edit->insertPlainText(QString(30, QChar(u'č')));
        // What fits goes in where it was pasted; the text after it stays.
        QCOMPARE(edit->toPlainText(), QString(240, QChar(u'a')) + QString(13, QChar(u'č')) + QStringLiteral("ZZ"));
    }
    QCOMPARE(edit->toPlainText().size(), kOwnDescriptionMax);
}

void OwnItemDialogTest::saveErrorKeepsTheDialogOpen() {
    Fixture f;
    // RAISE(ABORT) makes the INSERT fail with the given text, which stands in for a real write
    // error. Reading and the rest of the database keep working, so just the saving step fails.
    f.db->Execute("CREATE TRIGGER refuse BEFORE INSERT ON OwnCash BEGIN SELECT RAISE(ABORT, 'disk je plný'); END");
    const auto dialog = f.Open();
    dialog->AmountEdit()->setText(QStringLiteral("75"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(f.ui.messages.size(), std::size_t{1});
    const std::string& text = f.ui.messages[0].text;
    // rfind with position 0 tests for a beginning. The message has a fixed lead, then the
    // database's own text, then a closing line break, and the three checks cover these parts.
    QVERIFY2(text.rfind("Došlo k chybě při ukládání dat!\n\nPopis = ", 0) == 0, text.c_str());
    QVERIFY2(text.find("disk je plný") != std::string::npos, text.c_str());
    QCOMPARE(text.back(), '\n');
    QCOMPARE(f.ui.messages[0].icon, MessageIcon::Exclamation);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), 0);
    // A failed save must not leave an ID behind, since the next OK would then treat the item as an
    // existing row.
    QCOMPARE(dialog->RecordId(), std::int64_t{-1});
    QCOMPARE(f.Count(), std::int64_t{0});

    // Once the table takes rows again, the same OK saves.
    f.db->Execute("DROP TRIGGER refuse");
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // Exactly one row: the failed attempt left nothing that the second one would double.
    QCOMPARE(f.Count(), std::int64_t{1});
}

void OwnItemDialogTest::loadErrorIsShownAndTheDialogOpens() {
    Fixture f;
    const std::int64_t id = f.StoreExpense();
    // Renaming the table makes the reading of the row fail while the connection stays open. The
    // error is raised inside the dialog's constructor, so its message is already recorded when
    // Open returns.
    f.db->Execute("ALTER TABLE OwnCash RENAME TO OwnCashAway");
    const auto dialog = f.Open(id, true);
    QCOMPARE(f.ui.messages.size(), std::size_t{1});
    // A failed load is shown with the Stop icon, unlike the refusals and save errors of OK, which
    // use Exclamation.
    QCOMPARE(f.ui.messages[0].icon, MessageIcon::Stop);
    QVERIFY(f.ui.messages[0].text.rfind("Došlo k chybě", 0) == 0);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->AmountEdit()->text(), QStringLiteral("0"));
    QVERIFY(dialog->IncomeButton()->isChecked());
    // The ID asked for is kept although the fields show a new item's values; the income direction
    // comes from the argument passed to Open.
    QCOMPARE(dialog->RecordId(), id);
}

void OwnItemDialogTest::stornoWritesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the Storno button") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("the close box") << "close";
}

void OwnItemDialogTest::stornoWritesNothing() {
    QFETCH(QString, how);
    Fixture f;
    const std::int64_t id = f.StoreExpense();
    const auto dialog = f.Open(id);
    // Two fields are changed first, so that there is something Storno could wrongly write.
    dialog->AmountEdit()->setText(QStringLiteral("1"));
    dialog->CustomerEdit()->setText(QStringLiteral("Jiný"));
    if (how == "button") {
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    } else if (how == "escape") {
        // The key goes to the amount field, as it would for a user; the field has no use for Esc,
        // so it travels up to the dialog, which rejects.
        QTest::keyClick(dialog->AmountEdit(), Qt::Key_Escape);
    } else {
        dialog->close();
    }
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // Needed beside the result, because Rejected is 0, the value an open dialog has as well.
    QVERIFY(!dialog->isVisible());
    QCOMPARE(f.Count(), std::int64_t{1});
    const std::optional<OwnItem> item = LoadOwnItem(*f.db, id);
    QVERIFY(item);
    QCOMPARE(item->amount, A("1 234,5"));
    QCOMPARE(item->customer, std::string("Novák"));
    QVERIFY(f.ui.messages.empty());
}

// The rule is strictly later than today. A past period must not pull a new item back, as it would
// then be expected on a day already gone.
void OwnItemDialogTest::aNewItemStartsOnTheFirstDayOfALaterPeriod_data() {
    QTest::addColumn<int>("daysFromToday");
    QTest::addColumn<bool>("startsThere");
    QTest::newRow("a period weeks ahead") << 21 << true;
    QTest::newRow("tomorrow") << 1 << true;
    QTest::newRow("today") << 0 << false;
    QTest::newRow("a past period") << -30 << false;
}

void OwnItemDialogTest::aNewItemStartsOnTheFirstDayOfALaterPeriod() {
    QFETCH(int, daysFromToday);
    QFETCH(bool, startsThere);
    Fixture f;
    const QDate start = QDate::currentDate().addDays(daysFromToday);
    const auto dialog = f.Open();
    // Called after the dialog is filled and shown, so it replaces the day already in the field.
    dialog->StartOnPeriod(Date::FromYmd(start.year(), start.month(), start.day()));
    QCOMPARE(dialog->DateEdit()->date(), startsThere ? start : QDate::currentDate());
    // A stored item keeps its own day whatever the period.
    const std::int64_t id = f.StoreExpense();
    // For a stored row the call must have no effect even when the period lies ahead; otherwise
    // opening an item from a later period and pressing OK would move it.
    const auto edit = f.Open(id);
    edit->StartOnPeriod(Date::FromYmd(start.year(), start.month(), start.day()));
    QCOMPARE(edit->DateEdit()->date(), QDate(2003, 3, 6));
}

void OwnItemDialogTest::labelsAndRadiosHaveUniqueMnemonics() {
    Fixture f;
    const auto dialog = f.Open();
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        // A label's mnemonic works through its buddy, the field it leads to. Labels without one,
        // such as a plain text line, have no key to check.
        if (label->buddy()) texts << label->text();
    }
    for (const QRadioButton* radio : dialog->findChildren<QRadioButton*>()) texts << radio->text();
    // Nine labels with a buddy and the two direction buttons. The fixed count catches a label that
    // lost its buddy, which would otherwise just drop out of the check below. Adding a labelled
    // field means raising it.
    QCOMPARE(texts.size(), 11);
    QSet<QChar> keys;
    for (const QString& text : texts) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
        // Alt and a key does not tell capitals from small letters, so "&Z" and "&z" would clash
        // and are compared as one.
        const QChar key = text.at(amp + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(text));
        keys.insert(key);
    }
    // Alt and a label's key go to its field.
    QTest::keyClick(dialog.get(), Qt::Key_K, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), dialog->JobEdit());
    QTest::keyClick(dialog.get(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), dialog->DateEdit());
    QTest::keyClick(dialog.get(), Qt::Key_V, Qt::AltModifier);
    // Waits, unlike the checks above: a button reached by its mnemonic plays an animated click and
    // is checked when that ends, not at once.
    QTRY_VERIFY(dialog->ExpenseButton()->isChecked());
}

void OwnItemDialogTest::theKeypadDecimalKeyTypesTheComma() {
    Fixture f;
    const auto dialog = f.Open();
    // Opening leaves the "0" selected, so the first key replaces it and the result is "1500" and
    // not "01500".
    QTest::keyClicks(dialog->AmountEdit(), QStringLiteral("1500"));
    // The keypad modifier is what sets this key apart. An ordinary point in an amount makes it
    // invalid ("12.50" is refused), so the keypad's decimal key has to produce the comma.
    QTest::keyClick(dialog->AmountEdit(), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(dialog->AmountEdit(), QStringLiteral("5"));
    QCOMPARE(dialog->AmountEdit()->text(), QStringLiteral("1500,5"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QVERIFY(f.ui.messages.empty());
    QCOMPARE(LoadOwnItem(*f.db, dialog->RecordId())->amount, A("1 500,5"));
}

// Two refusals are told apart: text that names no day, and a real day outside the years. Days and
// months may be typed without leading zeros, but the year is required.
void OwnItemDialogTest::aTypedDayIsTakenOrRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");  // invalid: refused
    QTest::addColumn<QString>("message");
    QTest::newRow("a whole day") << "24.12.2026" << QDate(2026, 12, 24) << "";
    QTest::newRow("without zeros") << "1.2.2027" << QDate(2027, 2, 1) << "";
    QTest::newRow("no such day") << "31.02.2026" << QDate() << kOwnDateInvalidMessage;
    QTest::newRow("no year") << "24.12." << QDate() << kOwnDateInvalidMessage;
    QTest::newRow("empty") << "" << QDate() << kOwnDateInvalidMessage;
    QTest::newRow("before 1900") << "31.12.1899" << QDate() << kOwnDateOutOfRangeMessage;
}

void OwnItemDialogTest::aTypedDayIsTakenOrRefused() {
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    QFETCH(QString, message);
    Fixture f;
    const auto dialog = f.Open();
    dialog->AmountEdit()->setText(QStringLiteral("10"));
    // Into the field as the keyboard reaches it: Tab from the amount.
    QTest::keyClick(dialog->AmountEdit(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->DateEdit());
    dialog->DateEdit()->selectAll();
    // A new item's date field is already filled, so it is emptied first; the typed keys would
    // otherwise mix with that day. In the "empty" row nothing follows and OK meets a blank field.
    QTest::keyClick(dialog->DateEdit(), Qt::Key_Delete);
    QTest::keyClicks(dialog->DateEdit(), typed);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    if (stored.isValid()) {
        QVERIFY(f.ui.messages.empty());
        QCOMPARE(LoadOwnItem(*f.db, dialog->RecordId())->date,
                 Date::FromYmd(stored.year(), stored.month(), stored.day()));
        return;
    }
    QCOMPARE(f.ui.messages.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(f.ui.messages[0].text), message);
    QVERIFY(dialog->isVisible());
    QCOMPARE(QApplication::focusWidget(), dialog->DateEdit());
    QCOMPARE(f.Count(), std::int64_t{0});
}

// The first day is 15.01.2027 throughout. The months column counts only for EveryNMonths, so the 2
// in the other rows must not show in the preview. The noun follows Czech plurals: 1 položka, 3
// položky, 12 položek.
void OwnItemDialogTest::theRuleFieldsShowTheirPreview_data() {
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("months");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QString>("preview");
    // A valid "do" day is set here too, yet the preview stays empty because nothing repeats.
    QTest::newRow("once") << int(OwnRepeat::Once) << 2 << "31.12.2027"
                          << "";
    QTest::newRow("monthly") << int(OwnRepeat::Monthly) << 2 << "31.12.2027"
                             << "12 položek, 15.01.2027 – 15.12.2027";
    QTest::newRow("quarterly") << int(OwnRepeat::Quarterly) << 2 << "31.12.2027"
                               << "4 položky, 15.01.2027 – 15.10.2027";
    // The second item would fall on 15.01.2028, after the "do" day, so a series of a single item
    // remains, and its preview gives one day instead of a range.
    QTest::newRow("yearly") << int(OwnRepeat::Yearly) << 2 << "31.12.2027"
                            << "1 položka, 15.01.2027";
    // January, June and November; the next one, in April 2028, is past the "do" day.
    QTest::newRow("every 5 months") << int(OwnRepeat::EveryNMonths) << 5 << "31.12.2027"
                                    << "3 položky, 15.01.2027 – 15.11.2027";
    QTest::newRow("until before the day")
        << int(OwnRepeat::Monthly) << 2 << "14.01.2027" << kOwnSeriesUntilBeforeFirstMessage;
    // From January 2027 to February 2037 is 121 monthly steps, hence 122 items, over the limit of
    // 120. The last day that still fits is 15.12.2036.
    QTest::newRow("too many") << int(OwnRepeat::Monthly) << 2 << "15.02.2037" << kOwnSeriesTooManyMessage;
    // An unfinished day gives no message while the user is still typing; it is OK that refuses it,
    // as okStoresTheSeriesOrRefusesItsRule shows.
    QTest::newRow("no until day") << int(OwnRepeat::Monthly) << 2 << "31.12."
                                  << "";
}

void OwnItemDialogTest::theRuleFieldsShowTheirPreview() {
    QFETCH(int, repeat);
    QFETCH(int, months);
    QFETCH(QString, until);
    QFETCH(QString, preview);
    Fixture f;
    const auto dialog = f.Open();
    QCOMPARE(dialog->RepeatBox()->currentText(), QStringLiteral("Jednou"));
    QVERIFY(!dialog->MonthsBox()->isEnabled());
    QVERIFY(!dialog->UntilEdit()->isEnabled());
    dialog->DateEdit()->setText(QStringLiteral("15.01.2027"));
    // The enum value serves as the list index, so the order of OwnRepeat and of the entries in the
    // box must stay the same.
    dialog->RepeatBox()->setCurrentIndex(repeat);
    dialog->MonthsBox()->setValue(months);
    dialog->UntilEdit()->setText(until);
    QCOMPARE(dialog->PreviewLabel()->text(), preview);
    QCOMPARE(dialog->MonthsBox()->isEnabled(), repeat == int(OwnRepeat::EveryNMonths));
    QCOMPARE(dialog->UntilEdit()->isEnabled(), repeat != int(OwnRepeat::Once));
    // The preview follows the first day too.
    if (repeat == int(OwnRepeat::Monthly) && preview.startsWith(QStringLiteral("12"))) {
        // Starting on the 31st, December's item falls on the "do" day itself and still counts, so
        // there are 12.
        dialog->DateEdit()->setText(QStringLiteral("31.01.2027"));
        QCOMPARE(dialog->PreviewLabel()->text(), QStringLiteral("12 položek, 31.01.2027 – 31.12.2027"));
        // One day less and 31.12.2027 no longer fits. The last item is then 30.11.2027, November
        // having no 31st.
        dialog->UntilEdit()->setText(QStringLiteral("30.12.2027"));
        QCOMPARE(dialog->PreviewLabel()->text(), QStringLiteral("11 položek, 31.01.2027 – 30.11.2027"));
    }
}

void OwnItemDialogTest::okStoresTheSeriesOrRefusesItsRule_data() {
    QTest::addColumn<QString>("until");
    QTest::addColumn<QString>("message");  // empty: stored
    QTest::newRow("stored") << "30.04.2027"
                            << "";
    QTest::newRow("until before the day") << "30.01.2027" << kOwnSeriesUntilBeforeFirstMessage;
    // Starting on 31.01.2027, monthly items up to and including March 2037 would number 123.
    QTest::newRow("more than 120") << "31.03.2037" << kOwnSeriesTooManyMessage;
    QTest::newRow("no until day") << "30.04." << kOwnDateInvalidMessage;
}

void OwnItemDialogTest::okStoresTheSeriesOrRefusesItsRule() {
    QFETCH(QString, until);
    QFETCH(QString, message);
    Fixture f;
    const auto dialog = f.Open(-1, false);
    dialog->AmountEdit()->setText(QStringLiteral("-12 000"));
    dialog->DateEdit()->setText(QStringLiteral("31.01.2027"));
    dialog->DescriptionEdit()->setPlainText(QStringLiteral("Nájem"));
    dialog->RepeatBox()->setCurrentIndex(int(OwnRepeat::Monthly));
    dialog->UntilEdit()->setText(until);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    if (!message.isEmpty()) {
        QCOMPARE(f.ui.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(f.ui.messages[0].text), message);
        QVERIFY(dialog->isVisible());
        // The amount and the first day are valid here, so the refusal is about the rule and the
        // focus must go to the "do" field and not to the amount or the date.
        QCOMPARE(QApplication::focusWidget(), dialog->UntilEdit());
        QCOMPARE(f.Count(), std::int64_t{0});
        return;
    }
    QVERIFY(f.ui.messages.empty());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // In a fresh database the four rows get consecutive IDs from 1. SavedIds() lists them in the
    // order of the series, and RecordId() is the first of them.
    QCOMPARE(dialog->SavedIds(), (std::vector<std::int64_t>{1, 2, 3, 4}));
    QCOMPARE(dialog->RecordId(), std::int64_t{1});
    QString days;
    for (const OwnItem& item : ListOwnItems(*f.db)) {
        QCOMPARE(item.series, std::int64_t{1});
        QCOMPARE(item.description, std::string("Nájem"));
        days += QString::fromStdString(FormatDate(item.date)) + " ";
    }
    // Each day is counted from the first one and shortened to its month: February gives the 28th,
    // but March is the 31st again. Stepping from the previous item would have left March on the
    // 28th. April's shortened day equals the "do" day and is still included.
    QCOMPARE(days, QStringLiteral("31.01.2027 28.02.2027 31.03.2027 30.04.2027 "));
    QVERIFY(OwnItemSumsAgree(*f.db));
}

// The second of four items of -100 is changed to -200. The first stays at -100 in each outcome,
// because a change is carried forward and not back.
void OwnItemDialogTest::anEditOfASeriesItemAsksWhatItAppliesTo_data() {
    QTest::addColumn<QString>("answer");   // the button's object name, or a preset scope
    QTest::addColumn<QString>("amounts");  // of the four items afterwards; empty: the dialog stays open
    QTest::newRow("only this one") << "thisOnly"
                                   << "-100,00 -200,00 -100,00 -100,00";
    QTest::newRow("this and every following one") << "following"
                                                  << "-100,00 -200,00 -200,00 -200,00";
    QTest::newRow("Storno") << "cancel"
                            << "";
    QTest::newRow("preset: following, no question") << "preset"
                                                    << "-100,00 -200,00 -200,00 -200,00";
}

void OwnItemDialogTest::anEditOfASeriesItemAsksWhatItAppliesTo() {
    QFETCH(QString, answer);
    QFETCH(QString, amounts);
    Fixture f;
    OwnItem rent;
    rent.income = false;
    rent.amount = A("-100");
    rent.date = D("2027-01-15");
    rent.description = "Nájem";
    // A step of one month up to 15 April gives four items, which get the IDs 1 to 4, so ID 2 below
    // is the second of the series.
    QVERIFY(AddOwnSeriesWithSums(*f.db, f.ui, rent, 1, D("2027-04-15"), 100));
    // The third item's text was edited alone before: the amount carried
    // over leaves it as it is.
    OwnItem third = *LoadOwnItem(*f.db, 3);
    third.description = "Nájem (sleva)";
    QVERIFY(SaveOwnItemWithSums(*f.db, f.ui, third, 100));

    const auto dialog = f.Open(2);
    QCOMPARE(dialog->PreviewLabel()->text(), QStringLiteral("Položka opakované řady, 2/4"));
    // Must come before OK, which looks at the scope when it decides whether to ask.
    if (answer == "preset") dialog->SetSeriesScope(OwnSeriesScope::Following);
    // The amount is the one field changed, so it is the one value carried to the later items; the
    // dialog compares with the item as it was loaded.
    dialog->AmountEdit()->setText(QStringLiteral("-200"));
    QString question;
    // Set up before the click, because the question runs modally inside it: the click returns only
    // once the handler has answered the box.
    test::ModalHandler<QMessageBox> box([&](QMessageBox& shown) {
        question = shown.text();
        QCOMPARE(shown.defaultButton()->objectName(), QStringLiteral("thisOnly"));
        if (answer == "cancel") {
            shown.reject();
        } else {
            // The answers in the table are the object names of the box's buttons, so those names
            // are part of what this test relies on.
            shown.findChild<QPushButton*>(answer)->click();
        }
    });
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    // With a preset scope the question must not appear at all; in the other rows it must.
    QCOMPARE(box.Ran(), answer != "preset");
    if (amounts.isEmpty()) {
        QVERIFY(dialog->isVisible());
        // Storno in the question cancels the saving but not the edit: the dialog stays open and
        // the row keeps its old amount.
        QCOMPARE(LoadOwnItem(*f.db, 2)->amount, A("-100"));
        return;
    }
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QString shown;
    for (const OwnItem& item : ListOwnItems(*f.db)) {
        shown += (shown.isEmpty() ? "" : " ") + QString::fromStdString(FormatAmount(item.amount, kUnitHundredth));
        // An item changed alone still belongs to its series, so a later change can reach it.
        QCOMPARE(item.series, std::int64_t{1});
    }
    QCOMPARE(shown, amounts);
    // Copying the whole edited item onto the later ones would have overwritten this text with
    // "Nájem"; carrying just the changed field leaves it.
    QCOMPARE(LoadOwnItem(*f.db, 3)->description, std::string("Nájem (sleva)"));
    QVERIFY(OwnItemSumsAgree(*f.db));
}

}  // namespace brisvale

// Supplies main() with a QApplication, which the widgets need. The .moc included after it holds
// the meta-object code of the class declared in this source, as Q_OBJECT requires for a class that
// is not in a header.
QTEST_MAIN(brisvale::OwnItemDialogTest)
#include "OwnItemDialogTest.moc"
