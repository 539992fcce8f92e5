// Where the program keeps the files it writes. A portable copy (the build
// tree, a folder copied whole) keeps them beside the program; an installed
// program, whose folder the user may not write, keeps them in the user's
// own folders as the platform names them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brisvale {

inline constexpr char kSettingsFileName[] = "Brisvale.ini";
// The name of the program's folders in the per-user places.
inline constexpr char kDataFolderName[] = "brisvale";

struct DataFolders {
    std::filesystem::path database;  // holds Brisvale.mdb (and BrisTmp.mdb while it is compacted)
    std::filesystem::path settings;  // holds Brisvale.ini (and, per user, the window layout)
    bool portable = false;           // both are the program folder
};

// The value of an environment variable by name; nullopt when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment.
std::optional<std::string> ProcessEnvironment(std::string_view name);

// The data folders for a program in programFolder: programFolder itself
// (portable) when it holds a file Brisvale.mdb that may be written and the
// folder may be written too (compaction renames a copy into it); otherwise
// $XDG_DATA_HOME/brisvale for the database and $XDG_CONFIG_HOME/brisvale for
// the settings, each variable taken only when it holds an absolute path
// (else ~/.local/share and ~/.config; the home folder is $HOME, or the
// account's when HOME is unset or empty); on Windows %APPDATA%\Brisvale for
// both. nullopt when no per-user folder can be named (no home folder).
// Reads the file system, changes nothing.
std::optional<DataFolders> ChooseDataFolders(const std::filesystem::path& programFolder,
                                             const EnvironmentLookup& environment = ProcessEnvironment);

// Makes folder (with its missing parents) and checks that files can be made
// in it. nullopt when it is ready; otherwise the message that tells the user
// which folder failed, why, and what to do.
std::optional<std::string> PrepareDataFolder(const std::filesystem::path& folder);

// The message when no per-user data folder can be named.
inline constexpr char kNoHomeFolderText[] =
    "Nelze určit domovskou složku uživatele, a proto ani složku pro data programu. Nastavte proměnnou prostředí "
    "HOME nebo XDG_DATA_HOME a XDG_CONFIG_HOME.";

// The folder with what ships with the program in programFolder (the help):
// programFolder itself when it holds the file named marker (the build tree,
// a portable copy), otherwise the installed share folder
// (programFolder/relativeShareFolder, e.g. "../share/brisvale") when that
// holds it; programFolder when neither does.
std::filesystem::path ProgramDataFolder(const std::filesystem::path& programFolder,
                                        const std::filesystem::path& relativeShareFolder, std::string_view marker);

}  // namespace brisvale
