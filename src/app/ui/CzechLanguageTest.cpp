// Qt's own texts, dates and numbers in Czech on a system that speaks none:
// the standard dialogs with Qt's Czech translations (when they are
// installed), the calendar and numbers with the Czech locale, English
// dialogs and no message without the translations, everything given back
// at the end, and the program's start-up putting it all in force.
#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <memory>

#include "app/ui/Application.h"
#include "app/ui/CzechLanguage.h"
#include "app/ui/MainWindow.h"
#include "common/ui/DateEdit.h"
#include "common/ui/SettingsBar.h"
#include "db/Database.h"
#include "store/DataStore.h"
#include "support/ModalDialogDriver.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {

namespace {

// Looks only for the file and does not load it. The tests that need Czech dialog texts ask this
// first, so a machine without the translations skips those checks instead of failing them.
bool QtTranslationsInstalled() {
    return QDir(CzechLanguage::QtTranslationsFolder()).exists(QString::fromLatin1(CzechLanguage::kQtBaseFile));
}

// The texts of the labels and buttons of one of Qt's standard dialogs,
// made as the program makes it now: "colour chooser" or "folder browser".
QStringList DialogTexts(const QString& which) {
    std::unique_ptr<QDialog> dialog;
    if (which == "colour chooser") {
        auto colours = std::make_unique<QColorDialog>();
        // A native dialog belongs to the platform: its texts would not come from Qt's
        // translations, and it would have no child widgets to read below.
        colours->setOption(QColorDialog::DontUseNativeDialog);
        dialog = std::move(colours);
    } else if (which == "folder browser") {
        auto folders = std::make_unique<QFileDialog>();
        folders->setOption(QFileDialog::DontUseNativeDialog);
        // This mode gives the name field the label "Directory:" that the table of texts expects;
        // in a mode that picks files it would speak of a file name.
        folders->setFileMode(QFileDialog::Directory);
        folders->setOption(QFileDialog::ShowDirsOnly);
        dialog = std::move(folders);
    } else {
        // An unknown name gives an empty list, so the caller's check for a text fails instead of a
        // null dialog being used.
        return {};
    }
    QStringList texts;
    // The dialog is never shown: its labels and buttons have their texts from construction, which
    // is why the language must be in force before this function is called. Texts keep their "&"
    // shortcut marks.
    for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) texts << button->text();
    return texts;
}

// The name the calendar of the settings bar's date picker shows for month
// of 2003.
QString CalendarMonth(const SettingsBar& bar, int month) {
    // The calendar is asked for only after it has been shown; if there is still none, the text
    // returned below makes the comparison fail readably.
    bar.ReferenceDateEdit()->ShowCalendar();
    QCalendarWidget* calendar = bar.ReferenceDateEdit()->Calendar();
    if (!calendar) return QStringLiteral("(no calendar)");
    // Turns the page only; the selected date stays as it was.
    calendar->setCurrentPage(2003, month);
    // This is the object name Qt gives a part inside its own calendar widget, so a Qt that names
    // it otherwise ends in the placeholder text, not a null access.
    const auto* button = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    const QString text = button ? button->text() : QStringLiteral("(no month button)");
    // The text is copied before the calendar's window closes, so nothing is read from the button
    // afterwards.
    calendar->window()->close();
    return text;
}

}  // namespace

// Each test that needs Czech makes it in force before it creates a widget, and the end of its
// scope puts the C locale back. The next test thus starts from the state initTestCase checked, and
// the order of the tests does not matter.
class CzechLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void StartUpMakesQtSpeakCzech();
    void DialogsSpeakCzech_data();
    void DialogsSpeakCzech();
    void WithoutTranslationsDialogsStayEnglishAndNothingIsShown_data();
    void WithoutTranslationsDialogsStayEnglishAndNothingIsShown();
    void CalendarNamesTheMonthsInCzech_data();
    void CalendarNamesTheMonthsInCzech();
    void NumbersHaveTheCzechForm();
    void EndingGivesBackWhatWasThere();

private:
    void DialogTextTable();
};

void CzechLanguageTest::initTestCase() {
    // main started the process with the C locale: nothing Czech comes from
    // the system.
    QCOMPARE(QLocale::system().language(), QLocale::C);
    QCOMPARE(QLocale().language(), QLocale::C);
}

void CzechLanguageTest::StartUpMakesQtSpeakCzech() {
    test::TempFolder folder;
    Database::Create(folder / "Brisvale.mdb");
    test::RecordingUserInterface ui;
    DataStore store(folder.Path(), ui);
    {
        // A fresh UUID in the name makes it different in every run.
        Application app(store, ui, QStringLiteral("brisvale-test-") + QUuid::createUuid().toString(QUuid::Id128));
        QVERIFY(app.InitInstance());
        QVERIFY(ui.messages.empty());
        QCOMPARE(QLocale().language(), QLocale::Czech);
        QCOMPARE(QLocale().territory(), QLocale::CzechRepublic);
        QCOMPARE(CalendarMonth(*app.MainFrame()->SettingsBarWidget(), 3), QStringLiteral("březen"));
        // Only this check depends on the translations being installed; the month name above comes
        // from the locale alone.
        if (QtTranslationsInstalled()) QVERIFY(DialogTexts("colour chooser").contains(QStringLiteral("Zrušit")));
        QCOMPARE(app.ExitInstance(), 0);
    }
    // The application object is gone here, so the default locale must be the one from before
    // start-up.
    QCOMPARE(QLocale().language(), QLocale::C);
}

// One table for both dialog tests: each row names a dialog and the same text in both languages,
// and each test fetches only the column it compares. Shortcut marks are part of the text, as in
// "&Red:" and "&Červená:".
void CzechLanguageTest::DialogTextTable() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("czech");
    QTest::addColumn<QString>("english");
    QTest::newRow("colour chooser, Storno") << "colour chooser"
                                            << "Zrušit"
                                            << "Cancel";
    QTest::newRow("colour chooser, basic colours") << "colour chooser"
                                                   << "Základní &barvy"
                                                   << "&Basic colors";
    QTest::newRow("colour chooser, red") << "colour chooser"
                                         << "&Červená:"
                                         << "&Red:";
    QTest::newRow("folder browser, Storno") << "folder browser"
                                            << "Zrušit"
                                            << "Cancel";
    QTest::newRow("folder browser, where it looks") << "folder browser"
                                                    << "Hledat v:"
                                                    << "Look in:";
    QTest::newRow("folder browser, the folder") << "folder browser"
                                                << "Adresář:"
                                                << "Directory:";
}

void CzechLanguageTest::DialogsSpeakCzech_data() {
    DialogTextTable();
}

void CzechLanguageTest::DialogsSpeakCzech() {
    QFETCH(QString, dialog);
    QFETCH(QString, czech);
    if (!QtTranslationsInstalled()) {
        QSKIP(qPrintable(QStringLiteral("Qt's Czech translations (%1) are not installed")
                             .arg(QString::fromLatin1(CzechLanguage::kQtBaseFile))));
    }
    // Stands before the dialog is made, because the dialog takes its texts while it is being
    // built.
    CzechLanguage language;
    QVERIFY(language.TranslationsLoaded());
    const QStringList texts = DialogTexts(dialog);
    QVERIFY2(texts.contains(czech), qPrintable(texts.join(QStringLiteral(" | "))));
}

void CzechLanguageTest::WithoutTranslationsDialogsStayEnglishAndNothingIsShown_data() {
    DialogTextTable();
}

void CzechLanguageTest::WithoutTranslationsDialogsStayEnglishAndNothingIsShown() {
    QFETCH(QString, dialog);
    QFETCH(QString, english);
    test::TempFolder empty;
    // Would accept a message box if one came up, so that it could not hold up the test, and
    // remembers that it ran.
    test::ModalHandler<QMessageBox> message([](QMessageBox& box) { box.accept(); });
    // The folder is empty, so loading the translation file fails while the locale has already been
    // set to Czech.
    CzechLanguage language(QString::fromStdString(empty.Path().string()));
    // Gives a message queued for later several turns of the event loop to appear before its
    // absence is checked.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    QVERIFY(!message.Ran());
    QVERIFY(!language.TranslationsLoaded());
    const QStringList texts = DialogTexts(dialog);
    QVERIFY2(texts.contains(english), qPrintable(texts.join(QStringLiteral(" | "))));
    // Dates and numbers are Czech all the same.
    QCOMPARE(QLocale().language(), QLocale::Czech);
}

void CzechLanguageTest::CalendarNamesTheMonthsInCzech_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("name");
    QTest::newRow("January") << 1 << "leden";
    QTest::newRow("March") << 3 << "březen";
    QTest::newRow("July") << 7 << "červenec";
    QTest::newRow("December") << 12 << "prosinec";
}

void CzechLanguageTest::CalendarNamesTheMonthsInCzech() {
    QFETCH(int, month);
    QFETCH(QString, name);
    // The names come with the locale, not with the translations.
    test::TempFolder empty;
    CzechLanguage language(QString::fromStdString(empty.Path().string()));
    // Made after the language, since widgets take the default locale at creation, and destroyed
    // before it.
    SettingsBar bar;
    QCOMPARE(CalendarMonth(bar, month), name);
}

void CzechLanguageTest::NumbersHaveTheCzechForm() {
    CzechLanguage language;
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    // The thousands are parted by a no-break space (U+00A0); an ordinary space would not compare
    // equal.
    QCOMPARE(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1\u00A0234,5"));
    // Inside a date the month is inflected, unlike the "březen" that heads the calendar page.
    QCOMPARE(QLocale().toString(QDate(2003, 3, 5), QStringLiteral("d. MMMM yyyy")), QStringLiteral("5. března 2003"));
}

void CzechLanguageTest::EndingGivesBackWhatWasThere() {
    {
        CzechLanguage language;
        QCOMPARE(QLocale().language(), QLocale::Czech);
    }
    QCOMPARE(QLocale().language(), QLocale::C);
    // Checked on newly made widgets, and true whether or not the translations were installed.
    QVERIFY(DialogTexts("colour chooser").contains(QStringLiteral("Cancel")));
    SettingsBar bar;
    QCOMPARE(CalendarMonth(bar, 3), QStringLiteral("March"));
}

}  // namespace brisvale

// Written out in place of QTEST_MAIN because the environment must be set before QApplication
// exists and Qt takes up the system's locale. LC_ALL overrides the other locale variables.
int main(int argc, char* argv[]) {
    // The system of these tests speaks no Czech, whatever the machine's own
    // settings: the program must not depend on them.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    // LANGUAGE can list preferred languages of its own beside the locale, so it is removed, not
    // set.
    qunsetenv("LANGUAGE");
    QApplication application(argc, argv);
    brisvale::CzechLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CzechLanguageTest.moc"
