// The graph view as a printed report: the heading's texts, and the page
// written as PNG (a white page without the window's chrome, the series in
// their colours), PDF (whose text holds the heading, the series' full names
// and the values, read back by pdftotext, on a white landscape page, drawn
// by pdftoppm, when poppler-utils are installed) and SVG, an unknown
// extension refused, and a failed save leaving no file.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "app/ui/GraphPage.h"
#include "common/ui/SettingsBar.h"
#include "common/ui/SharedResources.h"
#include "db/Database.h"
#include "graph/PeriodTable.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PeriodTableWidget.h"
#include "series/GraphItem.h"
#include "series/SeriesCatalogue.h"
#include "series/ui/Colours.h"
#include "store/DataStore.h"
#include "summary/Rebuilds.h"
#include "support/RecordingUserInterface.h"
#include "support/ScratchDatabase.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {

namespace {

// Bank account KB with 1 234,50 from 1 March 2003, and the graph view by
// days from 5 March over FPC and KB, 900 × 600 pixels.
struct Fixture {
    // The steps build on each other: the file is created before the store opens it, the payment is
    // in before the sums are rebuilt, and the view comes last because it reads what all of these
    // have prepared.
    Fixture() : resources(SharedResources::Create()) {
        Database::Create(folder / "Brisvale.mdb");
        store = std::make_unique<DataStore>(folder.Path(), ui);
        // An exception leaves the test no half-built fixture to go on with.
        if (!store->OpenDatabase()) throw std::runtime_error("the test database did not open");
        test::UseForTests(store->GetDatabase());
        test::InsertAccount(store->GetDatabase(), "KB", "U");
        test::InsertPayment(store->GetDatabase(), sum_type::kBankAccounts, "KB", "2003-03-01", "1 234,5");
        // The rebuilds run after the inserts so that they take in the payment; the series of the
        // accounts follow, before the loop below walks the catalogue.
        RebuildOwnItemSums(store->GetDatabase(), store->Ui(), store->Coefficient());
        RebuildSummaries(store->GetDatabase(), store->Ui(), store->Coefficient());
        store->RebuildAccountSeries();
        for (int i = 0; i < store->Catalogue().Count(); ++i) {
            GraphItem& item = store->Catalogue().At(i);
            // Sets the flag for every series, not just the two wanted, so that nothing shown by
            // default gets into the table.
            item.shown = item.code == "FPC" || item.code == "KB" ? 1 : 0;
        }
        // Set before the view is created and first updated, so that its first reading already
        // starts from 5 March.
        bar.SetReferenceDate(QDate(2003, 3, 5));
        view = std::make_unique<GraphView>(*store, resources, bar);
        view->resize(900, 600);
        // The report is drawn from what the view has read, so the tests need this call before they
        // export.
        view->OnInitialUpdate();
    }
    // Builds the path only; neither the file nor a folder named in it is created.
    QString Path(const char* name) const { return QString::fromStdString((folder / name).string()); }

    // The order of the members matters: the store takes the folder and ui, and the view takes the
    // store, the resources and the bar. Members are destroyed in reverse, so each goes before what
    // it was given.
    test::TempFolder folder;
    test::RecordingUserInterface ui;
    std::unique_ptr<DataStore> store;
    SharedResources resources;
    SettingsBar bar;
    std::unique_ptr<GraphView> view;
};

// Fixed texts that are not taken from the view. Its reserve is only words in the heading; warned
// cells depend on the reserve set on the view itself.
GraphPageHeading Heading() {
    GraphPageHeading heading;
    heading.agenda = QStringLiteral("Pekárna U Mlýna");
    heading.periodKind = QStringLiteral("denní zobrazení");
    heading.referenceDate = QStringLiteral("05.03.2003");
    heading.coefficient = 100;
    heading.reserve = QStringLiteral("1 000,00");
    heading.lastImport = QStringLiteral("04.03.2003");
    return heading;
}

// The full names of the shown series, as the report writes them.
QStringList ShownNames(const Fixture& f) {
    QStringList names;
    const PeriodTable& table = f.view->TableData();
    for (int row = 0; row < table.RowCount(); ++row) {
        // Takes the caption without the code, which the report writes in front of it, so a test
        // can look for the two separately.
        const GraphItem& item = f.store->Catalogue().At(table.SeriesOfRow(row));
        names << QString::fromStdString(item.caption);
    }
    return names;
}

// How many pixels of image have exactly colour.
int CountColour(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Only exact matches count. Pixels blended at the edges of letters and lines are left out,
        // so the callers compare with lower bounds and not with exact numbers.
        for (int x = 0; x < image.width(); ++x) count += QColor(image.pixel(x, y)) == colour ? 1 : 0;
    }
    return count;
}

// The window's chrome: its blue background around the chart.
const QColor kWindowBlue(0x62, 0x93, 0xCB);

}  // namespace

// Qt Test runs each slot by itself, and a slot with a partner ending in _data once for each row
// that the partner adds. Tests that need a view build their own Fixture, so no state passes
// between them.
class GraphPageTest : public QObject {
    Q_OBJECT
private slots:
    void HeadingNamesAgendaPeriodDateCoefficientReserveAndImport_data();
    void HeadingNamesAgendaPeriodDateCoefficientReserveAndImport();
    void PngIsAWhitePageWithoutTheWindowsChrome();
    void PdfHoldsTheHeadingTheSeriesNamesAndTheValuesOnAWhitePage();
    void SvgIsWritten();
    void UnknownExtensionOrFolderWritesNothing_data();
    void UnknownExtensionOrFolderWritesNothing();
    void ExportedMessageNamesTheFile();
};

void GraphPageTest::HeadingNamesAgendaPeriodDateCoefficientReserveAndImport_data() {
    // The first four columns are input and the last three the expected texts; the period kind and
    // the date are the same in both rows.
    QTest::addColumn<QString>("agenda");
    QTest::addColumn<int>("coefficient");
    QTest::addColumn<QString>("reserve");
    QTest::addColumn<QString>("lastImport");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("footer");
    QTest::newRow("everything") << "Pekárna U Mlýna" << 100 << "920 000,00"
                                << "04.03.2003"
                                << "Brisvale – Pekárna U Mlýna"
                                << "denní zobrazení · ke dni 05.03.2003 · koeficient 100 % · minimální rezerva "
                                   "920 000,00"
                                << "Poslední import: 04.03.2003";
    // The agenda is two blanks and not empty, so this row also checks that it is trimmed before
    // the title is chosen.
    QTest::newRow("nothing known") << "  " << 50 << ""
                                   << ""
                                   << "Brisvale"
                                   << "denní zobrazení · ke dni 05.03.2003 · koeficient 50 % · bez minimální rezervy"
                                   << "Datum posledního importu není známo.";
}

void GraphPageTest::HeadingNamesAgendaPeriodDateCoefficientReserveAndImport() {
    QFETCH(QString, agenda);
    QFETCH(int, coefficient);
    QFETCH(QString, reserve);
    QFETCH(QString, lastImport);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, footer);
    const GraphPageHeading heading{
        agenda, QStringLiteral("denní zobrazení"), QStringLiteral("05.03.2003"), coefficient, reserve, lastImport};
    QCOMPARE(GraphPageTitle(heading), title);
    QCOMPARE(GraphPageSubtitle(heading), subtitle);
    QCOMPARE(GraphPageFooter(heading), footer);
    // Built from the expected parts, which ties the joined text to the same title and subtitle.
    QCOMPARE(GraphPageHeadingText(heading), title + QStringLiteral(" · ") + subtitle);
}

void GraphPageTest::PngIsAWhitePageWithoutTheWindowsChrome() {
    Fixture f;
    // Lies above the balance of 1 234,50, and is set before the export so that the table has cells
    // to warn about.
    f.view->SetReserve(test::A("2 000"));
    // The capital letters check that the case of the extension plays no part.
    const QString path = f.Path("graf.PNG");
    QCOMPARE(ExportGraphPage(path, *f.view, Heading()), QString());
    const QImage image(path);
    QVERIFY(!image.isNull());
    // The PNG has one image pixel for each logical pixel, so colours can be counted without any
    // scaling.
    QCOMPARE(image.size(), GraphPageSize());
    // White around the report and most of it white: no coloured background,
    // no side band, no arrow buttons.
    for (const QPoint corner : {QPoint(2, 2), QPoint(image.width() - 3, 2), QPoint(2, image.height() - 3),
                                QPoint(image.width() - 3, image.height() - 3)}) {
        QCOMPARE(QColor(image.pixel(corner)), QColor(Qt::white));
    }
    // For 1123 by 794 pixels the bound is 624 163 white ones out of 891 662.
    QVERIFY(CountColour(image, QColor(Qt::white)) > image.width() * image.height() * 7 / 10);
    // One pixel of the window's background would be enough to fail here.
    QCOMPARE(CountColour(image, kWindowBlue), 0);
    // The shown series in their colours: in the table's swatches, the chart
    // and the legend.
    for (int row = 0; row < f.view->TableData().RowCount(); ++row) {
        const GraphItem& item = f.store->Catalogue().At(f.view->TableData().SeriesOfRow(row));
        // A swatch is 10 by 10, exactly 100 pixels, so one swatch alone does not pass: the colour
        // has to appear in the chart or the legend as well.
        QVERIFY2(CountColour(image, ToQColor(item.colour)) > 100, item.code.c_str());
    }
    // The warned cells (FPC below the reserve of 2 000) in the table's pale red.
    QVERIFY(CountColour(image, QColor(255, 214, 214)) > 100);
}

void GraphPageTest::PdfHoldsTheHeadingTheSeriesNamesAndTheValuesOnAWhitePage() {
    Fixture f;
    const QString path = f.Path("graf.pdf");
    QCOMPARE(ExportGraphPage(path, *f.view, Heading()), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The signature every PDF begins with; this much is checked even where no outside tool is
    // installed.
    QVERIFY(file.read(5) == "%PDF-");
    file.close();

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // QSKIP leaves the test function at once, so the checks below run only where the tool is
    // found.
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed; the file was checked as PDF only");
    QProcess process;
    // The "-" as output file makes pdftotext write to standard output, which is read below.
    process.start(pdftotext, {path, QStringLiteral("-")});
    // Waits at most 30 seconds, so a hanging tool fails the test instead of blocking it.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Pekárna U Mlýna")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("05.03.2003")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("minimální rezerva 1 000,00")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Poslední import: 04.03.2003")), qPrintable(text));
    // The series by code and full name, and their values as the view shows them.
    const QStringList names = ShownNames(f);
    // FPC and KB. Without this check an empty list would let the loop below pass without testing
    // anything.
    QCOMPARE(names.size(), 2);
    for (const QString& name : names) {
        // Every text contains the empty one, so a missing caption has to be caught before the
        // search.
        QVERIFY(!name.isEmpty());
        QVERIFY2(text.contains(name), qPrintable(name + QStringLiteral("\n") + text));
    }
    QVERIFY2(text.contains(QStringLiteral("FPC")) && text.contains(QStringLiteral("KB")), qPrintable(text));
    // Ties the text looked for in the PDF to the window: the payment was entered as 1 234,5 and is
    // shown with two decimals.
    QCOMPARE(f.view->Table()->CellText(0, 1), QStringLiteral("1 234,50"));
    QVERIFY2(text.contains(QStringLiteral("1 234,50")), qPrintable(text));

    // The page itself is white, corners and all.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed; the page's colour was not checked");
    // With -singlefile the tool adds only the extension to the name it is given, so the page
    // becomes seite.png. At 40 dots per inch an A4 landscape page is about 468 by 331 pixels.
    QCOMPARE(QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                                          QStringLiteral("-singlefile"), path, f.Path("seite")}),
             0);
    const QImage page(f.Path("seite.png"));
    QVERIFY(!page.isNull());
    QVERIFY(page.width() > page.height());  // landscape
    QCOMPARE(QColor(page.pixel(1, 1)), QColor(Qt::white));
    // The corner opposite the report's origin, where scaling evenly may leave a strip that only
    // the export's own white fill covers.
    QCOMPARE(QColor(page.pixel(page.width() - 2, page.height() - 2)), QColor(Qt::white));
    // A lower share than for the PNG: at this resolution letters and thin lines blend into the
    // white around them.
    QVERIFY(CountColour(page, QColor(Qt::white)) > page.width() * page.height() * 6 / 10);
}

void GraphPageTest::SvgIsWritten() {
    Fixture f;
    const QString path = f.Path("graf.svg");
    QCOMPARE(ExportGraphPage(path, *f.view, Heading()), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read as bytes, so the names are compared in UTF-8 below. Finding the value and the names
    // shows that texts are written as text and not as outlines.
    const QByteArray svg = file.readAll();
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("1 234,50"));
    for (const QString& name : ShownNames(f)) QVERIFY2(svg.contains(name.toUtf8()), qPrintable(name));
}

void GraphPageTest::UnknownExtensionOrFolderWritesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unknown");
    // The first two rows fail on the extension, before any save is tried; the third has a known
    // format and fails only when the file is written.
    QTest::newRow("bitmap") << "graf.bmp" << true;
    QTest::newRow("no extension") << "graf" << true;
    QTest::newRow("a folder that does not exist") << "chybi/graf.pdf" << false;
}

void GraphPageTest::UnknownExtensionOrFolderWritesNothing() {
    QFETCH(QString, name);
    QFETCH(bool, unknown);
    Fixture f;
    const QString path = f.Path(name.toUtf8().constData());
    const QString reason = ExportGraphPage(path, *f.view, Heading());
    // The result is the reason for the failure, so here an empty text would mean success.
    QVERIFY(!reason.isEmpty());
    // Only the text for an unknown extension is fixed; for the missing folder any reason will do.
    if (unknown) QCOMPARE(reason, QString::fromUtf8(kUnknownGraphFormat));
    QVERIFY(!QFile::exists(path));
}

void GraphPageTest::ExportedMessageNamesTheFile() {
    // The message is made from the path's text alone, so the file need not exist.
    QCOMPARE(ExportedMessage(QStringLiteral("/tmp/graf.pdf")), QStringLiteral("Uloženo do souboru /tmp/graf.pdf"));
}

}  // namespace brisvale

// Creates the QApplication that the view's widgets and the fonts need. The moc file is included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(brisvale::GraphPageTest)
#include "GraphPageTest.moc"
