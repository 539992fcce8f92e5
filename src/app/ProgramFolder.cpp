/*
 * Works on the path's text alone, without touching the disk: "brisvale" gives ".".
 */
#include "app/ProgramFolder.h"

namespace brisvale {

std::filesystem::path ProgramFolderOf(const std::filesystem::path& programPath) {
    std::filesystem::path folder = programPath.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace brisvale
