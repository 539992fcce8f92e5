// What the program answers on its command line without starting: its
// options and its version. Answered before anything else, so it needs
// neither a display nor the program's data.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brisvale {

// The program's options, as --help prints them.
std::string ProgramHelpText();

// "brisvale <version>".
std::string ProgramVersionLine();

// When arguments (without the program's name) ask for --help (or -h) or
// --version, writes the answer to out and returns the exit status 0;
// otherwise nullopt and nothing written. The values of --export, --date and
// --period are not taken for requests.
std::optional<int> AnswerInformationRequest(const std::vector<std::string>& arguments, std::ostream& out);

}  // namespace brisvale
