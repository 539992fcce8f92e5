#include "import/AgendaDiscovery.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "common/CodePage.h"
#include "common/Files.h"
#include "common/ProfileFile.h"
#include "common/System.h"
#include "common/TextCase.h"
#include "common/UserInterface.h"

namespace brisvale {

namespace {

// Money's profile values are read into buffers of 260 characters.
constexpr std::size_t kMaxValueLength = 259;

constexpr std::string_view kNoName = "<není>";
constexpr std::string_view kNotAnAgenda = "Adresář \"%s\" neobsahuje informace o agendě Money!";
constexpr std::string_view kNoAgendaSelected = "Není vybrána žádná agenda!";

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The names of a path, split at both kinds of separator, with empty names and
// "." dropped and ".." taking the name before it away.
std::vector<std::string> SplitWindowsPath(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const auto separator = std::find_if(text.begin(), text.end(), IsSeparator);
        const std::string_view name = text.substr(0, static_cast<std::size_t>(separator - text.begin()));
        text.remove_prefix(name.size() + (separator == text.end() ? 0 : 1));
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.emplace_back(name);
    }
    return names;
}

// A profile value of one of Money's files as Money reads it: cut at its
// buffer's length, in code page 1250 as the file holds it. The names and the
// default are given in UTF-8.
std::string ReadMoneyValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                           std::string_view defaultValue) {
    std::string raw = ReadProfileString(file, EncodeCp1250(section), EncodeCp1250(key), EncodeCp1250(defaultValue));
    if (raw.size() > kMaxValueLength) raw.resize(kMaxValueLength);
    return raw;
}

// The name of an agenda in code page 1250, as Money's file holds it.
std::string ReadRawAgendaName(std::string_view folder) {
    return ReadMoneyValue(AgendaIniPath(folder), "Údaje o firmě", "Název", kNoName);
}

// A Windows folder path as MonS3.ini may write it (with or without a final
// backslash, blanks after it) in the one form the discovery joins names to:
// blanks and separators at the end removed, one backslash appended.
std::string WindowsFolderForm(std::string_view text) {
    text = TrimTrailingBlanks(text);
    while (!text.empty() && IsSeparator(text.back())) text.remove_suffix(1);
    return std::string(text) + "\\";
}

// Whether an entry name matches the pattern "Agenda.*": the DOS rule lets
// ".*" at the end of a pattern also match a name without a dot.
bool IsAgendaFolderName(std::string_view name) {
    constexpr std::string_view kStem = "Agenda";
    if (name.size() < kStem.size() || !EqualsIgnoringCase(name.substr(0, kStem.size()), kStem)) return false;
    return name.size() == kStem.size() || name[kStem.size()] == '.';
}

// The key by which NTFS orders names: their capitals. After folding, ASCII
// letters go back to capitals, which puts '_' and the other marks between 'Z'
// and 'a' after the letters; letters beyond ASCII order by their small forms.
std::string ListingKey(std::string_view name) {
    std::string key = FoldCase(name);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

bool SameExistingFolder(std::string_view a, std::string_view b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), ec);
    return !ec && same;
}

}  // namespace

WineEnvironment WineEnvironment::FromProcess() {
    WineEnvironment environment;
    if (const char* prefix = std::getenv("WINEPREFIX")) environment.winePrefix = prefix;
    environment.home = HomeFolder();
    return environment;
}

WinePaths::WinePaths(const WineEnvironment& environment)
    : prefix_(environment.winePrefix.empty() ? std::filesystem::path(environment.home) / ".wine"
                                             : std::filesystem::path(environment.winePrefix)) {}

std::filesystem::path WinePaths::DriveFolder(char letter) const {
    return prefix_ / "dosdevices" / (std::string(1, AsciiLower(letter)) + ":");
}

std::filesystem::path WinePaths::ToNative(std::string_view windowsPath) const {
    std::filesystem::path path;
    if (windowsPath.size() >= 2 && IsAsciiLetter(windowsPath[0]) && windowsPath[1] == ':') {
        path = DriveFolder(windowsPath[0]);
        windowsPath.remove_prefix(2);
    } else if (windowsPath.size() >= 2 && IsSeparator(windowsPath[0]) && IsSeparator(windowsPath[1])) {
        path = prefix_ / "dosdevices" / "unc";
        windowsPath.remove_prefix(2);
    } else {
        // Without a drive Windows takes the current one; Money runs from drive C:.
        path = DriveFolder('c');
    }
    for (const std::string& name : SplitWindowsPath(windowsPath)) {
        std::optional<std::filesystem::path> found = FindIgnoringCase(path, name);
        path = found ? std::move(*found) : path / name;
    }
    return path;
}

bool IsWindowsPath(std::string_view text) {
    if (text.size() >= 2 && IsAsciiLetter(text[0]) && text[1] == ':') return text.size() == 2 || IsSeparator(text[2]);
    return text.size() >= 2 && text[0] == '\\' && text[1] == '\\';
}

std::string NormaliseFolder(std::string_view folder) {
    folder = TrimTrailingBlanks(folder);
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    return std::string(folder) + "/";
}

std::string NativeFolder(const WinePaths& paths, std::string_view text) {
    text = TrimTrailingBlanks(text);
    if (IsWindowsPath(text)) return NormaliseFolder(paths.ToNative(text).string());
    return NormaliseFolder(text);
}

std::filesystem::path AgendaIniPath(std::string_view folder) {
    const std::filesystem::path path(folder);
    return FindIgnoringCase(path, "Agenda.ini").value_or(path / "Agenda.ini");
}

bool FolderHoldsAgenda(std::string_view folder) {
    std::error_code ec;
    const auto status = std::filesystem::status(AgendaIniPath(folder), ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::string ReadAgendaName(std::string_view folder) {
    return DecodeCp1250(ReadRawAgendaName(folder));
}

std::optional<std::filesystem::path> FindSetupIni(const WinePaths& paths) {
    for (const char drive : {'C', 'D', 'E'}) {
        const std::string windowsPath =
            std::string(1, drive) + ":\\Program Files\\CIGLER SOFTWARE\\Common Files\\Setup.ini";
        std::filesystem::path path = paths.ToNative(windowsPath);
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) return path;
    }
    return std::nullopt;
}

std::optional<std::vector<AgendaEntry>> FindAgendas(const WinePaths& paths) {
    const std::optional<std::filesystem::path> setup = FindSetupIni(paths);
    if (!setup) return std::nullopt;

    const std::string localPath = DecodeCp1250(ReadMoneyValue(*setup, "InstParams", "LocalPath", ""));
    const std::filesystem::path settings = paths.ToNative(localPath + "\\MonS3.ini");
    const std::string dataRoot = WindowsFolderForm(DecodeCp1250(ReadMoneyValue(settings, "Directory", "DataRoot", "")));
    const std::filesystem::path root = paths.ToNative(dataRoot);

    std::vector<std::string> folderNames;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(root, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::error_code typeError;
        std::string name = it->path().filename().string();
        if (IsAgendaFolderName(name) && it->is_directory(typeError)) folderNames.push_back(std::move(name));
    }
    // Folders in the order Windows lists them; names that differ only in
    // case (possible here) by their bytes.
    std::sort(folderNames.begin(), folderNames.end(), [](const std::string& a, const std::string& b) {
        const std::string keyA = ListingKey(a);
        const std::string keyB = ListingKey(b);
        return keyA != keyB ? keyA < keyB : a < b;
    });

    // The names are kept in code page 1250 while sorting, as the order is that
    // of their bytes there.
    std::vector<std::string> rawNames;
    std::vector<AgendaEntry> entries;
    for (const std::string& name : folderNames) {
        std::string folder = NormaliseFolder((root / name).string());
        std::string rawName = ReadRawAgendaName(folder);
        const auto position = std::upper_bound(rawNames.begin(), rawNames.end(), rawName);
        const auto index = position - rawNames.begin();
        entries.insert(entries.begin() + index, AgendaEntry{std::move(folder), DecodeCp1250(rawName)});
        rawNames.insert(position, std::move(rawName));
    }
    return entries;
}

AgendaChoice::AgendaChoice(WinePaths paths, UserInterface& ui, std::string initialPath)
    : paths_(std::move(paths)), ui_(ui), path_(std::move(initialPath)) {}

void AgendaChoice::Open() {
    LoadAgendas();
    const std::string initial = path_;
    SelectAgendaFolder(initial, false);
}

bool AgendaChoice::LoadAgendas() {
    selected_.reset();
    std::optional<std::vector<AgendaEntry>> found = FindAgendas(paths_);
    moneyInstalled_ = found.has_value();
    if (!found) {
        entries_.clear();
        return false;
    }
    entries_ = std::move(*found);
    return true;
}

std::optional<std::size_t> AgendaChoice::SelectAgendaFolder(std::string_view folder, bool showError) {
    const std::string normal = NativeFolder(paths_, folder);
    if (!FolderHoldsAgenda(normal)) {
        if (showError) {
            // Built by appending: replace() in place gets a false -Wrestrict
            // warning from GCC 12.
            const std::size_t at = kNotAnAgenda.find("%s");
            std::string text;
            text.reserve(kNotAnAgenda.size() + normal.size());
            text.append(kNotAnAgenda.substr(0, at)).append(normal).append(kNotAnAgenda.substr(at + 2));
            ui_.ShowMessage(text, MessageIcon::Exclamation);
        }
        return std::nullopt;
    }
    const auto listed = std::find_if(entries_.begin(), entries_.end(), [&](const AgendaEntry& entry) {
        return EqualsIgnoringCase(entry.folder, normal) || SameExistingFolder(entry.folder, normal);
    });
    const auto row = static_cast<std::size_t>(listed - entries_.begin());
    if (listed == entries_.end()) entries_.push_back(AgendaEntry{normal, ReadAgendaName(normal)});
    selected_ = row;
    path_ = normal;
    return row;
}

void AgendaChoice::SetSelectedRow(std::optional<std::size_t> row) {
    if (!row) {
        selected_.reset();
        path_.clear();
    } else if (*row < entries_.size()) {
        selected_ = row;
        path_ = entries_[*row].folder;
    }
}

bool AgendaChoice::Accept() {
    if (!selected_ || *selected_ >= entries_.size()) {
        ui_.ShowMessage(std::string(kNoAgendaSelected), MessageIcon::Exclamation);
        return false;
    }
    path_ = entries_[*selected_].folder;
    return true;
}

}  // namespace brisvale
