// brisvale-cli: the program's work without its windows, for scripts, checks
// and benchmarks. Messages go to standard error in the program's words.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/TerminalUserInterface.h"
#include "common/ComError.h"
#include "db/Database.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

int Usage() {
    std::cerr << "usage: brisvale-cli init DB\n";
    return kExitUsage;
}

int Init(const std::vector<std::string>& args, brisvale::TerminalUserInterface& ui) {
    if (args.size() != 1) return Usage();
    try {
        brisvale::Database::Create(args[0]);
        return kExitOk;
    } catch (const brisvale::ComError& error) {
        brisvale::ReportComError(ui, error);
        return kExitError;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    brisvale::TerminalUserInterface ui;
    if (command == "init") return Init(args, ui);
    return Usage();
}
