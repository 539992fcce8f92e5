// SIGINT and SIGTERM as Storno for the tool's long work (an import run, a
// rebuild): while a StopSignals object lives, either signal is only noted,
// and the tool's progress windows report it as a press of Storno at their
// next check. The work then stops and undoes what it wrote, as it does for
// Storno in the program, instead of dying half way.
#pragma once

namespace brisvale {

class StopSignals {
public:
    // Takes SIGINT and SIGTERM over from whatever handled them.
    StopSignals();
    // Gives them back.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True once either signal came while an object lived.
    static bool Received();
};

}  // namespace brisvale
