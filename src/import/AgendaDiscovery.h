// Finding the Money S3 installation in the user's Wine prefix, listing its
// agendas, and the choice of one agenda folder as the agenda dialog makes it,
// without the window: the dialog shows Entries() in a list, Path() under it,
// and passes its events to AgendaChoice.
//
// An agenda folder is a native path that ends in the separator '/'. Money's
// own files hold Windows paths ("C:\Money\Data\"); they are mapped into the
// Wine prefix, where drive C: is the folder dosdevices/c:, and every name on
// the way is matched without regard to letter case, as Windows matches it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisvale {

class UserInterface;

// What the process environment says about Wine.
struct WineEnvironment {
    std::string winePrefix;  // WINEPREFIX; empty when not set
    std::string home;        // the user's home folder

    // The environment of this process: WINEPREFIX, and the user's home
    // folder (HomeFolder of System.h). The one place that reads the
    // environment for the agenda discovery.
    static WineEnvironment FromProcess();
};

// The drives of a Wine prefix and the mapping of Windows paths onto them.
class WinePaths {
public:
    // The prefix is environment.winePrefix, or home/.wine when that is empty.
    explicit WinePaths(const WineEnvironment& environment);

    const std::filesystem::path& Prefix() const { return prefix_; }

    // <prefix>/dosdevices/<letter>: with the letter in small case.
    std::filesystem::path DriveFolder(char letter) const;

    // The native path of a Windows path: "X:..." on drive X, "\\server\share..."
    // under dosdevices/unc, and a path without a drive (with or without a
    // leading backslash) on drive C. Backslashes and slashes both separate
    // names; empty names and "." are dropped and ".." goes up one name, never
    // above the drive. Each name is looked up without regard to case
    // (FindIgnoringCase of Files.h); from the first name that does not exist
    // on, the names are taken as written. Blanks are part of names.
    std::filesystem::path ToNative(std::string_view windowsPath) const;

private:
    std::filesystem::path prefix_;
};

// True for text that names a Windows path: a drive letter and a colon
// followed by a separator or nothing, or a UNC path ("\\server\...").
bool IsWindowsPath(std::string_view text);

// A folder in its normal form: trailing white space removed, then every
// trailing '/', then one '/' appended ("" becomes "/").
std::string NormaliseFolder(std::string_view folder);

// The normal form (NormaliseFolder) of a folder given as text: a Windows path
// (IsWindowsPath) is first mapped through paths.ToNative; anything else is a
// native path.
std::string NativeFolder(const WinePaths& paths, std::string_view text);

// The Agenda.ini of an agenda folder, its name matched without regard to case.
// The path need not exist.
std::filesystem::path AgendaIniPath(std::string_view folder);

// True when folder holds an Agenda.ini that is not a folder.
bool FolderHoldsAgenda(std::string_view folder);

// The name of the agenda in folder: the key "Název" of section "Údaje o firmě"
// of its Agenda.ini, decoded from code page 1250 and cut at 259 characters;
// "<není>" when the file or the key is missing.
std::string ReadAgendaName(std::string_view folder);

// Money's installation file: the first of
// "C:\Program Files\CIGLER SOFTWARE\Common Files\Setup.ini" and the same on
// drives D: and E: that exists; nullopt when none does.
std::optional<std::filesystem::path> FindSetupIni(const WinePaths& paths);

// One agenda as the dialog lists it.
struct AgendaEntry {
    std::string folder;  // normal form (NormaliseFolder)
    std::string name;    // UTF-8
    friend bool operator==(const AgendaEntry&, const AgendaEntry&) = default;
};

// The agendas of the Money installation, or nullopt when there is no
// installation file (FindSetupIni). The folders are the entries named
// "Agenda.*" (or "Agenda", as the Windows pattern also matches it), of any
// letter case, that are folders (links to folders included), in the data root
// folder: the key DataRoot of section Directory of MonS3.ini, which is in the
// folder that the key LocalPath of section InstParams of Setup.ini names. The
// list is sorted by name in ascending byte order of the names in code page
// 1250; agendas of equal names keep the order in which Windows lists their
// folders (names compared by their capitals). An empty or wrong LocalPath or
// DataRoot gives an empty or short list.
std::optional<std::vector<AgendaEntry>> FindAgendas(const WinePaths& paths);

// The data of the agenda dialog while it is open: the listed agendas, the
// selected row, and the path shown under the list.
class AgendaChoice {
public:
    // initialPath is the current agenda folder (may be empty); ui shows the
    // messages.
    AgendaChoice(WinePaths paths, UserInterface& ui, std::string initialPath);

    // What the dialog does as it opens: LoadAgendas, then
    // SelectAgendaFolder(Path(), false).
    void Open();

    // Builds the list anew (FindAgendas) and clears the selection. When there
    // is no Money installation, leaves the list empty and returns false
    // (MoneyInstalled tells so afterwards); that is no error, as an agenda's
    // folder can still be chosen by hand, so nothing is shown.
    bool LoadAgendas();
    // Whether the last LoadAgendas found a Money installation.
    bool MoneyInstalled() const { return moneyInstalled_; }

    // Selects the agenda of folder (NativeFolder), first adding it at the end
    // of the list when no listed folder equals it without regard to case (or
    // is the same folder reached by another path), and sets Path() to it.
    // Returns the selected row. When the folder holds no Agenda.ini, changes
    // nothing, returns nullopt and, when showError is set, shows
    // "Adresář \"%s\" neobsahuje informace o agendě Money!" with the folder in
    // its normal form and an exclamation icon.
    std::optional<std::size_t> SelectAgendaFolder(std::string_view folder, bool showError);

    // The list's selection changed to row (nullopt: no row selected). A row of
    // the list sets Path() to its folder; no row empties Path(). A row beyond
    // the list changes nothing.
    void SetSelectedRow(std::optional<std::size_t> row);

    // OK (or a double click on a row): true with Path() set to the selected
    // row's folder; with no row selected shows "Není vybrána žádná agenda!"
    // with an exclamation icon and returns false, and the dialog stays open.
    bool Accept();

    const std::vector<AgendaEntry>& Entries() const { return entries_; }
    std::optional<std::size_t> SelectedRow() const { return selected_; }
    // The agenda folder shown under the list, and the result after Accept.
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

private:
    WinePaths paths_;
    UserInterface& ui_;
    std::string path_;
    std::vector<AgendaEntry> entries_;
    std::optional<std::size_t> selected_;
    bool moneyInstalled_ = true;
};

}  // namespace brisvale
