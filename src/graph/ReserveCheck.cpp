#include "graph/ReserveCheck.h"

#include <vector>

#include "common/Error.h"
#include "graph/DayValues.h"
#include "series/GraphItem.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

namespace {

std::optional<ReserveBreach> FirstDayBelowIn(const std::vector<DayStep>& steps, Amount reserve, const Date& from,
                                             const Date& last) {
    // The value changes only on the days of the steps, so the first day
    // below is either from itself or the day of a step.
    const std::optional<Amount> carried = DayValueOn(steps, from);
    if (carried && carried->value < reserve.value) return ReserveBreach{from, *carried};
    for (const DayStep& step : steps) {
        if (!(from < step.day) || last < step.day || !step.amount.IsValid()) continue;
        if (step.amount.value < reserve.value) return ReserveBreach{step.day, step.amount};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ReserveBreach> FindFirstDayBelow(Database& db, const GraphItem& item, Amount reserve, const Date& from,
                                               int days) {
    const Date last = from.AddDays(days - 1);
    return FirstDayBelowIn(ReadDaySteps(db, item, from, last), reserve, from, last);
}

ReserveStatus CheckReserve(Database& db, UserInterface& ui, const SeriesCatalogue& catalogue, Amount reserve,
                           const Date& today) {
    if (!reserve.IsValid() || reserve.value == 0) return {};
    const int index = catalogue.FindSeries(sum_type::kFreeMoneyWithCoefficient, series_kind::kWhole);
    if (index < 0) return {};
    const Date last = today.AddDays(kReserveHorizonDays - 1);
    try {
        const std::vector<DayStep> steps = ReadDaySteps(db, catalogue.At(index), today, last);
        // Without a single value there is nothing to be held or broken: no
        // data must not read as a reserve that holds.
        bool anyValue = false;
        for (const DayStep& step : steps) anyValue = anyValue || step.amount.IsValid();
        if (!anyValue) return {};
        return ReserveStatus{true, FirstDayBelowIn(steps, reserve, today, last), last};
    } catch (const Error& error) {
        ReportError(ui, error);
        return {};
    }
}

std::string ReserveStatusText(const ReserveStatus& status) {
    if (!status.checked) return {};
    if (status.breach) return "Pod rezervou od " + FormatDate(status.breach->day);
    return "Rezerva držena do " + FormatDate(status.lastDay);
}

}  // namespace brisvale
