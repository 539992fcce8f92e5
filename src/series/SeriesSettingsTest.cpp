// The series settings in the settings file: written, read back, and the
// rules of reading.
#include <gtest/gtest.h>

#include "db/Database.h"
#include "series/SeriesCatalogue.h"
#include "series/SeriesSettings.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {
namespace {

TEST(SeriesSettingsTest, NoFileChangesNothing) {
    test::TempFolder folder;
    SeriesCatalogue catalogue;
    int k = 100;
    ApplySeriesSettings(folder / "Brisvale.ini", catalogue, k);
    EXPECT_EQ(k, 100);
    EXPECT_EQ(catalogue.Items(), SeriesCatalogue::BuiltIn());
    EXPECT_EQ(catalogue.At(22).caption, "Volné peníze s koeficientem");
}

TEST(SeriesSettingsTest, RoundTripKeepsEverySettingAndOtherLines) {
    test::TempFolder folder;
    const auto file = folder / "Brisvale.ini";
    test::WriteFile(file, "; my notes\n[Adresare]\nAgenda=/home/u/.wine/drive_c/Money/Data/Agenda.001/\n");
    SeriesCatalogue written;
    written.At(1).colour = 0x030201;  // kept the other way round: 0x010203
    written.At(1).lineStyle = 4;
    written.At(1).lineWidth = 5;
    written.At(1).shown = 0;
    written.At(24).shown = 1;
    ASSERT_TRUE(SaveSeriesSettings(file, written, 42));
    const std::string text = test::ReadFile(file);
    EXPECT_EQ(text.rfind("; my notes\n[Adresare]\nAgenda=/home/u/.wine/drive_c/Money/Data/Agenda.001/\n", 0), 0u);
    EXPECT_NE(text.find("Typ2=1\n"), std::string::npos);
    EXPECT_NE(text.find("Barva2=66051\n"), std::string::npos);
    EXPECT_NE(text.find("Barva2=66051\nStylCary2=4\nSirkaCary2=5\nZobrazeno2=0\n"), std::string::npos);
    EXPECT_NE(text.find("Pocet=25\n"), std::string::npos);
    EXPECT_NE(text.find("Koeficient=42\n"), std::string::npos);

    SeriesCatalogue read;
    int k = 100;
    ApplySeriesSettings(file, read, k);
    EXPECT_EQ(k, 42);
    EXPECT_EQ(read.At(1), written.At(1));
    EXPECT_EQ(read.At(24).shown, 1);
    EXPECT_EQ(read.At(22).caption, "Volné peníze s koeficientem 42 %");
}

TEST(SeriesSettingsTest, AgendaFolderIsKeptInItsOwnSection) {
    test::TempFolder folder;
    const auto file = folder / "Brisvale.ini";
    EXPECT_EQ(ReadAgendaFolder(file, "/current/"), "/current/");
    ASSERT_TRUE(SaveSeriesSettings(file, SeriesCatalogue(), 100));
    ASSERT_TRUE(WriteAgendaFolder(file, "/home/u/.wine/dosdevices/c:/Money/Data/Agenda.001/"));
    EXPECT_EQ(ReadAgendaFolder(file, "/current/"), "/home/u/.wine/dosdevices/c:/Money/Data/Agenda.001/");
    SeriesCatalogue catalogue;
    int k = 0;
    ApplySeriesSettings(file, catalogue, k);  // the series' section is intact
    EXPECT_EQ(k, 100);
    EXPECT_NE(test::ReadFile(file).find("[Adresare]\nAgenda=/home/u/"), std::string::npos);
}

TEST(SeriesSettingsTest, ReadingRules) {
    test::TempFolder folder;
    const auto file = folder / "Brisvale.ini";
    test::WriteFile(file,
                    "[Data]\n"
                    "Pocet=5\n"
                    // Block 1: small letters still match VFOS.
                    "Typ1=1\nZkratka1=vfos\nBarva1=255\nStylCary1=3\nSirkaCary1=4\nZobrazeno1=0\n"
                    // Block 2: the same series again; the lower block wins.
                    "Typ2=1\nZkratka2=VFOS\nBarva2=65280\nStylCary2=1\nSirkaCary2=2\nZobrazeno2=1\n"
                    // Block 3: an account that no longer exists.
                    "Typ3=11\nZkratka3=GONE\nBarva3=1\nStylCary3=1\nSirkaCary3=1\nZobrazeno3=1\n"
                    // Block 4: no type, so it matches nothing.
                    "Zkratka4=P\nBarva4=1\n"
                    // Block 5: only the colour; the rest keep their values.
                    "Typ5=8\nZkratka5=FPC\nBarva5=16\n"
                    // Beyond the count: never read.
                    "Typ6=0\nZkratka6=P\nBarva6=7\n"
                    "Koeficient=150\n");
    SeriesCatalogue catalogue;
    int k = 70;
    ApplySeriesSettings(file, catalogue, k);
    EXPECT_EQ(catalogue.At(2), (GraphItem{1, 1, "VFOS", "Vystavené faktury v období splatné", 0xFF0000, 3, 4, 0}));
    EXPECT_EQ(catalogue.At(0), SeriesCatalogue::BuiltIn()[0]);
    EXPECT_EQ(catalogue.At(20), (GraphItem{8, -1, "FPC", "Finanční prostředky celkem", 0x100000, 0, 2, 1}));
    EXPECT_EQ(k, 100);  // 150 is out of range
    EXPECT_EQ(catalogue.At(22).caption, "Volné peníze s koeficientem 100 %");

    test::WriteFile(file, "[Data]\nPocet=1\nTyp1=0\nZkratka1=P\nKoeficient=0\n");
    ApplySeriesSettings(file, catalogue, k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(catalogue.At(22).caption, "Volné peníze s koeficientem 0 %");

    // A count that is not above 0 leaves even the coefficient alone.
    test::WriteFile(file, "[Data]\nPocet=0\nKoeficient=10\n");
    ApplySeriesSettings(file, catalogue, k);
    EXPECT_EQ(k, 0);
}

// The count names the blocks that may be read, but only blocks that are in
// the file are: a count of two thousand million costs no more than its
// blocks. Which block applies is as with any count.
TEST(SeriesSettingsTest, AnEnormousCountReadsTheBlocksTheFileHolds) {
    test::TempFolder folder;
    const auto file = folder / "Brisvale.ini";
    test::WriteFile(file,
                    "[Data]\n"
                    "Pocet=2147483647\n"
                    "Typ2000000000=8\nZkratka2000000000=FPC\nBarva2000000000=16\n"
                    // Keys in other letter case are the same keys.
                    "typ3=1\nZKRATKA3=vfos\nbarva3=255\n"
                    "TYP2000000001=1\nZkratka2000000001=VFOS\nBarva2000000001=99\n"
                    // No block 2: the key is Typ2, not Typ02.
                    "Typ02=0\nZkratka02=P\nBarva02=64\n"
                    // Beyond the count.
                    "Typ2147483648=0\nZkratka2147483648=P\nBarva2147483648=7\n"
                    "Koeficient=40\n");
    SeriesCatalogue catalogue;
    int k = 100;
    ApplySeriesSettings(file, catalogue, k);
    EXPECT_EQ(catalogue.At(2).colour, 0xFF0000u);  // block 3 is lower than block 2000000001
    EXPECT_EQ(catalogue.At(20).colour, 0x100000u);
    EXPECT_EQ(catalogue.At(0), SeriesCatalogue::BuiltIn()[0]);
    EXPECT_EQ(k, 40);
}

TEST(SeriesSettingsTest, AccountSeriesFindTheirBlocksByCodeWithoutRegardToCase) {
    test::TempFolder folder;
    Database::Create(folder / "db.mdb");
    Database db(folder / "db.mdb");
    db.Execute("INSERT INTO SzUcPokl (UcPokl, Zkrat, Popis) VALUES ('P', 'hlavní č', 'Pokladna')");
    test::RecordingUserInterface ui;
    SeriesCatalogue catalogue;
    catalogue.RebuildAccountSeries(db, ui);
    ASSERT_EQ(catalogue.Count(), 26);

    const auto file = folder / "Brisvale.ini";
    test::WriteFile(file,
                    "[Data]\nPocet=2\nTyp1=12\nZkratka1=HLAVNÍ Č\nBarva1=99\n"
                    "Typ2=11\nZkratka2=hlavní č\nBarva2=5\n");  // the type must match too
    int k = 100;
    ApplySeriesSettings(file, catalogue, k);
    EXPECT_EQ(catalogue.At(25).code, "hlavní č");
    EXPECT_EQ(catalogue.At(25).colour, 0x630000u);
    EXPECT_EQ(catalogue.At(23).colour, SeriesCatalogue::BuiltIn()[23].colour);
}

}  // namespace
}  // namespace brisvale
