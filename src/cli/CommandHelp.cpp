/*
 * Holds the table of the tool's commands and answers questions from it: finding a command by name,
 * checking its arguments and printing its help. Each entry gives a name, a usage line, a Czech
 * description, the options that take a value and the flags that take none. FindCommand hands out a
 * pointer into that table, which CheckArguments and WriteCommandHelp can then work from.
 * CheckArguments looks only for a call for help and for unknown options; it does not read values
 * or count arguments.
 */
#include "cli/CommandHelp.h"

#include <algorithm>

#include "cli/DemoCommand.h"
#include "cli/DetailCommand.h"
#include "cli/LowestCommand.h"
#include "cli/OwnCommand.h"
#include "cli/ReserveCommand.h"
#include "cli/TableCommand.h"

namespace brisvale {

namespace {

// The lists are short, so a linear search will do, and comparing with a string_view needs no copy
// of the name.
bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const std::vector<CommandHelp>& Commands() {
    // Built once, on the first call, and kept until the program ends, so pointers from FindCommand
    // stay valid. The two name lists steer CheckArguments: an option missing from them is reported
    // as unknown, and its value is then examined as an argument of its own. Empty lists, as for
    // init, mean that any option except --help is unknown.
    static const std::vector<CommandHelp> kCommands = {
        {"init",
         "usage: brisvale-cli init DB",
         "Vytvoří novou prázdnou databázi DB se všemi tabulkami. Existující soubor nepřepíše.\n",
         {},
         {}},
        {"import",
         "usage: brisvale-cli import DB AGENDA [--coefficient K]",
         "Naimportuje agendu Money S3 ze složky AGENDA do databáze DB a přepočítá součtová data.\n"
         "Import proběhne celý, nebo vůbec: po chybě nebo přerušení (Ctrl+C) zůstane databáze, jaká byla.\n"
         "\n"
         "  --coefficient K   koeficient očekávaných příjmů v procentech, 0 až 100 (výchozí 100)\n",
         {"coefficient"},
         {}},
        {"rebuild",
         "usage: brisvale-cli rebuild DB [--coefficient K]",
         "Přepočítá všechna součtová data databáze DB z jejích dokladů.\n"
         "\n"
         "  --coefficient K   koeficient očekávaných příjmů v procentech, 0 až 100 (výchozí 100)\n",
         {"coefficient"},
         {}},
        {"table",
         TableUsage(),
         "Vypíše tabulku období, jak ji plní graf: řádek Řada s obdobími a po řádku na každou řadu.\n"
         "\n"
         "  --date YYYY-MM-DD         první den tabulky\n"
         "  --period day|week|month   období: den, týden, nebo měsíc (výchozí day)\n"
         "  --series CODE,CODE...     jen tyto řady (výchozí celý katalog řad)\n"
         "  --csv                     jako \"Export tabulky...\": UTF-8 s BOM, středníky, CRLF\n",
         {"date", "period", "series"},
         {"csv"}},
        {"lowest",
         LowestUsage(),
         "Vypíše pro každou řadu zůstatku a období nejnižší denní hodnotu a její první den\n"
         "(12 345,00@08.01.2027), \"-\" bez hodnoty.\n"
         "\n"
         "  --date YYYY-MM-DD         první den\n"
         "  --period day|week|month   období (výchozí day)\n"
         "  --series CODE,CODE...     jen tyto řady zůstatku\n",
         {"date", "period", "series"},
         {}},
        {"reserve",
         ReserveUsage(),
         "Vypíše první den, kdy řada klesne pod částku AMOUNT, jako DD.MM.YYYY;hodnota; nic, když žádný není.\n"
         "\n"
         "  --amount AMOUNT     minimální rezerva (česky zapsaná částka, např. \"5 000,50\")\n"
         "  --from YYYY-MM-DD   první prohledaný den (výchozí dnes)\n"
         "  --days N            počet prohledaných dnů (výchozí 92)\n"
         "  --series CODE       řada (výchozí VPK)\n",
         {"amount", "from", "days", "series"},
         {}},
        {"demo",
         DemoUsage(),
         "Zapíše do složky AGENDA ukázkovou agendu Money (tabulky xBase a soubory INI) kolem dneška.\n"
         "\n"
         "  --years N           počet let agendy\n"
         "  --documents N       počet dokladů\n"
         "  --seed N            semínko náhodných dat (stejné semínko, stejná agenda)\n"
         "  --today YYYY-MM-DD  den, kolem něhož agenda vznikne (výchozí dnes)\n",
         {"years", "documents", "seed", "today"},
         {}},
        {"detail",
         DetailUsage(),
         "Vypíše seznam a součet podrobného zobrazení pro uzel řady CODE a období od --from do --to.\n"
         "\n"
         "  --from YYYY-MM-DD   první den období\n"
         "  --to YYYY-MM-DD     poslední den období\n"
         "  --series CODE       kód řady (VF, VFOS, ..., P, V, FPC, BUC, HC, kód účtu nebo pokladny)\n",
         {"from", "to", "series"},
         {}},
        {"own",
         OwnUsage(),
         "Vypíše, přidá, změní nebo smaže vlastní očekávané příjmy a výdaje; každá změna\n"
         "se zapíše v jedné transakci s přepočtem jejich součtů.\n"
         "\n"
         "  --income | --expense   příjem, nebo výdaj\n"
         "  --amount AMOUNT        částka (česky zapsaná, nenulová)\n"
         "  --date YYYY-MM-DD      den\n"
         "  --customer T, --centre T, --job T, --activity T, --description T\n"
         "                         zákazník, středisko, zakázka, činnost a popis\n"
         "  --coefficient K        koeficient očekávaných příjmů pro přepočet (výchozí 100)\n"
         "  --every N --until YYYY-MM-DD\n"
         "                         přidá řadu: položku každých N měsíců (1 až 12) od --date do --until,\n"
         "                         nejvýše 120 položek\n"
         "  --following            změna nebo smazání položky i všech pozdějších položek její řady\n"
         "  --with-series          výpis s posledním sloupcem Řada (číslo řady položky)\n",
         // The command itself refuses an option where it does not take it.
         {"amount", "date", "customer", "centre", "job", "activity", "description", "coefficient", "every", "until"},
         {"income", "expense", "following", "with-series"}},
    };
    return kCommands;
}

// The name must match exactly, letter case included; null means there is no such command.
const CommandHelp* FindCommand(std::string_view name) {
    for (const CommandHelp& command : Commands()) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

std::string ToolVersionLine() {
    return std::string("brisvale-cli ") + BRISVALE_VERSION;
}

// Goes from left to right and stops at a call for help, which can come after an unknown option:
// for "--bogus --help" both unknownOption and help are set, so the caller decides which counts
// first. Repeated options, missing values and surplus positional arguments pass unnoticed here.
ArgumentCheck CheckArguments(const CommandHelp& command, const std::vector<std::string>& args) {
    ArgumentCheck check;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            check.help = true;
            return check;
        }
        // Anything else without two dashes is passed over, including a single-dash word such as
        // "-x".
        if (arg.rfind("--", 0) != 0) continue;
        // The view points into the string held by args and makes no copy. A bare "--" gives an
        // empty name, which no list contains, so it is reported as unknown.
        const std::string_view name = std::string_view(arg).substr(2);
        if (Contains(command.valueOptions, name)) {
            // Steps over the option's value, so in "--series --help" the second word is a value
            // and not a call for help. If the option is the last argument, the index passes the
            // end and the loop simply finishes.
            ++i;
        } else if (!Contains(command.flags, name) && !check.unknownOption) {
            // Only the first unknown option is kept, with its dashes, as the user typed it.
            check.unknownOption = arg;
        }
    }
    return check;
}

void WriteCommandHelp(const CommandHelp& command, std::ostream& out) {
    // Each description ends with its own line break, so none is added after it.
    out << command.usage << "\n\n" << command.description;
}

}  // namespace brisvale
