// The progress window: what Storno, Esc and the close box do, what the work
// sees at its checks, and what happens to the owner window.
#include <QCloseEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "import/ui/ProgressDialog.h"

namespace brisvale {

// Drives real progress windows through Qt Test, which runs each private slot as a test and feeds
// the owner test from the rows of its _data slot. A test calls Create, sends clicks, keys or a
// close event, then reads the result through CheckCancelled, which also clears the mark. The
// windows live on the stack, so the end of a scope runs the destructor, and the inner blocks use
// this to see when the owner is enabled again.
class ProgressDialogTest : public QObject {
    Q_OBJECT
private slots:
    void StornoPressedTwiceIsReportedOnce();
    void EscAndCloseBoxCancelButKeepTheWindow();
    void APressNobodyChecksIsForgotten();
    void OwnerIsDisabledWhileTheWindowExists_data();
    void OwnerIsDisabledWhileTheWindowExists();
    void LinesBarAndStorno();
};

void ProgressDialogTest::StornoPressedTwiceIsReportedOnce() {
    QMainWindow owner;
    owner.show();
    ProgressDialog dialog(QStringLiteral("Aktualizuji součtová data"), true);
    QVERIFY(dialog.Create(&owner));
    QVERIFY(!dialog.CheckCancelled());
    QTest::mouseClick(dialog.StornoButton(), Qt::LeftButton);
    // Both clicks set the same flag, which is no counter, so the first check takes it and the
    // second finds nothing.
    QTest::mouseClick(dialog.StornoButton(), Qt::LeftButton);
    QVERIFY(dialog.CheckCancelled());
    QVERIFY(!dialog.CheckCancelled());
    QVERIFY(dialog.isVisible());
}

void ProgressDialogTest::EscAndCloseBoxCancelButKeepTheWindow() {
    ProgressDialog dialog(QStringLiteral("Import"), true);
    QVERIFY(dialog.Create(nullptr));
    // QDialog turns Esc into reject(), which is overridden here to set the flag without hiding the
    // window.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.CheckCancelled());
    // This also proves the flag is clear before Enter is tried, so the next true can come only
    // from that key.
    QVERIFY(!dialog.CheckCancelled());
    // Enter presses the default button, which is Storno.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.CheckCancelled());
    QCloseEvent close;
    // sendEvent runs closeEvent before it returns. A QCloseEvent starts out accepted, so the check
    // below shows that the handler ignored it.
    QCoreApplication::sendEvent(&dialog, &close);
    QVERIFY(!close.isAccepted());
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.CheckCancelled());
}

void ProgressDialogTest::APressNobodyChecksIsForgotten() {
    QMainWindow owner;
    owner.show();
    {
        ProgressDialog dialog(QStringLiteral("Import"), true);
        QVERIFY(dialog.Create(&owner));
        // The mark is a member of this window and goes with it at the end of the block.
        QTest::mouseClick(dialog.StornoButton(), Qt::LeftButton);
    }
    ProgressDialog next(QStringLiteral("Import"), true);
    QVERIFY(next.Create(&owner));
    QVERIFY(!next.CheckCancelled());
}

void ProgressDialogTest::OwnerIsDisabledWhileTheWindowExists_data() {
    QTest::addColumn<bool>("enabledBefore");
    QTest::newRow("enabled owner") << true;
    // Create finds this owner already disabled and leaves ownerDisabled_ false, so the destructor
    // does not enable it.
    QTest::newRow("owner disabled by someone else") << false;
}

void ProgressDialogTest::OwnerIsDisabledWhileTheWindowExists() {
    QFETCH(bool, enabledBefore);
    QMainWindow owner;
    auto* child = new QPushButton(&owner);
    owner.setCentralWidget(child);
    owner.show();
    owner.setEnabled(enabledBefore);
    {
        ProgressDialog outer(QStringLiteral("Aktualizuji součtová data"), true);
        QVERIFY(outer.Create(child));  // the owner is the child's top-level window
        QVERIFY(!owner.isEnabled());
        QVERIFY(outer.isEnabled());  // the progress window itself still works
        {
            // A second window while the first exists (a rebuild inside a rebuild).
            ProgressDialog inner(QStringLiteral("Aktualizuji součtová data"), true);
            QVERIFY(inner.Create(&owner));
            QVERIFY(inner.isEnabled());
        }
        // The inner window found the owner disabled by the outer one, so its end must not enable
        // the owner while the outer window still stands.
        QVERIFY(!owner.isEnabled());
    }
    QCOMPARE(owner.isEnabled(), enabledBefore);
}

void ProgressDialogTest::LinesBarAndStorno() {
    ProgressDialog dialog(QStringLiteral("Import"), false);
    QVERIFY(dialog.Create(nullptr));
    QVERIFY(!dialog.StornoVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import"));
    // Without Storno, Enter and Esc have nothing to press; confirming does nothing.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    dialog.SetRange(0, 150);
    dialog.SetFirstLine("Vystavené faktury");
    dialog.SetSecondLine("1 z 300");
    dialog.SetPosition(75);
    QCOMPARE(dialog.FirstLine(), QStringLiteral("Vystavené faktury"));
    QCOMPARE(dialog.SecondLine(), QStringLiteral("1 z 300"));
    QCOMPARE(dialog.Position(), 75);
    // A new first line clears the second, so callers must set the first line before the second.
    dialog.SetFirstLine("Pohledávky");
    QCOMPARE(dialog.SecondLine(), QString());

    ProgressDialog cancelable(QStringLiteral("Import"), true);
    QVERIFY(cancelable.Create(nullptr));
    QVERIFY(cancelable.StornoVisible());
}

}  // namespace brisvale

QTEST_MAIN(brisvale::ProgressDialogTest)
#include "ProgressDialogTest.moc"
