// brisvale --export FILE [--date YYYY-MM-DD] [--period day|week|month]: the
// graph view of the program's own database and settings (where the data
// folders put them, DataFolders.h) rendered into a
// file without a window, for a report a script asks for. It only reads: it
// is no second copy of the program, writes no settings and leaves the
// database as it is (no compaction).
#pragma once

#include <QStringList>
#include <filesystem>

namespace brisvale {

inline constexpr char kExportUsage[] = "usage: brisvale --export FILE [--date YYYY-MM-DD] [--period day|week|month]";

// Whether the arguments (without the program's name) ask for the export.
bool AsksForExport(const QStringList& arguments);

// Renders the graph view (GraphPage.h) by the period kind (default day)
// around the reference date (default today) into FILE, by its extension.
// Messages go to standard error. Returns 0 when the file was written, 1
// when an error was told, 2 for wrong arguments (with the usage line). A
// missing database is an error: the export makes none.
int RunCommandLineExport(const QStringList& arguments, const std::filesystem::path& databasePath,
                         const std::filesystem::path& settingsPath);

}  // namespace brisvale
