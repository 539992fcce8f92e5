#include "app/AgendaTitle.h"

#include "common/CodePage.h"
#include "common/ProfileFile.h"
#include "import/AgendaDiscovery.h"

namespace brisvale {

std::string AgendaTitle(const std::string& agendaFolder) {
    std::string name;
    if (!agendaFolder.empty()) {
        // Money writes its INI files in code page 1250.
        name = DecodeCp1250(ReadProfileString(AgendaIniPath(agendaFolder), EncodeCp1250("Údaje o firmě"),
                                              EncodeCp1250("Název"))
                                .substr(0, 254));
    }
    return "  " + name + "; [ " + agendaFolder + " ]";
}

}  // namespace brisvale
