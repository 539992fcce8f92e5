// The tool's command `demo`: a demo agenda (DemoAgenda.h) written where the
// user asks, around today or a day the user names.
#pragma once

#include <string>
#include <vector>

#include "common/Date.h"

namespace brisvale {

class UserInterface;

// The usage line of the command, without a line break.
const char* DemoUsage();

// The tool's command `demo AGENDA [--years N] [--documents N] [--seed N] [--today D]`,
// args being what follows the word "demo". Returns 0 after writing the agenda
// (with one line about it on standard output), 1 when an error message was
// shown through ui, and 2 for wrong arguments (a usage line on standard
// error, nothing written).
// The caller gives today from the clock (LocalToday of System.h).
int RunDemoCommand(const std::vector<std::string>& args, UserInterface& ui, Date today);

}  // namespace brisvale
