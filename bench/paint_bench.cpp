// The graph view's repaint over the database of a million-document demo
// agenda: the whole view (period table and chart) rendered into an image,
// as an expose or a resize repaints it, for days, weeks and months, with
// the statements each repaint runs counted on the view's connection. Beside
// it the view's full refresh on new data (DataReloaded), which reads what
// the repaints show. Times are processor time of this process, min / median
// of RUNS.
//
//   paint_bench [DATABASE [RUNS]]   (default: a 1 000 000-document agenda, kept in the cache; 31 runs)
//
// A given DATABASE is copied, never changed.
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "common/ui/SettingsBar.h"
#include "common/ui/SharedResources.h"
#include "db/Database.h"
#include "graph/ui/GraphView.h"
#include "store/DataStore.h"

namespace {

namespace fs = std::filesystem;
using namespace brisvale;

int statements = 0;

int CountStatement(unsigned, void*, void*, void*) {
    ++statements;
    return 0;
}

using brisvale::bench::Figures;
using brisvale::bench::Summarise;

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const fs::path work = fs::temp_directory_path() / "brisvale-paint-bench";
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path file = work / "Brisvale.mdb";
    if (argc > 1) {
        fs::copy_file(argv[1], file);
    } else {
        const fs::path cache = fs::path(BRISVALE_BENCH_CACHE) / "paint-1000000.mdb";
        if (!fs::exists(cache)) {
            fs::create_directories(cache.parent_path());
            if (!bench::PrepareDemoDatabase(work, cache, 1'000'000)) {
                std::fprintf(stderr, "the demo agenda could not be prepared\n");
                return 1;
            }
        }
        fs::copy_file(cache, file);
    }
    const int runs = argc > 2 ? std::max(1, std::stoi(argv[2])) : 31;

    bench::QuietUserInterface ui;
    DataStore store = DataStore::ForDatabaseFile(file, ui);
    if (!store.OpenDatabase()) return 1;
    store.RebuildAccountSeries();
    sqlite3_trace_v2(store.GetDatabase().Handle(), SQLITE_TRACE_STMT, CountStatement, nullptr);
    const std::string latest =
        std::get<std::string>(store.GetDatabase().QueryValue("SELECT max(DatPlat) FROM BankKnih")).substr(0, 10);
    const QDate reference = QDate::fromString(QString::fromStdString(latest), Qt::ISODate);

    const SharedResources resources = SharedResources::Create();
    SettingsBar bar;
    bar.SetReferenceDate(reference);
    GraphView view(store, resources, bar);
    view.resize(1200, 800);
    view.show();
    view.OnInitialUpdate();
    QImage image(view.size(), QImage::Format_RGB32);

    std::printf("repaint of the graph view (1200 x 800), %d runs each; processor ms, min / median\n", runs);
    for (const int kind : {0, 1, 2}) {
        bar.PeriodKindBox()->setCurrentIndex(kind);
        QApplication::processEvents();
        std::vector<double> paint, refresh;
        int paintStatements = 0;
        view.render(&image);  // warms the page cache and the fonts
        for (int run = 0; run < runs; ++run) {
            statements = 0;
            double start = bench::ProcessorSeconds();
            view.render(&image);
            paint.push_back(bench::ProcessorSeconds() - start);
            paintStatements = std::max(paintStatements, statements);
            start = bench::ProcessorSeconds();
            view.OnViewMessage(ViewMessage::DataReloaded);
            refresh.push_back(bench::ProcessorSeconds() - start);
        }
        const Figures p = Summarise(paint), r = Summarise(refresh);
        std::printf("%-6s %2d periods: repaint %7.3f / %7.3f ms, %d statements; full refresh %7.3f / %7.3f ms\n",
                    kind == 0   ? "days"
                    : kind == 1 ? "weeks"
                                : "months",
                    view.Periods().Count(), p.min, p.median, paintStatements, r.min, r.median);
    }
    std::printf("%d messages\n", ui.messages);
    fs::remove_all(work);
    return ui.messages == 0 ? 0 : 1;
}
