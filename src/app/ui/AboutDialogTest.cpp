// The About box and the help: the version line, the two links with what they
// hand to the desktop, the message when no mail program starts, the help
// file opened beside the program or reported missing or without a browser,
// and the help file's own content.
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include "app/ui/AboutDialog.h"
#include "app/ui/Help.h"
#include "series/SeriesCatalogue.h"
#include "support/ModalDialogDriver.h"
#include "support/TempFolder.h"

namespace brisvale {

namespace {

// An unreadable file gives an empty string, so callers check for content first. Bytes that are not
// valid UTF-8 decode to the replacement character, which HelpFileIsCzechAndWhole searches for.
QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Undecoded content, for comparing files byte by byte. A file that cannot be opened looks the same
// as an empty one.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ends in a slash, so that a file name can be appended directly.
const QString kSourceHelp = QStringLiteral(BRISVALE_SOURCE_DIR "/res/help/");

}  // namespace

// Takes the URLs that the desktop would open, so no browser starts.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // In the order in which they were opened.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this by the name "Open" given to setUrlHandler, so it has to stay a
    // slot with a single QUrl parameter, and a new name must be changed in those calls too.
    void Open(const QUrl& url) { urls << url; }
};

// Qt Test runs the private slots as test functions, in the order declared. A slot whose name ends
// in _data is not a test itself: it fills the table for its namesake, which then runs once for
// each row. Dialogs get their own opener and the help tests replace the opener or the file URL
// handler, except the one that empties PATH.
class AboutDialogTest : public QObject {
    Q_OBJECT
private slots:
    void ProgramVersionKeepsThreeNumbers_data();
    void ProgramVersionKeepsThreeNumbers();
    void VersionLine_data();
    void VersionLine();
    void BuildDateHasTheMonthDayYearForm();
    void BoxShowsVersionAndContacts();
    void LinksHandTheirAddressToTheDesktop_data();
    void LinksHandTheirAddressToTheDesktop();
    void OkClosesTheBox();

    void HelpFilePathIsBesideTheProgram_data();
    void HelpFilePathIsBesideTheProgram();
    void OpenHelpOpensTheFileInTheBrowser();
    void OpenHelpWithoutTheFileSaysSo();
    void OpenHelpWithoutABrowserSaysSo_data();
    void OpenHelpWithoutABrowserSaysSo();
    void HelpOnADesktopWithoutAnyBrowserSaysSo();
    void HelpFileIsCzechAndWhole();
    void HelpFileExplainsEveryBuiltInSeries_data();
    void HelpFileExplainsEveryBuiltInSeries();
    void HelpFilesAreCopiedBesideTheProgram_data();
    void HelpFilesAreCopiedBesideTheProgram();
};

void AboutDialogTest::ProgramVersionKeepsThreeNumbers_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("shown");
    QTest::newRow("four numbers") << "2.1.7.3"
                                  << "2.1.7";
    QTest::newRow("three numbers") << "0.1.0"
                                   << "0.1.0";
    // The missing third number is filled in with 0.
    QTest::newRow("two numbers") << "3.2"
                                 << "3.2.0";
    // Each part passes through an integer, so "02" comes out as "2".
    QTest::newRow("leading zeros") << "02.01.07"
                                   << "2.1.7";
    // An empty version stays empty and does not become "0.0.0".
    QTest::newRow("no version") << ""
                                << "";
}

void AboutDialogTest::ProgramVersionKeepsThreeNumbers() {
    QFETCH(QString, version);
    QFETCH(QString, shown);
    QCOMPARE(ProgramVersion(version), shown);
}

void AboutDialogTest::VersionLine_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("line");
    // The date is put in unchanged, so both spaces before the 5 must survive.
    QTest::newRow("one-digit day") << "2.1.7"
                                   << "Mar  5 2024"
                                   << "Brisvale, verze 2.1.7  (rel. Mar  5 2024)";
    QTest::newRow("two-digit day") << "0.1.0"
                                   << "Dec 24 2025"
                                   << "Brisvale, verze 0.1.0  (rel. Dec 24 2025)";
}

void AboutDialogTest::VersionLine() {
    QFETCH(QString, version);
    QFETCH(QString, date);
    QFETCH(QString, line);
    QCOMPARE(AboutVersionLine(version, date), line);
}

void AboutDialogTest::BuildDateHasTheMonthDayYearForm() {
    const QString date = BuildDate();
    // The day takes two characters, the first a space or 1 to 3: "Mar  5 2024" captures " 5".
    const QRegularExpression form(
        QStringLiteral("^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([ 1-3][0-9]) ([0-9]{4})$"));
    const QRegularExpressionMatch match = form.match(date);
    QVERIFY2(match.hasMatch(), qPrintable(date));
    // The pattern alone would let through days such as " 0" or "39", so the number is checked as
    // well.
    const int day = match.captured(2).trimmed().toInt();
    QVERIFY(day >= 1 && day <= 31);
    // A one-digit day has a space, not a zero, in place of its tens digit.
    QVERIFY(!match.captured(2).startsWith(QLatin1Char('0')));
    QVERIFY(match.captured(3).toInt() >= 2000);
}

void AboutDialogTest::BoxShowsVersionAndContacts() {
    // An opener that does nothing and reports success keeps the real desktop out of the test.
    AboutDialog dialog(nullptr, [](const QUrl&) { return true; });
    dialog.show();
    // The geometry compared further down is settled only once the layout has run for the shown
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("O aplikaci Brisvale"));
    // The box cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.VersionLabel()->text(),
             AboutVersionLine(ProgramVersion(QStringLiteral(BRISVALE_VERSION)), BuildDate()));
    QVERIFY(dialog.VersionLabel()->text().startsWith(QStringLiteral("Brisvale, verze ")));
    QCOMPARE(dialog.MailLink()->text(), QStringLiteral("info@tolmark.cz"));
    QCOMPARE(dialog.WebLink()->text(), QStringLiteral("www.tolmark.cz"));

    // The links are blue and show the hand; everything else keeps the arrow.
    for (QLabel* link : {dialog.MailLink(), dialog.WebLink()}) {
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!link->autoFillBackground());
    }
    QCOMPARE(dialog.VersionLabel()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(dialog.OkButton()->cursor().shape(), Qt::ArrowCursor);
    // Only links may be blue, so that plain text is not mistaken for one.
    QVERIFY(dialog.VersionLabel()->palette().color(QPalette::WindowText) != QColor(0, 0, 255));

    // The texts of the maker lie between the version line and the links,
    // left of the OK button; the links lie side by side.
    const QRect ok = dialog.OkButton()->geometry();
    // This finds every label in the box, including the icon, the version line and the links, so
    // the loop has to sort out the contact lines.
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    int contactLines = 0;
    for (const QLabel* label : labels) {
        const int y = label->geometry().top();
        // The icon drops out by its empty text, the version line and the two links by the strict
        // bounds. What remains is the maker's name, street, city, phone and fax.
        if (!label->text().isEmpty() && y > dialog.VersionLabel()->geometry().bottom() &&
            y < dialog.MailLink()->geometry().top()) {
            ++contactLines;
            QVERIFY2(label->geometry().right() < ok.left(), qPrintable(label->text()));
        }
    }
    QVERIFY(contactLines >= 4);
    // The button stands in the row below the version line, which spans the columns of both the
    // contacts and the button.
    QVERIFY(ok.top() > dialog.VersionLabel()->geometry().bottom());
    QVERIFY(dialog.WebLink()->geometry().left() > dialog.MailLink()->geometry().right());
    QCOMPARE(dialog.WebLink()->geometry().top(), dialog.MailLink()->geometry().top());
}

// "opens" is what the fake opener returns, "message" whether a box must follow. Only the failed
// e-mail expects one: OpenMail goes through OpenUrlOrTell, while OpenWeb ignores the opener's
// result.
void AboutDialogTest::LinksHandTheirAddressToTheDesktop_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("message");
    QTest::newRow("e-mail") << "mail" << true << false;
    QTest::newRow("e-mail without a mail program") << "mail" << false << true;
    QTest::newRow("web") << "web" << true << false;
    QTest::newRow("web without a browser") << "web" << false << false;
}

void AboutDialogTest::LinksHandTheirAddressToTheDesktop() {
    QFETCH(QString, link);
    QFETCH(bool, opens);
    QFETCH(bool, message);

    QList<QUrl> opened;
    // Records the URL even when it then reports failure, so the address is checked in every row.
    AboutDialog dialog(nullptr, [&](const QUrl& url) {
        opened << url;
        return opens;
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QString messageText;
    // Has to be in place before the click, since the click runs OpenMail directly and a modal box
    // would wait there for someone to close it.
    test::ModalHandler<QMessageBox> handler([&](QMessageBox& box) {
        messageText = box.text();
        box.accept();
    });
    // The click lands in the middle of the label, and LinkLabel acts on the release of the left
    // button inside its own area.
    QTest::mouseClick(link == "mail" ? dialog.MailLink() : dialog.WebLink(), Qt::LeftButton);
    // Give a box that should not come every chance to appear.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();

    // Exactly one attempt, also when the opener fails: nothing is retried.
    QCOMPARE(opened.size(), 1);
    const QUrl url = opened.front();
    if (link == "mail") {
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("info@tolmark.cz"));
        // MailUrl percent-encodes the subject because it holds spaces, quotes and Czech letters.
        // Full decoding must bring back the same text, including the version line as the box shows
        // it.
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Připomínka k programu \"%1\"").arg(dialog.VersionLabel()->text()));
        QCOMPARE(url, dialog.MailUrl());
    } else {
        QCOMPARE(url, QUrl(QStringLiteral("https://www.tolmark.cz")));
    }
    QCOMPARE(handler.Ran(), message);
    if (message) {
        QVERIFY(messageText.contains(QStringLiteral("poštovní program")));
        QVERIFY(messageText.contains(QStringLiteral("info@tolmark.cz")));
    }
    // The box stays open whatever the desktop did.
    QVERIFY(dialog.isVisible());
}

// The box is opened with show() instead of exec(), so the test keeps control and can click the
// button itself. Accepting hides the box and sets the result.
void AboutDialogTest::OkClosesTheBox() {
    AboutDialog dialog(nullptr, [](const QUrl&) { return true; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void AboutDialogTest::HelpFilePathIsBesideTheProgram_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("folder") << "/opt/brisvale"
                            << "/opt/brisvale/Brisvale.html";
    // A separator at the end of the folder must not be doubled.
    QTest::newRow("folder with a separator") << "/opt/brisvale/"
                                             << "/opt/brisvale/Brisvale.html";
    // The "." step disappears, so the path shown to the user is the plain one.
    QTest::newRow("folder with a dot") << "/opt/brisvale/./bin"
                                       << "/opt/brisvale/bin/Brisvale.html";
}

void AboutDialogTest::HelpFilePathIsBesideTheProgram() {
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QCOMPARE(HelpFilePath(folder), path);
}

void AboutDialogTest::OpenHelpOpensTheFileInTheBrowser() {
    test::TempFolder folder;
    test::WriteFile(folder / "Brisvale.html", "<html></html>");
    UrlRecorder recorder;
    // OpenHelp gets no opener in this test, so its default one is exercised. The handler catches
    // the file URL before a browser could start.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    test::ModalHandler<QMessageBox> handler([](QMessageBox& box) { box.accept(); });
    OpenHelp(QString::fromStdString(folder.Path().string()), nullptr);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    // The handler applies to the whole process. It is removed before the checks because a failing
    // QCOMPARE returns at once and would leave it set for the next tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    QCOMPARE(recorder.urls.size(), 1);
    QCOMPARE(recorder.urls.front(), QUrl::fromLocalFile(QString::fromStdString((folder / "Brisvale.html").string())));
    // The file exists and the handler took the URL, so there is nothing to tell the user.
    QVERIFY(!handler.Ran());
}

void AboutDialogTest::OpenHelpWithoutTheFileSaysSo() {
    // Left empty on purpose: the help file is what is missing.
    test::TempFolder folder;
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    test::ModalHandler<QMessageBox> handler([&](QMessageBox& box) {
        text = box.text();
        icon = box.icon();
        box.accept();
    });
    const QString programFolder = QString::fromStdString(folder.Path().string());
    OpenHelp(programFolder, nullptr);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    QVERIFY(handler.Ran());
    // A missing file is noticed before anything is handed to the desktop.
    QVERIFY(recorder.urls.isEmpty());
    // A missing help file is reported as an error, a browser that does not start only as a
    // warning; see OpenHelpWithoutABrowserSaysSo.
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY2(text.startsWith(QStringLiteral("Nápovědu nelze zobrazit")), qPrintable(text));
    // The message names the full path, so the user can see where the file was expected.
    QVERIFY2(text.contains(HelpFilePath(programFolder)), qPrintable(text));
}

// The row with a working browser is the counter-check: the same call must then stay silent.
void AboutDialogTest::OpenHelpWithoutABrowserSaysSo_data() {
    QTest::addColumn<bool>("opens");
    QTest::newRow("a browser starts") << true;
    QTest::newRow("no browser starts") << false;
}

void AboutDialogTest::OpenHelpWithoutABrowserSaysSo() {
    QFETCH(bool, opens);
    test::TempFolder folder;
    // With the file present, a message can only come from the opener's answer.
    test::WriteFile(folder / "Brisvale.html", "<html></html>");
    const QString programFolder = QString::fromStdString(folder.Path().string());
    QList<QUrl> opened;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    test::ModalHandler<QMessageBox> handler([&](QMessageBox& box) {
        text = box.text();
        icon = box.icon();
        box.accept();
    });
    // The third argument replaces the desktop's opener, so no URL handler is needed here.
    OpenHelp(programFolder, nullptr, [&](const QUrl& url) {
        opened << url;
        return opens;
    });
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();

    // The URL is offered once in both rows; only the message depends on the opener's answer.
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(HelpFilePath(programFolder))});
    QCOMPARE(handler.Ran(), !opens);
    if (!opens) {
        // Told as the About box tells a mail program that does not start.
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY2(text.startsWith(QStringLiteral("Nápovědu nelze zobrazit")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("prohlížeč")), qPrintable(text));
        QVERIFY2(text.contains(HelpFilePath(programFolder)), qPrintable(text));
    }
}

// F1 as the program does it, on a desktop where nothing can open a web page.
void AboutDialogTest::HelpOnADesktopWithoutAnyBrowserSaysSo() {
    test::TempFolder folder;
    test::WriteFile(folder / "Brisvale.html", "<html></html>");
    test::TempFolder noPrograms;
    // Kept so that it can be put back; the tests after this one run in the same process.
    const QByteArray path = qgetenv("PATH");
    // The folder is empty, so a program looked up through PATH, such as xdg-open, is not found.
    qputenv("PATH", QByteArray::fromStdString(noPrograms.Path().string()));
    test::ModalHandler<QMessageBox> handler([](QMessageBox& box) { box.accept(); });
    OpenHelp(QString::fromStdString(folder.Path().string()), nullptr);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    // Restored before the check, because a failing QVERIFY leaves the function at once.
    qputenv("PATH", path);
    QVERIFY(handler.Ran());
}

void AboutDialogTest::HelpFileIsCzechAndWhole() {
    const QString html = ReadText(kSourceHelp + QStringLiteral("Brisvale.html"));
    // Checked first, so that an unreadable file is reported as such and not as a missing tag.
    QVERIFY(!html.isEmpty());
    QVERIFY(html.contains(QStringLiteral("<html lang=\"cs\">")));
    QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    QVERIFY(html.contains(QStringLiteral("<title>Nápověda pro Brisvale</title>")));
    // A page cut off in the middle would lack the closing tag at its end.
    QVERIFY(html.trimmed().endsWith(QStringLiteral("</html>")));
    // Valid UTF-8 throughout.
    QVERIFY(!html.contains(QChar::ReplacementCharacter));

    // Every link inside the page has its target, and every file it uses is
    // shipped beside it.
    const QRegularExpression anchor(QStringLiteral("href=\"#([^\"]+)\""));
    // For example, href="#import" captures "import", and the page must then contain id="import".
    for (auto it = anchor.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(target)), qPrintable(target));
    }
    // Leaves out links with "#" or ":", that is, jumps inside a page and addresses with a scheme.
    // A plain name such as "Brisvale.css" remains and must exist in the help source folder.
    const QRegularExpression stylesheet(QStringLiteral("href=\"([^\"#:]+)\""));
    for (auto it = stylesheet.globalMatch(html); it.hasNext();) {
        const QString file = it.next().captured(1);
        QVERIFY2(QFile::exists(kSourceHelp + file), qPrintable(file));
    }

    // What the user does most: import, the periods, the coefficient, own
    // items, the detail view, the settings file.
    for (const char* topic :
         {"F5", "denní zobrazení", "týdenní zobrazení", "měsíční zobrazení", "Koeficient", "Nový výdaj/příjem",
          "Detailní rozpis", "Brisvale.ini", "Legenda &amp; parametry", "Zobrazené údaje", "Výběr agendy"}) {
        // The search runs over the raw HTML, so a topic has to be written as the source has it,
        // with "&amp;" for an ampersand. The topic also serves as the failure message.
        QVERIFY2(html.contains(QString::fromUtf8(topic)), topic);
    }
}

void AboutDialogTest::HelpFileExplainsEveryBuiltInSeries_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("caption");
    // The rows come from the catalogue itself, so a new built-in series fails here until the help
    // page describes it.
    for (const GraphItem& series : SeriesCatalogue::BuiltIn()) {
        QTest::newRow(series.code.c_str())
            << QString::fromStdString(series.code) << QString::fromStdString(series.caption);
    }
}

void AboutDialogTest::HelpFileExplainsEveryBuiltInSeries() {
    QFETCH(QString, code);
    QFETCH(QString, caption);
    const QString html = ReadText(kSourceHelp + QStringLiteral("Brisvale.html"));
    // One row of the series table: the code, the caption as the program
    // shows it, and what the series means.
    const QString row = QStringLiteral("<tr><td class=\"code\">%1</td><td>%2</td><td>").arg(code, caption);
    // The match is literal: the cells must follow each other without line breaks or extra
    // attributes. It ends where the third cell opens, so the explanation itself is not checked.
    QVERIFY2(html.contains(row), qPrintable(row));
}

// These are the page and the style sheet it needs; a further help file needs a row of its own.
void AboutDialogTest::HelpFilesAreCopiedBesideTheProgram_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("page") << "Brisvale.html";
    QTest::newRow("style sheet") << "Brisvale.css";
}

void AboutDialogTest::HelpFilesAreCopiedBesideTheProgram() {
    QFETCH(QString, name);
    const QByteArray source = ReadBytes(kSourceHelp + name);
    // Without this, two unreadable files would both give empty bytes and compare as equal.
    QVERIFY(!source.isEmpty());
    // Compared byte by byte, so an outdated copy in the output folder fails as well as a missing
    // one.
    QCOMPARE(ReadBytes(QStringLiteral(BRISVALE_OUTPUT_DIR "/") + name), source);
}

}  // namespace brisvale

// Supplies main with a QApplication, which the widgets need. The .moc include after it brings in
// the generated code for the Q_OBJECT classes defined in this source file.
QTEST_MAIN(brisvale::AboutDialogTest)
#include "AboutDialogTest.moc"
