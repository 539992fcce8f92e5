// The profile-file reader and writer and the series settings on arbitrary
// bytes as Brisvale.ini. Everything is read; then one key, named by the
// input, is written, and the file must read it back and keep every other
// key's value.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "common/ProfileFile.h"
#include "series/SeriesCatalogue.h"
#include "series/SeriesSettings.h"

namespace {

constexpr const char* kSections[] = {"Data", "Adresare", "Global"};

// Every key of the sections above with its value, in file order.
std::vector<std::string> Snapshot(const brisvale::ProfileFile& profile) {
    std::vector<std::string> values;
    for (const char* section : kSections) {
        for (const std::string& key : profile.Keys(section)) {
            values.push_back(std::string(section) + "/" + key + "=" + profile.GetString(section, key));
        }
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brisvale;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = fuzz::ScratchFolder() / "Brisvale.ini";
    fuzz::WriteBytes(file, input);

    SeriesCatalogue catalogue;
    int coefficient = 100;
    ApplySeriesSettings(file, catalogue, coefficient);
    fuzz::FuzzCheck(coefficient >= 0 && coefficient <= 100, "the coefficient stays in 0..100");
    static_cast<void>(ReadAgendaFolder(file, "C:/"));

    ProfileFile profile(file);
    for (const char* section : kSections) {
        for (const std::string& key : profile.Keys(section)) {
            static_cast<void>(profile.GetInt(section, key, -1));
            static_cast<void>(profile.Find(section, key));
        }
    }

    // A key and value from the input's last line, written into [Data].
    const std::size_t lastBreak = input.find_last_of("\r\n");
    const std::string_view last = lastBreak == std::string_view::npos ? input : input.substr(lastBreak + 1);
    const std::size_t equals = last.find('=');
    if (equals == std::string_view::npos) return 0;
    const std::string key(last.substr(0, equals));
    const std::string value = "v" + std::string(last.substr(equals + 1)) + "v";  // no blanks or quotes to lose
    const auto plainKeyCharacter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    if (key.empty() || !std::all_of(key.begin(), key.end(), plainKeyCharacter)) return 0;

    std::vector<std::string> before = Snapshot(profile);
    profile.SetString("Data", key, value);
    if (!profile.Save()) return 0;
    const ProfileFile reread(file);
    fuzz::FuzzCheck(reread.GetString("Data", key) == value, "a written key reads back");
    // Every other key keeps its value (the written one may be new or changed).
    std::vector<std::string> after = Snapshot(reread);
    std::erase_if(before, [&](const std::string& line) { return line.rfind("Data/", 0) == 0; });
    std::erase_if(after, [&](const std::string& line) { return line.rfind("Data/", 0) == 0; });
    fuzz::FuzzCheck(before == after, "writing a key of [Data] leaves the other sections alone");
    return 0;
}
