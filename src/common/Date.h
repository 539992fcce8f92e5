// Calendar days. The program counts whole days only; a time of day that the
// database or Money may carry is read and ignored. Days are also stored in
// the local database as ISO text, which sorts and compares as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brisvale {

class Date {
public:
    // An invalid date.
    constexpr Date() = default;

    // The given day, or an invalid date when the three numbers do not name a
    // day of the proleptic Gregorian calendar within the years 1 to 9999.
    static Date FromYmd(int year, int month, int day);

    // Day number: days since 1970-01-01 (negative before). Precondition: valid.
    static Date FromSerial(std::int32_t serial);

    // Reads "YYYY-MM-DD" optionally followed by a time ("YYYY-MM-DD HH:MM:SS"
    // or with a 'T'); an invalid date when the text is anything else.
    static Date FromIsoText(std::string_view text);

    bool IsValid() const { return valid_; }
    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }

    // Days since 1970-01-01. Precondition: valid.
    std::int32_t Serial() const;
    // 0 Monday .. 6 Sunday. Precondition: valid.
    int DayOfWeek() const;
    // The day n days later (earlier for negative n). Precondition: valid.
    Date AddDays(std::int32_t n) const;
    int DaysInMonth() const;

    // "YYYY-MM-DD 00:00:00", the form in which the local database stores a
    // day; empty text for an invalid date.
    std::string ToSqlText() const;
    // The kSqlTextLength characters of ToSqlText written to out, without a
    // terminating zero and without allocating, for code that writes many
    // days. Precondition: valid.
    static constexpr std::size_t kSqlTextLength = 19;
    void WriteSqlText(char* out) const;

    friend bool operator==(const Date&, const Date&) = default;
    friend bool operator<(const Date& a, const Date& b) { return a.Serial() < b.Serial(); }

private:
    int year_ = 0;
    int month_ = 0;
    int day_ = 0;
    bool valid_ = false;
};

int DaysInMonth(int year, int month);

// The bounds of a whole day in the database's day columns, which hold ISO
// text with an optional time of day: every stored time of day sorts at or
// after SqlDayStart ("YYYY-MM-DD") and before SqlDayAfter (the next day's
// start). "On or before day E" is "col < SqlDayAfter(E)", so an index on the
// column serves it. Precondition: day is valid.
std::string SqlDayStart(const Date& day);
std::string SqlDayAfter(const Date& day);

// "%02i.%02i.%i" with day, month and year; "-.-.-" for an invalid date.
std::string FormatDate(const Date& date);

// FormatDate(date).size(), counted without writing the text.
std::size_t FormatDateLength(const Date& date);

}  // namespace brisvale
