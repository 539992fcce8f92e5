// Where the program keeps its files: the folder of the program file, which
// holds the database, the settings file and the help.
#pragma once

#include <filesystem>

namespace brisvale {

inline constexpr char kSettingsFileName[] = "Brisvale.ini";

// The folder of the program file at programPath; a path without any folder
// part gives the current folder.
std::filesystem::path ProgramFolderOf(const std::filesystem::path& programPath);

// The settings file in the program folder.
std::filesystem::path SettingsPathIn(const std::filesystem::path& programFolder);

}  // namespace brisvale
