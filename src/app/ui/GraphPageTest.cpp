// The graph view as a page: the heading's text, and the page written as
// PNG (at the view's size), PDF (whose text holds the heading and the
// table's values, read back by pdftotext when it is installed) and SVG, an
// unknown extension refused, and a failed save leaving no file.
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
#include "graph/ui/GraphView.h"
#include "graph/ui/PeriodTableWidget.h"
#include "series/GraphItem.h"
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
    Fixture() : resources(SharedResources::Create()) {
        Database::Create(folder / "Brisvale.mdb");
        store = std::make_unique<DataStore>(folder.Path(), ui);
        if (!store->OpenDatabase()) throw std::runtime_error("the test database did not open");
        test::UseForTests(store->GetDatabase());
        test::InsertAccount(store->GetDatabase(), "KB", "U");
        test::InsertPayment(store->GetDatabase(), sum_type::kBankAccounts, "KB", "2003-03-01", "1 234,5");
        RebuildOwnItemSums(store->GetDatabase(), store->Ui(), store->Coefficient());
        RebuildSummaries(store->GetDatabase(), store->Ui(), store->Coefficient());
        store->RebuildAccountSeries();
        for (int i = 0; i < store->Catalogue().Count(); ++i) {
            GraphItem& item = store->Catalogue().At(i);
            item.shown = item.code == "FPC" || item.code == "KB" ? 1 : 0;
        }
        bar.SetReferenceDate(QDate(2003, 3, 5));
        view = std::make_unique<GraphView>(*store, resources, bar);
        view->resize(900, 600);
        view->OnInitialUpdate();
    }
    QString Path(const char* name) const { return QString::fromStdString((folder / name).string()); }

    test::TempFolder folder;
    test::RecordingUserInterface ui;
    std::unique_ptr<DataStore> store;
    SharedResources resources;
    SettingsBar bar;
    std::unique_ptr<GraphView> view;
};

const QString kHeading =
    QStringLiteral("Brisvale – Pekárna U Mlýna · denní zobrazení · ke dni 05.03.2003 · koeficient 100 %");

}  // namespace

class GraphPageTest : public QObject {
    Q_OBJECT
private slots:
    void HeadingNamesAgendaPeriodDateAndCoefficient_data();
    void HeadingNamesAgendaPeriodDateAndCoefficient();
    void PngHasThePagesSize();
    void PdfHoldsTheHeadingAndTheValues();
    void SvgIsWritten();
    void UnknownExtensionOrFolderWritesNothing_data();
    void UnknownExtensionOrFolderWritesNothing();
};

void GraphPageTest::HeadingNamesAgendaPeriodDateAndCoefficient_data() {
    QTest::addColumn<QString>("agenda");
    QTest::addColumn<int>("coefficient");
    QTest::addColumn<QString>("text");
    QTest::newRow("with a company") << "Pekárna U Mlýna" << 100 << kHeading;
    QTest::newRow("without a company") << "  " << 50
                                       << "Brisvale · denní zobrazení · ke dni 05.03.2003 · koeficient 50 %";
}

void GraphPageTest::HeadingNamesAgendaPeriodDateAndCoefficient() {
    QFETCH(QString, agenda);
    QFETCH(int, coefficient);
    QFETCH(QString, text);
    QCOMPARE(
        GraphPageHeadingText({agenda, QStringLiteral("denní zobrazení"), QStringLiteral("05.03.2003"), coefficient}),
        text);
}

void GraphPageTest::PngHasThePagesSize() {
    Fixture f;
    const QString path = f.Path("graf.PNG");
    QCOMPARE(ExportGraphPage(path, *f.view, kHeading), QString());
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(900, 600 + GraphPageHeadingHeight(*f.view)));
    QCOMPARE(GraphPageSize(*f.view), image.size());
    // The heading strip is white with dark text; below it the view's own colours.
    int dark = 0;
    for (int x = 0; x < image.width() / 2; ++x) {
        for (int y = 0; y < GraphPageHeadingHeight(*f.view); ++y) dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    }
    QVERIFY(dark > 0);
    const QRect cell =
        f.view->Table()->CellBounds(0, 1).translated(f.view->Table()->viewport()->mapTo(f.view.get(), QPoint()));
    QCOMPARE(QColor(image.pixel(cell.center().x(), cell.top() + 1 + GraphPageHeadingHeight(*f.view))).name(),
             QStringLiteral("#efefef"));
}

void GraphPageTest::PdfHoldsTheHeadingAndTheValues() {
    Fixture f;
    const QString path = f.Path("graf.pdf");
    QCOMPARE(ExportGraphPage(path, *f.view, kHeading), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    file.close();

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed; the file was checked as PDF only");
    QProcess process;
    process.start(pdftotext, {path, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Pekárna U Mlýna")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("05.03.2003")), qPrintable(text));
    // The table's codes and values as the view shows them.
    QVERIFY2(text.contains(QStringLiteral("FPC")) && text.contains(QStringLiteral("KB")), qPrintable(text));
    QCOMPARE(f.view->Table()->CellText(0, 1), QStringLiteral("1 234,50"));
    QVERIFY2(text.contains(QStringLiteral("1 234,50")), qPrintable(text));
}

void GraphPageTest::SvgIsWritten() {
    Fixture f;
    const QString path = f.Path("graf.svg");
    QCOMPARE(ExportGraphPage(path, *f.view, kHeading), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("1 234,50"));
}

void GraphPageTest::UnknownExtensionOrFolderWritesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unknown");
    QTest::newRow("bitmap") << "graf.bmp" << true;
    QTest::newRow("no extension") << "graf" << true;
    QTest::newRow("a folder that does not exist") << "chybi/graf.pdf" << false;
}

void GraphPageTest::UnknownExtensionOrFolderWritesNothing() {
    QFETCH(QString, name);
    QFETCH(bool, unknown);
    Fixture f;
    const QString path = f.Path(name.toUtf8().constData());
    const QString reason = ExportGraphPage(path, *f.view, kHeading);
    QVERIFY(!reason.isEmpty());
    if (unknown) QCOMPARE(reason, QString::fromUtf8(kUnknownGraphFormat));
    QVERIFY(!QFile::exists(path));
}

}  // namespace brisvale

QTEST_MAIN(brisvale::GraphPageTest)
#include "GraphPageTest.moc"
