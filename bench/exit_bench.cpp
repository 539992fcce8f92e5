// The database's part of the program's exit on the database of a
// million-document demo agenda: the shut-down after a run that only looked
// at the data (the file is closed, nothing compacted) beside the shut-down
// that compacts (after an import run, and before at every exit), in the same
// run. Processor and clock seconds: compaction writes the whole file, so the
// clock shows what the user waits.
//
//   exit_bench [DATABASE [RUNS]]   (default: write and import a 1 000 000-document agenda; 3 runs)
//
// A given DATABASE is copied, never changed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "db/LocalDatabase.h"

namespace {

namespace fs = std::filesystem;
using namespace brisvale;

struct Timing {
    double processor = 1e9;
    double clock = 1e9;
    void Keep(double p, double c) {
        processor = std::min(processor, p);
        clock = std::min(clock, c);
    }
};

// One shut-down of a fresh copy of source, after the start-up opened it;
// rewritten marks the run as one with an import. Whether it compacted.
bool ShutDown(const fs::path& source, const fs::path& copy, bool rewritten, Timing& timing) {
    fs::remove(copy);
    fs::copy_file(source, copy);
    bench::QuietUserInterface ui;
    LocalDatabase local(copy);
    if (!local.OpenDatabase(ui)) return false;
    // What the run read stays in SQLite's cache, as after a real run.
    local.Get().QueryValue("SELECT count(*) FROM BankKnih");
    if (rewritten) local.NoteWholesaleRewrite();
    const double processorStart = bench::ProcessorSeconds();
    bench::Stopwatch clock;
    const bool compacted = local.CloseAtExit();
    timing.Keep(bench::ProcessorSeconds() - processorStart, clock.Seconds());
    return compacted;
}

}  // namespace

int main(int argc, char* argv[]) {
    const fs::path work = fs::temp_directory_path() / "brisvale-exit-bench";
    fs::remove_all(work);
    fs::create_directories(work);
    fs::path source = work / "source.mdb";
    if (argc > 1) {
        fs::copy_file(argv[1], source);
    } else if (!bench::PrepareDemoDatabase(work, source, 1'000'000)) {
        std::fprintf(stderr, "the demo agenda could not be prepared\n");
        return 1;
    }
    const int runs = argc > 2 ? std::max(1, std::stoi(argv[2])) : 3;
    {
        // The copies get the schema's indexes once, before anything is timed.
        bench::QuietUserInterface ui;
        LocalDatabase local(source);
        if (!local.OpenDatabase(ui)) return 1;
    }

    Timing quick, compacting;
    bool quickCompacted = false, compactingCompacted = true;
    for (int run = 0; run < runs; ++run) {
        quickCompacted = quickCompacted || ShutDown(source, work / "Brisvale.mdb", false, quick);
        compactingCompacted = compactingCompacted && ShutDown(source, work / "Brisvale.mdb", true, compacting);
    }
    std::printf("exit of a %.0f MB database, best of %d runs, processor / clock seconds\n",
                static_cast<double>(fs::file_size(source)) / 1e6, runs);
    std::printf("  without an import (%s):  %.3f / %.3f s\n", quickCompacted ? "COMPACTED" : "closed only",
                quick.processor, quick.clock);
    std::printf("  after an import (%s): %.3f / %.3f s\n", compactingCompacted ? "compacted" : "NOT COMPACTED",
                compacting.processor, compacting.clock);
    std::printf("  ratio without / with compaction: %.4f processor, %.4f clock\n",
                quick.processor / compacting.processor, quick.clock / compacting.clock);
    fs::remove_all(work);
    return quickCompacted || !compactingCompacted ? 1 : 0;
}
