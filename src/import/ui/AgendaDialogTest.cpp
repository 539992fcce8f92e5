// The agenda dialog driven as a user drives it: the list it opens with, the
// row it selects first, clicks and keys in the list, the folder browser, OK,
// Storno, and the messages on the way. Every test builds a small Money
// installation in a fake Wine prefix in a temporary folder, with INI files in
// code page 1250; the folder browser is replaced by one that answers from the
// test's data.
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "import/ui/AgendaDialog.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {

namespace {

namespace fs = std::filesystem;

// The message expected through the recording interface when OK or Enter comes while no row is
// selected. The dialog then stays open.
const QString kNoAgendaSelected = QStringLiteral("Není vybrána žádná agenda!");
// Must equal the constant of the same name in AgendaDialog.cpp. That one lies in an unnamed
// namespace and cannot be used here, so a changed caption has to be changed in both places.
const QString kBrowserTitle = QStringLiteral("Vyberte adresář s agendou Money S3");

// Reads the bytes as UTF-8. The dialog decodes folder paths with QFile::decodeName instead, so
// comparing the two relies on file names being UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A Wine prefix with drive C: as Wine lays it out (the folder drive_c,
// reached through the link dosdevices/c:) and a Money installation on it
// whose data root is C:\Money\Data. Paths in the tests' data are written with
// "{c}" for the prefix's dosdevices/c: and "{p}" for the prefix itself.
class Installation {
public:
    // Both folders must exist before the link, as creating a link does not create its parent
    // folders. The target is relative to the folder holding the link: from dosdevices,
    // "../drive_c" leads to the prefix's own drive_c wherever the temporary folder lies.
    Installation() {
        fs::create_directories(Prefix() / "drive_c");
        fs::create_directories(Prefix() / "dosdevices");
        fs::create_directory_symlink("../drive_c", Prefix() / "dosdevices" / "c:");
    }

    fs::path Prefix() const { return temp_ / "prefix"; }
    fs::path DriveC() const { return Prefix() / "drive_c"; }
    // The second value is a folder that does not exist, so the test data is found through the
    // prefix alone.
    WinePaths Paths() const { return WinePaths(WineEnvironment{Prefix().string(), "/nonexistent-home"}); }

    // Takes its own copy because QString::replace changes the text in place. "{c}/Empty" becomes
    // the temporary folder's path followed by "/prefix/dosdevices/c:/Empty", while
    // "{p}/drive_c/Empty" names the same folder without passing through the link. A text without
    // either mark, such as "" or "-", comes back unchanged.
    QString Expand(QString text) const {
        text.replace(QStringLiteral("{c}"), Q((Prefix() / "dosdevices" / "c:").string()));
        text.replace(QStringLiteral("{p}"), Q(Prefix().string()));
        return text;
    }
    std::string ExpandPath(const QString& text) const { return Expand(text).toStdString(); }

    // Setup.ini on drive C: naming the folder of MonS3.ini, which names the
    // data root.
    void InstallMoney() const {
        // The paths inside the INI files are Windows paths, so they are found only by way of the
        // c: link. The value ends in one backslash: the literal's last characters are an escaped
        // backslash, then CR and LF.
        WriteIni(DriveC() / "Program Files" / "CIGLER SOFTWARE" / "Common Files" / "Setup.ini",
                 "[InstParams]\r\nLocalPath=C:\\Program Files\\CIGLER SOFTWARE\\Money S3\\\r\n");
        // The data root named here has to match the "Money/Data/" the tests put before their
        // agenda folders. Nothing here creates that folder; it first appears when an agenda is
        // added, so an installation without agendas has no data root on disk.
        WriteIni(DriveC() / "Program Files" / "CIGLER SOFTWARE" / "Money S3" / "MonS3.ini",
                 "[Directory]\r\nDataRoot=C:\\Money\\Data\r\n");
    }

    // An agenda folder on drive C: (relative to it) with its Agenda.ini
    // naming the company.
    void AddAgenda(const std::string& folder, const std::string& name) const {
        // The name is passed as UTF-8 and converted together with the accented section and key
        // names around it, so the whole file is in one encoding.
        WriteIni(DriveC() / folder / "Agenda.ini",
                 "[Obecné]\r\nVerze=1\r\n[Údaje o firmě]\r\nIČ=12345678\r\nNázev=" + name + "\r\n");
    }
    // A folder on drive C: without Agenda.ini.
    void AddFolder(const std::string& folder) const { fs::create_directories(DriveC() / folder); }

    // The usual installation of the tests: "Beta" in Agenda.001 and "Alfa" in
    // Agenda.002 under the data root (listed Alfa, Beta), "Zvláštní agentura s dlouhým názvem, s.r.o." in
    // C:\Elsewhere\Firma outside it, and the plain folder C:\Empty.
    void InstallTwoAgendas() const {
        // The numbering of the folders runs against the order of the names: row 0 is "Alfa" in
        // Agenda.002 and row 1 is "Beta" in Agenda.001. A mix-up between folder order and list
        // order therefore shows as a wrong path. The agenda in Elsewhere gets a row only once it
        // is opened with or picked.
        InstallMoney();
        AddAgenda("Money/Data/Agenda.001", "Beta");
        AddAgenda("Money/Data/Agenda.002", "Alfa");
        AddAgenda("Elsewhere/Firma", "Zvláštní agentura s dlouhým názvem, s.r.o.");
        AddFolder("Empty");
    }

private:
    // Creates the missing parent folders first, so callers may name a file at any depth of the
    // drive.
    static void WriteIni(const fs::path& path, const std::string& utf8) {
        fs::create_directories(path.parent_path());
        test::WriteFile(path, EncodeCp1250(utf8));
    }

    // Holds the whole prefix. Each test declares its Installation before the dialog, so the dialog
    // is destroyed first and the folders are there for as long as it lives.
    test::TempFolder temp_;
};

// A folder browser that answers with a folder set beforehand and notes how
// it was called.
struct ScriptedBrowser {
    // Read when the browser is called, not when Function() is, so a test may set it after the
    // dialog has been built. Left empty, it stands for a user who gave up.
    QString answer;
    int calls = 0;
    QWidget* owner = nullptr;
    QString title;
    QString startFolder;

    // The returned function keeps a pointer to this object. The object must therefore stay where
    // it is and outlive the dialog, which the tests ensure by declaring it first.
    AgendaDialog::FolderBrowser Function() {
        return [this](QWidget* ownerWindow, const QString& caption, const QString& start) {
            ++calls;
            owner = ownerWindow;
            title = caption;
            startFolder = start;
            return answer;
        };
    }
};

// What the list widget shows, as opposed to EntryNames, which reads the entries behind it.
// Comparing both with the same expected names checks that row n still stands for entry n, the rule
// by which the dialog translates a selected row into a folder.
QStringList RowTexts(const AgendaDialog& dialog) {
    QStringList texts;
    for (int row = 0; row < dialog.List()->topLevelItemCount(); ++row)
        texts << dialog.List()->topLevelItem(row)->text(0);
    return texts;
}

QStringList EntryNames(const AgendaDialog& dialog) {
    QStringList names;
    for (const AgendaEntry& entry : dialog.Entries()) names << Q(entry.name);
    return names;
}

// Keeps the order in which the messages came. Comparing with an empty list checks that there was
// none.
QStringList MessageTexts(const test::RecordingUserInterface& ui) {
    QStringList texts;
    for (const test::RecordedMessage& message : ui.messages) texts << Q(message.text);
    return texts;
}

// The selected row as the list shows it, -1 for none; fails the test when
// the list and the dialog's choice disagree.
int ShownSelection(const AgendaDialog& dialog) {
    // Asks for the selected items rather than the current one, because in Qt an item can be
    // current without being selected, for example after the selection was cleared.
    const QList<QTreeWidgetItem*> selected = dialog.List()->selectedItems();
    const int listRow = selected.isEmpty() ? -1 : dialog.List()->indexOfTopLevelItem(selected.front());
    const int choiceRow = dialog.SelectedRow() ? static_cast<int>(*dialog.SelectedRow()) : -1;
    if (selected.size() > 1 || listRow != choiceRow) {
        // qFail marks the test as failed but does not leave the caller's function. The -2 returned
        // after it is a value no test expects, so the caller's own comparison fails too and ends
        // the test there.
        QTest::qFail("the list shows another selection than the dialog holds", __FILE__, __LINE__);
        return -2;
    }
    return listRow;
}

// The click goes to the viewport because visualItemRect gives its rectangle in the viewport's
// coordinates. The row must exist.
void ClickRow(const AgendaDialog& dialog, int row) {
    QTreeWidget* list = dialog.List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
}

// The width the list's rows need in its column.
int ContentWidth(const AgendaDialog& dialog) {
    // Public in the view's base class, protected in the tree view.
    const QAbstractItemView* view = dialog.List();
    // The function is virtual, so the call through the base class still runs the tree view's own
    // calculation.
    return view->sizeHintForColumn(0);
}

// A double click as the window system delivers it: press, release, then
// the second press as a double click, and its release.
void DoubleClick(QWidget* viewport, QPoint point) {
    // This first press already selects the row under the point, or clears the selection when there
    // is none. By the time the double click arrives the choice holds the row that was hit, even if
    // another one was selected before.
    QTest::mousePress(viewport, Qt::LeftButton, {}, point);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
    // An accepted double click has closed the dialog by now. The viewport is still valid, since
    // closing only hides a dialog that the test holds as a local variable.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
}

// A point of the list below its last row.
QPoint EmptyPartOfList(const AgendaDialog& dialog) {
    // Three pixels above the lower edge. This relies on the list being much taller than its
    // content: its minimum height is 16 lines, while the tests using this point have at most three
    // rows.
    const QWidget* viewport = dialog.List()->viewport();
    return {viewport->width() / 2, viewport->height() - 3};
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot with the suffix _data
// fills the table for the slot of the same name without it, which then runs once for each row.
// Every test builds its own installation, message recorder and dialog, so no test depends on what
// another one left behind.
class AgendaDialogTest : public QObject {
    Q_OBJECT
private slots:
    void ListsTheAgendasSortedByName_data();
    void ListsTheAgendasSortedByName();
    void OpensWithTheCurrentFolderSelected_data();
    void OpensWithTheCurrentFolderSelected();
    void WithoutMoneyTheListIsEmptyButTheDialogOpens_data();
    void WithoutMoneyTheListIsEmptyButTheDialogOpens();
    void SelectingARowShowsItsFolder_data();
    void SelectingARowShowsItsFolder();
    void Ok_data();
    void Ok();
    void FolderBrowser_data();
    void FolderBrowser();
    void StornoClosesWithoutAChoice_data();
    void StornoClosesWithoutAChoice();
    void ShowAgendaDialogReturnsTheChoice_data();
    void ShowAgendaDialogReturnsTheChoice();
    void LongPathsLoseTheirMiddle_data();
    void LongPathsLoseTheirMiddle();
    void ControlsInTheirPlaces_data();
    void ControlsInTheirPlaces();
    void ListBehavesAsTheAgendaList();
};

// ---- Opening ----------------------------------------------------------------

void AgendaDialogTest::ListsTheAgendasSortedByName_data() {
    // Agenda folders under the data root as "folder=name" ("folder" alone:
    // no Agenda.ini), and the rows expected with the folders behind them.
    QTest::addColumn<QStringList>("agendas");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("folders");

    // In code page 1250 'Ž' is 0x8E and 'Č' 0xC8, both after the ASCII letters.
    QTest::newRow("by the bytes of the names in code page 1250")
        << QStringList{"Agenda.001=Žabka s.r.o.", "Agenda.002=Alfa a.s.", "Agenda.003=Čedok", "Agenda.004=beta"}
        << QStringList{"Alfa a.s.", "beta", "Žabka s.r.o.", "Čedok"}
        << QStringList{"Agenda.002", "Agenda.004", "Agenda.001", "Agenda.003"};
    // Agenda.002 is created before Agenda.001, yet 001 is expected first, so the order of creation
    // must not decide between equal names.
    QTest::newRow("equal names in the order the folders are found")
        << QStringList{"Agenda.002=Stejná", "Agenda.001=Stejná", "Agenda.003=Jiná"}
        << QStringList{"Jiná", "Stejná", "Stejná"} << QStringList{"Agenda.003", "Agenda.001", "Agenda.002"};
    // The placeholder takes part in the sorting like any other name: '<' is 0x3C and 'A' is 0x41,
    // so it comes before "Alfa".
    QTest::newRow("a folder without Agenda.ini has no name")
        << QStringList{"Agenda.001=Alfa", "Agenda.002"} << QStringList{"<není>", "Alfa"}
        << QStringList{"Agenda.002", "Agenda.001"};
    // The two folders left out do have an Agenda.ini with a name, so only their folder names can
    // exclude them. "AgendaX" lacks the dot.
    QTest::newRow("only the folders named Agenda.*") << QStringList{"Agenda.001=Alfa", "Ostatní=Beta", "AgendaX=Gama"}
                                                     << QStringList{"Alfa"} << QStringList{"Agenda.001"};
    // Here the data root named in MonS3.ini does not exist at all. The list is expected to be
    // empty, without any message.
    QTest::newRow("no agendas") << QStringList{} << QStringList{} << QStringList{};
}

void AgendaDialogTest::ListsTheAgendasSortedByName() {
    QFETCH(QStringList, agendas);
    QFETCH(QStringList, names);
    QFETCH(QStringList, folders);
    Installation installation;
    installation.InstallMoney();
    for (const QString& agenda : agendas) {
        // "Agenda.001=Alfa" gives two parts and becomes an agenda; "Agenda.002" gives one and
        // becomes a plain folder. A name containing another '=' would give three parts and be
        // taken for a plain folder, so names in the table must not contain one.
        const QStringList parts = agenda.split(QLatin1Char('='));
        const std::string folder = "Money/Data/" + parts.front().toStdString();
        if (parts.size() == 2) {
            installation.AddAgenda(folder, parts.back().toStdString());
        } else {
            installation.AddFolder(folder);
        }
    }
    test::RecordingUserInterface ui;
    ScriptedBrowser browser;

    // The dialog is never shown in this test. Its constructor already fills the list and sizes the
    // column, and the checks below read just that.
    AgendaDialog dialog(nullptr, ui, installation.Paths(), "", browser.Function());

    QCOMPARE(RowTexts(dialog), names);
    QCOMPARE(EntryNames(dialog), names);
    QCOMPARE(static_cast<qsizetype>(dialog.Entries().size()), folders.size());
    for (qsizetype row = 0; row < folders.size(); ++row) {
        // Listed folders are expected to be spelled through dosdevices/c:, not resolved to
        // drive_c, and to end in a separator.
        const QString folder = installation.Expand(QStringLiteral("{c}/Money/Data/") + folders[row] + "/");
        QCOMPARE(Q(dialog.Entries()[static_cast<std::size_t>(row)].folder), folder);
        QCOMPARE(dialog.List()->topLevelItem(static_cast<int>(row))->toolTip(0), folder);
    }
    QCOMPARE(ShownSelection(dialog), -1);
    QCOMPARE(dialog.PathText(), QString());
    QCOMPARE(MessageTexts(ui), QStringList());
    // The column fits the longest name and its header.
    QHeaderView* header = dialog.List()->header();
    QVERIFY(header->sectionSize(0) >= ContentWidth(dialog));
    QVERIFY(header->sectionSize(0) >= header->sectionSizeHint(0));
}

void AgendaDialogTest::OpensWithTheCurrentFolderSelected_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("path");

    const QStringList listed{"Alfa", "Beta"};
    QTest::newRow("no current folder") << "" << -1 << listed << "";
    QTest::newRow("a listed agenda") << "{c}/Money/Data/Agenda.001/" << 1 << listed << "{c}/Money/Data/Agenda.001/";
    QTest::newRow("without the final separator")
        << "{c}/Money/Data/Agenda.002" << 0 << listed << "{c}/Money/Data/Agenda.002/";
    // The drive letter and the differing case are resolved to the folder on disk, and the path
    // takes the spelling of the listed entry.
    QTest::newRow("a Windows path in other letter case")
        << "C:\\MONEY\\data\\agenda.001\\" << 1 << listed << "{c}/Money/Data/Agenda.001/";
    // The row is found although the path is spelled differently, and the path keeps the spelling
    // given. This is what showingSelection_ protects in the dialog: without it, selecting row 0
    // would fire the selection signal and replace the path with that row's {c} spelling.
    QTest::newRow("the same folder reached another way")
        << "{p}/drive_c/Money/Data/Agenda.002/" << 0 << listed << "{p}/drive_c/Money/Data/Agenda.002/";
    QTest::newRow("an agenda outside the data root is added last")
        << "{c}/Elsewhere/Firma" << 2 << QStringList{"Alfa", "Beta", "Zvláštní agentura s dlouhým názvem, s.r.o."}
        << "{c}/Elsewhere/Firma/";
    // No separator is added here, unlike for a folder that holds an agenda two rows up: a folder
    // that is not an agenda is shown exactly as it was given.
    QTest::newRow("a folder without Agenda.ini is only shown") << "{c}/Empty" << -1 << listed << "{c}/Empty";
    QTest::newRow("a folder that does not exist is only shown") << "{c}/Nowhere/" << -1 << listed << "{c}/Nowhere/";
}

void AgendaDialogTest::OpensWithTheCurrentFolderSelected() {
    QFETCH(QString, current);
    QFETCH(int, row);
    QFETCH(QStringList, names);
    QFETCH(QString, path);
    Installation installation;
    installation.InstallTwoAgendas();
    test::RecordingUserInterface ui;
    ScriptedBrowser browser;

    AgendaDialog dialog(nullptr, ui, installation.Paths(), installation.ExpandPath(current), browser.Function());
    dialog.show();

    QCOMPARE(RowTexts(dialog), names);
    QCOMPARE(ShownSelection(dialog), row);
    // Without an expected row the current item is left unchecked, since it may differ from the
    // selection. With one it matters, because the arrow keys move from the current item.
    if (row >= 0) QCOMPARE(dialog.List()->currentItem(), dialog.List()->topLevelItem(row));
    QCOMPARE(dialog.PathText(), installation.Expand(path));
    QCOMPARE(Q(dialog.Path()), installation.Expand(path));
    QCOMPARE(MessageTexts(ui), QStringList());
    // focusWidget() tells which child would get the keyboard, whether or not the window is active,
    // so the check does not depend on the desktop activating the dialog.
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.List()));
}

void AgendaDialogTest::WithoutMoneyTheListIsEmptyButTheDialogOpens_data() {
    QTest::addColumn<bool>("setupIni");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("lineShown");
    QTest::newRow("no Setup.ini") << false << QStringList{} << true;
    // Setup.ini alone is enough to hide the line over the list, although no data root can be read
    // and the list stays empty. Neither case expects a message box.
    QTest::newRow("Setup.ini without MonS3.ini") << true << QStringList{} << false;
}

void AgendaDialogTest::WithoutMoneyTheListIsEmptyButTheDialogOpens() {
    QFETCH(bool, setupIni);
    QFETCH(QStringList, messages);
    QFETCH(bool, lineShown);
    Installation installation;
    // The agenda exists on disk in both cases. It stays out of the list because nothing names the
    // data root, and it serves as the folder picked further down.
    installation.AddAgenda("Money/Data/Agenda.001", "Alfa");
    if (setupIni) {
        installation.InstallMoney();
        // Setup.ini now names a folder that exists but has no MonS3.ini in it.
        fs::remove(installation.DriveC() / "Program Files" / "CIGLER SOFTWARE" / "Money S3" / "MonS3.ini");
    }
    test::RecordingUserInterface ui;
    ScriptedBrowser browser;
    browser.answer = installation.Expand(QStringLiteral("{c}/Money/Data/Agenda.001"));

    AgendaDialog dialog(nullptr, ui, installation.Paths(), "", browser.Function());
    dialog.show();

    // No box: the dialog itself says calmly that Money was not found.
    QCOMPARE(MessageTexts(ui), messages);
    // isVisible() is false for any child of a window not yet shown, so the dialog has to be shown
    // before this check means anything.
    QCOMPARE(dialog.NoMoneyLabel()->isVisible(), lineShown);
    QCOMPARE(dialog.NoMoneyLabel()->text(), QString::fromUtf8(kNoMoneyText));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.List()->topLevelItemCount(), 0);
    // The user may still pick the agenda's folder.
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    // The first picked agenda becomes row 0 of the list that was empty until then, and is selected
    // at once.
    QCOMPARE(RowTexts(dialog), QStringList{"Alfa"});
    QCOMPARE(ShownSelection(dialog), 0);
    QCOMPARE(dialog.PathText(), installation.Expand(QStringLiteral("{c}/Money/Data/Agenda.001/")));
    QCOMPARE(MessageTexts(ui), messages);
}

// ---- The list ---------------------------------------------------------------

void AgendaDialogTest::SelectingARowShowsItsFolder_data() {
    // The dialog opens with Agenda.001 ("Beta", row 1) selected; the user
    // clicks a row or presses keys in the list.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("path");
    QTest::newRow("click on the first row") << "click 0" << 0 << "{c}/Money/Data/Agenda.002/";
    QTest::newRow("click on the selected row") << "click 1" << 1 << "{c}/Money/Data/Agenda.001/";
    QTest::newRow("click on the last row") << "click 2" << 2 << "{c}/Elsewhere/Firma/";
    QTest::newRow("up arrow") << "up" << 0 << "{c}/Money/Data/Agenda.002/";
    // Row 2 exists only because the test first picks the agenda outside the data root. The keys
    // start from row 1, so down leads to 2 and up to 0.
    QTest::newRow("down arrow") << "down" << 2 << "{c}/Elsewhere/Firma/";
    // Clicking below the rows clears the selection, and the path becomes empty with it rather than
    // keeping the last folder.
    QTest::newRow("click in the empty part") << "click empty" << -1 << "";
}

void AgendaDialogTest::SelectingARowShowsItsFolder() {
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(QString, path);
    Installation installation;
    installation.InstallTwoAgendas();
    test::RecordingUserInterface ui;
    ScriptedBrowser browser;
    AgendaDialog dialog(nullptr, ui, installation.Paths(), installation.ExpandPath("{c}/Money/Data/Agenda.001"),
                        browser.Function());
    dialog.show();
    // A third row: the agenda outside the data root, picked with "...".
    browser.answer = installation.Expand(QStringLiteral("{c}/Elsewhere/Firma"));
    // Picking adds row 2, selects it and moves the keyboard to OK. The click on row 1 that follows
    // restores the starting point described in the table, so each action begins from the same row.
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    ClickRow(dialog, 1);
    QCOMPARE(ShownSelection(dialog), 1);

    // Has to be asked before the general "click " case, which this action matches too. There
    // "empty" would convert to the number 0 and the test would click the first row.
    if (action == "click empty") {
        QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, EmptyPartOfList(dialog));
    } else if (action.startsWith("click ")) {
        // mid(6) skips the six characters of "click ", so "click 2" gives row 2.
        ClickRow(dialog, action.mid(6).toInt());
    } else {
        QTest::keyClick(dialog.List(), action == "up" ? Qt::Key_Up : Qt::Key_Down);
    }

    QCOMPARE(ShownSelection(dialog), row);
    QCOMPARE(dialog.PathText(), installation.Expand(path));
    QCOMPARE(dialog.PathLabel()->toolTip(), installation.Expand(path));
    QCOMPARE(Q(dialog.Path()), installation.Expand(path));
    QCOMPARE(MessageTexts(ui), QStringList());
    QVERIFY(dialog.isVisible());
}

// ---- OK ---------------------------------------------------------------------

void AgendaDialogTest::Ok_data() {
    // The dialog opens with nothing selected; the user selects a row (or
    // none) and confirms.
    QTest::addColumn<int>("select");
    // Chooses the branch in the test that confirms the dialog; a text without a branch there ends
    // in QFAIL.
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("OK with a row") << 1 << "OK" << true << "{c}/Money/Data/Agenda.001/" << QStringList{};
    QTest::newRow("Enter with a row") << 0 << "Enter" << true << "{c}/Money/Data/Agenda.002/" << QStringList{};
    QTest::newRow("double click on the first row")
        << -1 << "double click 0" << true << "{c}/Money/Data/Agenda.002/" << QStringList{};
    // Row 0 is selected beforehand, but the first press of the double click moves the selection to
    // row 1, so the folder of row 1 is the one accepted.
    QTest::newRow("double click on another row than the selected")
        << 0 << "double click 1" << true << "{c}/Money/Data/Agenda.001/" << QStringList{};
    QTest::newRow("OK with no row") << -1 << "OK" << false << "" << QStringList{kNoAgendaSelected};
    QTest::newRow("Enter with no row") << -1 << "Enter" << false << "" << QStringList{kNoAgendaSelected};
    QTest::newRow("OK after clicking in the empty part")
        << 0 << "click empty, OK" << false << "" << QStringList{kNoAgendaSelected};
    // No message is expected, unlike for OK without a row: the list reports a double click only
    // when it hits an item, so OK is never attempted. The press still clears the row selected
    // before, which leaves the path empty.
    QTest::newRow("double click in the empty part") << 0 << "double click empty" << false << "" << QStringList{};
}

void AgendaDialogTest::Ok() {
    QFETCH(int, select);
    QFETCH(QString, confirm);
    QFETCH(bool, accepted);
    QFETCH(QString, path);
    QFETCH(QStringList, messages);
    Installation installation;
    installation.InstallTwoAgendas();
    test::RecordingUserInterface ui;
    ScriptedBrowser browser;
    AgendaDialog dialog(nullptr, ui, installation.Paths(), "", browser.Function());
    dialog.show();
    if (select >= 0) ClickRow(dialog, select);

    if (confirm == "OK") {
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    } else if (confirm == "Enter") {
        // The key goes to the list, which has the keyboard, and from there reaches the dialog,
        // where Enter presses the default button, OK.
        QTest::keyClick(dialog.List(), Qt::Key_Return);
    } else if (confirm == "double click 0" || confirm == "double click 1") {
        const QTreeWidget* list = dialog.List();
        const int row = confirm.back().digitValue();
        DoubleClick(list->viewport(), list->visualItemRect(list->topLevelItem(row)).center());
    } else if (confirm == "click empty, OK") {
        QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, EmptyPartOfList(dialog));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    } else if (confirm == "double click empty") {
        DoubleClick(dialog.List()->viewport(), EmptyPartOfList(dialog));
    } else {
        QFAIL("unknown action");
    }

    QCOMPARE(MessageTexts(ui), messages);
    for (const test::RecordedMessage& message : ui.messages) QCOMPARE(message.icon, MessageIcon::Exclamation);
    QCOMPARE(dialog.isVisible(), !accepted);
    // A dialog nobody has finished also reports Rejected, which is its initial result, so the
    // visibility checked above is what tells "still open" from "closed without a choice". The
    // int{} is needed because result() returns an int and QCOMPARE wants both sides of one type.
    QCOMPARE(dialog.result(), accepted ? int{QDialog::Accepted} : int{QDialog::Rejected});
    QCOMPARE(Q(dialog.Path()), installation.Expand(path));
}

// ---- The folder browser -----------------------------------------------------

void AgendaDialogTest::FolderBrowser_data() {
    // The dialog opens with Agenda.001 ("Beta", row 1) selected; the user
    // presses "..." and picks a folder (or gives up).
    QTest::addColumn<QString>("picked");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("messages");

    const QStringList listed{"Alfa", "Beta"};
    const QString unchanged = "{c}/Money/Data/Agenda.001/";
    QTest::newRow("given up") << "" << 1 << listed << unchanged << QStringList{};
    // Picked without a final separator; the path shown has one.
    QTest::newRow("a listed agenda") << "{c}/Money/Data/Agenda.002" << 0 << listed << "{c}/Money/Data/Agenda.002/"
                                     << QStringList{};
    QTest::newRow("the selected agenda") << "{c}/Money/Data/Agenda.001" << 1 << listed << unchanged << QStringList{};
    QTest::newRow("a listed agenda reached another way")
        << "{p}/drive_c/Money/Data/Agenda.002/" << 0 << listed << "{p}/drive_c/Money/Data/Agenda.002/" << QStringList{};
    QTest::newRow("an agenda outside the data root")
        << "{c}/Elsewhere/Firma" << 2 << QStringList{"Alfa", "Beta", "Zvláštní agentura s dlouhým názvem, s.r.o."}
        << "{c}/Elsewhere/Firma/" << QStringList{};
    // A refused folder changes nothing but the messages: the rows, the selection and the path stay
    // as they were. The text contains {c} and is expanded in the test before it is compared.
    QTest::newRow("a folder without Agenda.ini")
        << "{c}/Empty" << 1 << listed << unchanged
        << QStringList{"Adresář \"{c}/Empty/\" neobsahuje informace o agendě Money!"};
    // Both separators at the end are reduced to one in the message, so the text is the same as in
    // the case above.
    QTest::newRow("a folder without Agenda.ini, with separators at the end")
        << "{c}/Empty//" << 1 << listed << unchanged
        << QStringList{"Adresář \"{c}/Empty/\" neobsahuje informace o agendě Money!"};
}

void AgendaDialogTest::FolderBrowser() {
    QFETCH(QString, picked);
    QFETCH(int, row);
    QFETCH(QStringList, names);
    QFETCH(QString, path);
    QFETCH(QStringList, messages);
    Installation installation;
    installation.InstallTwoAgendas();
    test::RecordingUserInterface ui;
    ScriptedBrowser browser;
    browser.answer = installation.Expand(picked);
    AgendaDialog dialog(nullptr, ui, installation.Paths(), installation.ExpandPath("{c}/Money/Data/Agenda.001"),
                        browser.Function());
    dialog.show();

    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);

    QCOMPARE(browser.calls, 1);
    QCOMPARE(browser.owner, static_cast<QWidget*>(&dialog));
    QCOMPARE(browser.title, kBrowserTitle);
    // The browser starts in the folder the dialog currently holds, in its completed form. The
    // dialog was opened without the final separator, yet one is expected here.
    QCOMPARE(browser.startFolder, installation.Expand(QStringLiteral("{c}/Money/Data/Agenda.001/")));
    QCOMPARE(RowTexts(dialog), names);
    QCOMPARE(EntryNames(dialog), names);
    QCOMPARE(ShownSelection(dialog), row);
    // Every case of this table leaves a row selected, also when the pick is refused or given up,
    // so row is never -1 here or in the last comparison.
    QCOMPARE(dialog.List()->currentItem(), dialog.List()->topLevelItem(row));
    QCOMPARE(dialog.PathText(), installation.Expand(path));
    QCOMPARE(Q(dialog.Path()), installation.Expand(path));
    QStringList expectedMessages;
    for (const QString& message : messages) expectedMessages << installation.Expand(message);
    QCOMPARE(MessageTexts(ui), expectedMessages);
    for (const test::RecordedMessage& message : ui.messages) QCOMPARE(message.icon, MessageIcon::Exclamation);
    QVERIFY(dialog.isVisible());
    // An added name may be wider than the column was.
    QVERIFY(dialog.List()->header()->sectionSize(0) >= ContentWidth(dialog));
    // After a folder was taken the keyboard waits on OK; Enter confirms the
    // choice made with "..." wherever the keyboard is, never browsing again.
    const bool taken = !picked.isEmpty() && messages.isEmpty();
    // When nothing was taken, the focus is left unchecked, and the Enter below goes to whichever
    // control has it.
    if (taken) QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.OkButton()));
    QWidget* keyboard = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QTest::keyClick(keyboard, Qt::Key_Return);
    QCOMPARE(browser.calls, 1);
    QCOMPARE(dialog.result(), int{QDialog::Accepted});
    // OK ends with the listed entry's own spelling. For the agenda reached through {p}/drive_c the
    // path before Enter is the {p} form checked above; afterwards it is expected to be the {c}
    // form of row 0.
    QCOMPARE(Q(dialog.Path()), Q(dialog.Entries()[static_cast<std::size_t>(row)].folder));
}

// ---- Storno and the callers' function ---------------------------------------

void AgendaDialogTest::StornoClosesWithoutAChoice_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Storno") << "Storno";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close box";
}

void AgendaDialogTest::StornoClosesWithoutAChoice() {
    QFETCH(QString, how);
    Installation installation;
    installation.InstallTwoAgendas();
    test::RecordingUserInterface ui;
    ScriptedBrowser browser;
    AgendaDialog dialog(nullptr, ui, installation.Paths(), installation.ExpandPath("{c}/Money/Data/Agenda.001"),
                        browser.Function());
    dialog.show();
    // Moves the choice away from the folder the dialog opened with, so cancelling is tested after
    // a real change.
    ClickRow(dialog, 0);

    if (how == "Storno") {
        QTest::mouseClick(dialog.StornoButton(), Qt::LeftButton);
    } else if (how == "Esc") {
        QTest::keyClick(dialog.List(), Qt::Key_Escape);
    } else {
        // The remaining case, the close box. close() returns true only if the window agreed to
        // close.
        QVERIFY(dialog.close());
    }

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int{QDialog::Rejected});
    QCOMPARE(MessageTexts(ui), QStringList());
}

void AgendaDialogTest::ShowAgendaDialogReturnsTheChoice_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("click");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("chosen");  // "-": no choice

    QTest::newRow("OK keeps the current agenda")
        << "{c}/Money/Data/Agenda.001" << -1 << true << "{c}/Money/Data/Agenda.001/";
    QTest::newRow("OK with another row") << "{c}/Money/Data/Agenda.001" << 0 << true << "{c}/Money/Data/Agenda.002/";
    QTest::newRow("Storno") << "{c}/Money/Data/Agenda.001" << 0 << false << "-";
    QTest::newRow("Storno without a current agenda") << "" << -1 << false << "-";
}

void AgendaDialogTest::ShowAgendaDialogReturnsTheChoice() {
    QFETCH(QString, current);
    QFETCH(int, click);
    QFETCH(bool, ok);
    QFETCH(QString, chosen);
    Installation installation;
    installation.InstallTwoAgendas();
    test::RecordingUserInterface ui;
    QWidget owner;
    owner.show();

    // The dialog runs its own event loop; the user's actions come from it.
    bool acted = false;
    // The call is queued before the dialog exists and is delivered only once the dialog's own
    // event loop runs. Called directly, it would find no dialog, and exec() would then wait for a
    // user. The captured references stay valid because ShowAgendaDialog does not return before the
    // loop has ended.
    QMetaObject::invokeMethod(
        &owner,
        [&] {
            auto* dialog = owner.findChild<AgendaDialog*>();
            if (!dialog) return;
            // Noted before the clicks, since pressing either button can close the dialog and it
            // would no longer be visible.
            acted = dialog->isModal() && dialog->isVisible();
            if (click >= 0) ClickRow(*dialog, click);
            QTest::mouseClick(ok ? dialog->OkButton() : dialog->StornoButton(), Qt::LeftButton);
        },
        Qt::QueuedConnection);
    const std::optional<std::string> result =
        ShowAgendaDialog(&owner, ui, installation.Paths(), installation.ExpandPath(current));

    // Stays false if the queued call found no dialog, or one that was not modal and visible, so a
    // result obtained in some other way does not count.
    QVERIFY(acted);
    QCOMPARE(result ? Q(*result) : QStringLiteral("-"), installation.Expand(chosen));
    QCOMPARE(MessageTexts(ui), QStringList());
    // The dialog is a local variable of ShowAgendaDialog, so it must be gone from its parent's
    // children after the return.
    QVERIFY(!owner.findChild<AgendaDialog*>());
}

// ---- Look -------------------------------------------------------------------

void AgendaDialogTest::LongPathsLoseTheirMiddle_data() {
    // The current folder holds no agenda, so the static shows it as given.
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("a short path is shown whole") << "/data/Agenda.001/" << false;
    QString longPath = "/";
    // Twelve levels of 28 or 29 characters, with the leading slash and the final folder, make a
    // path of 350 characters. The list, whose width the label follows, asks for a minimum of only
    // 66 characters.
    for (int level = 0; level < 12; ++level) longPath += QStringLiteral("Velmi dlouhý název složky %1/").arg(level);
    QTest::newRow("a long path is shortened") << longPath + "Agenda.777/" << true;
}

void AgendaDialogTest::LongPathsLoseTheirMiddle() {
    QFETCH(QString, current);
    QFETCH(bool, shortened);
    Installation installation;
    installation.InstallTwoAgendas();
    test::RecordingUserInterface ui;
    ScriptedBrowser browser;
    AgendaDialog dialog(nullptr, ui, installation.Paths(), current.toStdString(), browser.Function());
    dialog.show();

    const QLabel* label = dialog.PathLabel();
    QCOMPARE(dialog.PathText(), current);
    QCOMPARE(label->toolTip(), current);
    // The same calculation as in ShowPath: the label's inner width less its indent on both sides.
    // If one changes, the other has to follow.
    const int room = label->contentsRect().width() - 2 * label->indent();
    // Checks the test data against the font in use: the long path must really be too wide and the
    // short one must really fit. Otherwise the checks below would prove nothing.
    QCOMPARE(label->fontMetrics().horizontalAdvance(current) > room, shortened);
    if (!shortened) {
        QCOMPARE(label->text(), current);
    } else {
        // The start of the path and the agenda's own folder at its end stay.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= room);
        // U+2026 is the single ellipsis character that elidedText puts in place of the part it
        // removes.
        QVERIFY(label->text().contains(QChar(0x2026)));
        QVERIFY(label->text().startsWith(QStringLiteral("/Velmi")));
        QVERIFY(label->text().endsWith(QStringLiteral("/Agenda.777/")));
    }
}

void AgendaDialogTest::ControlsInTheirPlaces_data() {
    // Each control with its text, the control it lies under and the one it
    // lies right of ("" none), and whether its right edge is the list's.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("under");
    QTest::addColumn<QString>("rightOf");
    QTest::addColumn<bool>("endsWithTheList");
    QTest::newRow("list") << "list"
                          << "Název agendy"
                          << ""
                          << "" << true;
    // The expected text is empty because the dialog is opened without a current folder.
    QTest::newRow("path") << "path"
                          << ""
                          << "list"
                          << "" << false;
    QTest::newRow("folder browser") << "browse"
                                    << "..."
                                    << "list"
                                    << "path" << true;
    // OK does not reach the list's right edge because Storno follows it on the same line.
    QTest::newRow("OK") << "ok"
                        << "OK"
                        << "path"
                        << "" << false;
    QTest::newRow("Storno") << "storno"
                            << "Storno"
                            << "browse"
                            << "ok" << true;
}

void AgendaDialogTest::ControlsInTheirPlaces() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, under);
    QFETCH(QString, rightOf);
    QFETCH(bool, endsWithTheList);
    Installation installation;
    installation.InstallTwoAgendas();
    test::RecordingUserInterface ui;
    ScriptedBrowser browser;
    AgendaDialog dialog(nullptr, ui, installation.Paths(), "", browser.Function());
    dialog.show();
    // Translates the names used in the table's control, under and rightOf columns into the
    // dialog's widgets. A new control in the table needs a line here.
    const auto widgetOf = [&dialog](const QString& name) -> QWidget* {
        if (name == "list") return dialog.List();
        if (name == "path") return dialog.PathLabel();
        if (name == "browse") return dialog.BrowseButton();
        if (name == "ok") return dialog.OkButton();
        if (name == "storno") return dialog.StornoButton();
        return nullptr;
    };

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Výběr agendy"));
    // The dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QWidget* widget = widgetOf(control);
    QString shownText;
    if (control == "list") {
        shownText = dialog.List()->headerItem()->text(0);
        // The one column spans the list when the names are short.
        QVERIFY(dialog.List()->header()->sectionSize(0) >= dialog.List()->viewport()->width());
    } else if (control == "path") {
        shownText = dialog.PathLabel()->text();
        QCOMPARE(dialog.PathLabel()->frameShadow(), QFrame::Sunken);
        // The path starts where the list does.
        QCOMPARE(widget->geometry().left(), dialog.List()->geometry().left());
    } else {
        auto* button = static_cast<QPushButton*>(widget);
        shownText = button->text();
        // Compared for each button, so this also checks that neither the browse button nor Storno
        // is the default one.
        QCOMPARE(button->isDefault(), control == "ok");
    }
    QCOMPARE(shownText, text);

    const QRect place = widget->geometry();
    // All these controls are direct children of the dialog, so their geometries share its
    // coordinates and can be compared with each other.
    QVERIFY(dialog.rect().contains(place));
    // bottom() is the last row of pixels inside the rectangle: a control at top 0 with height 10
    // has bottom 9, and one directly below it starts at 10. The strict comparison thus lets
    // controls touch but not overlap.
    if (!under.isEmpty()) QVERIFY(place.top() > widgetOf(under)->geometry().bottom());
    if (!rightOf.isEmpty()) {
        const QRect left = widgetOf(rightOf)->geometry();
        QVERIFY(place.left() > left.right());
        // Side by side on one line.
        QVERIFY(place.top() <= left.center().y() && left.center().y() <= place.bottom());
    }
    // Works both ways: a control marked false must not end at the list's edge either.
    QCOMPARE(place.right() == dialog.List()->geometry().right(), endsWithTheList);
}

// Has no table, so it runs once. The dialog need not be shown, as these properties are set while
// it is being built.
void AgendaDialogTest::ListBehavesAsTheAgendaList() {
    Installation installation;
    installation.InstallTwoAgendas();
    test::RecordingUserInterface ui;
    ScriptedBrowser browser;
    AgendaDialog dialog(nullptr, ui, installation.Paths(), "", browser.Function());
    const QTreeWidget* list = dialog.List();

    QCOMPARE(list->columnCount(), 1);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(!list->header()->sectionsClickable());
    // Sorting by the widget would move rows without moving the entries behind them, and a row
    // number would then select the wrong folder.
    QVERIFY(!list->isSortingEnabled());
    QVERIFY(!list->rootIsDecorated());
}

}  // namespace brisvale

// Supplies main() with a QApplication and runs the test class. The .moc file included after it is
// needed because a class with Q_OBJECT is defined in a source file rather than in a header.
QTEST_MAIN(brisvale::AgendaDialogTest)
#include "AgendaDialogTest.moc"
