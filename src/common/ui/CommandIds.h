// The program's commands, by the numbers its menus, toolbar and
// accelerators have always used.
#pragma once

namespace brisvale::command {

inline constexpr int kExit = 57665;
inline constexpr int kNewOwnItem = 32803;      // "Nový výdaj/příjem..." (Ins)
inline constexpr int kEditOwnItem = 32805;     // Enter
inline constexpr int kDeleteOwnItem = 32806;   // Del
inline constexpr int kImport = 32771;          // "Import dat" (F5)
inline constexpr int kAgendaSettings = 32772;  // "Nastavení agendy..."
inline constexpr int kGraphView = 32781;       // "Grafické zobrazení"
inline constexpr int kDetailView = 32780;      // "Detailní rozpis"
inline constexpr int kToolBar = 59392;
inline constexpr int kSettingsBar = 108;
inline constexpr int kStatusBar = 59393;
inline constexpr int kHelp = 57670;  // F1
inline constexpr int kAbout = 57664;
inline constexpr int kShownSeries = 1027;    // "Zobrazené údaje"
inline constexpr int kLegend = 32794;        // "Legenda & parametry zobrazení"
inline constexpr int kSeriesParams = 32810;  // "Parametry zobrazení"
inline constexpr int kReserve = 32840;       // "Minimální rezerva..."
inline constexpr int kExportTable = 32841;   // "Export tabulky..."
inline constexpr int kExportGraph = 32842;   // "Export grafu..."
inline constexpr int kPrint = 32843;         // "Tisk..." (Ctrl+P)

}  // namespace brisvale::command
