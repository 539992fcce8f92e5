// The periods of the graph view: seven days, four weeks or four months laid
// out from a reference day, the selected period, and how the arrows move the
// selection and slide the window of periods. Calendar days only; where each
// period is drawn belongs to the view.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Date.h"

namespace brisvale {

enum class PeriodKind { Daily = 0, Weekly = 1, Monthly = 2 };

// The kind an item of the period combo box stands for: 0 daily, 1 weekly,
// anything else monthly.
PeriodKind PeriodKindFromItemData(int data);

// One period column. start is its first day, end its last day (the whole of
// that day belongs to the period).
struct PeriodEntry {
    PeriodKind kind = PeriodKind::Daily;
    Date start;
    Date end;

    friend bool operator==(const PeriodEntry&, const PeriodEntry&) = default;
};

// "%02i.%02i.%i" of the start day for a daily period; "%s - %s" with the
// start and the end day for a weekly or monthly one.
std::string PeriodLabel(const PeriodEntry& entry);

class PeriodModel {
public:
    // No periods and period 0 selected, as when the view is created.
    PeriodModel() = default;

    // How many periods a kind lays out: 7 daily, 4 weekly or monthly.
    static int CountFor(PeriodKind kind);

    // Replaces the periods with those of kind from the reference day:
    // daily from the day itself, weekly from the Monday of its week, monthly
    // from the 1st of its month. Every entry gets the kind. The selection is
    // kept as it is, even when it now lies beyond the last period. Returns
    // false, leaving the model unchanged, for an invalid reference or when a
    // period would run past 31 December 9999.
    bool Layout(PeriodKind kind, const Date& reference);

    // The number of periods of the last layout (0 before the first).
    int Count() const { return static_cast<int>(entries_.size()); }
    // The periods in column order.
    const std::vector<PeriodEntry>& Entries() const { return entries_; }
    // Precondition: 0 <= index < Count().
    const PeriodEntry& Entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    // The kind of the last layout (daily before the first).
    PeriodKind Kind() const { return kind_; }

    // The whole days from the first period's start to the last period's end,
    // both included (7, 28, or the days of four months); 0 before a layout.
    std::int32_t VisibleDays() const;

    // The selected index. It may lie outside 0 .. Count() − 1 after a change
    // to fewer periods; then no period counts as selected.
    int SelectedIndex() const { return selected_; }
    // Whether the selection names one of the periods.
    bool SelectionVisible() const { return selected_ >= 0 && selected_ < Count(); }
    // Stores index as the selection and returns the previous one, so the
    // view can repaint just the two boxes.
    int Select(int index);

    // The left arrow. Inside the window of periods the selection moves one
    // period left and nullopt is returned. At the first period (or with the
    // selection outside the window) period 0 is selected and the window
    // slides one period back from the first period's start: the model is laid
    // out again with its kind, and the new reference day is returned for the
    // view's date picker. nullopt before a layout, and when the window cannot
    // slide beyond the calendar (the selection is still set to 0).
    std::optional<Date> Previous();

    // The right arrow: as Previous, mirrored. At the last period (or with
    // the selection outside the window) the last period is selected and the
    // window slides one period forward.
    std::optional<Date> Next();

private:
    // Lays out again from the reference one period before (step −1) or
    // after (step 1) the first period's start; the new reference, or nullopt
    // when it falls outside the calendar.
    std::optional<Date> Slide(int step);

    PeriodKind kind_ = PeriodKind::Daily;
    std::vector<PeriodEntry> entries_;
    int selected_ = 0;
};

}  // namespace brisvale
