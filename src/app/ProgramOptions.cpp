/*
 * Answers help and version requests from the bare argument list and tells the caller whether to go
 * on: an exit status means the answer is printed, nullopt means start as usual. The first request
 * found wins, and later arguments are not looked at. Unknown options pass without a word here.
 */
#include "app/ProgramOptions.h"

namespace brisvale {

// The option names stand here and again in AnswerInformationRequest, so a new option that takes a
// value has to be added in both.
std::string ProgramHelpText() {
    return "usage: brisvale [--export FILE [--date YYYY-MM-DD] [--period day|week|month]]\n"
           "\n"
           "Brisvale: plánování peněžních toků nad účetnictvím Money S3.\n"
           "Bez voleb otevře okno programu nad jeho databází.\n"
           "\n"
           "Volby:\n"
           "  --export FILE            vykreslí graf z databáze a nastavení programu do souboru FILE\n"
           "                           (PNG, PDF nebo SVG podle přípony) a skončí; nepotřebuje displej,\n"
           "                           nic nezapisuje a běží i vedle otevřeného programu\n"
           "  --date YYYY-MM-DD        den, od něhož graf začíná (výchozí dnes)\n"
           "  --period day|week|month  období grafu: dny, týdny, nebo měsíce (výchozí dny)\n"
           "  -h, --help               vypíše tuto nápovědu a skončí\n"
           "  --version                vypíše název a verzi programu a skončí\n"
           "\n"
           "Soubory:\n"
           "  Databázi Brisvale.mdb a nastavení Brisvale.ini drží program ve své složce, když v ní\n"
           "  databáze už je a do složky smí zapisovat (přenosná kopie). Jinak je databáze\n"
           "  v $XDG_DATA_HOME/brisvale (~/.local/share/brisvale) a nastavení s rozložením oken\n"
           "  v $XDG_CONFIG_HOME/brisvale (~/.config/brisvale); chybějící databázi první spuštění vytvoří.\n"
           "\n"
           "Návratový kód: 0 hotovo, 1 chyba (vypsaná na standardní chybový výstup), 2 chybné volby.\n";
}

std::string ProgramVersionLine() {
    // The std::string comes first because two character arrays cannot be joined with +.
    return std::string("brisvale ") + BRISVALE_VERSION;
}

std::optional<int> AnswerInformationRequest(const std::vector<std::string>& arguments, std::ostream& out) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--export" || argument == "--date" || argument == "--period") {
            // Steps over the option's value: in "--export --help" the second word counts as the
            // file name and prints no help. When the option is the last argument, the index just
            // passes the end and the loop stops.
            ++i;
        } else if (argument == "--help" || argument == "-h") {
            out << ProgramHelpText();
            return 0;
        } else if (argument == "--version") {
            out << ProgramVersionLine() << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace brisvale
