// The main window: the menu, the toolbar, the settings bar (period kind and
// reference date), the status bar with the agenda title, and the client area
// that shows one view at a time. It owns the agenda folder, runs the import
// and agenda commands, switches the views and tells them when data changed.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/GraphPage.h"
#include "common/Amount.h"
#include "common/ui/View.h"
#include "series/ui/LegendDialog.h"

class QAction;
class QLabel;
class QSettings;
class QStackedWidget;

namespace brisvale {

class SettingsBar;
class GraphView;
class DetailView;
class DataStore;
class Date;
class UserInterface;
struct SharedResources;

// What the user is told when the settings file did not take the reserve;
// the window works with the new reserve until it closes.
inline constexpr char kReserveNotSavedMessage[] =
    "Minimální rezervu se nepodařilo uložit do souboru Brisvale.ini. Program s ní počítá do svého ukončení.";

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Reads the agenda folder from the settings file, builds the bars and
    // the graph view, and restores the bars' layout of the last run: from
    // layoutFile when given (an installed program keeps it beside its
    // settings), else from Qt's per-user place (organisation "Tolmark",
    // application "Brisvale").
    MainWindow(DataStore& store, const SharedResources& resources, QWidget* parent = nullptr,
               QString layoutFile = QString());
    // Stores the agenda folder in the settings file.
    ~MainWindow() override;

    // The Money agenda folder the program imports from (empty before one
    // was chosen).
    const std::string& AgendaFolder() const { return agendaFolder_; }
    // Takes a folder and shows its title in the status bar.
    void SetAgendaFolder(std::string folder);
    // "  company; [ folder ]" as the status bar shows it.
    QString AgendaTitleText() const;

    // Brings the window in front of the others, restoring it when minimised
    // but otherwise keeping its place and size.
    void BringToFront();

    // Sends a notification to every view, the active one first; returns when
    // all have handled it.
    void BroadcastToViews(ViewMessage message);

    // The view that fills the client area.
    View* ActiveView() const { return active_; }
    GraphView* GraphViewWidget() const { return graphView_; }
    // The detail view, or null before it was first shown.
    DetailView* DetailViewWidget() const { return detailView_; }
    SettingsBar* SettingsBarWidget() const { return settingsBar_; }
    // The action of a command (Command.h), or null.
    QAction* Action(Command command) const;
    // Re-reads which commands are available now.
    void UpdateCommands();

    // The commands, also for tests.
    void ImportCommand();
    void AgendaCommand();
    void ToggleLegend();
    LegendDialog* Legend() const { return legend_; }

    // The graph view's hand-over: makes the detail view the active one
    // (creating it the first time) and shows the days from .. to and the
    // node of series seriesIndex (-1: the node selected before) in it.
    void ShowDetail(const Date& from, const Date& to, int seriesIndex);
    // Makes the graph view the active one; the period stays as it was.
    void SwitchToGraphView();

    // "Nový výdaj/příjem..." while the graph view is active: the own-item
    // dialog for a new income; after OK the follow-up.
    void NewOwnItemCommand();
    // After own items changed, stored together with their sums: tells every
    // view and re-reads the commands.
    void OwnItemsFollowUp();
    // The coefficient spin box of the settings bar: takes k, rebuilds the
    // free money with the coefficient as the legend's field does, and tells
    // the views; nothing happens when k is the coefficient already.
    void ChangeCoefficient(int k);

    // "Minimální rezerva...": asks for the reserve, keeps it in the settings
    // file and shows it in the graph view and the status bar.
    void ReserveCommand();
    // The reserve the window works with (0: no warning).
    Amount Reserve() const { return reserve_; }
    // Takes a reserve (without storing it) and shows it everywhere.
    void SetReserve(Amount reserve);
    // Re-reads the reserve pane of the status bar (ReserveStatusText for
    // today); called after every change of the data, the own items, the
    // coefficient or the reserve.
    void UpdateReserveStatus();
    // The status bar's reserve pane.
    QLabel* ReservePane() const { return reserveLabel_; }

    // "Export tabulky...": the detail view's list while it is active,
    // otherwise the graph view's period table, as CSV into a file the user
    // chooses. A failed save is told and leaves no file behind; after a
    // save the status bar names the file.
    void ExportTableCommand();

    // "Export grafu...": the graph view's report (GraphPage.h) into a PNG,
    // PDF or SVG file the user chooses, by its extension. After a save the
    // status bar names the file (ExportedMessage); a failure is told.
    void ExportGraphCommand();
    // "Tisk...": the same report, landscape, through the print preview
    // (nine tenths of the screen, the page fitted to its width) and the
    // system's print dialog.
    void PrintCommand();
    // The heading and the footer of the graph view's report as the window
    // shows them now: agenda, period kind, reference date, coefficient,
    // reserve and the day of the last import.
    GraphPageHeading GraphPageHeadingNow() const;

    // The save dialog of the export commands: given its title, a suggested
    // file name and the filter, the chosen path, or nothing after Storno.
    // Tests put their own in place of the dialog.
    using FileChooser =
        std::function<std::optional<QString>(const QString& title, const QString& suggested, const QString& filter)>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    // The agenda dialog: given the current folder, the chosen one, or
    // nothing after Storno. Tests put their own in place of the dialog.
    using AgendaChooser = std::function<std::optional<std::string>(const std::string& current)>;
    void SetAgendaChooser(AgendaChooser chooser) { chooseAgenda_ = std::move(chooser); }

    // When another program (the tool) committed a change to the database
    // since the window last looked, follows it: the account series, the
    // free money with the window's coefficient, and every view. Runs at each
    // activation of the window.
    void FollowOutsideChanges();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void RunImport();
    void RunCommand(Command command);
    // Makes view the active one, as the view commands do.
    void SwitchView(View* view);
    DetailView* EnsureDetailView();
    QAction* AddAction(Command command, const QString& text, const QString& tip);

    // Where the bars' layout is kept (see the constructor).
    std::unique_ptr<QSettings> LayoutSettings() const;

    DataStore& store_;
    const SharedResources& resources_;
    QString layoutFile_;
    std::string agendaFolder_;
    std::map<Command, QAction*> actions_;
    QToolBar* toolBar_ = nullptr;
    SettingsBar* settingsBar_ = nullptr;
    QLabel* agendaLabel_ = nullptr;
    QLabel* reserveLabel_ = nullptr;
    Amount reserve_;
    QStackedWidget* views_ = nullptr;
    GraphView* graphView_ = nullptr;
    DetailView* detailView_ = nullptr;
    View* active_ = nullptr;
    std::optional<std::int64_t> dataVersion_;  // the database's, when the window last looked
    std::vector<View*> viewList_;
    QPointer<LegendDialog> legend_;
    AgendaChooser chooseAgenda_;
    FileChooser chooseFile_;
};

}  // namespace brisvale
