// The graph view, where the program starts and the user spends the day: the
// period table (one row per shown series, one column per period), the two
// arrow buttons and the period boxes above it, and the line chart of the
// same series below it. It reads the period kind and the reference date
// from the settings bar, writes the date back when the arrows slide the
// periods, and refreshes itself on the main window's notifications.
#pragma once

#include <QFont>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "common/Amount.h"
#include "common/Date.h"
#include "common/ui/View.h"
#include "graph/ChartGeometry.h"
#include "graph/PeriodModel.h"
#include "graph/PeriodTable.h"
#include "graph/SeriesValues.h"

class QMenu;

namespace brisvale {

class Database;
class PeriodTableModel;
class SeriesCatalogue;
class PeriodTableWidget;
class SettingsBar;
class DataStore;
class IconButton;
struct SharedResources;

class GraphView : public View {
    Q_OBJECT
public:
    // The view over store's catalogue and database. resources and
    // settingsBar belong to the main window and must outlive the view. The
    // view shows nothing until OnInitialUpdate (or its first showing).
    GraphView(DataStore& store, const SharedResources& resources, SettingsBar& settingsBar, QWidget* parent = nullptr);
    ~GraphView() override;

    // Creation, once: the arrow icons, the table cut to whole rows, the rows
    // of the shown series, the columns of the settings bar's period kind and
    // every value. Later calls do nothing; the first showing calls it when
    // the main window has not.
    void OnInitialUpdate() override;

    // DataReloaded: every cell, a new scale and the chart (the rows are
    // filled again first when an import changed which series they stand
    // for). OwnItemsChanged: the rows fed by own items, then the scale and
    // the chart when there was such a row. CoefficientChanged: the first row
    // of the free money with the coefficient, and the chart. Every refresh
    // writes its cells with two decimals and reads only what it rewrites.
    // Hidden views refresh too; before creation the messages are ignored.
    void OnViewMessage(ViewMessage message) override;

    // "Zobrazené údaje", "Parametry zobrazení" and "Detailní rozpis"; the
    // last is enabled only while something takes the hand-over
    // (DetailRequested is connected).
    bool HandlesCommand(Command id) const override;
    bool CommandEnabled(Command id) const override;
    void RunCommand(Command id) override;

    // Hands the selected period (period 0 when the selection lies beyond the
    // last column) and the series of the selected table row (-1 without
    // one) to whoever shows the details, through DetailRequested. Does
    // nothing while the signal is not connected or before creation.
    void ShowSelectedPeriodDetail();

    // Selects period index (also one beyond the last column, which then
    // highlights no box) and repaints the boxes of the old and the new one.
    void SelectPeriod(int index);
    // The left and right arrows: the selection moves one column, or at an
    // edge the periods slide by one period and the settings bar's date
    // follows.
    void PreviousPeriod();
    void NextPeriod();

    // Repaints the table and the chart after a series' colour, line style or
    // width changed elsewhere (the legend); the scale stays.
    void RedrawSeries();

    // Whether the table's rows are named by the series' full names instead
    // of their codes; the code column widens to the longest name shown.
    void SetShowSeriesNames(bool names);
    bool ShowsSeriesNames() const;

    // The first day of the selected period, or nullopt before creation or
    // while the selection lies beyond the columns.
    std::optional<Date> SelectedPeriodStart() const;

    // The reserve (0: none; a negative one is an overdraft limit). The cells of the financial means and the free
    // money (types 8, 9 and 10) whose value is below it get the warning
    // fill, and the chart draws it as a dashed line with a label while it
    // lies inside the scale.
    void SetReserve(Amount reserve);
    Amount Reserve() const { return reserve_; }
    // The height in view pixels at which the reserve line is drawn, or
    // nullopt while there is none (no reserve, or outside the scale).
    std::optional<int> ReserveLineY() const;

    // The tooltip of a table cell: for a week or a month column of a balance
    // series (IsBalanceType) the lowest day value of the period and its
    // first day (LowestPointText); empty for a day column, the code column,
    // another series and a cell outside the table.
    QString CellToolTip(int row, int column);

    // The tooltip of a point of the chart (view coordinates): the series
    // whose line passes nearest within a few pixels, named by code and
    // caption, with the day under the point and the series' value there
    // (ChartReadingText); empty elsewhere. Reads only what the last refresh
    // read.
    QString ChartToolTip(const QPoint& pos) const;

    // The shown rows as "Export tabulky..." writes them (PeriodTableCsv):
    // the periods' labels, then per row its code and the values in two
    // decimals, as brisvale-cli table --csv gives them for those series.
    // The values are the ones on screen; nothing is read.
    std::string PeriodTableCsvText() const;

    // What the view shows now, for the main window and for inspection.
    const PeriodModel& Periods() const { return periods_; }
    const ViewLayout& CurrentLayout() const { return layout_; }
    const ChartScale& Scale() const { return scale_; }
    const PeriodTable& TableData() const { return periodTable_; }
    // The catalogue the rows' series indexes point into.
    const SeriesCatalogue& Catalogue() const;
    PeriodTableWidget* Table() const { return table_; }
    IconButton* PreviousButton() const { return previous_; }
    IconButton* NextButton() const { return next_; }

signals:
    // The user asked for the documents behind a period (from .. to, both
    // days included) and a series (-1 for none): the detail view's business.
    void DetailRequested(const brisvale::Date& from, const brisvale::Date& to, int seriesIndex);
    // The coefficient was changed from the view's own series dialog.
    void CoefficientChanged();
    // The user asked for a new own item from the table's menu.
    void NewOwnItemRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Tells the table which period's cells to mark: the selected one, or
    // none when the selection lies beyond the columns.
    void MarkSelectedPeriod();
    // The code column's width: fixed for codes, the longest name for names.
    int CodeColumnWidth() const;
    // The table's menu asked for from the keyboard (the Menu key,
    // Shift+F10): over the selected cell, for the selected row.
    void ShowKeyboardContextMenu();
    // Left, Right and Enter, wherever in the view the focus is; true when
    // the key was one of them and is used up.
    bool HandleKey(const QKeyEvent& key);

    // The rows: one per shown series, in catalogue order.
    void FillRows();
    // The store's database, or nullptr while it is not open.
    Database* OpenDatabase();

    // Lays out the periods from the settings bar (false when it has no
    // kind selected or the date cannot be laid out).
    bool LayOutModel();
    // On a new reference date: the periods, every value, the scale, the
    // chart and the boxes.
    void LayOutPeriods();
    // On a new period kind: the periods, the columns, the layout, every
    // value and the scale, then the whole view.
    void SetUpColumns();
    // Places table, buttons, boxes and chart for the client size.
    void ApplyLayout();
    // Reads the cells a refresh is about, then shows them, the scale and
    // the chart as the plan requires.
    void Refresh(CellRefresh refresh);
    void ShowRefresh(const RefreshPlan& plan);
    // Writes the reference date into the settings bar and lays out again.
    void FollowSlide(int previousSelection, const std::optional<Date>& reference);

    // The display parameters of the selected row's series.
    void EditSeriesOfSelectedRow();
    void ChooseShownSeries();
    void ShowContextMenu(const QPoint& globalPos, bool seriesChosen);

    // The period under a point of the chart or the boxes, or -1.
    int PeriodAt(const QPoint& pos) const;
    bool DetailHandOverConnected() const;

    QRect BoxRect(int index) const;
    QRect ChartRect() const;
    void UpdateBox(int index);
    void UpdateChart();

    ChartGeometry Geometry() const;
    // The scale for the range the last refresh read, with as many steps as
    // the chart's height has room for.
    ChartScale ScaleForChart() const;
    void PaintBackground(QPainter& painter);
    void PaintBox(QPainter& painter, int index);
    // The view's font, made smaller when label would not fit into room pixels.
    QFont LabelFont(const QString& label, int room) const;
    const QPixmap& SidePictureForScreen();

    DataStore& store_;
    const SharedResources& resources_;
    SettingsBar& settingsBar_;

    // What the table and the chart show, read once per refresh.
    PeriodTable periodTable_;
    PeriodTableModel* model_ = nullptr;
    PeriodTableWidget* table_ = nullptr;
    IconButton* previous_ = nullptr;
    IconButton* next_ = nullptr;

    // Where the form puts the table and the buttons, in pixels; the table's
    // height becomes a whole number of rows at creation.
    QRect formTable_;
    int formButtonTop_ = 0;

    PeriodModel periods_;
    ViewLayout layout_;
    ChartScale scale_;
    QPen gridPen_;
    QPixmap sidePicture_;
    Amount reserve_;
    bool created_ = false;
};

}  // namespace brisvale
