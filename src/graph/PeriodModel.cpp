/*
 * Lays out consecutive calendar periods from a reference day and moves a selection and the window
 * over them. Layout builds the entries, while Previous and Next first move the selection and, at
 * the edge, call Slide, which works out a new reference and goes through Layout again. The
 * periods, their kind and the selection are the shared state, and Layout leaves the selection
 * alone.
 */
#include "graph/PeriodModel.h"

namespace brisvale {

namespace {

constexpr int kDaysPerWeek = 7;

// The 1st of the month that is offset months after the month of day; an
// invalid date outside the calendar.
Date FirstOfMonth(const Date& day, int offset) {
    // Counts months from year 0, so a change of year needs no special case. December 2027 with
    // offset 1 gives 24336, which is year 2028 with remainder 0, so January 2028.
    const int months = day.Year() * 12 + (day.Month() - 1) + offset;
    return Date::FromYmd(months / 12, months % 12 + 1, 1);
}

}  // namespace

PeriodKind PeriodKindFromItemData(int data) {
    if (data == static_cast<int>(PeriodKind::Daily)) return PeriodKind::Daily;
    if (data == static_cast<int>(PeriodKind::Weekly)) return PeriodKind::Weekly;
    return PeriodKind::Monthly;
}

std::string PeriodLabel(const PeriodEntry& entry) {
    if (entry.kind == PeriodKind::Daily) return FormatDate(entry.start);
    return FormatDate(entry.start) + " - " + FormatDate(entry.end);
}

int PeriodModel::CountFor(PeriodKind kind) {
    return kind == PeriodKind::Daily ? 7 : 4;
}

bool PeriodModel::Layout(PeriodKind kind, const Date& reference) {
    if (!reference.IsValid()) return false;
    const int count = CountFor(kind);
    std::vector<PeriodEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    // Weeks run Monday to Sunday; DayOfWeek counts from Monday = 0, which is
    // just the number of days back to that Monday.
    const Date monday = kind == PeriodKind::Weekly ? reference.AddDays(-reference.DayOfWeek()) : reference;
    for (int i = 0; i < count; ++i) {
        PeriodEntry entry;
        entry.kind = kind;
        switch (kind) {
            case PeriodKind::Daily:
                entry.start = reference.AddDays(i);
                entry.end = entry.start;
                break;
            case PeriodKind::Weekly:
                // Going back to Monday can leave the calendar at its lower end, so the day is
                // checked before more days are added to it.
                if (!monday.IsValid()) return false;
                entry.start = monday.AddDays(kDaysPerWeek * i);
                if (entry.start.IsValid()) entry.end = entry.start.AddDays(kDaysPerWeek - 1);
                break;
            case PeriodKind::Monthly:
                entry.start = FirstOfMonth(reference, i);
                if (entry.start.IsValid()) {
                    entry.end = Date::FromYmd(entry.start.Year(), entry.start.Month(), entry.start.DaysInMonth());
                }
                break;
        }
        if (!entry.start.IsValid() || !entry.end.IsValid()) return false;
        entries.push_back(entry);
    }
    // Reached only when all entries are valid. They were built in a local vector, so an early
    // return leaves the old layout whole.
    kind_ = kind;
    entries_ = std::move(entries);
    return true;
}

std::int32_t PeriodModel::VisibleDays() const {
    if (entries_.empty()) return 0;
    // The difference of the serials leaves out one end, hence the + 1: 4 to 31 January is 27 + 1 =
    // 28 days.
    return entries_.back().end.Serial() - entries_.front().start.Serial() + 1;
}

int PeriodModel::Select(int index) {
    const int previous = selected_;
    selected_ = index;
    return previous;
}

std::optional<Date> PeriodModel::Previous() {
    if (entries_.empty()) return std::nullopt;
    if (selected_ > 0 && selected_ < Count()) {
        --selected_;
        return std::nullopt;
    }
    selected_ = 0;
    return Slide(-1);
}

std::optional<Date> PeriodModel::Next() {
    if (entries_.empty()) return std::nullopt;
    if (selected_ >= 0 && selected_ < Count() - 1) {
        ++selected_;
        return std::nullopt;
    }
    // Also brings back a selection outside the window: index 5, left from seven days, becomes 3
    // with four weeks.
    selected_ = Count() - 1;
    return Slide(1);
}

// Callers make sure that entries_ is not empty, since front() needs an entry.
std::optional<Date> PeriodModel::Slide(int step) {
    const Date& first = entries_.front().start;
    Date reference;
    switch (kind_) {
        case PeriodKind::Daily: reference = first.AddDays(step); break;
        case PeriodKind::Weekly: reference = first.AddDays(step * kDaysPerWeek); break;
        case PeriodKind::Monthly: reference = FirstOfMonth(first, step); break;
    }
    // Layout replaces entries_, and first refers into it, so first must not be read after this
    // call.
    if (!reference.IsValid() || !Layout(kind_, reference)) return std::nullopt;
    return reference;
}

}  // namespace brisvale
