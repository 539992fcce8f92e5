// "Minimální rezerva" driven as a user drives it: the amount shown, the
// texts OK takes and those it refuses with a message while the dialog stays
// open, and Storno.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "series/ui/ReserveDialog.h"
#include "support/ModalDialogDriver.h"
#include "support/RecordingUserInterface.h"

namespace brisvale {

// Qt Test runs the private slots as tests and calls each _data slot first; its table feeds the
// slot of the same name, once per row.
class ReserveDialogTest : public QObject {
    Q_OBJECT
private slots:
    void ShowsTheReserveInTheCzechForm_data();
    void ShowsTheReserveInTheCzechForm();
    void OkTakesAnAmount_data();
    void OkTakesAnAmount();
    void OkRefusesWhatIsNoAmount_data();
    void OkRefusesWhatIsNoAmount();
    void StornoKeepsNothing();
};

void ReserveDialogTest::ShowsTheReserveInTheCzechForm_data() {
    QTest::addColumn<qint64>("tenThousandths");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << qint64{0} << QStringLiteral("0,00");
    // The digit groups set off the last four digits as the fraction: 50'000'0000 ten-thousandths
    // are 50 000,00.
    QTest::newRow("whole") << qint64{50'000'0000} << QStringLiteral("50 000,00");
    QTest::newRow("cents") << qint64{1'234'5600} << QStringLiteral("1 234,56");
}

void ReserveDialogTest::ShowsTheReserveInTheCzechForm() {
    QFETCH(qint64, tenThousandths);
    QFETCH(QString, shown);
    test::RecordingUserInterface ui;
    ReserveDialog dialog(Amount::FromTenThousandths(tenThousandths), ui);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Minimální rezerva"));
    QCOMPARE(dialog.AmountEdit()->text(), shown);
}

void ReserveDialogTest::OkTakesAnAmount_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("tenThousandths");
    QTest::newRow("groups") << QStringLiteral("50 000") << qint64{50'000'0000};
    // The outer blanks go in accept, which trims the text before parsing; 1234,5 then gives 12 345
    // 000 ten-thousandths.
    QTest::newRow("decimals") << QStringLiteral("  1234,5 ") << qint64{1'234'5000};
    QTest::newRow("zero means no warning") << QStringLiteral("0") << qint64{0};
    QTest::newRow("an overdraft limit") << QStringLiteral("-10 000") << qint64{-10'000'0000};
}

void ReserveDialogTest::OkTakesAnAmount() {
    QFETCH(QString, typed);
    QFETCH(qint64, tenThousandths);
    test::RecordingUserInterface ui;
    // Starts from 7 ten-thousandths, a value no row expects, so an amount that was not taken over
    // shows up even in the zero row.
    ReserveDialog dialog(Amount::FromTenThousandths(7), ui);
    dialog.AmountEdit()->setText(typed);
    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Reserve(), Amount::FromTenThousandths(tenThousandths));
    QVERIFY(ui.messages.empty());
}

void ReserveDialogTest::OkRefusesWhatIsNoAmount_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("letters") << QStringLiteral("padesát tisíc");
    // A point does not pass as a separator of thousands; the accepted rows group with a space.
    QTest::newRow("decimal point") << QStringLiteral("50.000,00");
    QTest::newRow("two commas") << QStringLiteral("1,5,0");
}

void ReserveDialogTest::OkRefusesWhatIsNoAmount() {
    QFETCH(QString, typed);
    test::RecordingUserInterface ui;
    ReserveDialog dialog(Amount::FromTenThousandths(10'0000), ui);
    // The dialog must be shown first, or the isVisible check after the click would prove nothing.
    dialog.show();
    dialog.AmountEdit()->setText(typed);
    dialog.OkButton()->click();
    QVERIFY(dialog.isVisible());
    // Rejected is also the result of a dialog that has not finished, so together with isVisible
    // this means that OK did not accept.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages[0].text, std::string(kReserveNotAmountMessage));
    QCOMPARE(ui.messages[0].icon, MessageIcon::Exclamation);
    // The reserve before stays until a valid amount is typed.
    QCOMPARE(dialog.Reserve(), Amount::FromTenThousandths(10'0000));
}

void ReserveDialogTest::StornoKeepsNothing() {
    test::RecordingUserInterface ui;
    // The handler is set up before AskReserve because exec() returns only once the dialog has
    // closed; the typing and the click have to happen while it runs.
    test::ModalHandler<ReserveDialog> storno([](ReserveDialog& dialog) {
        dialog.AmountEdit()->setText(QStringLiteral("999"));
        dialog.CancelButton()->click();
    });
    // Neither the typed 999 nor the 5 passed in comes back after Storno.
    QCOMPARE(AskReserve(Amount::FromTenThousandths(5'0000), ui, nullptr), std::nullopt);
    QVERIFY(storno.Ran());
    // The same text with OK gives 999, which shows that the nullopt above came from the button and
    // not from the text.
    test::ModalHandler<ReserveDialog> ok([](ReserveDialog& dialog) {
        dialog.AmountEdit()->setText(QStringLiteral("999"));
        dialog.OkButton()->click();
    });
    QCOMPARE(AskReserve(Amount::FromTenThousandths(5'0000), ui, nullptr), Amount::FromTenThousandths(999'0000));
    QVERIFY(ok.Ran());
}

}  // namespace brisvale

// Supplies main for this one test class. The class with Q_OBJECT stands in a .cpp file, so its moc
// output has to be included below.
QTEST_MAIN(brisvale::ReserveDialogTest)
#include "ReserveDialogTest.moc"
