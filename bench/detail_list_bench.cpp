// The detail view's document list of a node with a hundred thousand
// documents, from the database of a million-document demo agenda, on its
// whole way to the screen: the fill, the model's reset, the fitting of the
// column widths and one paint of a list window of a normal size. Beside it,
// in the same run and over the same rows, the baseline: every cell made text
// at fill time, held as text by a model of its own, measured and painted
// the same way. The runs of the two alternate, so that a busy machine slows
// both alike; the figure to read is their ratio.
//
//   detail_list_bench [ROWS [RUNS [both|list|baseline [fresh]]]]   (default 100 000 rows, 11 runs, both)
//
// The third argument runs one of the two alone, so that the peak memory this
// process reports is that one's; beside it, the memory each list holds while
// it is shown. The list is filled in the storage of the one shown before, as
// the detail view fills it; with "fresh" each run starts from memory fresh
// from the system instead, as the first list of a session does. After the
// runs, both ways' texts of every cell are compared. The database is kept in the cache folder (shared
// with lowest_bench) and built by a child process when it is missing, so
// that its import counts nowhere here.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "common/Error.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "detail/DocumentList.h"
#include "detail/ui/DocumentListModel.h"
#include "series/SeriesCatalogue.h"

namespace {

namespace fs = std::filesystem;
using namespace brisvale;

constexpr int kDocuments = 1'000'000;
const Date kToday = Date::FromYmd(2026, 6, 15);
// As FitColumnWidths measures them.
constexpr int kMeasuredTexts = 12;

// The baseline's rows: every cell as the text the list shows.
struct BaselineRow {
    std::int64_t id = 0;
    std::array<std::string, kDocumentColumns> cells;
};

// The fill as it was when every cell became text at once: the same
// statement, every field through VariantToText.
std::vector<BaselineRow> BaselineFill(Database& db, const SeriesCatalogue& catalogue, int seriesIndex, const Date& from,
                                      const Date& to) {
    std::vector<BaselineRow> rows;
    const std::optional<DocumentQuery> query = DocumentListQuery(catalogue.At(seriesIndex), from, to);
    if (!query) return rows;
    const Variant count = db.QueryValue("SELECT count(*) FROM (" + query->sql + ")", query->params);
    if (const auto* n = std::get_if<std::int64_t>(&count)) rows.reserve(static_cast<std::size_t>(*n));
    Statement statement = db.Prepare(query->sql);
    for (std::size_t i = 0; i < query->params.size(); ++i) statement.Bind(static_cast<int>(i + 1), query->params[i]);
    std::array<ColumnKind, kDocumentColumns> kinds{};
    for (int c = 0; c < kDocumentColumns; ++c) {
        kinds[static_cast<std::size_t>(c)] = ColumnKindFromDeclaredType(statement.DeclaredTypeAt(c + 1));
    }
    while (statement.Step()) {
        BaselineRow& row = rows.emplace_back();
        row.id = statement.Int64At(0);
        for (int c = 0; c < kDocumentColumns; ++c) {
            const auto cell = static_cast<std::size_t>(c);
            row.cells[cell] = VariantToText(ValueFromColumn(statement, c + 1, kinds[cell]));
        }
    }
    return rows;
}

// The list's model as it was when it held text: the same roles, the same
// choice of the longest texts.
class BaselineModel : public QAbstractTableModel {
public:
    void SetRows(std::vector<BaselineRow> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    std::vector<int> RowsWithLongestTexts(int column, int count) const {
        const auto length = [this, column](int row) {
            return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)].size();
        };
        const auto longer = [&length](int a, int b) { return length(a) > length(b); };
        std::vector<int> longest;
        for (int row = 0; row < rowCount(); ++row) {
            if (length(row) == 0) continue;
            if (static_cast<int>(longest.size()) < count) {
                longest.push_back(row);
                std::push_heap(longest.begin(), longest.end(), longer);
            } else if (length(row) > length(longest.front())) {
                std::pop_heap(longest.begin(), longest.end(), longer);
                longest.back() = row;
                std::push_heap(longest.begin(), longest.end(), longer);
            }
        }
        std::sort(longest.begin(), longest.end(), longer);
        return longest;
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kDocumentColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const BaselineRow& row = rows_[static_cast<std::size_t>(index.row())];
        const QString text = QString::fromStdString(row.cells[static_cast<std::size_t>(index.column())]);
        switch (role) {
            case Qt::DisplayRole:
            case Qt::ToolTipRole: return text;
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(Qt::Alignment(
                    (DocumentColumnRightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
            case DocumentListModel::kIdRole: return QVariant::fromValue<qlonglong>(row.id);
            default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return QString::fromUtf8(DocumentColumnHeading(section));
    }

private:
    std::vector<BaselineRow> rows_;
};

void BaselineFitColumnWidths(QTableView& view, const BaselineModel& model) {
    QHeaderView& header = *view.horizontalHeader();
    const int grid = view.showGrid() ? 1 : 0;
    for (int column = 0; column < kDocumentColumns; ++column) {
        int width = header.sectionSizeHint(column);
        for (int row : model.RowsWithLongestTexts(column, kMeasuredTexts)) {
            width = std::max(width, view.sizeHintForIndex(model.index(row, column)).width() + grid);
        }
        header.resizeSection(column, width);
    }
}

// A list window set up as the detail view sets up its own.
void SetUpList(QTableView& view, QAbstractItemModel& model) {
    view.resize(1000, 600);
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setWordWrap(false);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 4);
    view.horizontalHeader()->setSectionsClickable(false);
    view.horizontalHeader()->setSectionsMovable(true);
    view.horizontalHeader()->setHighlightSections(false);
    view.setShowGrid(true);
}

// One measured phase: clock and processor seconds.
struct Timing {
    double clock = 0;
    double processor = 0;
};

class Meter {
public:
    Meter() : processorStart_(bench::ProcessorSeconds()) {}
    Timing Lap() {
        const double processor = bench::ProcessorSeconds();
        const double clock = clock_.Seconds();
        const Timing lap{clock - lastClock_, processor - processorStart_};
        lastClock_ = clock;
        processorStart_ = processor;
        return lap;
    }

private:
    bench::Stopwatch clock_;
    double lastClock_ = 0;
    double processorStart_;
};

// The phases of one way to a painted list, and the memory its list held.
struct Run {
    Timing fill, reset, fit, paint;
    std::size_t rows = 0;
    Timing Total() const {
        return {fill.clock + reset.clock + fit.clock + paint.clock,
                fill.processor + reset.processor + fit.processor + paint.processor};
    }
};

// Runs and settles what the reset left for later (the headers' layout) and
// paints the list once into a pixmap, as an expose would.
void Paint(QTableView& view) {
    QApplication::processEvents();
    const QPixmap pixmap = view.grab();
    if (pixmap.isNull()) std::fprintf(stderr, "the list painted nothing\n");
}

std::size_t RowCount(const DocumentList& list) {
    return list.RowCount();
}
std::size_t RowCount(const std::vector<BaselineRow>& rows) {
    return rows.size();
}

// The list's model fed as the detail view feeds it.
class ListModel : public DocumentListModel {
public:
    void SetRows(DocumentList list) { SetList(std::move(list)); }
};

// The memory the allocator has handed out and not got back.
double AllocatedMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Whether each run starts from memory fresh from the system, as the first
// list of a session does: the list is not filled in the storage of the one
// before, and the heap is handed back between runs.
bool fresh = false;

template <class Model, class Fill, class Fit>
Run MeasureRun(QTableView& view, Model& model, const Fill& fill, const Fit& fit) {
    Run run;
    Meter meter;
    auto rows = fill();
    run.fill = meter.Lap();
    run.rows = RowCount(rows);
    model.SetRows(std::move(rows));
    run.reset = meter.Lap();
    fit(view, model);
    run.fit = meter.Lap();
    Paint(view);
    run.paint = meter.Lap();
    return run;
}

// Ends a measured run: with fresh, the list goes and the heap with it.
template <class Model>
void EndRun(Model& model) {
    if (!fresh) return;
    model.SetRows({});
    malloc_trim(0);
}

// The memory a shown list holds: allocated while it is shown and no longer
// once it is gone.
template <class Model, class Fill, class Fit>
double HeldMiB(QTableView& view, Model& model, const Fill& fill, const Fit& fit) {
    MeasureRun(view, model, fill, fit);
    const double shown = AllocatedMiB();
    model.SetRows({});
    return shown - AllocatedMiB();
}

using brisvale::bench::Figures;
using brisvale::bench::Summarise;

template <class Pick>
Figures Over(const std::vector<Run>& runs, const Pick& pick) {
    std::vector<double> values;
    for (const Run& run : runs) values.push_back(pick(run));
    return Summarise(values);
}

void PrintRuns(const char* name, const std::vector<Run>& runs, double heldMiB) {
    if (runs.empty()) return;
    const auto line = [&](const char* phase, const auto& pick) {
        const Figures clock = Over(runs, [&](const Run& r) { return pick(r).clock; });
        const Figures processor = Over(runs, [&](const Run& r) { return pick(r).processor; });
        std::printf("  %-8s %-6s clock %8.1f / %8.1f ms   processor %8.1f / %8.1f ms\n", name, phase, clock.min,
                    clock.median, processor.min, processor.median);
    };
    line("fill", [](const Run& r) { return r.fill; });
    line("reset", [](const Run& r) { return r.reset; });
    line("fit", [](const Run& r) { return r.fit; });
    line("paint", [](const Run& r) { return r.paint; });
    line("total", [](const Run& r) { return r.Total(); });
    std::printf("  %-8s memory held while the list is shown: %.1f MiB\n", name, heldMiB);
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::int64_t wanted = argc > 1 ? std::stoll(argv[1]) : 100'000;
    const int runs = argc > 2 ? std::max(1, std::stoi(argv[2])) : 11;
    const std::string which = argc > 3 ? argv[3] : "both";
    const bool list = which == "both" || which == "list";
    const bool baseline = which == "both" || which == "baseline";
    fresh = argc > 4 && std::string(argv[4]) == "fresh";
    if ((!list && !baseline) || (argc > 4 && !fresh)) {
        std::fprintf(stderr, "usage: detail_list_bench [ROWS [RUNS [both|list|baseline [fresh]]]]\n");
        return 2;
    }

    // The cached database, built by a child so that this process's peak
    // memory is the lists' alone.
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        const bool built = !bench::CachedDemoDatabase(BRISVALE_BENCH_CACHE, kDocuments, kToday).empty();
        std::fflush(stdout);
        _exit(built ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the demo database could not be built\n");
        return 1;
    }
    const fs::path database = bench::CachedDemoDatabase(BRISVALE_BENCH_CACHE, kDocuments, kToday);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::QuietUserInterface ui;
    Database db(database);
    SeriesCatalogue catalogue;
    catalogue.RebuildAccountSeries(db, ui);

    // The bank documents of all accounts (node "Stav na běžných účtech"),
    // from the first payment day to the day on which the wanted number of
    // payments is reached.
    const std::int64_t bankRows = std::get<std::int64_t>(db.QueryValue("SELECT count(*) FROM BankKnih"));
    const std::int64_t offset = std::min(wanted, bankRows) - 1;
    const Date from = Date::FromIsoText(
        std::get<std::string>(db.QueryValue("SELECT DatPlat FROM BankKnih ORDER BY DatPlat LIMIT 1")));
    const Date to = Date::FromIsoText(std::get<std::string>(
        db.QueryValue("SELECT DatPlat FROM BankKnih ORDER BY DatPlat LIMIT 1 OFFSET ?", {offset})));
    const int index = catalogue.FindSeries(11, -1);

    ListModel listModel;
    QTableView listView;
    SetUpList(listView, listModel);
    BaselineModel baselineModel;
    QTableView baselineView;
    SetUpList(baselineView, baselineModel);

    // As the detail view refills: in the storage of the list it showed.
    const auto fillList = [&] {
        return fresh ? FillDocumentList(db, ui, catalogue, index, from, to)
                     : FillDocumentList(db, ui, catalogue, index, from, to, listModel.TakeList());
    };
    // As the detail view refilled: its list emptied first.
    const auto fillBaseline = [&] {
        baselineModel.SetRows({});
        return BaselineFill(db, catalogue, index, from, to);
    };
    // A first run of each warms the page cache and the fonts.
    if (list) {
        MeasureRun(listView, listModel, fillList, FitColumnWidths);
        EndRun(listModel);
    }
    if (baseline) {
        MeasureRun(baselineView, baselineModel, fillBaseline, BaselineFitColumnWidths);
        EndRun(baselineModel);
    }
    const double memoryBefore = bench::CurrentMemoryMiB();

    std::vector<Run> listRuns, baselineRuns;
    for (int run = 0; run < runs; ++run) {
        if (baseline) {
            baselineRuns.push_back(MeasureRun(baselineView, baselineModel, fillBaseline, BaselineFitColumnWidths));
            EndRun(baselineModel);
        }
        if (list) {
            listRuns.push_back(MeasureRun(listView, listModel, fillList, FitColumnWidths));
            EndRun(listModel);
        }
    }

    // The peak before the check below, which holds both lists at once.
    const double peak = bench::PeakMemoryMiB();
    const double listHeld = list ? HeldMiB(listView, listModel, fillList, FitColumnWidths) : 0;
    const double baselineHeld =
        baseline ? HeldMiB(baselineView, baselineModel, fillBaseline, BaselineFitColumnWidths) : 0;
    // The two ways must show the same texts, or their times say nothing.
    bool same = true;
    {
        const DocumentList filled = fillList();
        const std::vector<BaselineRow> texts = fillBaseline();
        same = filled.RowCount() == texts.size();
        for (std::size_t row = 0; same && row < texts.size(); ++row) {
            same = filled.IdOfRow(row) == texts[row].id;
            for (int c = 0; same && c < kDocumentColumns; ++c) {
                same = filled.CellText(row, c) == texts[row].cells[static_cast<std::size_t>(c)];
            }
        }
    }

    const std::size_t rows = !listRuns.empty() ? listRuns.front().rows : baselineRuns.front().rows;
    std::printf("list of node BUC, %s .. %s: %zu rows of %lld bank documents; list window 1000 x 600\n",
                FormatDate(from).c_str(), FormatDate(to).c_str(), rows, static_cast<long long>(bankRows));
    std::printf("the same IDs and texts in both ways: %s\n", same ? "yes" : "NO");
    std::printf("%d runs%s, min / median:\n", runs, fresh ? ", each from fresh memory" : "");
    PrintRuns("list", listRuns, listHeld);
    PrintRuns("baseline", baselineRuns, baselineHeld);
    if (list && baseline) {
        const Figures l = Over(listRuns, [](const Run& r) { return r.Total().processor; });
        const Figures b = Over(baselineRuns, [](const Run& r) { return r.Total().processor; });
        const Figures lc = Over(listRuns, [](const Run& r) { return r.Total().clock; });
        const Figures bc = Over(baselineRuns, [](const Run& r) { return r.Total().clock; });
        std::printf("list / baseline, total: processor %.2f (min) %.2f (median), clock %.2f (min) %.2f (median)\n",
                    l.min / b.min, l.median / b.median, lc.min / bc.min, lc.median / bc.median);
    }
    std::printf("memory: %.1f MiB before the measured runs, peak %.1f MiB (%s)\n", memoryBefore, peak, which.c_str());
    std::printf("%d messages\n", ui.messages);
    return ui.messages == 0 && same ? 0 : 1;
}
