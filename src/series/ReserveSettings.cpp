/*
 * Reads the reserve leniently and writes it in a text form that ParseAmount takes back unchanged.
 */
#include "series/ReserveSettings.h"

#include <optional>

#include "common/ProfileFile.h"

namespace brisvale {

namespace {

constexpr char kSection[] = "Rezerva";
constexpr char kAmountKey[] = "Castka";

}  // namespace

Amount ReadReserve(const std::filesystem::path& file) {
    const std::optional<std::string> text = ProfileFile(file).Find(kSection, kAmountKey);
    if (!text) return Amount::FromTenThousandths(0);
    const std::optional<Amount> amount = ParseAmount(*text);
    return amount ? *amount : Amount::FromTenThousandths(0);
}

std::string ReserveText(Amount reserve) {
    if (!reserve.IsValid()) reserve = Amount::FromTenThousandths(0);
    // Two decimals are enough when nothing is left below a hundredth: 2500,5 gives "2 500,50",
    // while 1,2345 leaves a remainder and is written with all four.
    const std::int64_t unit = reserve.value % kUnitHundredth == 0 ? kUnitHundredth : 1;
    return FormatAmount(reserve, unit);
}

bool WriteReserve(const std::filesystem::path& file, Amount reserve) {
    return WriteProfileString(file, kSection, kAmountKey, ReserveText(reserve));
}

}  // namespace brisvale
