// The program folder: the folder of the program file. It holds the help
// (or the installed share folder does), and in a portable copy also the
// database and the settings file (DataFolders.h).
#pragma once

#include <filesystem>

namespace brisvale {

// The folder of the program file at programPath; a path without any folder
// part gives the current folder.
std::filesystem::path ProgramFolderOf(const std::filesystem::path& programPath);

}  // namespace brisvale
