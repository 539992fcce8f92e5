#include "BenchSupport.h"

#include <sys/resource.h>

#include <fstream>
#include <iostream>

namespace brisvale::bench {

MessageAnswer QuietUserInterface::ShowMessage(const std::string& text, MessageIcon, MessageButtons) {
    ++messages;
    std::cerr << text << '\n';
    return MessageAnswer::Ok;
}

std::unique_ptr<ProgressWindow> QuietUserInterface::OpenProgress(const std::string&, bool) {
    return std::make_unique<SilentProgressWindow>();
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double CurrentMemoryMiB() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

}  // namespace brisvale::bench
