#include "app/AgendaTitle.h"

#include "common/CodePage.h"
#include "common/ProfileFile.h"
#include "import/AgendaDiscovery.h"

namespace brisvale {

std::string AgendaCompanyName(const std::string& agendaFolder) {
    if (agendaFolder.empty()) return {};
    // Money writes its INI files in code page 1250.
    return DecodeCp1250(
        ReadProfileString(AgendaIniPath(agendaFolder), EncodeCp1250("Údaje o firmě"), EncodeCp1250("Název"))
            .substr(0, 254));
}

std::string AgendaTitle(const std::string& agendaFolder) {
    return "  " + AgendaCompanyName(agendaFolder) + "; [ " + agendaFolder + " ]";
}

}  // namespace brisvale
