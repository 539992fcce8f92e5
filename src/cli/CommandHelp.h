// What the tool says about its commands: each command's usage, its Czech
// description with the options, and which options it knows, so that
// `brisvale-cli COMMAND --help` answers and a mistyped option or command is
// named before the usage.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace brisvale {

struct CommandHelp {
    std::string name;
    std::string usage;                      // the usage lines, as a wrong call prints them, without the last line break
    std::string description;                // what the command does and its options, in Czech, ending in a line break
    std::vector<std::string> valueOptions;  // options that take a value, without "--"
    std::vector<std::string> flags;         // options without a value, without "--"
};

// Every command, in the order of the tool's usage.
const std::vector<CommandHelp>& Commands();

// The command named name; null when there is none.
const CommandHelp* FindCommand(std::string_view name);

// "brisvale-cli <version>".
std::string ToolVersionLine();

// What a command's arguments (after the command's name) ask before any work:
// help (a --help or -h where an option may stand) or the first option the
// command does not know. A value that follows an option taking one is never
// read as an option.
struct ArgumentCheck {
    bool help = false;
    std::optional<std::string> unknownOption;  // as given, with its dashes
};
ArgumentCheck CheckArguments(const CommandHelp& command, const std::vector<std::string>& args);

// Writes the command's help: its usage, a blank line and its description.
void WriteCommandHelp(const CommandHelp& command, std::ostream& out);

}  // namespace brisvale
