/*
 * Forks and replaces the child with the command-line tool, its output redirected first. StartTool
 * returns at once and leaves the waiting to its caller, while RunTool waits itself.
 */
#include "support/ToolProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace brisvale::test {

namespace {
const std::string kTool = std::string(BRISVALE_OUTPUT_DIR) + "/brisvale-cli";
}

pid_t StartTool(const std::vector<std::string>& arguments, const std::string& errors) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kTool.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen(errors.empty() ? "/dev/null" : errors.c_str(), "w", stderr);
        execv(kTool.c_str(), argv.data());
        // Reached only when execv fails; _exit ends the child without running the exit handlers it
        // inherited from the test process.
        _exit(127);
    }
    return child;
}

int RunTool(const std::vector<std::string>& arguments) {
    const pid_t child = StartTool(arguments);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace brisvale::test
