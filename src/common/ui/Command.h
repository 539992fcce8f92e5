// The program's commands: what a menu item, a toolbar button or a shortcut
// asks the main window or the active view to do.
#pragma once

namespace brisvale {

enum class Command {
    Exit,
    NewOwnItem,     // "Nový výdaj/příjem..." (Ins)
    EditOwnItem,    // Enter
    DeleteOwnItem,  // Del
    // The detail list's own, for an item of a series and every later one:
    // "Upravit tuto a všechny následující", "Odstranit tuto a všechny následující".
    EditFollowingOwnItems,
    DeleteFollowingOwnItems,
    Import,          // "Import dat" (F5)
    AgendaSettings,  // "Nastavení agendy..."
    GraphView,       // "Grafické zobrazení"
    DetailView,      // "Detailní rozpis"
    ToolBar,
    SettingsBar,
    StatusBar,
    Help,  // F1
    About,
    ShownSeries,   // "Zobrazené údaje"
    Legend,        // "Legenda & parametry zobrazení"
    SeriesNames,   // "Názvy řad": the table's rows by name instead of code
    SeriesParams,  // "Parametry zobrazení"
    Reserve,       // "Minimální rezerva..."
    ExportTable,   // "Export tabulky..."
    ExportGraph,   // "Export grafu..."
    Print,         // "Tisk..." (Ctrl+P)
};

}  // namespace brisvale
