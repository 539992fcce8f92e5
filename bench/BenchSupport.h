// What the benchmarks share: a UI that shows nothing, a clock, peak memory.
#pragma once

#include <chrono>
#include <memory>
#include <string>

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

// Processor time (user and system) this process has used so far, in
// seconds: unlike the clock, it leaves out the time other processes ran.
double ProcessorSeconds();
// The peak resident memory of this process so far, in MiB.
double PeakMemoryMiB();
// The resident memory of this process now, in MiB.
double CurrentMemoryMiB();

}  // namespace brisvale::bench
