/*
 * Both titles are built around AgendaCompanyName, which reads the agenda's INI file anew on each
 * call; nothing is cached here.
 */
#include "app/AgendaTitle.h"

#include <string_view>

#include "common/CodePage.h"
#include "common/ProfileFile.h"
#include "import/AgendaDiscovery.h"

namespace brisvale {

std::string AgendaCompanyName(const std::string& agendaFolder) {
    // The cut to 254 counts code page 1250 bytes before decoding, one byte a character, so it
    // splits none.
    if (agendaFolder.empty()) return {};
    // Money writes its INI files in code page 1250.
    return DecodeCp1250(
        ReadProfileString(AgendaIniPath(agendaFolder), EncodeCp1250("Údaje o firmě"), EncodeCp1250("Název"))
            .substr(0, 254));
}

std::string WindowTitle(const std::string& agendaFolder) {
    if (agendaFolder.empty()) return "Brisvale";
    std::string name = AgendaCompanyName(agendaFolder);
    if (name.empty()) {
        // Trailing slashes go first, or the name after the last slash would be empty:
        // "/data/firma/" gives "firma".
        std::string_view folder(agendaFolder);
        while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
        const std::size_t slash = folder.rfind('/');
        name = std::string(slash == std::string_view::npos ? folder : folder.substr(slash + 1));
    }
    return "Brisvale – " + name;
}

std::string AgendaTitle(const std::string& agendaFolder) {
    return "  " + AgendaCompanyName(agendaFolder) + "; [ " + agendaFolder + " ]";
}

}  // namespace brisvale
