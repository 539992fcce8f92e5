/*
 * Backs the benchmarks with process measurements, a demo database to run against and a summary of
 * run times. Both database builders write an agenda, import it through a DataStore and take any
 * message counted by QuietUserInterface as failure. One builds in a forked child, the other in the
 * calling process and keeps its result for later calls.
 */
#include "BenchSupport.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "common/System.h"
#include "db/Database.h"
#include "demo/DemoAgenda.h"
#include "store/DataStore.h"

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
    // Linux gives ru_maxrss in KiB, so 204800 becomes 200 MiB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double CurrentMemoryMiB() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    // The second field counts resident pages, taken as 4096 bytes each: 25600 pages make 100 MiB.
    // If the read fails, the result is 0.
    status >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

bool PrepareDemoDatabase(const std::filesystem::path& work, const std::filesystem::path& database, int documents) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        DemoOptions options;
        options.documents = documents;
        options.years = 10;
        options.today = LocalToday();
        WriteDemoAgenda(work / "Agenda.001", options);
        Database::Create(database);
        QuietUserInterface ui;
        DataStore store = DataStore::ForDatabaseFile(database, ui);
        if (!store.OpenDatabase()) _exit(1);
        store.ImportData((work / "Agenda.001").string());
        // _exit skips the exit handlers and stdio buffers inherited from the parent, whose pending
        // output would otherwise appear twice.
        _exit(ui.messages == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::filesystem::path CachedDemoDatabase(const std::filesystem::path& cache, int documents, const Date& today) {
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", today.Year(), today.Month(), today.Day());
    const std::filesystem::path database = cache / ("lowest-demo-" + std::to_string(documents) + "-" + day + ".mdb");
    if (std::filesystem::exists(database)) {
        std::printf("cached database: %s\n", database.c_str());
        return database;
    }
    std::filesystem::create_directories(cache);
    const std::filesystem::path work = cache / "building";
    // A failed or interrupted build can leave its files here, so each build starts by clearing
    // them.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    DemoOptions options;
    options.documents = documents;
    options.years = 10;
    options.today = today;
    Stopwatch clock;
    WriteDemoAgenda(work / "Agenda.001", options);
    Database::Create(work / "import.mdb");
    QuietUserInterface ui;
    {
        // The inner block destroys store before the file is renamed.
        DataStore store = DataStore::ForDatabaseFile(work / "import.mdb", ui);
        if (!store.OpenDatabase()) return {};
        store.ImportData((work / "Agenda.001").string());
    }
    if (ui.messages > 0) return {};
    // The work folder lies inside cache, so this is normally a rename within one file system, not
    // a copy.
    std::filesystem::rename(work / "import.mdb", database);
    std::filesystem::remove_all(work);
    std::printf("database of %d documents written and imported in %.1f s: %s\n", documents, clock.Seconds(),
                database.c_str());
    return database;
}

Figures Summarise(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    // With an even count this takes the upper of the two middle times: of 1, 2, 3 and 4 s, index 2
    // gives 3000 ms.
    return {seconds.front() * 1e3, seconds[seconds.size() / 2] * 1e3};
}

}  // namespace brisvale::bench
