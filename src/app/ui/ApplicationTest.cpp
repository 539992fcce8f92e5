// Start-up and shut-down of the program: the messages of a failed start,
// the main window of a good one, the database file after the run, and the
// one-copy rule, in process and with the real program.
#include <sqlite3.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QUuid>
#include <filesystem>

#include "app/ui/Application.h"
#include "app/ui/MainWindow.h"
#include "db/Database.h"
#include "store/DataStore.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {

namespace {
// A random UUID, written as 32 hex digits without braces or dashes, keeps each lock name apart
// from other tests and from a running program. Two applications that should meet must share the
// result of one call.
QString UniqueInstanceName() {
    return QStringLiteral("brisvale-test-") + QUuid::createUuid().toString(QUuid::Id128);
}
}  // namespace

// Qt Test runs the private slots in the order of their declaration; a slot ending in _data is not
// a test itself but supplies the rows for the slot of the same name. Each test builds its own
// temporary folder, store and application, so none depends on what another left behind.
class ApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void MissingOrDamagedDatabaseEndsStartWithTheOpenMessage_data();
    void MissingOrDamagedDatabaseEndsStartWithTheOpenMessage();
    void NormalRunShowsTheMaximisedWindowAndLeavesOnlyTheDatabase();
    void SecondCopyBringsTheFirstToTheFrontAndTouchesNothing();
    void PerUserStartMakesAMissingDatabaseAndKeepsTheLayoutBesideTheSettings();
    void PerUserStartRefusesAFileThatIsNoDatabaseAndLeavesIt_data();
    void PerUserStartRefusesAFileThatIsNoDatabaseAndLeavesIt();
    void SecondCopyOfTheProgramEndsQuickly_data();
    void SecondCopyOfTheProgramEndsQuickly();
};

void ApplicationTest::MissingOrDamagedDatabaseEndsStartWithTheOpenMessage_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    // Both this row and "empty file" carry empty content; the present flag alone tells whether a
    // file is written.
    QTest::newRow("missing") << QByteArray() << false;
    // 14 bytes repeated 300 times give 4200 bytes, well beyond SQLite's 100-byte header, so the
    // content is refused for what it says and not for being too short.
    QTest::newRow("not a database") << QByteArray("Brisvale data\n").repeated(300) << true;
    QTest::newRow("empty file") << QByteArray() << true;
}

void ApplicationTest::MissingOrDamagedDatabaseEndsStartWithTheOpenMessage() {
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    test::TempFolder folder;
    if (present) test::WriteFile(folder / "Brisvale.mdb", content.toStdString());
    test::RecordingUserInterface ui;
    DataStore store(folder.Path(), ui);
    // Declared last and so destroyed first: the application holds references to the store and the
    // message recorder.
    Application app(store, ui, UniqueInstanceName());

    QVERIFY(!app.InitInstance());
    // InitInstance returns false for several reasons; this rules out a lock that was already held,
    // which would end the start before the database was tried.
    QVERIFY(!app.AnotherCopyRuns());
    QVERIFY(app.MainFrame() == nullptr);
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(ui.messages[0].text),
             QStringLiteral("Nemohu otevřít databázi '%1'. Program bude ukončen!")
                 .arg(QString::fromStdString((folder / "Brisvale.mdb").string())));
    QCOMPARE(ui.messages[0].icon, MessageIcon::Stop);

    // The start failed, so ExitInstance returns at once without saving the series settings. The
    // checks below rely on that: no settings file appears.
    app.ExitInstance();
    // Without KeepDataPerUser a missing database is not created, so the "missing" row must still
    // find no file and the other rows must still find theirs.
    QCOMPARE(std::filesystem::exists(folder / "Brisvale.mdb"), present);
    QVERIFY(!std::filesystem::exists(folder / "BrisTmp.mdb"));
    QVERIFY(!std::filesystem::exists(folder / "Brisvale.ini"));
}

void ApplicationTest::NormalRunShowsTheMaximisedWindowAndLeavesOnlyTheDatabase() {
    test::TempFolder folder;
    // This start does not create databases, so the test has to provide one first.
    Database::Create(folder / "Brisvale.mdb");
    test::WriteFile(folder / "BrisTmp.mdb", "left over from a run that was cut short");
    // These values differ from what shut-down should leave: the coefficient goes from 40 to 55,
    // the agenda from 001 to 002 and Pocet from 1 to 25. The final checks therefore cannot pass on
    // text that was there from the beginning.
    test::WriteFile(folder / "Brisvale.ini",
                    "[Adresare]\nAgenda=/data/Agenda.001/\n[Data]\nPocet=1\nTyp1=8\n"
                    "Zkratka1=FPC\nZobrazeno1=0\nKoeficient=40\n");
    test::RecordingUserInterface ui;
    DataStore store(folder.Path(), ui);
    Application app(store, ui, UniqueInstanceName());

    QVERIFY(app.InitInstance());
    QVERIFY(ui.messages.empty());
    MainWindow* frame = app.MainFrame();
    QVERIFY(frame != nullptr);
    QVERIFY(frame->isVisible());
    QVERIFY(frame->windowState().testFlag(Qt::WindowMaximized));
    // The settings name an agenda without a company name: its folder names it.
    QCOMPARE(frame->windowTitle(), QStringLiteral("Brisvale – Agenda.001"));
    QCOMPARE(frame->minimumSize(), QSize(640, 480));
    QCOMPARE(app.SettingsPath(), folder / "Brisvale.ini");
    QVERIFY(store.DatabaseFile().IsOpen());
    // The settings of the last run are in force.
    QCOMPARE(store.Coefficient(), 40);
    QCOMPARE(store.Catalogue().At(20).shown, 0);
    QCOMPARE(store.Catalogue().At(22).caption, std::string("Volné peníze s koeficientem 40 %"));
    QCOMPARE(frame->AgendaFolder(), std::string("/data/Agenda.001/"));
    store.SetCoefficient(55);
    frame->SetAgendaFolder("/data/Agenda.002/");

    // One row to look for after the run: the count of 1 below shows that closing the file,
    // compacted or not, kept the data.
    store.GetDatabase().Execute("INSERT INTO OwnCash (Prijem, Castka) VALUES (-1, 10000)");
    // ExitInstance destroys the main window, so frame must not be used from here on.
    QCOMPARE(app.ExitInstance(), 0);
    QVERIFY(!store.DatabaseFile().IsOpen());
    QVERIFY(std::filesystem::exists(folder / "Brisvale.mdb"));
    QVERIFY(!std::filesystem::exists(folder / "BrisTmp.mdb"));
    // A new connection reads what really reached the disk, independent of the store that has just
    // closed.
    Database db(folder / "Brisvale.mdb");
    QCOMPARE(std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM OwnCash")), std::int64_t{1});
    // Shut-down wrote the settings back.
    const std::string settings = test::ReadFile(folder / "Brisvale.ini");
    QVERIFY(settings.find("Koeficient=55\n") != std::string::npos);
    QVERIFY(settings.find("Agenda=/data/Agenda.002/\n") != std::string::npos);
    QVERIFY(settings.find("Pocet=25\n") != std::string::npos);
}

void ApplicationTest::SecondCopyBringsTheFirstToTheFrontAndTouchesNothing() {
    // Both applications get this one name, which is what makes the second find the first's lock.
    const QString name = UniqueInstanceName();
    test::TempFolder folder;
    Database::Create(folder / "Brisvale.mdb");
    test::RecordingUserInterface ui;
    DataStore store(folder.Path(), ui);
    Application first(store, ui, name);
    QVERIFY(first.InitInstance());
    // Minimised first, so that being brought to the front has an effect the test can observe.
    first.MainFrame()->showMinimized();
    QVERIFY(first.MainFrame()->isMinimized());

    // The second copy has no database at all: had it tried to open one, it
    // would have shown the open message.
    test::TempFolder otherFolder;
    test::RecordingUserInterface otherUi;
    DataStore otherStore(otherFolder.Path(), otherUi);
    Application second(otherStore, otherUi, name);
    QVERIFY(!second.InitInstance());
    QVERIFY(second.AnotherCopyRuns());
    QVERIFY(otherUi.messages.empty());
    QVERIFY(second.MainFrame() == nullptr);
    // An empty folder shows that the second copy wrote neither a database nor a settings file
    // before it gave up.
    QVERIFY(std::filesystem::is_empty(otherFolder.Path()));

    // The request reaches the window through a signal and may need the event loop, so the
    // condition is retried while events are processed instead of being checked once.
    QTRY_VERIFY(!first.MainFrame()->isMinimized());
    first.ExitInstance();
}

void ApplicationTest::PerUserStartMakesAMissingDatabaseAndKeepsTheLayoutBesideTheSettings() {
    test::TempFolder folder;
    const auto data = folder / "data";
    const auto config = folder / "config";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(config);
    test::RecordingUserInterface ui;
    // This constructor takes the database and the settings file as separate paths, so they can
    // live in different folders.
    DataStore store(data / "Brisvale.mdb", config / "Brisvale.ini", ui);
    Application app(store, ui, UniqueInstanceName());
    const QString layout = QString::fromStdString((config / "window-layout.conf").string());
    // Must come before InitInstance, which reads the creation flag and hands the layout file to
    // the main window's constructor; a later call would change nothing for this run.
    app.KeepDataPerUser(layout);

    QVERIFY(app.InitInstance());
    QVERIFY(ui.messages.empty());
    QVERIFY(app.MainFrame() != nullptr);
    QVERIFY(store.DatabaseFile().IsOpen());
    // The new file has every table, empty.
    QCOMPARE(std::get<std::int64_t>(store.GetDatabase().QueryValue("SELECT count(*) FROM OwnCash")), std::int64_t{0});
    // The window is closed as a user would close it, while it still exists; ExitInstance then
    // destroys it.
    app.MainFrame()->close();
    app.ExitInstance();
    QVERIFY(std::filesystem::is_regular_file(data / "Brisvale.mdb"));
    QVERIFY(std::filesystem::is_regular_file(config / "Brisvale.ini"));
    QVERIFY2(std::filesystem::is_regular_file(config / "window-layout.conf"), "the bars' layout is kept per user");
}

void ApplicationTest::PerUserStartRefusesAFileThatIsNoDatabaseAndLeavesIt_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text") << QByteArray("Brisvale data\n").repeated(300);
    // SQLite itself opens a zero-length file as a new, empty database, so a successful open is not
    // enough to tell that this is the program's file.
    QTest::newRow("empty file") << QByteArray();
    // The content stays empty because the test builds this file with SQLite. It recognises the row
    // by its name, so the text here and in the test must change together.
    QTest::newRow("another program's SQLite file") << QByteArray();
}

void ApplicationTest::PerUserStartRefusesAFileThatIsNoDatabaseAndLeavesIt() {
    QFETCH(QByteArray, content);
    test::TempFolder folder;
    const auto path = folder / "Brisvale.mdb";
    if (QByteArray(QTest::currentDataTag()) == "another program's SQLite file") {
        // A database without the program's tables.
        sqlite3* db = nullptr;
        sqlite3_open(path.string().c_str(), &db);
        // A perfectly valid SQLite file, which can be refused only by looking for the program's
        // tables.
        sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')", nullptr, nullptr,
                     nullptr);
        // Closed before the file is read below, so that the snapshot holds the finished database
        // and no handle stays open during the start.
        sqlite3_close(db);
    } else {
        test::WriteFile(path, content.toStdString());
    }
    // The whole content is kept, since the file must come through the refused start byte for byte.
    const std::string before = test::ReadFile(path);
    test::RecordingUserInterface ui;
    DataStore store(path, folder / "Brisvale.ini", ui);
    Application app(store, ui, UniqueInstanceName());
    // Creation is allowed here, yet a file that exists must not be replaced, whatever it holds.
    app.KeepDataPerUser(QString::fromStdString((folder / "window-layout.conf").string()));

    QVERIFY(!app.InitInstance());
    // Exactly one message: when the creation step fails, InitInstance returns without going on to
    // open the database, so the user is not told twice.
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(ui.messages[0].text),
             QStringLiteral("Nemohu otevřít databázi '%1'. Program bude ukončen!")
                 .arg(QString::fromStdString(path.string())));
    app.ExitInstance();
    QCOMPARE(test::ReadFile(path), before);
}

void ApplicationTest::SecondCopyOfTheProgramEndsQuickly_data() {
    QTest::addColumn<bool>("portable");
    QTest::newRow("database beside the program") << true;
    QTest::newRow("database in the user's folder") << false;
}

void ApplicationTest::SecondCopyOfTheProgramEndsQuickly() {
    QFETCH(bool, portable);
    // The real program keeps one copy per user under its own name; a copy the
    // developer runs right now would answer instead of ours.
    QLocalSocket probe;
    // The name is the default of Application's constructor followed by the user's id. It has to
    // follow any change of that default, or the probe and the wait below would listen for nobody.
    probe.connectToServer(QStringLiteral("Tolmark-Brisvale-44e5-951A-080D243CE255-%1").arg(::getuid()));
    if (probe.waitForConnected(200)) QSKIP("Brisvale is running for this user");

    // A copy of the program in a folder of its own, with its own database
    // beside it, or none, so that the first copy makes one in the user's
    // folder (the test's own).
    test::TempFolder folder;
    const auto program = folder / "brisvale";
    // The program runs from the temporary folder, so a database beside it is the test's and not
    // one in the build folder.
    std::filesystem::copy_file(std::string(BRISVALE_OUTPUT_DIR) + "/brisvale", program);
    if (portable) Database::Create(folder / "Brisvale.mdb");
    // The rest of the system's environment is kept, as the program needs it to start; the two XDG
    // variables move the per-user folders into the temporary one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((folder / "data").string()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((folder / "config").string()));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QString::fromStdString(program.string()), {});
    QVERIFY(first.waitForStarted());
    // A started process does not yet hold the lock. Starting the second copy too early could let
    // it win, so a fresh socket tries for 100 ms at a time, up to 20 seconds in all, until the
    // first answers.
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
            QLocalSocket s;
            s.connectToServer(QStringLiteral("Tolmark-Brisvale-44e5-951A-080D243CE255-%1").arg(::getuid()));
            return s.waitForConnected(100);
        }(),
        20000);

    QProcess second;
    second.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    second.start(QString::fromStdString(program.string()), {});
    QVERIFY(second.waitForFinished(10000));
    // The time is logged for information; the limit that fails the test is the 10 seconds of the
    // wait above.
    qInfo("second copy ended after %lld ms", static_cast<long long>(timer.elapsed()));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    // Finding another copy counts as a normal end, not as an error.
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    // The first copy made the database it lacked; the second made nothing.
    QTRY_COMPARE_WITH_TIMEOUT(std::filesystem::is_regular_file(folder / "data" / "brisvale" / "Brisvale.mdb"),
                              !portable, 10000);
    QVERIFY(!std::filesystem::exists(folder / "Brisvale.mdb") || portable);

    // The first copy would stay in its event loop, so it is killed; the wait lets it end before
    // its folder goes out of scope.
    first.kill();
    first.waitForFinished();
}

}  // namespace brisvale

QTEST_MAIN(brisvale::ApplicationTest)
#include "ApplicationTest.moc"
