// brisvale --export run as a script runs it: the real program, copied into a
// folder of its own with a database and a settings file beside it, on the
// offscreen platform. The file it writes, the files it must leave as they
// were, and its exit statuses.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/ui/GraphPage.h"
#include "common/CodePage.h"
#include "db/Database.h"
#include "series/GraphItem.h"
#include "series/ReserveSettings.h"
#include "series/SeriesSettings.h"
#include "store/DataStore.h"
#include "store/ImportRecord.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {

namespace {

QByteArray ReadAll(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The program in a folder of its own with its database (bank account KB
// holding 1 234,50 from 1 March 2003), its settings file (the agenda of
// "Pekárna U Mlýna", a reserve, the day of the last import) and the
// agenda's Agenda.ini.
struct ProgramFolder {
    explicit ProgramFolder(bool withDatabase = true) {
        std::filesystem::copy_file(BRISVALE_OUTPUT_DIR "/brisvale", folder / "brisvale");
        const auto agenda = folder / "Agenda.001";
        std::filesystem::create_directories(agenda);
        test::WriteFile(agenda / "Agenda.ini", EncodeCp1250("[Údaje o firmě]\nNázev=Pekárna U Mlýna\n"));
        WriteAgendaFolder(folder / "Brisvale.ini", agenda.string() + "/");
        WriteReserve(folder / "Brisvale.ini", test::A("2 000"));
        WriteLastImportDay(folder / "Brisvale.ini", test::D("2003-03-04"));
        if (!withDatabase) return;
        Database::Create(folder / "Brisvale.mdb");
        test::RecordingUserInterface ui;
        DataStore store(folder.Path(), ui);
        store.OpenDatabase();
        test::InsertAccount(store.GetDatabase(), "KB", "U");
        test::InsertPayment(store.GetDatabase(), sum_type::kBankAccounts, "KB", "2003-03-01", "1 234,5");
        RebuildOwnItemSums(store.GetDatabase(), store.Ui(), store.Coefficient());
        RebuildSummaries(store.GetDatabase(), store.Ui(), store.Coefficient());
        store.DatabaseFile().CloseDatabase();
    }

    // Runs the program with arguments; its exit status, or -1 when it did not end.
    int Run(const QStringList& arguments) {
        QProcess program;
        program.setProgram(QString::fromStdString((folder / "brisvale").string()));
        program.setArguments(arguments);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the export needs no display of its own
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Qt warns on standard error without a runtime folder of the user's.
        const auto runtime = folder / "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string()));
        // A folder without a database sends the program to the user's own
        // folders: these, never the tester's.
        environment.insert(QStringLiteral("HOME"), QString::fromStdString((folder / "home").string()));
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        program.setProcessEnvironment(environment);
        program.start();
        if (!program.waitForFinished(60000)) return -1;
        errors = QString::fromLocal8Bit(program.readAllStandardError());
        output = QString::fromLocal8Bit(program.readAllStandardOutput());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
    QString Path(const char* name) const { return QString::fromStdString((folder / name).string()); }

    test::TempFolder folder;
    QString errors;
    QString output;
};

}  // namespace

class CommandLineExportTest : public QObject {
    Q_OBJECT
private slots:
    void WritesThePageAndChangesNothing();
    void PdfHoldsTheAgendaAndTheValues();
    void WrongArgumentsEndWithStatus2_data();
    void WrongArgumentsEndWithStatus2();
    void ErrorsEndWithStatus1();
    void HelpAndVersionNeedNoDisplay();
};

void CommandLineExportTest::WritesThePageAndChangesNothing() {
    ProgramFolder p;
    const QByteArray settings = ReadAll(p.folder / "Brisvale.ini");
    const QByteArray database = ReadAll(p.folder / "Brisvale.mdb");
    QCOMPARE(p.Run({"--export", p.Path("tyden.png"), "--date", "2003-03-05", "--period", "week"}), 0);
    QCOMPARE(p.errors, QString());
    const QImage image(p.Path("tyden.png"));
    QCOMPARE(image.size(), GraphPageSize());
    QCOMPARE(ReadAll(p.folder / "Brisvale.ini"), settings);
    QCOMPARE(ReadAll(p.folder / "Brisvale.mdb"), database);
    QVERIFY(!std::filesystem::exists(p.folder / "BrisTmp.mdb"));
}

void CommandLineExportTest::PdfHoldsTheAgendaAndTheValues() {
    ProgramFolder p;
    QCOMPARE(p.Run({"--export", p.Path("den.pdf"), "--date", "2003-03-05"}), 0);
    QVERIFY(ReadAll(p.folder / "den.pdf").startsWith("%PDF-"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed; the file was checked as PDF only");
    QProcess process;
    process.start(pdftotext, {p.Path("den.pdf"), QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Pekárna U Mlýna")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("denní zobrazení")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("05.03.2003")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("1 234,50")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("minimální rezerva 2 000,00")), qPrintable(text));
    // The series by their full names, and the day of the last import.
    QVERIFY2(text.contains(QStringLiteral("Finanční prostředky celkem")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Poslední import: 04.03.2003")), qPrintable(text));
}

void CommandLineExportTest::WrongArgumentsEndWithStatus2_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no file") << QStringList{"--export"};
    QTest::newRow("a period kind it does not know") << QStringList{"--export", "x.png", "--period", "year"};
    QTest::newRow("no such day") << QStringList{"--export", "x.png", "--date", "2003-02-30"};
    QTest::newRow("a day in another form") << QStringList{"--export", "x.png", "--date", "05.03.2003"};
    QTest::newRow("an option it does not know") << QStringList{"--export", "x.png", "--series", "VPK"};
    QTest::newRow("the file twice") << QStringList{"--export", "x.png", "--export", "y.png"};
}

void CommandLineExportTest::WrongArgumentsEndWithStatus2() {
    QFETCH(QStringList, arguments);
    ProgramFolder p;
    QCOMPARE(p.Run(arguments), 2);
    QVERIFY(p.errors.startsWith(QStringLiteral("usage: brisvale --export FILE")));
}

void CommandLineExportTest::ErrorsEndWithStatus1() {
    {
        ProgramFolder p;
        QCOMPARE(p.Run({"--export", p.Path("graf.bmp")}), 1);
        QVERIFY(p.errors.contains(QStringLiteral("PNG, PDF nebo SVG")));
        QVERIFY(!QFile::exists(p.Path("graf.bmp")));
        QCOMPARE(p.Run({"--export", p.Path("chybi/graf.png")}), 1);
        QVERIFY(p.errors.contains(QStringLiteral("se nepodařilo uložit")));
    }
    ProgramFolder empty(false);
    QCOMPARE(empty.Run({"--export", empty.Path("graf.png")}), 1);
    QVERIFY(empty.errors.contains(QStringLiteral("Nemohu otevřít databázi")));
    QVERIFY(!std::filesystem::exists(empty.folder / "Brisvale.mdb"));
    QVERIFY(!QFile::exists(empty.Path("graf.png")));
    // Without a database beside it the program looks in the user's folder,
    // names it, and makes nothing there either.
    const QString perUser = empty.Path("home/.local/share/brisvale/Brisvale.mdb");
    QVERIFY2(empty.errors.contains(perUser), qPrintable(empty.errors));
    QVERIFY(!std::filesystem::exists(empty.folder / "home" / ".local" / "share" / "brisvale"));
}

void CommandLineExportTest::HelpAndVersionNeedNoDisplay() {
    ProgramFolder p(false);
    QCOMPARE(p.Run({"--help"}), 0);
    QVERIFY2(p.output.startsWith(QStringLiteral("usage: brisvale [--export FILE")), qPrintable(p.output));
    QVERIFY(p.output.contains(QStringLiteral("--period day|week|month")));
    QVERIFY(p.output.contains(QStringLiteral("--version")));
    QCOMPARE(p.errors, QString());
    QCOMPARE(p.Run({"--version"}), 0);
    QCOMPARE(p.output, QStringLiteral("brisvale " BRISVALE_VERSION "\n"));
    // The value of --export is a file name, not a request.
    QCOMPARE(p.Run({"--export", "--version"}), 1);
    QVERIFY(p.output.isEmpty());
    QVERIFY(!std::filesystem::exists(p.folder / "home" / ".local" / "share" / "brisvale"));
}

}  // namespace brisvale

QTEST_MAIN(brisvale::CommandLineExportTest)
#include "CommandLineExportTest.moc"
