#include "import/MoneyTable.h"

#include "common/ComError.h"
#include "common/UserInterface.h"
#include "import/MoneyComponent.h"
#include "import/XBaseTable.h"

namespace brisvale {

std::string MoneyTablePath(std::string_view folder, std::string_view table) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    return path + std::string(table);
}

bool OpenMoneyTable(XBaseTable& reader, std::string_view folder, std::string_view table, UserInterface& ui) {
    const std::string path = MoneyTablePath(folder, table);
    if (!CheckMoneyComponent()) {
        ui.ShowMessage("Nemohu otevřít tabulku Money \"" + path + "\"\n" + SystemTextForCode(result_code::kFail),
                       MessageIcon::Stop);
        return false;
    }
    reader.Close();
    const std::filesystem::path file = XBaseTable::FindTableFile(std::string(folder), table);
    if (file.empty()) {
        ui.ShowMessage("Nemohu otevřít tabulku Money \"" + path + "\"", MessageIcon::Stop);
        return false;
    }
    try {
        reader.Open(file);
    } catch (const XBaseOpenError&) {
        // A table the system will not let us read is as absent as a missing
        // one; only damage to its content ends the import.
        ui.ShowMessage("Nemohu otevřít tabulku Money \"" + path + "\"", MessageIcon::Stop);
        return false;
    }
    return true;
}

}  // namespace brisvale
