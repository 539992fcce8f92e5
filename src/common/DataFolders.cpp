/*
 * Picks the folders for the database and the settings, makes them ready, and finds the files that
 * ship with the program. ChooseDataFolders tries the program folder first and falls back to
 * per-user folders built from the environment, which it reads through a passed-in lookup. It
 * creates nothing, so a per-user folder has to go through PrepareDataFolder before files are
 * written there.
 */
#include "common/DataFolders.h"

#include <cstdlib>
#include <system_error>

#include "common/Files.h"
#include "common/System.h"

namespace brisvale {

namespace {

constexpr char kDatabaseFileName[] = "Brisvale.mdb";

#ifndef _WIN32
// A base folder from variable name: its value when absolute (a relative one
// is invalid and ignored, as the XDG base directory rules say), else
// home/fallback.
std::filesystem::path BaseFolder(const EnvironmentLookup& environment, std::string_view name,
                                 const std::filesystem::path& home, const char* fallback) {
    if (const std::optional<std::string> value = environment(name); value && !value->empty()) {
        const std::filesystem::path folder(*value);
        if (folder.is_absolute()) return folder;
    }
    // An empty path tells the caller that no folder can be named; joining the fallback to an empty
    // home would give a path relative to the current folder.
    if (home.empty()) return {};
    return home / fallback;
}
#endif

// What stopped a folder from being made, in the user's words.
std::string FolderErrorText(const std::error_code& ec) {
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) return "přístup byl odepřen";
    if (ec == std::errc::read_only_file_system) return "disk je jen pro čtení";
    if (ec == std::errc::no_space_on_device) return "disk je plný";
    if (ec == std::errc::not_a_directory || ec == std::errc::file_exists) {
        return "v cestě stojí soubor místo složky";
    }
    return ec.message();
}

bool IsPortable(const std::filesystem::path& programFolder) {
    const std::filesystem::path database = programFolder / kDatabaseFileName;
    std::error_code ec;
    // The checks run from left to right and stop at the first failure, so the write checks are
    // reached only for a regular file. An error while reading its status counts as no database.
    return std::filesystem::is_regular_file(database, ec) && CanWriteFile(database) && CanWriteFolder(programFolder);
}

}  // namespace

std::optional<std::string> ProcessEnvironment(std::string_view name) {
    // getenv needs a terminated string, which a string_view does not promise, hence the temporary
    // copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<DataFolders> ChooseDataFolders(const std::filesystem::path& programFolder,
                                             const EnvironmentLookup& environment) {
    if (IsPortable(programFolder)) return DataFolders{programFolder, programFolder, true};
#ifdef _WIN32
    const std::optional<std::string> appData = environment("APPDATA");
    if (!appData || appData->empty()) return std::nullopt;
    const std::filesystem::path folder = std::filesystem::path(*appData) / "Brisvale";
    return DataFolders{folder, folder, false};
#else
    std::filesystem::path home;
    if (const std::optional<std::string> value = environment("HOME"); value && !value->empty()) {
        home = *value;
    } else {
        home = HomeFolder();
    }
    const std::filesystem::path data = BaseFolder(environment, "XDG_DATA_HOME", home, ".local/share");
    const std::filesystem::path config = BaseFolder(environment, "XDG_CONFIG_HOME", home, ".config");
    // A missing home matters only if a variable failed to give an absolute path; with both XDG
    // variables set, the choice succeeds without one.
    if (data.empty() || config.empty()) return std::nullopt;
    return DataFolders{data / kDataFolderName, config / kDataFolderName, false};
#endif
}

std::optional<std::string> PrepareDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists is no error here, so it goes on to the write check below.
    if (ec) {
        return "Nelze vytvořit složku pro data programu '" + folder.string() + "' (" + FolderErrorText(ec) +
               "). Vytvořte ji sami, nebo nastavte proměnné XDG_DATA_HOME a XDG_CONFIG_HOME na složku, do níž "
               "smíte zapisovat.";
    }
    if (!CanWriteFolder(folder)) {
        return "Do složky pro data programu '" + folder.string() +
               "' nelze zapisovat. Povolte si v ní zápis, nebo nastavte proměnné XDG_DATA_HOME a XDG_CONFIG_HOME na "
               "složku, do níž smíte zapisovat.";
    }
    return std::nullopt;
}

std::filesystem::path ProgramDataFolder(const std::filesystem::path& programFolder,
                                        const std::filesystem::path& relativeShareFolder, std::string_view marker) {
    std::error_code ec;
    if (std::filesystem::exists(programFolder / marker, ec)) return programFolder;
    // Normalizing works on the text alone: "/usr/bin" with "../share/brisvale" becomes
    // "/usr/share/brisvale", and symbolic links are not resolved.
    const std::filesystem::path shared = (programFolder / relativeShareFolder).lexically_normal();
    if (std::filesystem::exists(shared / marker, ec)) return shared;
    return programFolder;
}

}  // namespace brisvale
