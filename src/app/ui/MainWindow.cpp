/*
 * Ties the actions, menus, bars and two views of the program to the data store. A triggered action
 * passes through RunCommand, which handles it here or hands it to the active view, and
 * UpdateCommands then sets the enabled states and check marks again. The graph view exists from
 * the start, the detail view from its first use; both share the store and one stacked widget.
 * Whatever changes the data ends in BroadcastToViews, which also refreshes the reserve pane and
 * the coefficient in the settings bar. The layout goes through LayoutSettings, while the agenda
 * folder and the reserve are kept at the store's settings path.
 */
#include "app/ui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>

#include "app/AgendaTitle.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/GraphPage.h"
#include "app/ui/Help.h"
#include "app/ui/SaveFile.h"
#include "app/ui/ToolbarIcons.h"
#include "common/Error.h"
#include "common/TextCase.h"
#include "common/UserInterface.h"
#include "common/ui/Command.h"
#include "common/ui/DateEdit.h"
#include "common/ui/SettingsBar.h"
#include "common/ui/SharedResources.h"
#include "common/ui/WaitCursor.h"
#include "db/Database.h"
#include "detail/ui/DetailView.h"
#include "detail/ui/OwnItemDialog.h"
#include "graph/ReserveCheck.h"
#include "graph/ui/GraphView.h"
#include "import/AgendaDiscovery.h"
#include "import/ui/AgendaDialog.h"
#include "series/ReserveSettings.h"
#include "series/SeriesSettings.h"
#include "series/ui/LegendDialog.h"
#include "series/ui/ReserveDialog.h"
#include "store/DataStore.h"
#include "store/ImportRecord.h"

namespace brisvale {

namespace {

// The bytes of QMainWindow::saveState: toolbar places and visibility. The status bar is not part
// of that state, so its visibility has a key of its own.
constexpr char kBarsKey[] = "Bars/State";
constexpr char kStatusBarKey[] = "Bars/StatusBar";
// How long the word after an export stays in the status bar.
constexpr int kExportedMessageMilliseconds = 15000;

// True when the graph shows the series' names in place of their codes; a profile without the key
// counts as false.
constexpr char kSeriesNamesKey[] = "View/SeriesNames";

// A menu text as words: without its mnemonic marks ("&&" stays one "&") and
// without the dots of a command that asks first.
QString PlainActionText(QString text) {
    // The doubled ampersand is parked as a control character first; otherwise the removal of the
    // single marks would take both its halves. "&Legenda && parametry zobrazení" thus becomes
    // "Legenda & parametry zobrazení", and "&Tisk..." becomes "Tisk".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    return text;
}

}  // namespace

// The order of construction matters. The actions must exist before the menus and the toolbar look
// them up, the settings bar before the graph view that takes it by reference, and the status bar's
// labels before SetAgendaFolder writes into them. The stored layout is restored once the bars have
// been added.
MainWindow::MainWindow(DataStore& store, const SharedResources& resources, QWidget* parent, QString layoutFile)
    : QMainWindow(parent), store_(store), resources_(resources), layoutFile_(std::move(layoutFile)) {
    agendaFolder_ = ReadAgendaFolder(store_.SettingsPath(), agendaFolder_);
    setWindowTitle(QStringLiteral("Brisvale"));
    setMinimumSize(640, 480);
    setDockOptions(QMainWindow::AnimatedDocks);

    // Choosing an agenda or a file goes through these two function members, and an empty optional
    // from either means that the user cancelled. The Wine environment is read at each call, not
    // once at the start.
    chooseAgenda_ = [this](const std::string& current) {
        return ShowAgendaDialog(this, store_.Ui(), WinePaths(WineEnvironment::FromProcess()), current);
    };
    chooseFile_ = [this](const QString& title, const QString& suggested,
                         const QString& filter) -> std::optional<QString> {
        const QString path = QFileDialog::getSaveFileName(this, title, suggested, filter);
        // QFileDialog reports a cancelled dialog as an empty path.
        if (path.isEmpty()) return std::nullopt;
        return path;
    };

    CreateActions();
    CreateMenus();
    CreateToolBar();
    settingsBar_ = new SettingsBar(this);
    addToolBar(Qt::TopToolBarArea, settingsBar_);
    CreateStatusBar();

    views_ = new QStackedWidget(this);
    setCentralWidget(views_);
    graphView_ = new GraphView(store_, resources_, *settingsBar_, views_);
    views_->addWidget(graphView_);
    active_ = graphView_;
    connect(graphView_, &GraphView::DetailRequested, this, &MainWindow::ShowDetail);
    connect(graphView_, &GraphView::CoefficientChanged, this, &MainWindow::UpdateReserveStatus);
    // The graph view can change the coefficient itself; the settings bar then takes the new value
    // from the store.
    connect(graphView_, &GraphView::CoefficientChanged, this,
            [this] { settingsBar_->SetCoefficient(store_.Coefficient()); });
    connect(graphView_, &GraphView::NewOwnItemRequested, this, &MainWindow::NewOwnItemCommand);
    connect(settingsBar_, &SettingsBar::CoefficientEdited, this, &MainWindow::ChangeCoefficient);

    const std::unique_ptr<QSettings> profile = LayoutSettings();
    // restoreState finds toolbars by their object names, so renaming one loses its saved place. On
    // a first start the byte array is empty and the default arrangement stays.
    restoreState(profile->value(kBarsKey).toByteArray());
    statusBar()->setVisible(profile->value(kStatusBarKey, true).toBool());
    graphView_->SetShowSeriesNames(profile->value(kSeriesNamesKey, false).toBool());
    settingsBar_->SetCoefficient(store_.Coefficient());
    SetAgendaFolder(agendaFolder_);
    graphView_->OnInitialUpdate();
    // Comes after CreateStatusBar and the graph view's creation, since SetReserve passes the
    // amount to both the view and the status pane.
    SetReserve(ReadReserve(store_.SettingsPath()));
    UpdateCommands();
    // Where the window starts: later changes by another program are followed.
    FollowOutsideChanges();
}

MainWindow::~MainWindow() {
    // The legend tells this window when it goes; it must go while this
    // window is still whole.
    delete legend_.data();
    // SetAgendaFolder changes only the member and the titles; a newly chosen folder is written to
    // the settings here, when the window goes.
    WriteAgendaFolder(store_.SettingsPath(), agendaFolder_);
}

// Registers the action under its command, so that Action finds it and UpdateCommands covers it.
// The window owns it as its parent. Registering the same command again would replace the map's
// entry while the earlier action stayed alive and connected.
QAction* MainWindow::AddAction(Command command, const QString& text, const QString& tip) {
    auto* action = new QAction(text, this);
    action->setToolTip(tip);
    action->setData(QVariant::fromValue(command));
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_[command] = action;
    return action;
}

// Gives null for a command that was not registered. The callers here use the result without a
// test, so each command they ask for has to be added in CreateActions first.
QAction* MainWindow::Action(Command command) const {
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::CreateActions() {
    AddAction(Command::ExportTable, QStringLiteral("&Export tabulky..."), QStringLiteral("Uložit tabulku jako CSV"));
    AddAction(Command::ExportGraph, QStringLiteral("Export &grafu..."), QStringLiteral("Uložit tabulku s grafem"));
    AddAction(Command::Print, QStringLiteral("&Tisk..."), QStringLiteral("Tisk tabulky s grafem"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    AddAction(Command::Exit, QStringLiteral("&Konec"), QStringLiteral("Konec"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    AddAction(Command::NewOwnItem, QStringLiteral("&Nový výdaj/příjem..."), QStringLiteral("Nový výdaj/příjem"))
        ->setShortcut(QKeySequence(Qt::Key_Insert));
    AddAction(Command::Import, QStringLiteral("&Import dat"), QStringLiteral("Načíst data z Money S3"))
        ->setShortcut(QKeySequence(Qt::Key_F5));
    AddAction(Command::AgendaSettings, QStringLiteral("Nastavení &agendy..."), QStringLiteral("Agenda"));
    AddAction(Command::GraphView, QStringLiteral("&Grafické zobrazení"), QStringLiteral("Grafické zobrazení"));
    AddAction(Command::DetailView, QStringLiteral("&Detailní rozpis"), QStringLiteral("Detailní rozpis"));
    AddAction(Command::EditOwnItem, QStringLiteral("&Upravit"), QStringLiteral("Upravit záznam"));
    AddAction(Command::DeleteOwnItem, QStringLiteral("&Odstranit"), QStringLiteral("Odstranit záznam"));
    AddAction(Command::ShownSeries, QStringLiteral("&Zobrazené údaje"), QStringLiteral("Zobrazené údaje"));
    AddAction(Command::Reserve, QStringLiteral("Minimální &rezerva..."), QStringLiteral("Minimální rezerva"));
    AddAction(Command::Legend, QStringLiteral("&Legenda && parametry zobrazení"),
              QStringLiteral("Legenda & parametry zobrazení"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    AddAction(Command::SeriesNames, QStringLiteral("&Názvy řad"), QStringLiteral("Názvy řad místo zkratek"));
    AddAction(Command::Help, QStringLiteral("&Nápověda pro Brisvale"), QStringLiteral("Nápověda"))
        ->setShortcut(QKeySequence(Qt::Key_F1));
    AddAction(Command::About, QStringLiteral("O &aplikaci Brisvale..."), QStringLiteral("O aplikaci"));

    // Qt flips the mark of a checkable action on a click, before triggered is sent. The mark must
    // show the window's real state instead, so UpdateCommands sets it again after each command.
    Action(Command::GraphView)->setCheckable(true);
    Action(Command::DetailView)->setCheckable(true);
    Action(Command::Legend)->setCheckable(true);
    Action(Command::SeriesNames)->setCheckable(true);
    Action(Command::Import)->setIcon(MakeToolbarIcon(ToolbarIcon::Import));
    Action(Command::GraphView)->setIcon(MakeToolbarIcon(ToolbarIcon::GraphView));
    Action(Command::DetailView)->setIcon(MakeToolbarIcon(ToolbarIcon::DetailView));
    Action(Command::NewOwnItem)->setIcon(MakeToolbarIcon(ToolbarIcon::NewItem));
    Action(Command::EditOwnItem)->setIcon(MakeToolbarIcon(ToolbarIcon::EditItem));
    Action(Command::DeleteOwnItem)->setIcon(MakeToolbarIcon(ToolbarIcon::DeleteItem));
    Action(Command::ShownSeries)->setIcon(MakeToolbarIcon(ToolbarIcon::ShownSeries));
    Action(Command::Legend)->setIcon(MakeToolbarIcon(ToolbarIcon::Legend));
}

void MainWindow::CreateMenus() {
    QMenu* application = menuBar()->addMenu(QStringLiteral("&Aplikace"));
    application->addAction(Action(Command::ExportTable));
    application->addAction(Action(Command::ExportGraph));
    application->addAction(Action(Command::Print));
    application->addSeparator();
    application->addAction(Action(Command::Exit));

    QMenu* dataMenu = menuBar()->addMenu(QStringLiteral("&Data"));
    dataMenu->addAction(Action(Command::NewOwnItem));
    dataMenu->addSeparator();
    dataMenu->addAction(Action(Command::Import));
    dataMenu->addSeparator();
    dataMenu->addAction(Action(Command::AgendaSettings));

    QMenu* show = menuBar()->addMenu(QStringLiteral("&Zobrazit"));
    show->addAction(Action(Command::GraphView));
    show->addAction(Action(Command::DetailView));
    show->addSeparator();
    show->addAction(Action(Command::ShownSeries));
    show->addAction(Action(Command::Legend));
    show->addAction(Action(Command::SeriesNames));
    show->addSeparator();
    show->addAction(Action(Command::Reserve));
    show->addSeparator();
    // The bars' own actions carry the check marks and toggle the bars.
    show->setObjectName(QStringLiteral("ShowMenu"));
    // The states are read again just before the menu opens, because a selection or the legend may
    // have changed without a command passing through RunCommand.
    connect(show, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Nápověda"));
    help->addAction(Action(Command::Help));
    help->addSeparator();
    help->addAction(Action(Command::About));
    connect(dataMenu, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
}

void MainWindow::CreateToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Panel nástrojů"));
    // The name under which saveState and restoreState know this toolbar.
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setIconSize(QSize(22, 17));
    toolBar_->addAction(Action(Command::Import));
    toolBar_->addSeparator();
    toolBar_->addAction(Action(Command::GraphView));
    toolBar_->addAction(Action(Command::DetailView));
    toolBar_->addSeparator();
    toolBar_->addAction(Action(Command::NewOwnItem));
    toolBar_->addAction(Action(Command::EditOwnItem));
    toolBar_->addAction(Action(Command::DeleteOwnItem));
    toolBar_->addSeparator();
    toolBar_->addAction(Action(Command::ShownSeries));
    toolBar_->addAction(Action(Command::Legend));
    // The buttons show icons only; a screen reader names them by their
    // commands' words.
    for (QAction* action : toolBar_->actions()) {
        // QToolBar lists its separators among the actions and has widgets for them too; only real
        // buttons get a name.
        if (QWidget* button = toolBar_->widgetForAction(action); button && !action->isSeparator()) {
            button->setAccessibleName(PlainActionText(action->text()));
        }
    }
}

// Needs both the Zobrazit menu and the toolbar, as it also adds the visibility toggles to that
// menu. It therefore runs after CreateMenus and CreateToolBar.
void MainWindow::CreateStatusBar() {
    auto* pane0 = new QLabel(QStringLiteral("Agenda:"), this);
    statusBar()->addWidget(pane0);
    agendaLabel_ = new QLabel(this);
    agendaLabel_->setObjectName(QStringLiteral("AgendaTitle"));
    agendaLabel_->setFrameShape(QFrame::StyledPanel);
    agendaLabel_->setFrameShadow(QFrame::Sunken);
    // The stretch of 1 gives the agenda the free width. The reserve is a permanent widget at the
    // right edge, so a temporary message, such as the one after an export, does not cover it.
    statusBar()->addWidget(agendaLabel_, 1);
    reserveLabel_ = new QLabel(this);
    reserveLabel_->setObjectName(QStringLiteral("ReserveStatus"));
    reserveLabel_->setFrameShape(QFrame::StyledPanel);
    reserveLabel_->setFrameShadow(QFrame::Sunken);
    statusBar()->addPermanentWidget(reserveLabel_);

    // The bars' visibility toggles, with their check marks, in "Zobrazit".
    QMenu* show = menuBar()->findChild<QMenu*>(QStringLiteral("ShowMenu"));
    // Qt keeps this action's mark in step with the toolbar by itself. The two toggles below are
    // plain actions, so they read the visibility each time the menu opens.
    QAction* toolBarToggle = toolBar_->toggleViewAction();
    toolBarToggle->setText(QStringLiteral("&Panel nástrojů"));
    show->addAction(toolBarToggle);
    QAction* settingsToggle = new QAction(QStringLiteral("Nastavení gra&fu"), this);
    settingsToggle->setCheckable(true);
    connect(settingsToggle, &QAction::toggled, this, [this](bool on) { settingsBar_->setVisible(on); });
    // setChecked sends toggled only when the mark changes, and the slot then sets the visibility
    // the bar already has, so opening the menu moves nothing.
    connect(show, &QMenu::aboutToShow, settingsToggle,
            [this, settingsToggle] { settingsToggle->setChecked(settingsBar_->isVisible()); });
    show->addAction(settingsToggle);
    QAction* statusToggle = new QAction(QStringLiteral("&Stavový řádek"), this);
    statusToggle->setCheckable(true);
    connect(statusToggle, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    connect(show, &QMenu::aboutToShow, statusToggle,
            [this, statusToggle] { statusToggle->setChecked(statusBar()->isVisible()); });
    show->addAction(statusToggle);
}

// Takes the folder by value, so the constructor can pass agendaFolder_ itself to refresh the
// titles. It starts no import; callers that want the new agenda's data call RunImport afterwards.
void MainWindow::SetAgendaFolder(std::string folder) {
    agendaFolder_ = std::move(folder);
    agendaLabel_->setText(agendaFolder_.empty() ? QStringLiteral("Agenda není nastavena") : AgendaTitleText());
    setWindowTitle(QString::fromStdString(WindowTitle(agendaFolder_)));
}

QString MainWindow::AgendaTitleText() const {
    return QString::fromStdString(AgendaTitle(agendaFolder_));
}

void MainWindow::BringToFront() {
    // Only the minimized flag is cleared, so a window that was maximized before comes back
    // maximized.
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

// Tells the active view first, then the others. viewList_ stays empty until the first switch, and
// until then the graph view is reached through active_ alone; the inequality test keeps the active
// view from getting the message twice.
void MainWindow::BroadcastToViews(ViewMessage message) {
    if (active_) active_->OnViewMessage(message);
    for (View* view : viewList_) {
        if (view != active_) view->OnViewMessage(message);
    }
    // Every notification is about data the reserve's warning is drawn from.
    UpdateReserveStatus();
    // An import or another program's change may bring the settings' k back.
    settingsBar_->SetCoefficient(store_.Coefficient());
}

// Sets each action's state from the active view and the legend. It can be called at any time:
// setChecked sends toggled but not triggered, so setting a mark here never runs a command.
void MainWindow::UpdateCommands() {
    const bool graphActive = active_ == graphView_;
    for (const auto& [command, action] : actions_) {
        switch (command) {
            case Command::Exit:
            case Command::Import:
            case Command::AgendaSettings:
            case Command::Reserve:
            case Command::ExportTable:
            case Command::ExportGraph:
            case Command::Print:
            case Command::GraphView:
            case Command::NewOwnItem:
            case Command::Help:
            case Command::About: action->setEnabled(true); break;
            case Command::Legend:
            case Command::SeriesNames: action->setEnabled(graphActive); break;
            // While the detail view is active the command does nothing,
            // but keeps its mark.
            case Command::DetailView: action->setEnabled(!graphActive || graphView_->CommandEnabled(command)); break;
            // Editing, deleting and the choice of shown series come here: they depend on what the
            // active view can do at the moment.
            default: action->setEnabled(active_ && active_->CommandEnabled(command)); break;
        }
    }
    Action(Command::GraphView)->setChecked(graphActive);
    Action(Command::DetailView)->setChecked(!graphActive);
    Action(Command::Legend)->setChecked(legend_ && legend_->isVisible());
    Action(Command::SeriesNames)->setChecked(graphView_->ShowsSeriesNames());
    // The period can change only in the graph view.
    settingsBar_->PeriodKindBox()->setEnabled(graphActive);
    settingsBar_->ReferenceDateEdit()->setEnabled(graphActive);
}

void MainWindow::RunCommand(Command command) {
    switch (command) {
        case Command::Exit: close(); break;
        case Command::Import: ImportCommand(); break;
        case Command::AgendaSettings: AgendaCommand(); break;
        case Command::GraphView: SwitchToGraphView(); break;
        case Command::NewOwnItem:
            // The command is enabled in both views. A view that handles it gets it first;
            // otherwise the window opens its own dialog.
            if (active_ && active_->HandlesCommand(command)) {
                active_->RunCommand(command);
            } else {
                NewOwnItemCommand();
            }
            break;
        case Command::Legend: ToggleLegend(); break;
        case Command::SeriesNames: graphView_->SetShowSeriesNames(!graphView_->ShowsSeriesNames()); break;
        case Command::Reserve: ReserveCommand(); break;
        case Command::ExportTable: ExportTableCommand(); break;
        case Command::ExportGraph: ExportGraphCommand(); break;
        case Command::Print: PrintCommand(); break;
        case Command::Help: OpenHelp(HelpFolder(), this); break;
        case Command::About: ShowAboutDialog(this); break;
        default:
            // Asks the view again, since its state may have changed after the action was enabled.
            // The detail view's command also comes this way and does nothing when the active view
            // refuses it.
            if (active_ && active_->CommandEnabled(command)) active_->RunCommand(command);
            break;
    }
    UpdateCommands();
}

// Asks for a folder only when the present one holds no agenda; cancelling leaves the folder and
// the data as they were. If the answer differs from the old folder only in letter case, the old
// spelling stays, but the import still runs.
void MainWindow::ImportCommand() {
    if (!FolderHoldsAgenda(agendaFolder_)) {
        const std::optional<std::string> chosen = chooseAgenda_(agendaFolder_);
        if (!chosen) return;
        if (!EqualsIgnoringCase(*chosen, agendaFolder_)) SetAgendaFolder(*chosen);
    }
    RunImport();
}

// Unlike ImportCommand it always asks, and it imports only when another folder was chosen.
// Confirming the present one, in whatever letter case, changes nothing.
void MainWindow::AgendaCommand() {
    const std::optional<std::string> chosen = chooseAgenda_(agendaFolder_);
    if (!chosen || EqualsIgnoringCase(*chosen, agendaFolder_)) return;
    SetAgendaFolder(*chosen);
    RunImport();
}

void MainWindow::RunImport() {
    {
        WaitCursor wait;
        // The views read on the connection the run writes on, so a repaint
        // while it runs would show half-imported data; they keep the old
        // picture until the run has committed or been undone.
        struct PaintingPaused {
            QWidget* views;
            // The destructor turns painting on again even when the import throws, as a plain call
            // after ImportData would not.
            ~PaintingPaused() { views->setUpdatesEnabled(true); }
        } paused{views_};
        views_->setUpdatesEnabled(false);
        store_.ImportData(agendaFolder_);
    }
    // Stands outside the block so that painting is on and the wait cursor gone before the views
    // read the new data.
    BroadcastToViews(ViewMessage::DataReloaded);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // ActivationChange comes when the window loses the activation as well; only gaining it leads
    // to a look at the database.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FollowOutsideChanges();
}

// Compares the database's data version with the one seen last. The first call finds nothing stored
// and only remembers the number. Later, with 7 remembered, reading 7 ends here, while reading 9
// stores 9 and reloads. A failed reading keeps the old number, so the change is still noticed next
// time.
void MainWindow::FollowOutsideChanges() {
    if (!store_.DatabaseFile().IsOpen()) return;
    std::int64_t version = 0;
    try {
        version = store_.GetDatabase().DataVersion();
    } catch (const Error&) {
        return;  // a lock held too long: the next activation asks again
    }
    const bool changed = dataVersion_ && *dataVersion_ != version;
    dataVersion_ = version;
    if (!changed) return;
    // The tool rebuilds with the coefficient it was given; the window shows
    // the one of its settings. This connection's own commits leave the data
    // version as it is, so the rebuild needs no new reading of it.
    store_.RebuildAccountSeries();
    // Goes to the store directly: the window's own ChangeCoefficient returns at once for an
    // unchanged value, and here the same value has to be applied again.
    store_.ChangeCoefficient(store_.Coefficient());
    BroadcastToViews(ViewMessage::DataReloaded);
    UpdateReserveStatus();
    UpdateCommands();
}

void MainWindow::SwitchToGraphView() {
    SwitchView(graphView_);
}

// Does nothing when the view is already active. Both views of the switch enter viewList_ once, so
// that BroadcastToViews reaches the one that is now hidden.
void MainWindow::SwitchView(View* view) {
    if (!active_ || !view || active_ == view) return;
    for (View* listed : {active_, view}) {
        if (std::find(viewList_.begin(), viewList_.end(), listed) == viewList_.end()) viewList_.push_back(listed);
    }
    views_->setCurrentWidget(view);
    active_ = view;
    view->setFocus();
    // The legend belongs to the graph view, whose command is disabled elsewhere, so a switch in
    // either direction closes it.
    if (legend_) legend_->close();
    UpdateCommands();
}

// Creates the detail view on the first request and returns the same one afterwards. The signals
// are connected before OnInitialUpdate, so whatever it sends while filling itself is already
// heard.
DetailView* MainWindow::EnsureDetailView() {
    if (detailView_) return detailView_;
    detailView_ = new DetailView(store_, resources_, views_);
    views_->addWidget(detailView_);
    // Created at the size it will show at, so its first layout holds.
    detailView_->setGeometry(views_->rect());
    connect(detailView_, &DetailView::GraphViewRequested, this, &MainWindow::SwitchToGraphView);
    connect(detailView_, &DetailView::OwnItemsChanged, this, &MainWindow::OwnItemsFollowUp);
    connect(detailView_, &DetailView::CommandsChanged, this, &MainWindow::UpdateCommands);
    detailView_->OnInitialUpdate();
    return detailView_;
}

void MainWindow::ShowDetail(const Date& from, const Date& to, int seriesIndex) {
    DetailView* detail = EnsureDetailView();
    SwitchView(detail);
    // Runs also when the detail view was active before and SwitchView returned early; the new
    // period is shown in either case.
    if (active_ == detail) detail->ShowPeriod(from, to, seriesIndex);
    UpdateCommands();
}

// The early return also ends a round trip: BroadcastToViews writes the store's value back into the
// settings bar, and an echo of it would stop here.
void MainWindow::ChangeCoefficient(int k) {
    if (k == store_.Coefficient()) return;
    store_.ChangeCoefficient(k);
    if (legend_) {
        const int vpk = store_.Catalogue().FindSeries(sum_type::kFreeMoneyWithCoefficient, series_kind::kWhole);
        // A negative index means the catalogue has no such series; otherwise only this one row of
        // the open legend is refreshed.
        if (vpk >= 0) legend_->List()->RefreshRow(vpk);
    }
    BroadcastToViews(ViewMessage::CoefficientChanged);
}

void MainWindow::NewOwnItemCommand() {
    if (!store_.DatabaseFile().IsOpen()) return;
    // The period the user looks at: a new item for it starts on its first
    // day (when that lies ahead).
    const Date periodStart = graphView_->SelectedPeriodStart().value_or(Date());
    if (RunOwnItemDialog(store_, -1, true, this, periodStart).accepted) OwnItemsFollowUp();
}

// Both the window's own dialog and the detail view's OwnItemsChanged signal end here, so the
// graph, the reserve pane and the commands follow an edit made in either place.
void MainWindow::OwnItemsFollowUp() {
    if (!store_.DatabaseFile().IsOpen()) return;
    BroadcastToViews(ViewMessage::OwnItemsChanged);
    UpdateCommands();
}

// Closes a visible legend, otherwise shows it. Closing deletes the dialog through
// WA_DeleteOnClose, so the next opening builds and connects a new one.
void MainWindow::ToggleLegend() {
    if (legend_ && legend_->isVisible()) {
        legend_->close();
        return;
    }
    if (!legend_) {
        legend_ = new LegendDialog(store_, this);
        legend_->setAttribute(Qt::WA_DeleteOnClose);
        connect(legend_, &LegendDialog::CoefficientChanged, this,
                [this] { BroadcastToViews(ViewMessage::CoefficientChanged); });
        connect(legend_, &LegendDialog::SeriesChanged, graphView_, &GraphView::RedrawSeries);
        // destroyed comes while the legend is half torn down and the pointer
        // to it is not yet cleared; the commands are read again once it is gone.
        connect(legend_, &QObject::destroyed, this, &MainWindow::UpdateCommands, Qt::QueuedConnection);
    }
    legend_->show();
    legend_->raise();
    // A tool window shown beside the active main window does not take the
    // keyboard by itself; without it Escape would not reach the legend.
    legend_->activateWindow();
}

void MainWindow::ReserveCommand() {
    const std::optional<Amount> chosen = AskReserve(reserve_, store_.Ui(), this);
    if (!chosen) return;
    if (!WriteReserve(store_.SettingsPath(), *chosen)) {
        store_.Ui().ShowMessage(kReserveNotSavedMessage, MessageIcon::Exclamation);
    }
    // Applied even when saving failed: after the message the chosen reserve still holds for this
    // window, but it is not in the settings for the next start.
    SetReserve(*chosen);
}

void MainWindow::ExportTableCommand() {
    // True only when the detail view exists, which is what makes detailView_ usable further down.
    // It picks both the suggested name and the text to be written.
    const bool detail = detailView_ && active_ == detailView_;
    const QString name = detail ? QStringLiteral("Brisvale-rozpis.csv") : QStringLiteral("Brisvale-tabulka.csv");
    const std::optional<QString> path = chooseFile_(QStringLiteral("Export tabulky"), QDir::home().filePath(name),
                                                    QStringLiteral("Soubory CSV (*.csv);;Všechny soubory (*)"));
    if (!path || path->isEmpty()) return;
    std::string bytes;
    {
        // The wait cursor covers only the building of the text and is gone before a message box
        // can open.
        WaitCursor wait;
        bytes = detail ? detailView_->DocumentListCsvText() : graphView_->PeriodTableCsvText();
    }
    const QString reason = SaveWholeFile(*path, QByteArray::fromStdString(bytes));
    if (!reason.isEmpty()) {
        store_.Ui().ShowMessage(SaveFailedMessage(*path, reason).toStdString(), MessageIcon::Stop);
        return;
    }
    statusBar()->showMessage(ExportedMessage(*path), kExportedMessageMilliseconds);
}

// Collects the heading from the window's present state. An unset part stays an empty text, which
// the report words in its own way: without a reserve, or with an unknown day of import.
GraphPageHeading MainWindow::GraphPageHeadingNow() const {
    GraphPageHeading heading;
    heading.agenda = QString::fromStdString(AgendaCompanyName(agendaFolder_));
    heading.periodKind = settingsBar_->PeriodKindBox()->currentText();
    heading.referenceDate = settingsBar_->ReferenceDate().toString(QStringLiteral("dd.MM.yyyy"));
    heading.coefficient = store_.Coefficient();
    // Zero means that no reserve is set, so the text stays empty instead of "0,00".
    if (reserve_.IsValid() && reserve_.value != 0) {
        heading.reserve = QString::fromStdString(FormatAmount(reserve_, kUnitHundredth));
    }
    if (!store_.SettingsPath().empty()) {
        if (const Date last = ReadLastImportDay(store_.SettingsPath()); last.IsValid()) {
            heading.lastImport = QString::fromStdString(FormatDate(last));
        }
    }
    return heading;
}

// The format follows from the extension in the chosen path, not from the filter picked in the
// dialog. An unknown extension comes back as a reason and is shown like any other failed save.
void MainWindow::ExportGraphCommand() {
    const std::optional<QString> path =
        chooseFile_(QStringLiteral("Export grafu"), QDir::home().filePath(QStringLiteral("Brisvale-graf.pdf")),
                    QStringLiteral("PDF (*.pdf);;Obrázek PNG (*.png);;Obrázek SVG (*.svg)"));
    if (!path || path->isEmpty()) return;
    QString reason;
    {
        WaitCursor wait;
        reason = ExportGraphPage(*path, *graphView_, GraphPageHeadingNow());
    }
    if (!reason.isEmpty()) {
        store_.Ui().ShowMessage(SaveFailedMessage(*path, reason).toStdString(), MessageIcon::Stop);
        return;
    }
    statusBar()->showMessage(ExportedMessage(*path), kExportedMessageMilliseconds);
}

void MainWindow::PrintCommand() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Brisvale"));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Náhled tisku"));
    // Read once, so every repaint of the preview shows the same heading. The slot holds it by
    // reference, which works because exec blocks until the preview closes and the preview is
    // destroyed before the heading.
    const GraphPageHeading heading = GraphPageHeadingNow();
    // Sent again whenever the preview needs the page, for instance after a change of paper or
    // orientation. Each time a new painter is opened on the printer, and its end at the closing
    // brace finishes the document.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &heading](QPrinter* target) {
        QPainter painter(target);
        RenderGraphPage(painter, QRectF(painter.viewport()), *graphView_, heading);
    });
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    MakePreviewReadable(preview, screen ? screen->availableGeometry() : QRect());
    preview.exec();
}

// An invalid amount becomes zero, so reserve_ is valid from here on and zero alone stands for no
// reserve.
void MainWindow::SetReserve(Amount reserve) {
    reserve_ = reserve.IsValid() ? reserve : Amount::FromTenThousandths(0);
    graphView_->SetReserve(reserve_);
    UpdateReserveStatus();
}

void MainWindow::UpdateReserveStatus() {
    if (!reserveLabel_) return;
    ReserveStatus status;
    if (store_.DatabaseFile().IsOpen()) {
        // The check starts from today's date, not from the reference date in the settings bar;
        // moving the graph's date does not change the warning.
        const QDate now = QDate::currentDate();
        status = CheckReserve(store_.GetDatabase(), store_.Ui(), store_.Catalogue(), reserve_,
                              Date::FromYmd(now.year(), now.month(), now.day()));
    }
    const QString text = QString::fromStdString(ReserveStatusText(status));
    reserveLabel_->setText(text);
    // An empty pane would still show its frame.
    reserveLabel_->setVisible(!text.isEmpty());
}

// With a layout file the settings live in that INI file; without one they go to Qt's default place
// for the application. Reading and saving both come through here, so they meet in the same store.
std::unique_ptr<QSettings> MainWindow::LayoutSettings() const {
    if (layoutFile_.isEmpty()) return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(layoutFile_, QSettings::IniFormat);
}

// Saves the layout before the window is hidden: isVisible would report the status bar as hidden
// once its window is. The exit command calls close and so comes through here too.
void MainWindow::closeEvent(QCloseEvent* event) {
    const std::unique_ptr<QSettings> profile = LayoutSettings();
    profile->setValue(kBarsKey, saveState());
    profile->setValue(kStatusBarKey, statusBar()->isVisible());
    profile->setValue(kSeriesNamesKey, graphView_->ShowsSeriesNames());
    QMainWindow::closeEvent(event);
}

}  // namespace brisvale
