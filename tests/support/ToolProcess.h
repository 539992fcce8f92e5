// The tool brisvale-cli of the build, run as a process of its own, for the
// tests that kill it or signal it at chosen moments.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace brisvale::test {

// Starts the tool with arguments, its standard output thrown away and its
// standard error into the file errors (thrown away too when empty); the
// child's process id.
pid_t StartTool(const std::vector<std::string>& arguments, const std::string& errors = {});

// Runs the tool to its end; its exit status, or -1 when a signal ended it.
int RunTool(const std::vector<std::string>& arguments);

}  // namespace brisvale::test
