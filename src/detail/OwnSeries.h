// The rule of a series of own items entered at once (wages, VAT, rent,
// instalments): its days, the limits it must keep, and the line that
// previews it. Storing a series is OwnItems' (AddOwnSeriesWithSums).
#pragma once

#include <string>
#include <vector>

#include "common/Date.h"

namespace brisvale {

// The most items one series may have, and the longest interval in months.
inline constexpr int kOwnSeriesMaxItems = 120;
inline constexpr int kOwnSeriesMaxMonths = 12;

inline constexpr char kOwnSeriesUntilBeforeFirstMessage[] = "Datum konce opakování nesmí předcházet datu položky.";
inline constexpr char kOwnSeriesIntervalMessage[] = "Položku lze opakovat každý 1. až 12. měsíc.";
inline constexpr char kOwnSeriesTooManyMessage[] =
    "Opakováním by vzniklo více než 120 položek. Zvolte dřívější datum konce nebo delší interval.";

// The days of a series: first, then every everyMonths months on the day of
// the month of first, or the month's last day when the month is shorter
// (each day is taken from first, never from the day before it: 31 January
// monthly gives 28 or 29 February, 31 March, 30 April), as long as the day
// is not after until and lies before the year 10000. At most limit days.
// Empty when first or until is not valid, everyMonths is below 1 or until
// lies before first.
std::vector<Date> OwnSeriesDays(const Date& first, int everyMonths, const Date& until,
                                std::size_t limit = kOwnSeriesMaxItems + 1);

// Why a series from first every everyMonths months until until cannot be
// stored, or nullptr when it can: kOwnSeriesIntervalMessage for an interval
// outside 1 .. kOwnSeriesMaxMonths, kOwnSeriesUntilBeforeFirstMessage,
// kOwnSeriesTooManyMessage for more than kOwnSeriesMaxItems days. first and
// until must be valid.
const char* OwnSeriesRefusal(const Date& first, int everyMonths, const Date& until);

// The line that previews the days: "12 položek, 15.01.2027 – 15.12.2027",
// "1 položka, 15.01.2027", "3 položky, ..."; empty for no day.
std::string OwnSeriesPreviewText(const std::vector<Date>& days);

}  // namespace brisvale
