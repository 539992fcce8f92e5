// Day arithmetic uses the civil-from-days algorithms of the proleptic
// Gregorian calendar (public domain, H. Hinnant), so dates of any year the
// books can hold convert without tables.
#include "common/Date.h"

#include <cstdio>
#include <cstring>

namespace brisvale {

namespace {

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Counts days from 1970-01-01, which is 0. The year is taken to start in March, so the leap day
// falls at its end and January and February belong to the year before. For 1970-01-01, y becomes
// 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
std::int32_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Accepts digits only, no sign or blank, and leaves out unchanged on failure.
bool ReadNumber(std::string_view text, std::size_t pos, std::size_t len, int& out) {
    if (pos + len > text.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + len; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 also keeps the month from indexing outside the table.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

Date Date::FromYmd(int year, int month, int day) {
    Date d;
    // The namespace is spelled out because the member DaysInMonth hides the free function here.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > brisvale::DaysInMonth(year, month))
        return d;
    d.year_ = year;
    d.month_ = month;
    d.day_ = day;
    d.valid_ = true;
    return d;
}

Date Date::FromSerial(std::int32_t serial) {
    const std::int32_t z = serial + 719468;
    // Division truncates toward zero, so a negative z is shifted first to round down to the right
    // era.
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int day = doy - (153 * mp + 2) / 5 + 1;
    const int month = mp < 10 ? mp + 3 : mp - 9;
    const int year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    // Going through FromYmd makes a serial outside the years 1 to 9999 an invalid date.
    return FromYmd(year, month, day);
}

Date Date::FromIsoText(std::string_view text) {
    int y = 0, m = 0, d = 0;
    // The length test stands before text[4] and text[7] are read, so short text never indexes past
    // its end.
    if (!ReadNumber(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !ReadNumber(text, 5, 2, m) ||
        text[7] != '-' || !ReadNumber(text, 8, 2, d))
        return Date();
    // A time may follow after a blank or 'T', but it is not checked.
    if (text.size() > 10 && text[10] != ' ' && text[10] != 'T') return Date();
    return FromYmd(y, m, d);
}

std::int32_t Date::Serial() const {
    return DaysFromCivil(year_, month_, day_);
}

int Date::DayOfWeek() const {
    // 1970-01-01 was a Thursday (3 counting from Monday = 0).
    const std::int32_t s = Serial();
    // The remainder of a negative serial is negative, hence the added 7: for -1, (-1 + 7 + 3) % 7
    // = 2, a Wednesday.
    return static_cast<int>(((s % 7) + 7 + 3) % 7);
}

Date Date::AddDays(std::int32_t n) const {
    return FromSerial(Serial() + n);
}

int Date::DaysInMonth() const {
    return brisvale::DaysInMonth(year_, month_);
}

void Date::WriteSqlText(char* out) const {
    // Valid days have four-digit years; formatting by hand spares the
    // parsing of a format string on paths that write a day per row.
    const auto two = [](char* at, int value) {
        at[0] = static_cast<char>('0' + value / 10);
        at[1] = static_cast<char>('0' + value % 10);
    };
    two(out, year_ / 100);
    two(out + 2, year_ % 100);
    out[4] = '-';
    two(out + 5, month_);
    out[7] = '-';
    two(out + 8, day_);
    std::memcpy(out + 10, " 00:00:00", 9);
}

std::string Date::ToSqlText() const {
    if (!valid_) return {};
    std::string text(kSqlTextLength, '\0');
    WriteSqlText(text.data());
    return text;
}

std::string FormatDate(const Date& date) {
    if (!date.IsValid()) return "-.-.-";
    char buffer[32];
    // Day and month are padded to two digits, the year is not.
    std::snprintf(buffer, sizeof buffer, "%02i.%02i.%i", date.Day(), date.Month(), date.Year());
    return buffer;
}

std::size_t FormatDateLength(const Date& date) {
    if (!date.IsValid()) return 5;
    // Two digits of the day and of the month, two dots, and the year's
    // digits (a valid year is 1 .. 9999).
    const int year = date.Year();
    return 6 + (year >= 1000 ? 4 : year >= 100 ? 3 : year >= 10 ? 2 : 1);
}

std::string SqlDayStart(const Date& day) {
    char text[Date::kSqlTextLength];
    day.WriteSqlText(text);
    return std::string(text, 10);
}

std::string SqlDayAfter(const Date& day) {
    const Date next = day.AddDays(1);
    // No date follows 31 December 9999; this text still sorts after every
    // time of that day and before nothing a day column can hold.
    return next.IsValid() ? SqlDayStart(next) : "9999-12-32";
}

}  // namespace brisvale
