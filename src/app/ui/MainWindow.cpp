#include "app/ui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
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
#include "common/ui/CommandIds.h"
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

namespace brisvale {

namespace {

constexpr char kBarsKey[] = "Bars/State";
constexpr char kStatusBarKey[] = "Bars/StatusBar";

}  // namespace

MainWindow::MainWindow(DataStore& store, const SharedResources& resources, QWidget* parent)
    : QMainWindow(parent), store_(store), resources_(resources) {
    agendaFolder_ = ReadAgendaFolder(store_.SettingsPath(), agendaFolder_);
    setWindowTitle(QStringLiteral("Brisvale"));
    setMinimumSize(640, 480);
    setDockOptions(QMainWindow::AnimatedDocks);

    chooseAgenda_ = [this](const std::string& current) {
        return ShowAgendaDialog(this, store_.Ui(), WinePaths(WineEnvironment::FromProcess()), current);
    };
    chooseFile_ = [this](const QString& title, const QString& suggested,
                         const QString& filter) -> std::optional<QString> {
        const QString path = QFileDialog::getSaveFileName(this, title, suggested, filter);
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

    const QSettings profile;
    restoreState(profile.value(kBarsKey).toByteArray());
    statusBar()->setVisible(profile.value(kStatusBarKey, true).toBool());
    SetAgendaFolder(agendaFolder_);
    graphView_->OnInitialUpdate();
    SetReserve(ReadReserve(store_.SettingsPath()));
    UpdateCommands();
    // Where the window starts: later changes by another program are followed.
    FollowOutsideChanges();
}

MainWindow::~MainWindow() {
    // The legend tells this window when it goes; it must go while this
    // window is still whole.
    delete legend_.data();
    WriteAgendaFolder(store_.SettingsPath(), agendaFolder_);
}

QAction* MainWindow::AddAction(int command, const QString& text, const QString& tip) {
    auto* action = new QAction(text, this);
    action->setToolTip(tip);
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_[command] = action;
    return action;
}

QAction* MainWindow::Action(int command) const {
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::CreateActions() {
    using namespace command;
    AddAction(kExportTable, QStringLiteral("Export &tabulky..."), QStringLiteral("Uložit tabulku jako CSV"));
    AddAction(kExportGraph, QStringLiteral("Export &grafu..."), QStringLiteral("Uložit tabulku s grafem"));
    AddAction(kPrint, QStringLiteral("&Tisk..."), QStringLiteral("Tisk tabulky s grafem"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    AddAction(kExit, QStringLiteral("&Konec"), QStringLiteral("Konec"));
    AddAction(kNewOwnItem, QStringLiteral("Nový výdaj/příjem..."), QStringLiteral("Nový výdaj/příjem"))
        ->setShortcut(QKeySequence(Qt::Key_Insert));
    AddAction(kImport, QStringLiteral("&Import dat"), QStringLiteral("Načíst data z Money S3"))
        ->setShortcut(QKeySequence(Qt::Key_F5));
    AddAction(kAgendaSettings, QStringLiteral("&Nastavení agendy..."), QStringLiteral("Agenda"));
    AddAction(kGraphView, QStringLiteral("Grafické zobrazení"), QStringLiteral("Grafické zobrazení"));
    AddAction(kDetailView, QStringLiteral("Detailní rozpis"), QStringLiteral("Detailní rozpis"));
    AddAction(kEditOwnItem, QStringLiteral("&Upravit"), QStringLiteral("Upravit záznam"));
    AddAction(kDeleteOwnItem, QStringLiteral("&Odstranit"), QStringLiteral("Odstranit záznam"));
    AddAction(kShownSeries, QStringLiteral("Zobrazené údaje"), QStringLiteral("Zobrazené údaje"));
    AddAction(kReserve, QStringLiteral("Minimální &rezerva..."), QStringLiteral("Minimální rezerva"));
    AddAction(kLegend, QStringLiteral("Legenda && parametry zobrazení"),
              QStringLiteral("Legenda & parametry zobrazení"));
    AddAction(kHelp, QStringLiteral("Nápověda pro Brisvale"), QStringLiteral("Nápověda"))
        ->setShortcut(QKeySequence(Qt::Key_F1));
    AddAction(kAbout, QStringLiteral("O &aplikaci Brisvale..."), QStringLiteral("O aplikaci"));

    Action(kGraphView)->setCheckable(true);
    Action(kDetailView)->setCheckable(true);
    Action(kLegend)->setCheckable(true);
    Action(kImport)->setIcon(MakeToolbarIcon(ToolbarIcon::Import));
    Action(kGraphView)->setIcon(MakeToolbarIcon(ToolbarIcon::GraphView));
    Action(kDetailView)->setIcon(MakeToolbarIcon(ToolbarIcon::DetailView));
    Action(kNewOwnItem)->setIcon(MakeToolbarIcon(ToolbarIcon::NewItem));
    Action(kEditOwnItem)->setIcon(MakeToolbarIcon(ToolbarIcon::EditItem));
    Action(kDeleteOwnItem)->setIcon(MakeToolbarIcon(ToolbarIcon::DeleteItem));
    Action(kShownSeries)->setIcon(MakeToolbarIcon(ToolbarIcon::ShownSeries));
    Action(kLegend)->setIcon(MakeToolbarIcon(ToolbarIcon::Legend));
}

void MainWindow::CreateMenus() {
    using namespace command;
    QMenu* application = menuBar()->addMenu(QStringLiteral("&Aplikace"));
    application->addAction(Action(kExportTable));
    application->addAction(Action(kExportGraph));
    application->addAction(Action(kPrint));
    application->addSeparator();
    application->addAction(Action(kExit));

    QMenu* dataMenu = menuBar()->addMenu(QStringLiteral("&Data"));
    dataMenu->addAction(Action(kNewOwnItem));
    dataMenu->addSeparator();
    dataMenu->addAction(Action(kImport));
    dataMenu->addSeparator();
    dataMenu->addAction(Action(kAgendaSettings));

    QMenu* show = menuBar()->addMenu(QStringLiteral("&Zobrazit"));
    show->addAction(Action(kGraphView));
    show->addAction(Action(kDetailView));
    show->addSeparator();
    show->addAction(Action(kReserve));
    show->addSeparator();
    // The bars' own actions carry the check marks and toggle the bars.
    show->setObjectName(QStringLiteral("ShowMenu"));
    connect(show, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Nápověda"));
    help->addAction(Action(kHelp));
    help->addSeparator();
    help->addAction(Action(kAbout));
    connect(dataMenu, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
}

void MainWindow::CreateToolBar() {
    using namespace command;
    toolBar_ = addToolBar(QStringLiteral("Panel nástrojů"));
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setIconSize(QSize(22, 17));
    toolBar_->addAction(Action(kImport));
    toolBar_->addSeparator();
    toolBar_->addAction(Action(kGraphView));
    toolBar_->addAction(Action(kDetailView));
    toolBar_->addSeparator();
    toolBar_->addAction(Action(kNewOwnItem));
    toolBar_->addAction(Action(kEditOwnItem));
    toolBar_->addAction(Action(kDeleteOwnItem));
    toolBar_->addSeparator();
    toolBar_->addAction(Action(kShownSeries));
    toolBar_->addAction(Action(kLegend));
}

void MainWindow::CreateStatusBar() {
    auto* pane0 = new QLabel(QStringLiteral("Agenda:"), this);
    statusBar()->addWidget(pane0);
    agendaLabel_ = new QLabel(this);
    agendaLabel_->setObjectName(QStringLiteral("AgendaTitle"));
    agendaLabel_->setFrameShape(QFrame::StyledPanel);
    agendaLabel_->setFrameShadow(QFrame::Sunken);
    statusBar()->addWidget(agendaLabel_, 1);
    reserveLabel_ = new QLabel(this);
    reserveLabel_->setObjectName(QStringLiteral("ReserveStatus"));
    reserveLabel_->setFrameShape(QFrame::StyledPanel);
    reserveLabel_->setFrameShadow(QFrame::Sunken);
    statusBar()->addPermanentWidget(reserveLabel_);

    // The bars' visibility toggles, with their check marks, in "Zobrazit".
    QMenu* show = menuBar()->findChild<QMenu*>(QStringLiteral("ShowMenu"));
    QAction* toolBarToggle = toolBar_->toggleViewAction();
    toolBarToggle->setText(QStringLiteral("&Panel nástrojů"));
    show->addAction(toolBarToggle);
    QAction* settingsToggle = new QAction(QStringLiteral("Nastavení &grafu"), this);
    settingsToggle->setCheckable(true);
    connect(settingsToggle, &QAction::toggled, this, [this](bool on) { settingsBar_->setVisible(on); });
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

void MainWindow::SetAgendaFolder(std::string folder) {
    agendaFolder_ = std::move(folder);
    agendaLabel_->setText(AgendaTitleText());
}

QString MainWindow::AgendaTitleText() const {
    return QString::fromStdString(AgendaTitle(agendaFolder_));
}

void MainWindow::BringToFront() {
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void MainWindow::BroadcastToViews(ViewMessage message) {
    if (active_) active_->OnViewMessage(message);
    for (View* view : viewList_) {
        if (view != active_) view->OnViewMessage(message);
    }
    // Every notification is about data the reserve's warning is drawn from.
    UpdateReserveStatus();
}

void MainWindow::UpdateCommands() {
    using namespace command;
    const bool graphActive = active_ == graphView_;
    for (const auto& [command, action] : actions_) {
        switch (command) {
            case kExit:
            case kImport:
            case kAgendaSettings:
            case kReserve:
            case kExportTable:
            case kExportGraph:
            case kPrint:
            case kGraphView:
            case kNewOwnItem:
            case kHelp:
            case kAbout: action->setEnabled(true); break;
            case kLegend: action->setEnabled(graphActive); break;
            // While the detail view is active the command does nothing,
            // but keeps its mark.
            case kDetailView: action->setEnabled(!graphActive || graphView_->CommandEnabled(command)); break;
            default: action->setEnabled(active_ && active_->CommandEnabled(command)); break;
        }
    }
    Action(kGraphView)->setChecked(graphActive);
    Action(kDetailView)->setChecked(!graphActive);
    Action(kLegend)->setChecked(legend_ && legend_->isVisible());
    // The period can change only in the graph view.
    settingsBar_->PeriodKindBox()->setEnabled(graphActive);
    settingsBar_->ReferenceDateEdit()->setEnabled(graphActive);
}

void MainWindow::RunCommand(int command) {
    using namespace command;
    switch (command) {
        case kExit: close(); break;
        case kImport: ImportCommand(); break;
        case kAgendaSettings: AgendaCommand(); break;
        case kGraphView: SwitchToGraphView(); break;
        case kNewOwnItem:
            if (active_ && active_->HandlesCommand(command)) {
                active_->RunCommand(command);
            } else {
                NewOwnItemCommand();
            }
            break;
        case kLegend: ToggleLegend(); break;
        case kReserve: ReserveCommand(); break;
        case kExportTable: ExportTableCommand(); break;
        case kExportGraph: ExportGraphCommand(); break;
        case kPrint: PrintCommand(); break;
        case kHelp: OpenHelp(QCoreApplication::applicationDirPath(), this); break;
        case kAbout: ShowAboutDialog(this); break;
        default:
            if (active_ && active_->CommandEnabled(command)) active_->RunCommand(command);
            break;
    }
    UpdateCommands();
}

void MainWindow::ImportCommand() {
    if (!FolderHoldsAgenda(agendaFolder_)) {
        const std::optional<std::string> chosen = chooseAgenda_(agendaFolder_);
        if (!chosen) return;
        if (!EqualsIgnoringCase(*chosen, agendaFolder_)) SetAgendaFolder(*chosen);
    }
    RunImport();
}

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
            ~PaintingPaused() { views->setUpdatesEnabled(true); }
        } paused{views_};
        views_->setUpdatesEnabled(false);
        store_.ImportData(agendaFolder_);
    }
    BroadcastToViews(ViewMessage::DataReloaded);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FollowOutsideChanges();
}

void MainWindow::FollowOutsideChanges() {
    if (!store_.IsDatabaseOpen()) return;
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
    store_.RebuildCoefficientSeries();
    BroadcastToViews(ViewMessage::DataReloaded);
    UpdateReserveStatus();
    UpdateCommands();
}

void MainWindow::SwitchToGraphView() {
    SwitchView(graphView_);
}

void MainWindow::SwitchView(View* view) {
    if (!active_ || !view || active_ == view) return;
    for (View* listed : {active_, view}) {
        if (std::find(viewList_.begin(), viewList_.end(), listed) == viewList_.end()) viewList_.push_back(listed);
    }
    views_->setCurrentWidget(view);
    active_ = view;
    view->setFocus();
    if (legend_) legend_->close();
    UpdateCommands();
}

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
    if (active_ == detail) detail->ShowPeriod(from, to, seriesIndex);
    UpdateCommands();
}

void MainWindow::NewOwnItemCommand() {
    if (!store_.IsDatabaseOpen()) return;
    // The period the user looks at: a new item for it starts on its first
    // day (when that lies ahead).
    Date periodStart;
    if (graphView_ && graphView_->Periods().SelectionVisible()) {
        periodStart = graphView_->Periods().Entry(graphView_->Periods().SelectedIndex()).start;
    }
    if (RunOwnItemDialog(store_, -1, true, this, periodStart).accepted) OwnItemsFollowUp();
}

void MainWindow::OwnItemsFollowUp() {
    if (!store_.IsDatabaseOpen()) return;
    BroadcastToViews(ViewMessage::OwnItemsChanged);
    UpdateCommands();
}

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
    SetReserve(*chosen);
}

void MainWindow::ExportTableCommand() {
    const bool detail = detailView_ && active_ == detailView_;
    const QString name = detail ? QStringLiteral("Brisvale-rozpis.csv") : QStringLiteral("Brisvale-tabulka.csv");
    const std::optional<QString> path = chooseFile_(QStringLiteral("Export tabulky"), QDir::home().filePath(name),
                                                    QStringLiteral("Soubory CSV (*.csv);;Všechny soubory (*)"));
    if (!path || path->isEmpty()) return;
    std::string bytes;
    {
        WaitCursor wait;
        bytes = detail ? detailView_->DocumentListCsvText() : graphView_->PeriodTableCsvText();
    }
    const QString reason = SaveWholeFile(*path, QByteArray::fromStdString(bytes));
    if (!reason.isEmpty()) store_.Ui().ShowMessage(SaveFailedMessage(*path, reason).toStdString(), MessageIcon::Stop);
}

QString MainWindow::GraphPageHeadingNow() const {
    return GraphPageHeadingText(
        {QString::fromStdString(AgendaCompanyName(agendaFolder_)), settingsBar_->PeriodKindBox()->currentText(),
         settingsBar_->ReferenceDate().toString(QStringLiteral("dd.MM.yyyy")), store_.Coefficient()});
}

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
    if (!reason.isEmpty()) store_.Ui().ShowMessage(SaveFailedMessage(*path, reason).toStdString(), MessageIcon::Stop);
}

void MainWindow::PrintCommand() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Brisvale"));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Náhled tisku"));
    const QString heading = GraphPageHeadingNow();
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &heading](QPrinter* target) {
        QPainter painter(target);
        RenderGraphPage(painter, QRectF(painter.viewport()), *graphView_, heading);
    });
    preview.exec();
}

void MainWindow::SetReserve(Amount reserve) {
    reserve_ = reserve.IsValid() ? reserve : Amount::FromTenThousandths(0);
    graphView_->SetReserve(reserve_);
    UpdateReserveStatus();
}

void MainWindow::UpdateReserveStatus() {
    if (!reserveLabel_) return;
    ReserveStatus status;
    if (store_.IsDatabaseOpen()) {
        const QDate now = QDate::currentDate();
        status = CheckReserve(store_.GetDatabase(), store_.Ui(), store_.Catalogue(), reserve_,
                              Date::FromYmd(now.year(), now.month(), now.day()));
    }
    const QString text = QString::fromStdString(ReserveStatusText(status));
    reserveLabel_->setText(text);
    // An empty pane would still show its frame.
    reserveLabel_->setVisible(!text.isEmpty());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QSettings profile;
    profile.setValue(kBarsKey, saveState());
    profile.setValue(kStatusBarKey, statusBar()->isVisible());
    QMainWindow::closeEvent(event);
}

}  // namespace brisvale
