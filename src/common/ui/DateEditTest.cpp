// The day field: days typed as text, one Tab stop, the calendar through its
// button and keys, and the keypad's decimal key typing the Czech comma.
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "common/ui/DateEdit.h"
#include "common/ui/DecimalComma.h"

namespace brisvale {

// The rows of the two _data() slots are run one by one by Qt Test through the slot of the same
// name without the suffix. Real key events go through the validator and the key handlers, which
// setText() would pass by.
class DateEditTest : public QObject {
    Q_OBJECT

private slots:
    void typedTextNamesTheDay_data();
    void typedTextNamesTheDay();
    void tabLeavesTheFieldAtOnce();
    void theCalendarOpensOnTheDayAndGivesTheChosenOne_data();
    void theCalendarOpensOnTheDayAndGivesTheChosenOne();
    void theKeypadDecimalKeyTypesAComma();
};

// Pairs of typed text and the day expected from it; an invalid QDate stands for text that names no
// day. "29.02.2028" and "29.02.2027" differ only in the leap year, so they show that the calendar
// is consulted and not just the pattern.
void DateEditTest::typedTextNamesTheDay_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("day");
    QTest::newRow("full") << "15.01.2027" << QDate(2027, 1, 15);
    QTest::newRow("short") << "5.3.2026" << QDate(2026, 3, 5);
    // Twelve characters with the blanks, within the fourteen that the field's validator lets in.
    QTest::newRow("blanks") << " 5. 3. 2026 " << QDate(2026, 3, 5);
    QTest::newRow("leap day") << "29.02.2028" << QDate(2028, 2, 29);
    QTest::newRow("no such day") << "29.02.2027" << QDate();
    QTest::newRow("month 13") << "01.13.2027" << QDate();
    // The pattern wants four digits for the year, so 27 is not taken as 2027.
    QTest::newRow("two-digit year") << "01.01.27" << QDate();
    QTest::newRow("unfinished") << "15.01." << QDate();
    // A letter is not taken: what is left of the text names the day.
    QTest::newRow("a letter") << "15.O1.2027" << QDate(2027, 1, 15);
}

// The field starts on a day that no row uses, so emptying it is itself a change. That gives the
// spy at least one signal even in the rows whose text names no day.
void DateEditTest::typedTextNamesTheDay() {
    QFETCH(QString, typed);
    QFETCH(QDate, day);
    DateEdit edit;
    edit.setDate(QDate(2020, 6, 1));
    QSignalSpy changes(&edit, &DateEdit::dateChanged);
    edit.clear();
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.date(), day);
    // The last change told is the day the text names now.
    QVERIFY(!changes.isEmpty());
    // For "15.01.2027" the spy holds two signals: the invalid day from clear() and 15 January once
    // the fourth digit of the year is in.
    QCOMPARE(changes.last().at(0).toDate(), day);
    edit.setDate(QDate(2003, 3, 6));
    QCOMPARE(edit.text(), QStringLiteral("06.03.2003"));
    edit.setDate(QDate());
    QCOMPARE(edit.text(), QString());
}

// Puts the field between two plain line edits and walks the focus both ways. One key press has to
// leave the field, although it holds a full date with three parts.
void DateEditTest::tabLeavesTheFieldAtOnce() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* date = new DateEdit(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(date);
    layout->addWidget(after);
    window.show();
    // Focus is given only within an active window, so without this and the wait below
    // focusWidget() could not be relied on.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    date->setDate(QDate(2027, 1, 15));
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), date);
    QTest::keyClick(date, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), before);
}

// Three ways to open the calendar, all of which must end in the same state.
void DateEditTest::theCalendarOpensOnTheDayAndGivesTheChosenOne_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("F4") << "F4";
    QTest::newRow("Alt+Down") << "Alt+Down";
    QTest::newRow("the button") << "button";
}

void DateEditTest::theCalendarOpensOnTheDayAndGivesTheChosenOne() {
    QFETCH(QString, how);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* date = new DateEdit(&window);
    layout->addWidget(date);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    date->setDate(QDate(2027, 1, 15));
    date->setFocus();
    // Nothing is open yet, so the calendar found later was opened by the key or the button.
    QVERIFY(!date->Calendar());
    if (how == "F4") {
        QTest::keyClick(date, Qt::Key_F4);
    } else if (how == "Alt+Down") {
        QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
    } else {
        // The action is found by the object name that the DateEdit constructor gives it.
        date->findChild<QAction*>(QStringLiteral("calendar"))->trigger();
    }
    QCalendarWidget* calendar = date->Calendar();
    QVERIFY(calendar);
    QCOMPARE(calendar->selectedDate(), QDate(2027, 1, 15));
    // A day chosen with the keyboard: one week on, Enter.
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Down);
    QCOMPARE(calendar->selectedDate(), QDate(2027, 1, 22));
    // The signal is emitted directly in place of the Enter key. The field's handler runs within
    // this call, so the text is already changed when it returns.
    emit calendar->activated(calendar->selectedDate());
    // The popup is deleted by the event loop after it closes, so Calendar() needs a retry before
    // it gives null. The calendar pointer must not be used from here on.
    QTRY_VERIFY(!date->Calendar());
    QCOMPARE(date->date(), QDate(2027, 1, 22));
    QCOMPARE(date->text(), QStringLiteral("22.01.2027"));
}

// Tells the keypad from the main keyboard by the modifier alone: the same Key_Period types a comma
// with KeypadModifier and a full stop without it.
void DateEditTest::theKeypadDecimalKeyTypesAComma() {
    QLineEdit amount;
    TypeDecimalCommaFromKeypad(&amount);
    QTest::keyClicks(&amount, QStringLiteral("12"));
    QTest::keyClick(&amount, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(&amount, QStringLiteral("5"));
    QCOMPARE(amount.text(), QStringLiteral("12,5"));
    // Layouts whose keypad key gives a comma type the same.
    QTest::keyClick(&amount, Qt::Key_Comma, Qt::KeypadModifier);
    // A second comma goes in because this line edit has no validator; the filter does not look at
    // the text already there.
    QCOMPARE(amount.text(), QStringLiteral("12,5,"));
    // The main keyboard's full stop stays what it is.
    amount.clear();
    QTest::keyClick(&amount, Qt::Key_Period);
    QCOMPARE(amount.text(), QStringLiteral("."));
}

}  // namespace brisvale

QTEST_MAIN(brisvale::DateEditTest)
#include "DateEditTest.moc"
