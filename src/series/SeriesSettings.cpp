#include "series/SeriesSettings.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ProfileFile.h"
#include "common/TextCase.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

namespace {

constexpr char kSection[] = "Data";
constexpr char kFolderSection[] = "Adresare";

// The settings file keeps a colour as 0x00BBGGRR, red in the lowest byte;
// the program as 0x00RRGGBB. The same swap turns either into the other.
Colour StoredColour(Colour colour) {
    return (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
}
constexpr char kAgendaKey[] = "Agenda";

std::string BlockKey(const char* stem, int block) {
    return stem + std::to_string(block);
}

// Codes are read up to 998 bytes, as the settings always were; the cut never
// splits a UTF-8 letter.
std::string LimitCodeLength(std::string code) {
    constexpr std::size_t kLimit = 998;
    if (code.size() <= kLimit) return code;
    std::size_t cut = kLimit;
    while (cut > 0 && (static_cast<unsigned char>(code[cut]) & 0xC0) == 0x80) --cut;
    code.resize(cut);
    return code;
}

// The numbers of the blocks in 1..count that have a "Typ" key, highest
// first. A block without one reads type -1 and matches no series, so these
// are all the blocks that can apply; the work is bounded by what the file
// holds, not by the count it names.
std::vector<int> TypedBlocks(const ProfileFile& profile, int count) {
    constexpr std::string_view kStem = "typ";
    std::vector<int> blocks;
    for (const std::string& key : profile.Keys(kSection)) {
        if (key.size() <= kStem.size() || key.size() > kStem.size() + 10) continue;
        if (!EqualsIgnoringAsciiCase(std::string_view(key).substr(0, kStem.size()), kStem)) continue;
        const std::string digits = key.substr(kStem.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long long number = std::stoll(digits);
        // Only the spelling BlockKey writes names the block ("Typ02" is not block 2).
        if (number < 1 || number > count || std::to_string(number) != digits) continue;
        blocks.push_back(static_cast<int>(number));
    }
    std::sort(blocks.begin(), blocks.end(), std::greater<>());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    return blocks;
}

// The file's coefficient, as ApplySeriesSettings takes it once the count
// says the file holds settings.
int StoredCoefficient(const ProfileFile& profile) {
    const int coefficient = profile.GetInt(kSection, "Koeficient", 100);
    return coefficient < 0 || coefficient > 100 ? 100 : coefficient;
}

}  // namespace

std::string ReadAgendaFolder(const std::filesystem::path& file, const std::string& current) {
    return ReadProfileString(file, kFolderSection, kAgendaKey, current);
}

bool WriteAgendaFolder(const std::filesystem::path& file, const std::string& folder) {
    return WriteProfileString(file, kFolderSection, kAgendaKey, folder);
}

std::string CoefficientCaption(int coefficient) {
    return "Volné peníze s koeficientem " + std::to_string(coefficient) + " %";
}

bool SaveSeriesSettings(const std::filesystem::path& file, const SeriesCatalogue& catalogue, int coefficient) {
    ProfileFile profile(file);
    for (int i = 0; i < catalogue.Count(); ++i) {
        const GraphItem& item = catalogue.At(i);
        const int block = i + 1;
        profile.SetInt(kSection, BlockKey("Typ", block), item.type);
        profile.SetString(kSection, BlockKey("Zkratka", block), item.code);
        profile.SetInt(kSection, BlockKey("Barva", block), static_cast<int>(StoredColour(item.colour)));
        profile.SetInt(kSection, BlockKey("StylCary", block), item.lineStyle);
        profile.SetInt(kSection, BlockKey("SirkaCary", block), item.lineWidth);
        profile.SetInt(kSection, BlockKey("Zobrazeno", block), item.shown);
    }
    profile.SetInt(kSection, "Pocet", catalogue.Count());
    profile.SetInt(kSection, "Koeficient", coefficient);
    return profile.Save();
}

void ApplySeriesSettings(const std::filesystem::path& file, SeriesCatalogue& catalogue, int& coefficient) {
    const ProfileFile profile(file);
    const int count = profile.GetInt(kSection, "Pocet", 0);
    if (count <= 0) return;
    for (const int block : TypedBlocks(profile, count)) {
        const int type = profile.GetInt(kSection, BlockKey("Typ", block), -1);
        const std::string code = LimitCodeLength(profile.GetString(kSection, BlockKey("Zkratka", block)));
        for (int i = 0; i < catalogue.Count(); ++i) {
            GraphItem& item = catalogue.At(i);
            if (item.type != type || !EqualsIgnoringCase(item.code, code)) continue;
            item.colour = StoredColour(static_cast<Colour>(
                profile.GetInt(kSection, BlockKey("Barva", block), static_cast<int>(StoredColour(item.colour)))));
            item.lineStyle = profile.GetInt(kSection, BlockKey("StylCary", block), item.lineStyle);
            item.lineWidth = profile.GetInt(kSection, BlockKey("SirkaCary", block), item.lineWidth);
            item.shown = profile.GetInt(kSection, BlockKey("Zobrazeno", block), item.shown);
            break;
        }
    }
    coefficient = StoredCoefficient(profile);
    ApplyCoefficientCaption(catalogue, coefficient);
}

int ReadSeriesCoefficient(const std::filesystem::path& file, int current) {
    const ProfileFile profile(file);
    if (profile.GetInt(kSection, "Pocet", 0) <= 0) return current;
    return StoredCoefficient(profile);
}

void ApplyCoefficientCaption(SeriesCatalogue& catalogue, int coefficient) {
    for (int i = 0; i < catalogue.Count(); ++i) {
        if (catalogue.At(i).type == sum_type::kFreeMoneyWithCoefficient) {
            catalogue.At(i).caption = CoefficientCaption(coefficient);
            return;
        }
    }
}

}  // namespace brisvale
