/*
 * Splits the command line into positional arguments, options and flags, and reads an option as a
 * bounded whole number. Parse gives up at the first wrong argument; Number works on what Parse
 * stored.
 */
#include "cli/Arguments.h"

#include <charconv>

namespace brisvale {

std::optional<Arguments> Arguments::Parse(const std::vector<std::string>& args, const std::set<std::string>& allowed,
                                          const std::set<std::string>& allowedFlags) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        const std::string name = arg.substr(2);
        if (allowedFlags.contains(name)) {
            if (!parsed.flags.insert(name).second) return std::nullopt;
            continue;
        }
        // A bare "--" has an empty name and is refused here unless that name is allowed.
        if (!allowed.contains(name) || i + 1 >= args.size() || parsed.options.contains(name)) return std::nullopt;
        // The next argument is taken as it stands, so a value may itself start with a dash, as in
        // --amount "-2 000".
        parsed.options[name] = args[++i];
    }
    return parsed;
}

std::optional<int> Arguments::Number(const std::string& name, int fallback, int low, int high) const {
    const auto it = options.find(name);
    if (it == options.end()) return fallback;
    int value = 0;
    const std::string& text = it->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first foreign character: "92.5" reads 92 but leaves ".5", so end
    // falls short of the text's end.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace brisvale
