// What the tests of the xBase reader and of the writer share: values written
// as the tests write them, tables of every field type with what the reader
// gives back, a table spelled out byte by byte, and the reading of records.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "common/Amount.h"
#include "common/Date.h"
#include "common/Variant.h"
#include "import/XBaseTable.h"

namespace brisvale {

// Failure messages show values with their kind rather than as raw bytes.
inline void PrintTo(const Variant& value, std::ostream* os) {
    if (std::holds_alternative<VariantEmpty>(value)) {
        *os << "Empty";
    } else if (std::holds_alternative<VariantNull>(value)) {
        *os << "Null";
    } else if (const auto* i16 = std::get_if<std::int16_t>(&value)) {
        *os << "int16 " << *i16;
    } else if (const auto* i32 = std::get_if<std::int32_t>(&value)) {
        *os << "int32 " << *i32;
    } else if (const auto* i64 = std::get_if<std::int64_t>(&value)) {
        *os << "int64 " << *i64;
    } else if (const auto* f = std::get_if<float>(&value)) {
        *os << "float " << *f;
    } else if (const auto* d = std::get_if<double>(&value)) {
        *os << "double " << *d;
    } else if (const auto* a = std::get_if<Amount>(&value)) {
        *os << "Amount " << a->value << (a->IsValid() ? "" : " (not valid)");
    } else if (const auto* date = std::get_if<Date>(&value)) {
        *os << "Date " << (date->IsValid() ? date->ToSqlText() : std::string("invalid"));
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        *os << "text \"" << *text << "\"";
    } else if (const auto* b = std::get_if<VariantBool>(&value)) {
        *os << "bool " << b->raw;
    }
}

namespace test {

inline const std::string kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

inline Variant I32(std::int32_t v) {
    return v;
}
inline Variant I64(std::int64_t v) {
    return v;
}
inline Variant Dbl(double v) {
    return v;
}
inline Variant Text(std::string v) {
    return v;
}
inline Variant Day(int y, int m, int d) {
    return Date::FromYmd(y, m, d);
}
inline Variant Money(std::int64_t tenThousandths) {
    return Amount::FromTenThousandths(tenThousandths);
}
inline Variant Bool(bool b) {
    return VariantBool::From(b);
}
inline const Variant kEmpty = VariantEmpty{};
inline const Variant kNull = VariantNull{};

inline std::string LongMemo() {
    std::string text;
    for (int i = 0; i < 60; ++i) {
        text += std::to_string(i) + ". " + kCzech + "\r\n";
    }
    return text;
}

// Bytes given as numbers, for fixtures spelled out byte by byte.
inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (const int b : bytes) {
        out += static_cast<char>(b);
    }
    return out;
}

inline std::string Zeros(std::size_t n) {
    return std::string(n, '\0');
}

inline std::vector<Variant> CurrentValues(const XBaseTable& table, const std::vector<std::string>& names) {
    std::vector<Variant> values;
    for (const std::string& name : names) {
        values.push_back(table.FieldValue(name));
    }
    return values;
}

// Every value of every remaining record, read by field name.
inline std::vector<std::vector<Variant>> ReadRest(XBaseTable& table, const std::vector<std::string>& names) {
    std::vector<std::vector<Variant>> rows;
    while (!table.AtEnd()) {
        rows.push_back(CurrentValues(table, names));
        table.MoveNext();
    }
    return rows;
}

// ---- Round trips: one column per field type, with what is written and what
// the reader gives back.

struct Column {
    std::string name;
    char type;
    int length;
    int decimals;
    std::vector<Variant> written;   // one per record
    std::vector<Variant> expected;  // what the reader gives back
};

inline std::vector<Column> CommonColumns() {
    return {
        {"NAZEV",
         'C',
         60,
         0,
         {Text(kCzech), Text("  odsazeno vlevo"), kEmpty, Text("konec   ")},
         {Text(kCzech), Text("  odsazeno vlevo"), Text(""), Text("konec")}},
        {"CISLO", 'N', 12, 0, {I32(42), I32(-7), kEmpty, I64(9876543210)}, {I32(42), I32(-7), kNull, I64(9876543210)}},
        {"CASTKA", 'N', 12, 2, {Dbl(1234.5), Dbl(-0.01), kEmpty, Dbl(0.0)}, {Dbl(1234.5), Dbl(-0.01), kNull, Dbl(0.0)}},
        {"KOEF",
         'F',
         10,
         3,
         {Dbl(-0.125), Dbl(3.0), kEmpty, Dbl(999999.999)},
         {Dbl(-0.125), Dbl(3.0), kNull, Dbl(999999.999)}},
        {"DATUM",
         'D',
         0,
         0,
         {Day(2024, 3, 15), Day(1, 1, 1), kEmpty, Day(9999, 12, 31)},
         {Day(2024, 3, 15), Day(1, 1, 1), kEmpty, Day(9999, 12, 31)}},
        {"PLATI", 'L', 0, 0, {Bool(true), Bool(false), kNull, kEmpty}, {Bool(true), Bool(false), kNull, kNull}},
        {"POZN",
         'M',
         0,
         0,
         {Text("Poznámka\r\nna dva řádky"), Text(""), Text(LongMemo()), kEmpty},
         {Text("Poznámka\r\nna dva řádky"), Text(""), Text(LongMemo()), Text("")}},
    };
}

inline std::vector<Column> VisualFoxProColumns() {
    constexpr auto kMin32 = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax32 = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
    return {
        {"POCET", 'I', 0, 0, {I32(0), I32(kMin32), I32(kMax32), kEmpty}, {I32(0), I32(kMin32), I32(kMax32), I32(0)}},
        {"CENA",
         'Y',
         0,
         4,
         {Money(12345678), Money(-1), Money(kMax64), kEmpty},
         {Money(12345678), Money(-1), Money(kMax64), Money(0)}},
        {"PODIL",
         'B',
         0,
         2,
         {Dbl(0.1), Dbl(-1e300), Dbl(5e-324), kEmpty},
         {Dbl(0.1), Dbl(-1e300), Dbl(5e-324), Dbl(0.0)}},
        {"CAS",
         'T',
         0,
         0,
         {Day(2024, 3, 15), Day(1, 1, 1), Day(9999, 12, 31), kEmpty},
         {Day(2024, 3, 15), Day(1, 1, 1), Day(9999, 12, 31), kEmpty}},
    };
}

struct VersionCase {
    const char* name;
    std::uint8_t writerVersion;
    std::uint8_t fileVersion;  // the version byte the file ends up with
};

inline void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

// ---- Hand-built bytes, so that the writer and the reader cannot share one
// misunderstanding of the format.

// dBase III, code page 0xC8, fields JMENO C8, POCET N5, DATUM D8, OK L1;
// three records, the second deleted.
inline std::string HandBuiltDBase3() {
    std::string t;
    t += Bytes({0x03, 124, 1, 15});             // version, last update 2024-01-15
    t += Bytes({3, 0, 0, 0});                   // records
    t += Bytes({161, 0});                       // header length: 32 + 4 * 32 + 1
    t += Bytes({23, 0});                        // record length: 1 + 8 + 5 + 8 + 1
    t += Zeros(17) + Bytes({0xC8}) + Zeros(2);  // code page mark at 29
    t += "JMENO" + Zeros(6) + "C" + Zeros(4) + Bytes({8, 0}) + Zeros(14);
    t += "POCET" + Zeros(6) + "N" + Zeros(4) + Bytes({5, 0}) + Zeros(14);
    t += "DATUM" + Zeros(6) + "D" + Zeros(4) + Bytes({8, 0}) + Zeros(14);
    t += "OK" + Zeros(9) + "L" + Zeros(4) + Bytes({1, 0}) + Zeros(14);
    t += "\x0D";
    t += std::string(" ") + "Dub     " + "   12" + "20240315" + "T";
    t += std::string("*") + "Smrk    " + "   -3" + "20231231" + "F";
    t += std::string(" ") + "\x8A\x9Dov\xEDk  " + "     " + "        " + "?";  // "Šťovík" in CP1250, blanks
    t += "\x1A";
    return t;
}

}  // namespace test
}  // namespace brisvale
