// What the benchmarks share: a UI that shows nothing, a clock, peak memory.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Date.h"
#include "common/UserInterface.h"

namespace brisvale::bench {

class QuietUserInterface : public UserInterface {
public:
    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override;
    std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, bool cancelable) override;
    int messages = 0;
};

class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::chrono::steady_clock::time_point start_;
};

// The least and the middle of some runs' times, in milliseconds.
struct Figures {
    double min = 0;
    double median = 0;
};
// The figures of seconds, which holds one time a run (at least one).
Figures Summarise(std::vector<double> seconds);

// Processor time (user and system) this process has used so far, in
// seconds: unlike the clock, it leaves out the time other processes ran.
double ProcessorSeconds();
// The peak resident memory of this process so far, in MiB.
double PeakMemoryMiB();
// The resident memory of this process now, in MiB.
double CurrentMemoryMiB();

// Writes a demo agenda of documents over ten years around today into
// work/Agenda.001 and imports it into a new database file at database, in a
// child process, so that the memory and time it takes count nowhere in the
// caller. True when it went through without a message.
bool PrepareDemoDatabase(const std::filesystem::path& work, const std::filesystem::path& database, int documents);

// The imported database of a demo agenda of documents over ten years around
// today, kept in cache under a name of both; built (in this process) when the
// cache lacks it. An interrupted build leaves no file under that name. Empty
// after a failed build.
std::filesystem::path CachedDemoDatabase(const std::filesystem::path& cache, int documents, const Date& today);

}  // namespace brisvale::bench
