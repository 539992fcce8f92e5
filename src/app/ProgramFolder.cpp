#include "app/ProgramFolder.h"

namespace brisvale {

std::filesystem::path ProgramFolderOf(const std::filesystem::path& programPath) {
    std::filesystem::path folder = programPath.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::filesystem::path SettingsPathIn(const std::filesystem::path& programFolder) {
    return programFolder / kSettingsFileName;
}

}  // namespace brisvale
