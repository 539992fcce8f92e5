// The tool's command line: positional arguments, --name value options and
// --name flags.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brisvale {

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // without the leading "--"
    std::set<std::string> flags;                 // without the leading "--"

    // Splits args; nullopt for an option that is neither in allowed (taking
    // a value) nor in allowedFlags (taking none), an option without its
    // value, or an option or flag given twice.
    static std::optional<Arguments> Parse(const std::vector<std::string>& args, const std::set<std::string>& allowed,
                                          const std::set<std::string>& allowedFlags = {});

    // The option as a whole number within [low, high]; fallback when absent;
    // nullopt when present but not such a number.
    std::optional<int> Number(const std::string& name, int fallback, int low, int high) const;
};

}  // namespace brisvale
