/*
 * Runs the graph view: a table of periods with the chart of the same periods beneath it. The
 * settings bar supplies the kind of period and the reference date, periods_ turns them into
 * entries, the model fills periodTable_ for them, and the chart is painted from that table.
 * Layout, scale and periods are shared state: ApplyLayout must run before the scale is computed,
 * and both before Geometry is of use. Until OnInitialUpdate has set created_, events and messages
 * change no layout and read no values. Mouse, keyboard and commands all meet in SelectPeriod,
 * FollowSlide and RunCommand.
 */
#include "graph/ui/GraphView.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "common/Error.h"
#include "common/ui/Command.h"
#include "common/ui/FormSizes.h"
#include "common/ui/IconButton.h"
#include "common/ui/SettingsBar.h"
#include "common/ui/SharedResources.h"
#include "graph/ChartReadout.h"
#include "graph/CsvExport.h"
#include "graph/LowestPoint.h"
#include "graph/ui/ChartPainter.h"
#include "graph/ui/GraphResources.h"
#include "graph/ui/PeriodTableModel.h"
#include "graph/ui/PeriodTableWidget.h"
#include "series/ui/Colours.h"
#include "series/ui/SeriesParamsDialog.h"
#include "series/ui/ShownSeriesDialog.h"
#include "store/DataStore.h"

namespace brisvale {

namespace {

// The colours of the view and its chart.
const QColor kChartFill = ToQColor(0xFFFFFF);
const QColor kViewBackground = ToQColor(0x6293CB);
const QColor kGridLine = ToQColor(0xE0E0E0);
const QColor kBoxLabel = ToQColor(0xFFFFFF);
const QColor kOutline = ToQColor(0x000000);

// The form in characters across and lines down of the view's font, so that
// it grows with the font and the screen's scaling: the table and the two
// arrow buttons above it. The table's width is its first one; the layout
// then gives it the view's.
constexpr FormPlace kTablePlace{1.5, 2.5, 87.25, 11.25};
constexpr FormPlace kPreviousPlace{1.5, 0.625, 5, 1.875};
constexpr FormPlace kNextPlace{6.25, 0.625, 5, 1.875};
constexpr int kArrowIconSize = 20;
// How far from a line the pointer may be for the chart's tooltip to read it.
constexpr int kToolTipReach = 8;
// The smallest size a period label shrinks to in a narrow box.
constexpr qreal kSmallestLabelPoints = 6.5;

const char kShownSeriesText[] = "&Zobrazené údaje";
const char kSeriesParamsText[] = "&Parametry zobrazení";
const char kDetailText[] = "&Detailní rozpis";
const char kNewOwnItemText[] = "&Nový výdaj/příjem...";
// The code column's width while it shows codes, and the most of the
// table's width it takes with names.
constexpr int kCodeColumnWidth = 75;
constexpr double kWidestNameShare = 0.45;

QRect ToQRect(const PixelRect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}

// A reserve of 0 warns of nothing; a negative one is an overdraft limit.
bool IsReserveSet(const Amount& reserve) {
    return reserve.IsValid() && reserve.value != 0;
}

// The outline of a rectangle whose right and bottom edges lie outside it,
// one pixel wide, with the painter's pen.
void DrawOutline(QPainter& painter, int left, int top, int right, int bottom) {
    if (right - left < 1 || bottom - top < 1) return;
    // drawRect with a pen one pixel wide covers one pixel more than the rectangle's width and
    // height, hence the subtraction: edges 10 and 20 give a width of 9, and the outline fills the
    // columns 10 to 19.
    painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

}  // namespace

// Only builds and connects the controls. Rows, columns and values wait for OnInitialUpdate, which
// is why the handlers of the settings bar test created_ first.
GraphView::GraphView(DataStore& store, const SharedResources& resources, SettingsBar& settingsBar, QWidget* parent)
    : View(parent), store_(store), resources_(resources), settingsBar_(settingsBar) {
    setObjectName(QStringLiteral("GraphView"));
    setFocusPolicy(Qt::StrongFocus);

    // Kept as the form's own rectangle. ApplyLayout starts from it every time rather than from the
    // table's current geometry, so repeated layouts do not add up.
    formTable_ = FormRect(*this, kTablePlace);

    model_ = new PeriodTableModel(periodTable_, store_.Catalogue(), this);
    table_ = new PeriodTableWidget(*model_, this);
    table_->setObjectName(QStringLiteral("PeriodTable"));
    table_->setGeometry(formTable_);

    previous_ = new IconButton(this);
    previous_->setObjectName(QStringLiteral("PreviousPeriod"));
    previous_->setGeometry(FormRect(*this, kPreviousPlace));
    next_ = new IconButton(this);
    next_->setObjectName(QStringLiteral("NextPeriod"));
    next_->setGeometry(FormRect(*this, kNextPlace));
    // Remembered before ApplyLayout moves the buttons, for the same reason as formTable_.
    formButtonTop_ = previous_->y();
    previous_->setAccessibleName(QStringLiteral("Předchozí období"));
    previous_->setToolTip(QStringLiteral("Předchozí období (šipka vlevo)"));
    next_->setAccessibleName(QStringLiteral("Následující období"));
    next_->setToolTip(QStringLiteral("Následující období (šipka vpravo)"));
    table_->setAccessibleName(QStringLiteral("Tabulka období"));
    for (IconButton* button : {previous_, next_}) {
        // The keyboard stays with the view and its table, where the arrows work.
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
    }
    // Both are watched because Qt splits the events of a scroll area: keys arrive at the table,
    // while tooltips and the size of the client area belong to its viewport.
    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);

    gridPen_ = QPen(kGridLine, 1, Qt::DotLine);

    connect(previous_, &QAbstractButton::clicked, this, &GraphView::PreviousPeriod);
    connect(next_, &QAbstractButton::clicked, this, &GraphView::NextPeriod);
    // A new kind of period goes through the whole column layout; a new date, below, only lays out
    // the periods again within the existing columns.
    connect(&settingsBar_, &SettingsBar::PeriodKindChanged, this, [this] {
        if (created_) SetUpColumns();
    });
    connect(&settingsBar_, &SettingsBar::ReferenceDateChanged, this, [this] {
        if (created_) LayOutPeriods();
    });
    connect(table_, &PeriodTableWidget::Clicked, this, [this](QPoint pos) {
        // The boxes are in the view's coordinates, so the table's left edge is added to the
        // clicked position. A negative result means the click hit no period column, and the
        // selection stays.
        const int period = PeriodAtColumn(layout_.boxes, pos.x() + table_->x());
        if (period >= 0) SelectPeriod(period);
    });
    connect(table_, &PeriodTableWidget::RightClicked, this, [this](QPoint pos, QPoint globalPos, bool onRow) {
        const int period = PeriodAtColumn(layout_.boxes, pos.x() + table_->x());
        if (period >= 0) SelectPeriod(period);
        ShowContextMenu(globalPos, onRow);
    });
    connect(table_, &PeriodTableWidget::DoubleClicked, this, [this](QPoint pos, int row) {
        const int period = PeriodAtColumn(layout_.boxes, pos.x() + table_->x());
        if (period >= 0) {
            SelectPeriod(period);
            ShowSelectedPeriodDetail();
        } else if (row >= 0) {
            RunCommand(Command::SeriesParams);
        }
    });
}

GraphView::~GraphView() = default;

// Runs its work once, though showEvent calls it at every showing. The flag is set first because
// FillRows and the event filter consult it during the calls below.
void GraphView::OnInitialUpdate() {
    if (created_) return;
    created_ = true;

    previous_->SetIcon(PeriodArrowIcon(PeriodArrow::Previous), kArrowIconSize, kArrowIconSize);
    previous_->SetFlat(true);
    next_->SetIcon(PeriodArrowIcon(PeriodArrow::Next), kArrowIconSize, kArrowIconSize);
    next_->SetFlat(true);

    // A whole number of rows, so that no half row shows at the bottom.
    const int rowHeight = table_->RowHeight();
    const int clientHeight = table_->height() - 2 * table_->frameWidth();
    // The part of a row left over at the bottom is cut off the table: with rows of 20 pixels and a
    // client height of 175, 15 are left and the table becomes 15 lower. A table with room for no
    // more than one row keeps its height.
    const int rest = rowHeight > 0 && clientHeight > rowHeight ? (clientHeight - rowHeight) % rowHeight : 0;
    if (rest != 0) formTable_.setHeight(formTable_.height() - rest);
    table_->resize(table_->width(), formTable_.height());

    FillRows();
    SetUpColumns();
}

// A message that comes before the first showing can be dropped, because SetUpColumns then reads
// all values anyway.
void GraphView::OnViewMessage(ViewMessage message) {
    if (!created_) return;
    switch (message) {
        case ViewMessage::DataReloaded:
            // An import rebuilds the account series, and with them the
            // indexes the rows carry.
            if (periodTable_.RowsOutOfDate(store_.Catalogue())) FillRows();
            // Comes after the rows are filled again, so that the values are read for the series
            // the rows now stand for.
            Refresh(CellRefresh::AllValues);
            break;
        case ViewMessage::OwnItemsChanged: Refresh(CellRefresh::OwnItems); break;
        case ViewMessage::CoefficientChanged: Refresh(CellRefresh::Coefficient); break;
    }
}

bool GraphView::HandlesCommand(Command id) const {
    return id == Command::ShownSeries || id == Command::SeriesParams || id == Command::DetailView;
}

bool GraphView::CommandEnabled(Command id) const {
    // Showing the detail is left to whoever listens to DetailRequested; with no listener the
    // command is disabled rather than doing nothing.
    if (id == Command::DetailView) return DetailHandOverConnected();
    return HandlesCommand(id);
}

void GraphView::RunCommand(Command id) {
    switch (id) {
        case Command::ShownSeries: ChooseShownSeries(); break;
        case Command::SeriesParams: EditSeriesOfSelectedRow(); break;
        case Command::DetailView: ShowSelectedPeriodDetail(); break;
        default: break;
    }
}

// Redraws from the values already held; nothing is read again and the scale stays.
void GraphView::RedrawSeries() {
    table_->viewport()->update();
    UpdateChart();
}

void GraphView::ShowSelectedPeriodDetail() {
    if (!created_ || !DetailHandOverConnected() || periods_.Count() == 0) return;
    // After sliding, the selected period may lie outside the visible ones. The first visible
    // period is then selected, so that the detail shown matches a marked box.
    if (!periods_.SelectionVisible()) SelectPeriod(0);
    const PeriodEntry& period = periods_.Entry(periods_.SelectedIndex());
    const int row = table_->SelectedRow();
    // The series index is -1 when no row is selected; the period is handed over all the same.
    emit DetailRequested(period.start, period.end, row >= 0 ? table_->SeriesIndexOfRow(row) : -1);
}

void GraphView::SelectPeriod(int index) {
    // Select returns the index selected until now. Both boxes need a repaint, since PaintBox takes
    // its fill from the current selection; UpdateBox ignores an index that has no box.
    const int previous = periods_.Select(index);
    UpdateBox(previous);
    UpdateBox(index);
    MarkSelectedPeriod();
}

void GraphView::MarkSelectedPeriod() {
    // -1 takes the mark off the table when the selected period is not among those shown.
    table_->SetSelectedPeriod(periods_.SelectionVisible() ? periods_.SelectedIndex() : -1);
}

void GraphView::PreviousPeriod() {
    // Read before the step, because Previous() already moves the selection and the old box must
    // still be found for its repaint.
    const int before = periods_.SelectedIndex();
    FollowSlide(before, periods_.Previous());
}

void GraphView::NextPeriod() {
    const int before = periods_.SelectedIndex();
    FollowSlide(before, periods_.Next());
}

// Finishes a step to the neighbouring period. Without a reference date the selection moved among
// the visible periods and only two boxes change; with one, the periods themselves slide to that
// date.
void GraphView::FollowSlide(int previousSelection, const std::optional<Date>& reference) {
    if (!reference) {
        UpdateBox(previousSelection);
        UpdateBox(periods_.SelectedIndex());
        MarkSelectedPeriod();
        return;
    }
    const QDate date(reference->Year(), reference->Month(), reference->Day());
    // Compared before the date is set, since afterwards the two would be equal and nothing would
    // tell whether the picker had anything to announce.
    const bool changes = settingsBar_.ReferenceDate() != date;
    // The date picker tells the view of its new date, which lays the periods
    // out again; a date it refuses leaves the periods at its own.
    settingsBar_.SetReferenceDate(date);
    // Lays out here only when the picker's signal has not done it: the date was the same already,
    // or the picker kept another one. Without the test an accepted change would read all values
    // twice.
    if (!changes || settingsBar_.ReferenceDate() != date) LayOutPeriods();
}

// ---------------------------------------------------------------- rows and values

void GraphView::FillRows() {
    model_->FillRows();
    // In names mode the first column is as wide as its longest name, so new rows can move every
    // column.
    if (created_ && model_->ShowsNames()) ApplyLayout();
}

// Null while no data file is open; Refresh and ChooseShownSeries hand the pointer on to the model
// as it is.
Database* GraphView::OpenDatabase() {
    return store_.DatabaseFile().IsOpen() ? &store_.GetDatabase() : nullptr;
}

// Brings periods, model and selection mark in line with the settings bar. Returns false when no
// kind is chosen or the periods cannot be laid out, and the callers then skip their layout and
// refresh.
bool GraphView::LayOutModel() {
    const int kind = settingsBar_.PeriodKind();
    if (kind < 0) return false;
    const QDate date = settingsBar_.ReferenceDate();
    if (!periods_.Layout(PeriodKindFromItemData(kind), Date::FromYmd(date.year(), date.month(), date.day()))) {
        return false;
    }
    model_->SetPeriods(periods_.Entries());
    MarkSelectedPeriod();
    return true;
}

void GraphView::LayOutPeriods() {
    if (!LayOutModel()) return;
    Refresh(CellRefresh::AllValues);
    // Refresh repaints rows and chart but not the boxes, whose labels come from the period entries
    // and may all have changed.
    for (int i = 0; i < periods_.Count(); ++i) UpdateBox(i);
}

void GraphView::SetUpColumns() {
    setFocus();
    if (!LayOutModel()) return;
    // Keeps the steps between the new columns and their new values off the screen; the update at
    // the end shows the result in one go. The periods must already be laid out, because
    // ApplyLayout counts them, and the layout must precede Refresh, whose scale depends on the
    // chart's height.
    setUpdatesEnabled(false);
    ApplyLayout();
    Refresh(CellRefresh::AllValues);
    setUpdatesEnabled(true);
    update();
}

// Places everything anew from the form's measures, the view's size and the number of periods. It
// can be called at any time after creation and as often as needed, since it does not build on the
// previous layout.
void GraphView::ApplyLayout() {
    ViewLayoutInput input;
    input.clientWidth = width();
    input.clientHeight = height();
    input.tableLeft = formTable_.x();
    input.tableTop = formTable_.y();
    input.tableHeight = formTable_.height();
    input.buttonTop = formButtonTop_;
    input.periodCount = periods_.Count();
    input.codeColumnWidth = CodeColumnWidth();
    const QScrollBar* bar = table_->verticalScrollBar();
    // The width the columns cannot use: the frame on both sides and the scroll bar if it is there,
    // so a frame of 1 and a bar of 16 give 18. isVisibleTo asks about the bar within the table, so
    // the answer also holds while the view itself is hidden.
    input.tableClientInset = 2 * table_->frameWidth() + (bar->isVisibleTo(table_) ? bar->width() : 0);
    input.dateStripHeight = DateStripHeight(resources_.chartFont);
    // layout_ must be replaced before ScaleForChart, which reads the chart's height from it.
    layout_ = ComputeViewLayout(input);
    // A higher or lower chart has room for more or fewer steps.
    scale_ = ScaleForChart();

    // A new size also resizes the viewport, which brings the event filter back into ApplyLayout.
    // That nested run takes its table measures from formTable_ again, not from the rectangle set
    // here.
    table_->setGeometry(ToQRect(layout_.table));
    const int columns = table_->columnCount();
    table_->setColumnWidth(0, layout_.firstColumnWidth);
    for (int column = 1; column < columns; ++column) {
        table_->setColumnWidth(column, column == columns - 1 ? layout_.lastColumnWidth : layout_.periodColumnWidth);
    }
    previous_->setGeometry(ToQRect(layout_.previousButton));
    next_->setGeometry(ToQRect(layout_.nextButton));
    update();
}

void GraphView::Refresh(CellRefresh refresh) {
    ShowRefresh(model_->Refresh(refresh, OpenDatabase(), store_.Ui()));
}

// Repaints what the model's plan names. A new scale is computed before the chart is scheduled, as
// values drawn on the old one would land on the wrong rows of pixels.
void GraphView::ShowRefresh(const RefreshPlan& plan) {
    for (int row : plan.rows) table_->RedrawRow(row);
    if (plan.newScale) scale_ = ScaleForChart();
    // The chart follows every refresh; only some of them move the scale.
    if (plan.newScale || !plan.rows.empty()) UpdateChart();
}

void GraphView::SetReserve(Amount reserve) {
    // An invalid reserve is stored as 0, which IsReserveSet treats as no reserve.
    reserve_ = reserve.IsValid() ? reserve : Amount::FromTenThousandths(0);
    model_->SetReserve(reserve_);
    if (!created_) return;
    // The scale does not change with the reserve; a reserve outside it simply has no line.
    UpdateChart();
}

// Gives the pixel row of the reserve line, or nothing when there is no view yet, no reserve or no
// place for it on the scale. On a scale from 0 to 50 000 a reserve of -10 000 has no line, while
// one of exactly 0 or 50 000 would pass the range test, though 0 already counts as unset.
std::optional<int> GraphView::ReserveLineY() const {
    if (!created_ || !IsReserveSet(reserve_) || reserve_.value < scale_.min.value ||
        reserve_.value > scale_.max.value) {
        return std::nullopt;
    }
    return Geometry().Y(reserve_);
}

// Tells the lowest point of a balance within one period. An empty text means no tooltip: for daily
// periods, the code column, cells outside the table and series that are not balances.
QString GraphView::CellToolTip(int row, int column) {
    if (!created_ || !store_.DatabaseFile().IsOpen() || periods_.Kind() == PeriodKind::Daily) return {};
    if (row < 0 || row >= table_->rowCount() || column < 1 || column > periods_.Count()) return {};
    const int index = table_->SeriesIndexOfRow(row);
    const SeriesCatalogue& catalogue = store_.Catalogue();
    // The row's index is checked against the catalogue before use, as it may be -1 or no longer
    // fit a catalogue that has changed.
    if (index < 0 || index >= catalogue.Count() || !IsBalanceType(catalogue.At(index).type)) return {};
    // Unlike painting, this goes to the database, hence the test for an open file at the top.
    const std::vector<LowestPoint> lowest =
        periodTable_.LowestPoints(row, store_.GetDatabase(), store_.Ui(), catalogue);
    // Column 0 holds the codes, so column 3 stands for period 2.
    const auto period = static_cast<std::size_t>(column - 1);
    return period < lowest.size() ? QString::fromStdString(LowestPointText(lowest[period])) : QString();
}

// Reads the chart from the values already held, so it needs no open file. Nothing within
// kToolTipReach gives an empty text, which hides the tip.
QString GraphView::ChartToolTip(const QPoint& pos) const {
    if (!created_) return {};
    const std::optional<ChartReading> reading =
        ReadChartAt(Geometry(), periodTable_, store_.Catalogue(), pos.x(), pos.y(), kToolTipReach);
    if (!reading) return {};
    return QString::fromStdString(ChartReadingText(*reading, periodTable_, store_.Catalogue()));
}

const SeriesCatalogue& GraphView::Catalogue() const {
    return store_.Catalogue();
}

std::string GraphView::PeriodTableCsvText() const {
    return PeriodTableCsv(periodTable_, store_.Catalogue());
}

// ---------------------------------------------------------------- commands

void GraphView::EditSeriesOfSelectedRow() {
    const int row = table_->SelectedRow();
    const int index = row >= 0 ? table_->SeriesIndexOfRow(row) : -1;
    const EditSeriesResult result = brisvale::EditSelectedSeries(store_, index, this);
    // A dialog closed without acceptance or without a change leaves table and chart untouched.
    if (!result.accepted || !result.changed) return;
    if (result.coefficientChanged) Refresh(CellRefresh::Coefficient);
    // Needed even without a new coefficient: a change of the series' look alone triggers no
    // refresh, yet row and chart must show it.
    table_->RedrawRow(row);
    UpdateChart();
    // Sent last, when this view already shows the new values.
    if (result.coefficientChanged) emit CoefficientChanged();
}

void GraphView::ChooseShownSeries() {
    if (!ShowShownSeriesDialog(store_, this)) return;
    ShowRefresh(model_->RefreshShownSeries(OpenDatabase(), store_.Ui()));
    // Other rows may bring a longer or shorter longest name, and the first column follows it.
    if (model_->ShowsNames()) ApplyLayout();
    update();
}

// Used for the mouse and the keyboard alike; seriesChosen says whether the menu was opened on a
// series, without which its settings cannot be edited.
void GraphView::ShowContextMenu(const QPoint& globalPos, bool seriesChosen) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("GraphItem"));
    QAction* detail = menu.addAction(QString::fromUtf8(kDetailText));
    detail->setEnabled(CommandEnabled(Command::DetailView));
    QAction* newItem = menu.addAction(QString::fromUtf8(kNewOwnItemText));
    menu.addSeparator();
    QAction* shown = menu.addAction(QString::fromUtf8(kShownSeriesText));
    QAction* params = menu.addAction(QString::fromUtf8(kSeriesParamsText));
    params->setEnabled(seriesChosen);
    // exec waits until the menu closes and returns null when it is dismissed, which matches none
    // of the actions below.
    const QAction* chosen = menu.exec(globalPos);
    if (chosen == detail) RunCommand(Command::DetailView);
    if (chosen == newItem) emit NewOwnItemRequested();
    if (chosen == shown) RunCommand(Command::ShownSeries);
    if (chosen == params) RunCommand(Command::SeriesParams);
}

void GraphView::SetShowSeriesNames(bool names) {
    // Setting the same mode again would cost a full layout for nothing.
    if (names == model_->ShowsNames()) return;
    model_->SetShowNames(names);
    if (created_) ApplyLayout();
}

bool GraphView::ShowsSeriesNames() const {
    return model_->ShowsNames();
}

std::optional<Date> GraphView::SelectedPeriodStart() const {
    if (!created_ || !periods_.SelectionVisible() || periods_.Count() == 0) return std::nullopt;
    return periods_.Entry(periods_.SelectedIndex()).start;
}

int GraphView::CodeColumnWidth() const {
    if (!model_->ShowsNames()) return kCodeColumnWidth;
    const QFontMetrics metrics(table_->font());
    int widest = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(model_->RowName(row)));
    }
    // The text starts 7 pixels in and needs a little air at its end.
    const int wanted = widest + 16;
    // Between 75 pixels and 45 % of the view. In a view 800 wide the limit is 360: a longest name
    // of 200 gives 216, one of 400 gives 360. In a view 150 wide the share would be 67, below the
    // minimum, so the inner max raises it to 75 and keeps the bounds in order for std::clamp.
    return std::clamp(wanted, kCodeColumnWidth,
                      std::max(kCodeColumnWidth, static_cast<int>(width() * kWidestNameShare)));
}

bool GraphView::DetailHandOverConnected() const {
    // Looked up once, as the signal's meta method is the same for all views.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&GraphView::DetailRequested);
    return isSignalConnected(signal);
}

// ---------------------------------------------------------------- events

bool GraphView::HandleKey(const QKeyEvent& key) {
    if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
    if (key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && (key.modifiers() & Qt::ShiftModifier) != 0)) {
        ShowKeyboardContextMenu();
        return true;
    }
    switch (key.key()) {
        case Qt::Key_Left: PreviousPeriod(); return true;
        case Qt::Key_Right: NextPeriod(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: ShowSelectedPeriodDetail(); return true;
        default: return false;
    }
}

namespace {

// The keys the view takes before anything else: no shortcut of the main
// window may claim them while the view has the keyboard.
bool IsViewKey(const QKeyEvent& key) {
    if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
    return key.key() == Qt::Key_Left || key.key() == Qt::Key_Right || key.key() == Qt::Key_Return ||
           key.key() == Qt::Key_Enter;
}

}  // namespace

bool GraphView::event(QEvent* event) {
    // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead of
    // running a shortcut bound to it.
    if (event->type() == QEvent::ShortcutOverride && IsViewKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ChartToolTip(help->pos());
        if (tip.isEmpty()) {
            // An empty text must hide the tip explicitly, or the one from the previous position
            // would linger.
            QToolTip::hideText();
        } else {
            // The tip stays while the pointer keeps to the same day's column.
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return View::event(event);
}

bool GraphView::eventFilter(QObject* watched, QEvent* event) {
    // The table's client area narrows or widens when its scroll bar comes or
    // goes, a turn of the event loop after the rows changed; the last column
    // must end at the new edge, not under the scroll bar.
    if (watched == table_->viewport() && event->type() == QEvent::Resize && created_) ApplyLayout();
    // Answered here in full, so the table does not show a tooltip of its own. The help position is
    // in the viewport's coordinates, as rowAt and columnAt expect.
    if (event->type() == QEvent::ToolTip && watched == table_->viewport()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int row = table_->rowAt(help->pos().y());
        const int column = table_->columnAt(help->pos().x());
        // The code column names its series in full; the value cells of a
        // balance tell their period's lowest point.
        const QString tip =
            column == 0 ? model_->index(row, 0).data(Qt::ToolTipRole).toString() : CellToolTip(row, column);
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, table_->viewport());
        }
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride && IsViewKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // Taken before the table sees the key; otherwise the arrows would move within the table
    // instead of from period to period.
    if (event->type() == QEvent::KeyPress && HandleKey(*static_cast<QKeyEvent*>(event))) return true;
    return View::eventFilter(watched, event);
}

void GraphView::keyPressEvent(QKeyEvent* event) {
    if (HandleKey(*event)) return;
    View::keyPressEvent(event);
}

void GraphView::showEvent(QShowEvent* event) {
    View::showEvent(event);
    OnInitialUpdate();
}

void GraphView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // Sizes given before the first showing are not lost: the first ApplyLayout reads the view's
    // current width and height.
    if (created_) ApplyLayout();
}

void GraphView::moveEvent(QMoveEvent* event) {
    View::moveEvent(event);
    update();
}

int GraphView::PeriodAt(const QPoint& pos) const {
    return HitTestPeriod(layout_.boxes, layout_.chart.bottom, pos.x(), pos.y());
}

void GraphView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int period = PeriodAt(event->position().toPoint());
        // A click beside the periods goes to the base class and leaves focus and selection as they
        // are.
        if (period >= 0) {
            setFocus(Qt::MouseFocusReason);
            SelectPeriod(period);
            event->accept();
            return;
        }
    }
    View::mousePressEvent(event);
}

void GraphView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int period = PeriodAt(event->position().toPoint());
        if (period >= 0) {
            // The detail is shown for the selected period, so the one under the pointer must be
            // selected first.
            SelectPeriod(period);
            ShowSelectedPeriodDetail();
            event->accept();
            return;
        }
    }
    View::mouseDoubleClickEvent(event);
}

void GraphView::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        ShowKeyboardContextMenu();
    } else {
        // Opened on the view itself and not on a table row, the menu has no series to edit.
        ShowContextMenu(event->globalPos(), false);
    }
    event->accept();
}

void GraphView::ShowKeyboardContextMenu() {
    const int row = table_->SelectedRow();
    // The selected period is counted from 0 and table columns from the codes, so period 2 is
    // column 3; with no period selected, -1 becomes column 0.
    QRect cell = table_->CellBounds(row, std::max(table_->SelectedPeriod() + 1, 0));
    // Without a selected row there may be no cell, and the menu then opens at the table's top left
    // corner.
    if (cell.isNull()) cell = QRect(table_->viewport()->rect().topLeft(), QSize(1, 1));
    ShowContextMenu(table_->viewport()->mapToGlobal(cell.center()), row >= 0);
}

// ---------------------------------------------------------------- painting

QRect GraphView::BoxRect(int index) const {
    if (index < 0 || index >= static_cast<int>(layout_.boxes.size())) return {};
    const PixelRect& box = layout_.boxes[static_cast<std::size_t>(index)];
    // One pixel wider than the box, so that its right border falls on the first column past it. A
    // box from 100 to 150 covers the columns 100 to 150, and a neighbour starting at 150 shares
    // that border instead of doubling it.
    return {box.left, box.top, box.Width() + 1, box.Height()};
}

QRect GraphView::ChartRect() const {
    return ToQRect(layout_.chart);
}

void GraphView::UpdateBox(int index) {
    const QRect box = BoxRect(index);
    if (!box.isEmpty()) update(box);
}

void GraphView::UpdateChart() {
    const QRect chart = ChartRect();
    if (!chart.isEmpty()) update(chart);
    // The dates follow the periods, which every refresh of all values may have moved.
    const QRect dates = ToQRect(layout_.dates);
    if (!dates.isEmpty()) update(dates);
}

// Built afresh at every call from the current layout, scale and days, so drawing, tooltip and
// reserve line agree on where a value lies.
ChartGeometry GraphView::Geometry() const {
    return ChartGeometry(layout_.chart, scale_, periods_.VisibleDays());
}

// The number of steps depends on the chart's height and the font, the range on the values. It must
// therefore be computed again after a new layout as well as after new data.
ChartScale GraphView::ScaleForChart() const {
    return ComputeScale(periodTable_.Range(),
                        ScaleIntervalsFor(layout_.chart.Height(), ScaleStepSpacing(resources_.chartFont)));
}

// Paints from the back to the front: background, boxes and grid, then the series, then the reserve
// line over them. Qt clips to the event's region, so refilling the chart does not wipe out series
// when the region misses it, and they can be skipped.
void GraphView::paintEvent(QPaintEvent* event) {
    if (!created_) return;
    QPainter painter(this);
    PaintBackground(painter);
    if (event->region().intersects(ChartRect())) {
        // Monthly days are too narrow for a square each.
        PaintChartSeries(painter, Geometry(), periodTable_, store_.Catalogue(), periods_.Kind() != PeriodKind::Monthly);
        if (const std::optional<int> y = ReserveLineY()) {
            PaintReserveLine(painter, layout_.chart, *y, reserve_, resources_.chartFont);
        }
    }
    if (event->region().intersects(ToQRect(layout_.dates))) {
        PaintChartDates(painter, Geometry(), layout_.dates, AxisDateLabels(periods_.Entries()), resources_.chartFont);
    }
}

void GraphView::PaintBackground(QPainter& painter) {
    const PixelRect& chart = layout_.chart;
    // Without periods there are no boxes, and the top of the buttons stands in for theirs.
    const int boxesTop = layout_.boxes.empty() ? layout_.previousButton.top : layout_.boxes.front().top;

    painter.fillRect(ChartRect(), kChartFill);
    painter.fillRect(ToQRect(layout_.dates), kChartFill);
    for (int i = 0; i < static_cast<int>(layout_.boxes.size()); ++i) PaintBox(painter, i);

    // The grid: a dotted line between the periods and at every step of the
    // scale, each step's value just above its line.
    PaintChartGrid(painter, Geometry(), scale_, layout_.boxes, gridPen_, resources_.chartFont);

    // Everything but the chart, its boxes and the table: the background
    // colour, with the side picture along the bottom of the left edge.
    painter.save();
    QRegion rest(rect());
    // Boxes, chart and date strip form one block that is already painted; leaving it out of the
    // clip keeps the background colour from covering it.
    rest -= QRect(chart.left, boxesTop, chart.Width(), layout_.dates.bottom - boxesTop);
    painter.setClipRegion(rest, Qt::IntersectClip);
    painter.fillRect(rect(), kViewBackground);
    // In a view lower than the picture the position turns negative and the picture loses its upper
    // part: at a height of 400 it starts at 400 - 553 = -153.
    painter.drawPixmap(QPoint(0, height() - kSidePictureSize.height()), SidePictureForScreen());
    painter.restore();

    painter.setPen(QPen(kOutline, 1));
    painter.setBrush(Qt::NoBrush);
    // The frames lie one pixel outside the block, on ground the background has just filled, so
    // they must come after it.
    DrawOutline(painter, chart.left - 1, chart.top - 1, chart.right + 1, layout_.dates.bottom + 1);
    DrawOutline(painter, chart.left - 1, boxesTop, chart.right + 1, chart.top - 1);
}

void GraphView::PaintBox(QPainter& painter, int index) {
    // Periods and boxes are renewed at different moments, the boxes only by ApplyLayout, so the
    // index must fit both.
    if (index < 0 || index >= periods_.Count() || index >= static_cast<int>(layout_.boxes.size())) return;
    const QRect box = BoxRect(index);
    if (box.width() < 1 || box.height() < 1) return;
    // The whole box is filled black and its inside then painted over, which leaves a border of one
    // pixel. A box of 2 pixels or less stays black.
    painter.fillRect(box, kOutline);
    const QBrush& fill = index == periods_.SelectedIndex() ? resources_.captionBrush : resources_.greyBrush;
    if (box.width() > 2 && box.height() > 2) painter.fillRect(box.adjusted(1, 1, -1, -1), fill);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    const QString label = QString::fromStdString(PeriodLabel(periods_.Entry(index)));
    painter.setFont(LabelFont(label, box.width() - 4));
    painter.setPen(kBoxLabel);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
    painter.restore();
}

// Shrinks the font in proportion to the room: a label 100 pixels wide at 10 points gets 8 points
// in a room of 80, and in a room of 50 the computed 5 is raised to 6.5. A font set in pixels has
// no point size of its own, so QFontInfo supplies one for the calculation.
QFont GraphView::LabelFont(const QString& label, int room) const {
    QFont labelFont = font();
    const int width = QFontMetrics(labelFont).horizontalAdvance(label);
    if (width <= room || room <= 0) return labelFont;
    // A narrow window gets the whole label in a smaller size rather than a
    // label cut at both ends; below a legible size it is cut after all.
    const qreal size = labelFont.pointSizeF() > 0 ? labelFont.pointSizeF() : QFontInfo(labelFont).pointSizeF();
    labelFont.setPointSizeF(std::max(kSmallestLabelPoints, size * room / width));
    return labelFont;
}

// Draws the picture once and keeps it, since it is needed at every repaint. It is drawn again only
// when the pixel ratio differs, as after a move to a screen with another scaling.
const QPixmap& GraphView::SidePictureForScreen() {
    const qreal ratio = devicePixelRatioF();
    if (sidePicture_.isNull() || !qFuzzyCompare(sidePicture_.devicePixelRatio(), ratio)) {
        sidePicture_ = SidePicture(ratio);
    }
    return sidePicture_;
}

}  // namespace brisvale
