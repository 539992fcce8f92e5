// The day of the last import in the settings file: written and read back,
// missing or damaged values read as no day, and the other lines kept.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "store/ImportRecord.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {
namespace {

// Binary, so that CR LF pairs come back unchanged.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ImportRecordTest, TheDayIsWrittenBesideTheOtherSettingsAndReadBack) {
    test::TempFolder folder;
    const auto file = folder / "Brisvale.ini";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next read.
    std::ofstream(file, std::ios::binary) << "[Rezerva]\r\nCastka=50 000,00\r\n";
    EXPECT_FALSE(ReadLastImportDay(file).IsValid());
    ASSERT_TRUE(WriteLastImportDay(file, test::D("2026-12-18")));
    EXPECT_EQ(ReadLastImportDay(file), test::D("2026-12-18"));
    EXPECT_NE(Read(file).find("Castka=50 000,00"), std::string::npos);
    ASSERT_TRUE(WriteLastImportDay(file, test::D("2027-01-04")));
    EXPECT_EQ(ReadLastImportDay(file), test::D("2027-01-04"));
    // Date() is invalid, so the call returns before touching the file and the earlier day stays.
    EXPECT_FALSE(WriteLastImportDay(file, Date()));
    EXPECT_EQ(ReadLastImportDay(file), test::D("2027-01-04"));
}

TEST(ImportRecordTest, WhatIsNoDayReadsAsNone) {
    test::TempFolder folder;
    // The empty value, the word and the day with a time fail the length of ten; month 13 and the
    // dotted day are ten long, so the parsing must refuse them.
    for (const char* value : {"", "včera", "2026-13-01", "2026-12-18 10:00:00", "18.12.2026"}) {
        const auto file = folder / "Brisvale.ini";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "[Import]\r\nDatum=" << value << "\r\n";
        EXPECT_FALSE(ReadLastImportDay(file).IsValid()) << value;
    }
    // With no file at all, the read falls back to the empty default.
    EXPECT_FALSE(ReadLastImportDay(folder / "chybi.ini").IsValid());
}

}  // namespace
}  // namespace brisvale
