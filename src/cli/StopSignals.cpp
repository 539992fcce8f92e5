#include "cli/StopSignals.h"

#include <signal.h>

#include <csignal>

namespace brisvale {

namespace {

// A signal handler may only set a flag of this type; it is the one place the
// signal and the work meet.
volatile std::sig_atomic_t stopReceived = 0;

struct sigaction previousInterrupt;
struct sigaction previousTerminate;

extern "C" void NoteStop(int) {
    stopReceived = 1;
}

}  // namespace

StopSignals::StopSignals() {
    struct sigaction action = {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
}

bool StopSignals::Received() {
    return stopReceived != 0;
}

}  // namespace brisvale
