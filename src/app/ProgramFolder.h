// Where the program keeps its files: the folder of the program file, which
// holds the database, the settings file and the help.
#pragma once

#include <filesystem>

namespace brisvale {

// The folder of the program file at programPath; a path without any folder
// part gives the current folder.
std::filesystem::path ProgramFolderOf(const std::filesystem::path& programPath);

}  // namespace brisvale
