/*
 * Works out the days of a repeated item by calendar arithmetic, checks the limits of the series
 * and words its preview. The refusal check counts the same list that OwnSeriesDays generates, so
 * the limit and the days follow one rule. Nothing here keeps state or touches storage.
 */
#include "detail/OwnSeries.h"

#include <algorithm>

namespace brisvale {

namespace {

constexpr int kLastYear = 9999;

// The Czech noun after a count.
const char* ItemsWord(std::size_t count) {
    if (count == 1) return "položka";
    if (count >= 2 && count <= 4) return "položky";
    return "položek";
}

}  // namespace

std::vector<Date> OwnSeriesDays(const Date& first, int everyMonths, const Date& until, std::size_t limit) {
    std::vector<Date> days;
    if (!first.IsValid() || !until.IsValid() || everyMonths < 1 || until < first) return days;
    // Months counted from year 0, so that a step never overflows a month.
    const long long start = static_cast<long long>(first.Year()) * 12 + (first.Month() - 1);
    // From 30 November 2027 every 3 months, start is 2027 * 12 + 10 = 24334; the next value,
    // 24337, splits into year 2028 and month 2, giving 29 February 2028.
    for (long long month = start; days.size() < limit; month += everyMonths) {
        const int year = static_cast<int>(month / 12);
        if (year > kLastYear) break;
        const int monthOfYear = static_cast<int>(month % 12) + 1;
        const Date day = Date::FromYmd(year, monthOfYear, std::min(first.Day(), DaysInMonth(year, monthOfYear)));
        if (until < day) break;
        days.push_back(day);
    }
    return days;
}

const char* OwnSeriesRefusal(const Date& first, int everyMonths, const Date& until) {
    if (everyMonths < 1 || everyMonths > kOwnSeriesMaxMonths) return kOwnSeriesIntervalMessage;
    if (until < first) return kOwnSeriesUntilBeforeFirstMessage;
    // The default limit lies one above the maximum, so even a very long series stops at 121 days
    // and still counts as too many.
    if (OwnSeriesDays(first, everyMonths, until).size() > static_cast<std::size_t>(kOwnSeriesMaxItems)) {
        return kOwnSeriesTooManyMessage;
    }
    return nullptr;
}

std::string OwnSeriesPreviewText(const std::vector<Date>& days) {
    if (days.empty()) return {};
    std::string text = std::to_string(days.size()) + " " + ItemsWord(days.size()) + ", " + FormatDate(days.front());
    if (days.size() > 1) text += " – " + FormatDate(days.back());
    return text;
}

}  // namespace brisvale
