// The display settings of the series and the coefficient in the settings
// file, section "Data": one block of keys per series (Typ1, Zkratka1, Barva1,
// StylCary1, SirkaCary1, Zobrazeno1, Typ2 ...), the count "Pocet" and
// "Koeficient". Captions and kinds are not stored: a block finds its series
// by type and code.
#pragma once

#include <filesystem>
#include <string>

namespace brisvale {

class SeriesCatalogue;

// Writes every series' block in catalogue order, then the count and the
// coefficient. Blocks beyond the count left from an earlier write stay.
// False when the file could not be written (the settings stay unsaved).
bool SaveSeriesSettings(const std::filesystem::path& file, const SeriesCatalogue& catalogue, int coefficient);

// Applies the file to the catalogue and the coefficient: blocks from the
// last to the first (so the lowest block wins), each to the first series of
// its type whose code matches without regard to case; the coefficient, 100
// when outside 0..100; and the caption of the coefficient series with it.
// With no file, or a count not above 0, nothing changes.
void ApplySeriesSettings(const std::filesystem::path& file, SeriesCatalogue& catalogue, int& coefficient);

// The coefficient ApplySeriesSettings would give after current, without the
// catalogue: the file's, 100 when outside 0..100; current with no file or a
// count not above 0.
int ReadSeriesCoefficient(const std::filesystem::path& file, int current);

// The Money agenda folder the settings file names (section "Adresare", key
// "Agenda"), or current when it names none.
std::string ReadAgendaFolder(const std::filesystem::path& file, const std::string& current);

// Stores the agenda folder in the settings file; false when it could not be
// written.
bool WriteAgendaFolder(const std::filesystem::path& file, const std::string& folder);

// "Volné peníze s koeficientem %i %%".
std::string CoefficientCaption(int coefficient);

// Gives the first series of the free money with the coefficient the caption
// of coefficient (CoefficientCaption); a catalogue without one is left alone.
void ApplyCoefficientCaption(SeriesCatalogue& catalogue, int coefficient);

}  // namespace brisvale
