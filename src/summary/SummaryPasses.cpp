#include "summary/SummaryPasses.h"

#include <algorithm>
#include <limits>

#include "common/Error.h"
#include "common/TextCase.h"
#include "common/UserInterface.h"
#include "db/Recordset.h"

namespace brisvale {

namespace {

// Progress through the rows of a pass, under the pass's name.
class PassProgress {
public:
    PassProgress(ProgressWindow& window, std::int64_t count) : window_(window), stepper_(window, count) {}

    void Start(const std::string& name, std::string& currentName) {
        window_.SetPosition(0);
        window_.SetFirstLine(name);
        currentName = name;
    }

    // Row n, counted from 1. Throws CancelRequest when Storno was pressed.
    void Row(std::int64_t n) {
        if (stepper_.Cancelled(n)) throw CancelRequest();
    }

private:
    ProgressWindow& window_;
    ProgressStepper stepper_;
};

// The calendar day of a day column's value: its first ten characters, so a
// time of day, or anything after the day, plays no role.
Date DayOf(const Variant& value) {
    if (const auto* d = std::get_if<Date>(&value)) return *d;
    if (const auto* s = std::get_if<std::string>(&value)) return Date::FromIsoText(std::string_view(*s).substr(0, 10));
    return Date();
}

// A day sum: exact for integer storage; null (skipped) for anything else.
std::optional<Amount> SumOf(const Variant& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return Amount::FromTenThousandths(*i);
    if (const auto* a = std::get_if<Amount>(&value)) return a->IsValid() ? std::optional(*a) : std::nullopt;
    if (const auto* d = std::get_if<double>(&value)) return Amount::FromTenThousandths(static_cast<std::int64_t>(*d));
    return std::nullopt;
}

bool SameKey(const Variant& a, const Variant& b) {
    // The database groups the account codes without regard to ASCII case, so
    // one account's days may carry its code in several spellings; text keys
    // compare as the database does. A missing key equals only a missing key.
    const bool aNull = IsNullOrEmpty(a), bNull = IsNullOrEmpty(b);
    if (aNull || bNull) return aNull && bNull;
    const auto* aText = std::get_if<std::string>(&a);
    const auto* bText = std::get_if<std::string>(&b);
    if (aText && bText) return EqualsIgnoringAsciiCase(*aText, *bText);
    return VariantToText(a) == VariantToText(b) && a.index() == b.index();
}

// The running sum of a pass over its rows in (key,) day order, written as
// one row per calendar day of a key. Adjacent rows of one key and one
// calendar day are one day: a query grouped by a stored day that carries a
// time of day gives a day in several rows.
class RunningSum {
public:
    RunningSum(Recordset& target, const RunningSumPass& pass) : target_(target), pass_(pass) {}

    // A row: the sum of some of the day's amounts (none when all were null).
    void Add(const Variant& key, const Date& day, const std::optional<Amount>& partSum) {
        if (hasPending_ && pending_.day == day && SameKey(pending_.key, key)) {
            if (!partSum) return;
            if (!pending_.sum) {
                pending_.sum = partSum;
            } else if (const std::optional<Amount> both = AddAmounts(*pending_.sum, *partSum)) {
                pending_.sum = both;
            } else {
                ThrowAmountOutOfRange();
            }
            return;
        }
        if (hasPending_) WriteDay(pending_);
        pending_ = DayRow{key, day, partSum};
        hasPending_ = true;
    }

    // Writes the last day.
    void Finish() {
        if (hasPending_) WriteDay(pending_);
        hasPending_ = false;
    }

private:
    struct DayRow {
        Variant key;
        Date day;
        std::optional<Amount> sum;  // none while every part was null
    };

    void WriteDay(const DayRow& row) {
        if (!row.sum) return;
        const Amount daySum = *row.sum;
        if (pass_.skipZeroDays && daySum.value == 0) return;
        bool reset = !written_ && pass_.reset != ResetRule::Never;
        switch (pass_.reset) {
            case ResetRule::Never: break;
            case ResetRule::KeyChange: reset = reset || !SameKey(row.key, lastKey_); break;
            case ResetRule::KeyOrYearChange:
                reset = reset || !SameKey(row.key, lastKey_) || row.day.Year() != lastYear_;
                break;
            case ResetRule::YearChange: reset = reset || row.day.Year() != lastYear_; break;
        }
        if (reset) {
            sum_ = daySum;
        } else if (const std::optional<Amount> next = AddAmounts(sum_, daySum)) {
            sum_ = *next;
        } else {
            ThrowAmountOutOfRange();
        }

        target_.AddNew();
        pass_.writeSeries(target_, row.key);
        target_.SetField("sum_date", row.day);
        target_.SetField("sum_amount", sum_);
        target_.Update();
        written_ = true;
        lastKey_ = row.key;
        lastYear_ = row.day.Year();
    }

    Recordset& target_;
    const RunningSumPass& pass_;
    Amount sum_ = Amount::FromTenThousandths(0);
    bool written_ = false;
    Variant lastKey_;
    int lastYear_ = 0;
    // The day being summed, when hasPending_. Not an optional: GCC 12 warns
    // wrongly of an optional's variant read uninitialized in an optimized
    // build.
    DayRow pending_;
    bool hasPending_ = false;
};

}  // namespace

void ThrowAmountOutOfRange() {
    throw Error(ErrorKind::OutOfRange, "Brisvale", "Součet částek přesahuje rozsah, v němž program počítá.");
}

void DayTotals::Add(const Date& day, const std::optional<Amount>& sum) {
    Total& total = days_[day];
    if (!sum || total.outOfRange) return;
    if (!total.sum) {
        total.sum = sum;
    } else if (const std::optional<Amount> both = AddAmounts(*total.sum, *sum)) {
        total.sum = both;
    } else {
        total.outOfRange = true;
    }
}

void RunPass(Database& db, ProgressWindow& progress, Recordset& target, const RunningSumPass& pass,
             std::string& currentName, DayTotals* totals) {
    Recordset rows;
    rows.Open(db, pass.query, RecordsetType::Snapshot);
    PassProgress bar(progress, rows.RecordCount());
    bar.Start(pass.name, currentName);
    if (rows.AtEnd()) return;

    const std::size_t sumField = rows.FieldIndex("SumCelkem");
    const std::size_t dateField = rows.FieldIndex("SumDate");
    const bool hasKey = !pass.keyField.empty();
    const std::size_t keyField = hasKey ? rows.FieldIndex(pass.keyField) : 0;

    RunningSum running(target, pass);
    std::int64_t n = 0;
    for (; !rows.AtEnd(); rows.MoveNext()) {
        bar.Row(++n);
        const Date day = DayOf(rows.FieldAt(dateField));
        if (!day.IsValid()) continue;
        const std::optional<Amount> partSum = SumOf(rows.FieldAt(sumField));
        running.Add(hasKey ? rows.FieldAt(keyField) : Variant(VariantEmpty{}), day, partSum);
        if (totals) totals->Add(day, partSum);
    }
    running.Finish();
}

void RunPass(ProgressWindow& progress, Recordset& target, const RunningSumPass& pass, const DayTotals& totals,
             std::string& currentName) {
    const auto& days = totals.Days();
    PassProgress bar(progress, static_cast<std::int64_t>(days.size()));
    bar.Start(pass.name, currentName);
    RunningSum running(target, pass);
    std::int64_t n = 0;
    for (const auto& [day, total] : days) {
        bar.Row(++n);
        if (total.outOfRange) ThrowAmountOutOfRange();
        running.Add(Variant(VariantEmpty{}), day, total.sum);
    }
    running.Finish();
}

void RunPass(Database& db, ProgressWindow& progress, Recordset& target, const MergePass& pass,
             std::string& currentName) {
    Recordset rows;
    rows.Open(db, pass.query, RecordsetType::Snapshot);
    if (rows.AtEnd()) return;
    PassProgress bar(progress, rows.RecordCount());
    bar.Start(pass.name, currentName);

    const std::size_t typeField = rows.FieldIndex("sum_type");
    const std::size_t dateField = rows.FieldIndex("sum_date");
    const std::size_t amountField = rows.FieldIndex("sum_amount");

    std::vector<Amount> holders(pass.componentTypes.size(), Amount::FromTenThousandths(0));
    const auto append = [&](const Date& day) {
        target.AddNew();
        target.SetField("sum_type", std::int32_t{pass.resultType});
        target.SetField("sum_date", day);
        target.SetField("sum_amount", pass.combine(holders));
        target.Update();
    };

    Date previous = DayOf(rows.FieldAt(dateField));
    std::int64_t n = 0;
    for (; !rows.AtEnd(); rows.MoveNext()) {
        bar.Row(++n);
        const Date day = DayOf(rows.FieldAt(dateField));
        if (day.IsValid() && previous.IsValid() && day.Serial() - previous.Serial() > 0) append(previous);
        previous = day;

        const Variant& typeValue = rows.FieldAt(typeField);
        const std::int64_t type = std::holds_alternative<std::int32_t>(typeValue)   ? std::get<std::int32_t>(typeValue)
                                  : std::holds_alternative<std::int64_t>(typeValue) ? std::get<std::int64_t>(typeValue)
                                                                                    : -1;
        std::size_t holder = holders.size() - 1;
        for (std::size_t i = 0; i < pass.componentTypes.size(); ++i) {
            if (pass.componentTypes[i] == type) {
                holder = i;
                break;
            }
        }
        const Variant& amount = rows.FieldAt(amountField);
        holders[holder] = std::holds_alternative<Amount>(amount) ? AmountOrZero(std::get<Amount>(amount))
                                                                 : Amount::FromTenThousandths(0);
    }
    append(previous);
}

}  // namespace brisvale
