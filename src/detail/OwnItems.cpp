/*
 * Stores, reads and deletes own items, the rows of OwnCash, and keeps their sums in step with
 * them. The functions ending in WithSums run a change inside an outer savepoint, then rebuild the
 * sums, and release the savepoint only when the rebuild is done; otherwise leaving the scope
 * undoes the rows too. Saves pass through SaveOwnItem, which checks an item before it writes
 * anything. Repeating items share a value in Rada, and their order comes from the stored Datum
 * text and then the ID. The remaining functions validate single fields for messages and turn items
 * into display text.
 */
#include "detail/OwnItems.h"

#include <cstdio>
#include <memory>

#include "common/Error.h"
#include "common/UserInterface.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "detail/OwnSeries.h"
#include "summary/Rebuilds.h"

namespace brisvale {

namespace {

// The exclusive upper bound of secondOfDay: 86399 is 23:59:59.
constexpr int kSecondsPerDay = 24 * 60 * 60;

// The columns LoadOwnItem and ListOwnItems read, in the order ReadRow takes them.
constexpr char kSelectColumns[] =
    "SELECT ID, Prijem, Castka, Datum, Zakaznik, Stredisko, Zakazka, Cinnost, Popis, Rada FROM OwnCash";

// The time of day of a stored "YYYY-MM-DD HH:MM:SS" (or with 'T'); 0 when
// the text carries none or an impossible one.
int SecondOfDayFromText(const std::string& text) {
    int hours = 0, minutes = 0, seconds = 0;
    char separator = 0;
    // The length test comes first because the scan starts at offset 10, just past the date, and
    // must not begin beyond the end of the text. The separator is read as a character of its own
    // so that only a blank or 'T' is accepted.
    if (text.size() < 19 ||
        std::sscanf(text.c_str() + 10, "%c%2d:%2d:%2d", &separator, &hours, &minutes, &seconds) != 4 ||
        (separator != ' ' && separator != 'T') || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 ||
        seconds < 0 || seconds > 59) {
        return 0;
    }
    // For "2024-03-05 14:30:15" this is 14 * 3600 + 30 * 60 + 15 = 52215; DatumText turns that
    // number back into the same time.
    return hours * 3600 + minutes * 60 + seconds;
}

// Reads the row the statement stands on. The indices are positions in kSelectColumns, so a column
// added or moved there must be moved here as well.
OwnItem ReadRow(const Statement& statement) {
    OwnItem item;
    item.id = statement.Int64At(0);
    // True is exactly -1, as everywhere the database keeps booleans.
    item.income = statement.TypeAt(1) == StoredType::Integer && statement.Int64At(1) == -1;
    const Variant amount = ValueFromColumn(statement, 2, ColumnKind::Currency);
    const auto* stored = std::get_if<Amount>(&amount);
    // A stored value that does not read as a currency amount becomes a null amount instead of
    // failing the whole row, so lists can still show the item.
    item.amount = stored ? *stored : Amount::Null();
    // Anything but text leaves the date as OwnItem initialises it, and the time of day is taken
    // over only together with a valid date.
    if (statement.TypeAt(3) == StoredType::Text) {
        const std::string datum = statement.TextAt(3);
        item.date = Date::FromIsoText(datum);
        if (item.date.IsValid()) item.secondOfDay = SecondOfDayFromText(datum);
    }
    item.customer = statement.TextAt(4);
    item.centre = statement.TextAt(5);
    item.job = statement.TextAt(6);
    item.activity = statement.TextAt(7);
    item.description = statement.TextAt(8);
    item.series = statement.Int64At(9);
    return item;
}

// Reports through an exception so that a refused item leaves the enclosing savepoint scope;
// SaveWithSums turns the description into the user's message.
[[noreturn]] void ThrowUnstorable(const std::string& description) {
    throw Error(ErrorKind::InvalidArgument, "Brisvale", description);
}

// "YYYY-MM-DD HH:MM:SS" of the item's day and time of day.
std::string DatumText(const OwnItem& item) {
    // Needs secondOfDay within one day, which CheckStorable ensures before a save. 52215 gives
    // 52215 / 3600 = 14, 870 % 60 = 30 and 52215 % 60 = 15, so " 14:30:15".
    char time[32];
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", item.secondOfDay / 3600, item.secondOfDay / 60 % 60,
                  item.secondOfDay % 60);
    // Only the first ten characters, the day, are kept from the date's own text. The zero-padded
    // fixed width matters: the series queries compare and sort Datum as text.
    return item.date.ToSqlText().substr(0, 10) + time;
}

// Both limits are themselves allowed. Callers test IsValid first, so that a null amount gets its
// own message.
bool WithinAmountLimit(const Amount& amount) {
    return amount.value >= -kOwnAmountLimit && amount.value <= kOwnAmountLimit;
}

bool WithinYears(const Date& date) {
    return date.Year() >= kOwnFirstYear && date.Year() <= kOwnLastYear;
}

// Throws at the first rule the item breaks. Validity is tested before range for both amount and
// date. An amount of zero passes here; OwnAmountRefusal is the stricter check that refuses it.
void CheckStorable(const OwnItem& item) {
    if (!item.amount.IsValid()) ThrowUnstorable("Částka chybí nebo není platná.");
    // Beyond the limit the item's sums could leave the range the rebuild
    // sums in; then no later change could rebuild them.
    if (!WithinAmountLimit(item.amount)) ThrowUnstorable(kOwnAmountTooLargeMessage);
    if (!item.date.IsValid()) ThrowUnstorable("Datum chybí nebo není platné.");
    if (!WithinYears(item.date)) ThrowUnstorable(kOwnDateOutOfRangeMessage);
    if (item.secondOfDay < 0 || item.secondOfDay >= kSecondsPerDay) ThrowUnstorable("Čas dne není platný.");
    if (const std::optional<OwnTextField> field = FirstOverlongField(item)) {
        ThrowUnstorable(OwnFieldTooLongMessage(*field));
    }
}

// Removes the series none of whose rows is left.
constexpr char kDeleteEmptySeries[] =
    "DELETE FROM OwnSeries WHERE ID NOT IN (SELECT Rada FROM OwnCash WHERE Rada IS NOT NULL)";

// Passes the progress windows on and keeps the messages, so that what a
// failed rebuild says reaches the user inside the one message that tells
// what became of the change.
class HeldMessages : public UserInterface {
public:
    // Keeps a reference only, so the inner interface must outlive this object.
    explicit HeldMessages(UserInterface& inner) : inner_(inner) {}

    // Nothing is shown here: messages collect in text_, separated by a blank line. As nobody is
    // asked, a message offering a choice is answered No, and one with only an OK button is
    // answered Ok.
    MessageAnswer ShowMessage(const std::string& text, MessageIcon, MessageButtons buttons) override {
        if (!text_.empty()) text_ += "\n\n";
        text_ += text;
        return buttons != MessageButtons::Ok ? MessageAnswer::No : MessageAnswer::Ok;
    }
    std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, bool cancelable) override {
        return inner_.OpenProgress(title, cancelable);
    }

    const std::string& Text() const { return text_; }

private:
    UserInterface& inner_;
    std::string text_;
};

// Rebuilds the own items' sums inside the change's savepoint and, when that
// is done, releases it: the change and its sums reach the file together.
// Otherwise tells the user that the change is not kept (failedFormat with
// the rebuild's messages, or cancelledMessage) and returns false; the
// savepoint, still open, then undoes the change. Throws Error when the
// release fails.
bool RebuildAndKeep(Database& db, UserInterface& ui, Savepoint& change, int coefficient, const char* failedFormat,
                    const char* cancelledMessage) {
    HeldMessages held(ui);
    const RebuildOutcome outcome = RebuildOwnItemSums(db, held, coefficient);
    // Release must wait for this outcome. On the other paths the caller's savepoint is left
    // unreleased, and its destruction takes back both the change and any sums already written.
    if (outcome == RebuildOutcome::Done) {
        change.Release();
        return true;
    }
    if (outcome == RebuildOutcome::Cancelled) {
        ui.ShowMessage(cancelledMessage, MessageIcon::Exclamation);
    } else {
        // The format must contain "%s", since replace throws when find gives npos. Inserting by
        // replace rather than printf also means percent signs in the held messages are kept as
        // they are.
        std::string text = failedFormat;
        text.replace(text.find("%s"), 2, held.Text());
        ui.ShowMessage(text, MessageIcon::Exclamation);
    }
    return false;
}

// Runs change, which writes own items, and the rebuild of their sums as one
// unit: what change returned when both went through, nullopt when either
// failed or the rebuild was cancelled, with nothing kept and one message.
template <typename Change>
auto SaveWithSums(Database& db, UserInterface& ui, int coefficient, Change change)
    -> std::optional<decltype(change())> {
    // The savepoint lives inside the try block, so by the time the handler shows its message the
    // change has already been undone. Only Error is handled; other exceptions undo the change as
    // well but travel on to the caller.
    try {
        Savepoint savepoint(db);
        // The result is kept aside because the rebuild has to see the written rows, yet the result
        // may be returned only once the rebuild has succeeded.
        auto saved = change();
        if (!RebuildAndKeep(db, ui, savepoint, coefficient, kOwnNotSavedFailedFormat, kOwnNotSavedCancelledMessage)) {
            return std::nullopt;
        }
        return saved;
    } catch (const Error& error) {
        ui.ShowMessage(OwnSaveErrorMessage(error.what()), MessageIcon::Exclamation);
        return std::nullopt;
    }
}

}  // namespace

// Returns the message to show, or nullptr when the amount is acceptable.
const char* OwnAmountRefusal(const Amount& amount) {
    if (!amount.IsValid()) return kOwnAmountInvalidMessage;
    if (amount.value == 0) return kOwnAmountZeroMessage;
    if (!WithinAmountLimit(amount)) return kOwnAmountTooLargeMessage;
    return nullptr;
}

// Tells a malformed text from a number that is too big. A long row of nines that ParseAmount
// cannot hold becomes a row of zeros, which it can, so the answer is "too large"; a text whose
// form is wrong still fails with zeros and is reported as invalid.
const char* OwnAmountTextRefusal(std::string_view text) {
    if (const std::optional<Amount> amount = ParseAmount(text)) return OwnAmountRefusal(*amount);
    // The same text with every digit a zero reads only when the number's
    // form is right and its size was what ParseAmount could not hold.
    std::string zeros(text);
    for (char& c : zeros) {
        if (c >= '0' && c <= '9') c = '0';
    }
    return ParseAmount(zeros) ? kOwnAmountTooLargeMessage : kOwnAmountInvalidMessage;
}

// An invalid date and a year outside the range share one message here. IsValid is tested first, so
// the year is taken only from a valid date.
const char* OwnDateRefusal(const Date& date) {
    return date.IsValid() && WithinYears(date) ? nullptr : kOwnDateOutOfRangeMessage;
}

const char* OwnTextFieldLabel(OwnTextField field) {
    switch (field) {
        case OwnTextField::Customer: return "Zákazník";
        case OwnTextField::Centre: return "Středisko";
        case OwnTextField::Job: return "Zakázka";
        case OwnTextField::Activity: return "Činnost";
        case OwnTextField::Description: return "Popis";
    }
    return "";
}

// Limits are in characters as CharacterCount counts them, not in bytes.
int OwnTextFieldLimit(OwnTextField field) {
    switch (field) {
        case OwnTextField::Customer: return kOwnCustomerMax;
        case OwnTextField::Centre: return kOwnCentreMax;
        case OwnTextField::Job: return kOwnJobMax;
        case OwnTextField::Activity: return kOwnActivityMax;
        case OwnTextField::Description: return kOwnDescriptionMax;
    }
    return 0;
}

// Returns a reference into the item, which must therefore outlive the result; do not keep the
// result of a call on a temporary.
const std::string& OwnTextFieldValue(const OwnItem& item, OwnTextField field) {
    switch (field) {
        case OwnTextField::Customer: return item.customer;
        case OwnTextField::Centre: return item.centre;
        case OwnTextField::Job: return item.job;
        case OwnTextField::Activity: return item.activity;
        case OwnTextField::Description: return item.description;
    }
    return item.description;
}

// Relies on kOwnSaveErrorFormat containing "%s", whose first occurrence is replaced.
std::string OwnSaveErrorMessage(const std::string& description) {
    std::string text = kOwnSaveErrorFormat;
    text.replace(text.find("%s"), 2, description);
    return text;
}

std::string OwnFieldTooLongMessage(OwnTextField field) {
    return std::string("Text pole '") + OwnTextFieldLabel(field) + "' je delší než " +
           std::to_string(OwnTextFieldLimit(field)) + " znaků.";
}

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each code point
        // counts once by its leading byte. "Částka" with precomposed accents takes 8 bytes and
        // counts as 6.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

// When several fields are too long, the order of this list decides which one the user is told
// about.
std::optional<OwnTextField> FirstOverlongField(const OwnItem& item) {
    for (OwnTextField field : {OwnTextField::Customer, OwnTextField::Centre, OwnTextField::Job, OwnTextField::Activity,
                               OwnTextField::Description}) {
        if (CharacterCount(OwnTextFieldValue(item, field)) > static_cast<std::size_t>(OwnTextFieldLimit(field))) {
            return field;
        }
    }
    return std::nullopt;
}

std::optional<OwnItem> LoadOwnItem(Database& db, std::int64_t id) {
    Statement statement = db.Prepare(std::string(kSelectColumns) + " WHERE ID = ?");
    statement.BindInt64(1, id);
    if (!statement.Step()) return std::nullopt;
    return ReadRow(statement);
}

// Returns the ID the item now has, which can differ from item.id: an ID whose row no longer exists
// is inserted as a new row. Rada is not written, so updating a member leaves it in its series and
// item.series has no effect here.
std::int64_t SaveOwnItem(Database& db, const OwnItem& item) {
    CheckStorable(item);
    // The order matches the placeholders of both statements below; the update adds the ID as a
    // ninth value.
    const std::vector<Variant> values = {
        VariantBool::From(item.income),
        item.amount,
        DatumText(item),
        item.customer,
        item.centre,
        item.job,
        item.activity,
        item.description,
    };
    // The check and the write are one unit: a row deleted in between cannot
    // make the update change nothing.
    Savepoint savepoint(db);
    // -1 stands for "no row yet", both in item.id and here, and chooses between update and insert.
    std::int64_t id = -1;
    if (item.id != -1) {
        const Variant found = db.QueryValue("SELECT ID FROM OwnCash WHERE ID = ?", {item.id});
        if (!IsNullOrEmpty(found)) id = item.id;
    }
    if (id != -1) {
        std::vector<Variant> params = values;
        params.emplace_back(id);
        db.Execute(
            "UPDATE OwnCash SET Prijem = ?, Castka = ?, Datum = ?, Zakaznik = ?, Stredisko = ?, Zakazka = ?, "
            "Cinnost = ?, Popis = ? WHERE ID = ?",
            params);
    } else {
        db.Execute(
            "INSERT INTO OwnCash (Prijem, Castka, Datum, Zakaznik, Stredisko, Zakazka, Cinnost, Popis) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            values);
        // Must directly follow the insert, before another insert on this connection changes the
        // value.
        id = db.LastInsertId();
    }
    // Within SaveWithSums this savepoint is nested, so the outer one can still undo the row after
    // this release.
    savepoint.Release();
    return id;
}

// Deletes the row alone: neither the sums nor a series left empty are dealt with, which is why
// DeleteOwnItemsWithSums adds both steps.
bool DeleteOwnItem(Database& db, UserInterface& ui, std::int64_t id) {
    return ExecuteSql(db, ui, "DELETE FROM OwnCash WHERE ID = ?", {id});
}

std::optional<std::int64_t> SaveOwnItemWithSums(Database& db, UserInterface& ui, const OwnItem& item, int coefficient) {
    return SaveWithSums(db, ui, coefficient, [&] { return SaveOwnItem(db, item); });
}

// All or nothing: one refused item takes back those saved before it. The IDs come in the order of
// the items. The sums are rebuilt once, after the last item, and an empty list gives an empty
// vector rather than nullopt.
std::optional<std::vector<std::int64_t>> SaveOwnItemsWithSums(Database& db, UserInterface& ui,
                                                              const std::vector<OwnItem>& items, int coefficient) {
    return SaveWithSums(db, ui, coefficient, [&] {
        std::vector<std::int64_t> ids;
        for (const OwnItem& item : items) ids.push_back(SaveOwnItem(db, item));
        return ids;
    });
}

bool DeleteOwnItemWithSums(Database& db, UserInterface& ui, std::int64_t id, int coefficient) {
    return DeleteOwnItemsWithSums(db, ui, {id}, coefficient);
}

bool DeleteOwnItemsWithSums(Database& db, UserInterface& ui, const std::vector<std::int64_t>& ids, int coefficient) {
    try {
        Savepoint change(db);
        for (const std::int64_t id : ids) {
            // Returning early destroys the unreleased savepoint, which brings back the items
            // deleted in earlier rounds.
            if (!DeleteOwnItem(db, ui, id)) return false;
        }
        // Comes after the loop, since a series is empty only once its last item is gone. The
        // query's IS NOT NULL is essential: a single NULL in the list would make NOT IN true for
        // no row, and no series would be removed.
        if (!ExecuteSql(db, ui, kDeleteEmptySeries)) return false;
        return RebuildAndKeep(db, ui, change, coefficient, kOwnNotDeletedFailedFormat, kOwnNotDeletedCancelledMessage);
    } catch (const Error& error) {
        ReportError(ui, error);
        return false;
    }
}

// Saves one copy of the item for each day of the repetition and ties the copies together as a
// series. The checks run inside the lambda, so their refusals reach the user through SaveWithSums
// like other failures.
std::optional<std::vector<std::int64_t>> AddOwnSeriesWithSums(Database& db, UserInterface& ui, const OwnItem& item,
                                                              int everyMonths, const Date& until, int coefficient) {
    return SaveWithSums(db, ui, coefficient, [&] {
        if (!item.date.IsValid()) ThrowUnstorable("Datum chybí nebo není platné.");
        if (!until.IsValid()) ThrowUnstorable("Datum konce opakování chybí nebo není platné.");
        if (const char* refusal = OwnSeriesRefusal(item.date, everyMonths, until)) ThrowUnstorable(refusal);
        std::vector<std::int64_t> ids;
        for (const Date& day : OwnSeriesDays(item.date, everyMonths, until)) {
            OwnItem occurrence = item;
            // Forces an insert; with the ID of an existing item, each occurrence would overwrite
            // the same row.
            occurrence.id = -1;
            occurrence.date = day;
            ids.push_back(SaveOwnItem(db, occurrence));
        }
        // The series takes the ID of its first occurrence: items saved as 41, 42 and 43 all get
        // Rada 41. This needs at least one saved day, as front() of an empty vector is undefined.
        const std::int64_t series = ids.front();
        db.Execute("INSERT INTO OwnSeries (ID, Mesicu, DatumDo) VALUES (?, ?, ?)",
                   {series, std::int64_t{everyMonths}, until});
        // A second pass, because the series ID is known only after the first insert and
        // SaveOwnItem does not write Rada.
        for (const std::int64_t id : ids) db.Execute("UPDATE OwnCash SET Rada = ? WHERE ID = ?", {series, id});
        return ids;
    });
}

// Gives the item itself first, then the later members of its series in order. In a series of 5, 6
// and 9 by date, asking for 6 gives 6, 9. An item outside a series gives just itself, and an
// unknown ID gives an empty list. The first sort key is 0 for the item and 1 for the others, which
// keeps it in front.
std::vector<std::int64_t> FollowingOwnItems(Database& db, std::int64_t id) {
    // Datum as stored sorts by day and time; the ID breaks ties.
    Statement statement = db.Prepare(
        "SELECT later.ID FROM OwnCash AS item JOIN OwnCash AS later "
        "ON later.ID = item.ID OR (item.Rada IS NOT NULL AND later.Rada = item.Rada AND "
        "(later.Datum > item.Datum OR (later.Datum = item.Datum AND later.ID > item.ID))) "
        "WHERE item.ID = ? ORDER BY later.ID <> item.ID, later.Datum, later.ID");
    statement.BindInt64(1, id);
    std::vector<std::int64_t> ids;
    while (statement.Step()) ids.push_back(statement.Int64At(0));
    return ids;
}

// Applies one edit to another item, field by field, so values in which the other item already
// differed survive unless that very field was edited. If only the amount went from 100 to 120,
// other keeps its own description. Date, time of day, ID and series are left alone.
void CarryOverChanges(const OwnItem& before, const OwnItem& after, OwnItem& other) {
    if (before.income != after.income) other.income = after.income;
    if (!(before.amount == after.amount)) other.amount = after.amount;
    for (std::string OwnItem::*text :
         {&OwnItem::customer, &OwnItem::centre, &OwnItem::job, &OwnItem::activity, &OwnItem::description}) {
        if (before.*text != after.*text) other.*text = after.*text;
    }
}

std::map<std::int64_t, OwnSeriesPlace> OwnSeriesPlaces(Database& db) {
    // Sorting by Rada first keeps each series in one unbroken run, on which the grouping below
    // depends.
    Statement statement = db.Prepare("SELECT ID, Rada FROM OwnCash WHERE Rada IS NOT NULL ORDER BY Rada, Datum, ID");
    std::map<std::int64_t, OwnSeriesPlace> places;
    std::vector<std::int64_t> members;
    std::int64_t series = 0;
    // A place needs the size of the whole series, so members are collected and numbered only when
    // their run ends. Members 7, 8 and 12 get 1 of 3, 2 of 3 and 3 of 3. With no members it does
    // nothing, so the call before the first row is harmless.
    const auto close = [&] {
        for (std::size_t i = 0; i < members.size(); ++i) {
            places[members[i]] = {static_cast<int>(i + 1), static_cast<int>(members.size())};
        }
        members.clear();
    };
    while (statement.Step()) {
        const std::int64_t rada = statement.Int64At(1);
        if (rada != series) close();
        series = rada;
        members.push_back(statement.Int64At(0));
    }
    // The last series has no following row to end it, so it is closed here.
    close();
    return places;
}

std::string OwnItemSummary(const OwnItem& item) {
    std::string text = item.date.IsValid() ? FormatDate(item.date) : std::string("?");
    text += ", " + (item.amount.IsValid() ? FormatAmount(item.amount, kUnitHundredth) : std::string("?"));
    // Without a line break find_first_of gives npos, and substr then takes the whole description.
    const std::string firstLine = item.description.substr(0, item.description.find_first_of("\r\n"));
    if (!firstLine.empty()) text += ", " + firstLine;
    return text;
}

std::string OwnDeleteQuestion(const std::string& question, const OwnItem& item) {
    return question + "\n\n" + OwnItemSummary(item);
}

// For example "2/12" for the second of twelve; positions count from 1.
std::string OwnSeriesPlaceText(const OwnSeriesPlace& place) {
    return std::to_string(place.position) + "/" + std::to_string(place.count);
}

std::vector<OwnItem> ListOwnItems(Database& db) {
    Statement statement = db.Prepare(std::string(kSelectColumns) + " ORDER BY ID");
    std::vector<OwnItem> items;
    while (statement.Step()) items.push_back(ReadRow(statement));
    return items;
}

// Writes the amount with a decimal comma, without grouping and with no more decimals than it
// needs; a null amount gives an empty text.
std::string OwnAmountEditText(const Amount& amount) {
    if (!amount.IsValid()) return {};
    // The magnitude as unsigned, so that the lowest count has one too.
    const bool negative = amount.value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(amount.value) : static_cast<std::uint64_t>(amount.value);
    const auto scale = static_cast<std::uint64_t>(Amount::kScale);
    // The sign is written separately because the whole part may be 0: with a scale of 10000, -5000
    // gives "-0" here and "-0,5" in the end.
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / scale);
    std::uint64_t fraction = magnitude % scale;
    // The padding to four digits belongs to a scale of 10000 and would have to change with it. For
    // 10050 the remainder 50 becomes "0050", then "005", giving "1,005"; without the leading zeros
    // it would read "1,5". As the remainder is not 0, the trimming stops at a nonzero digit.
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += "," + digits;
    }
    return text;
}

}  // namespace brisvale
