// The user's own expected incomes and expenses (table OwnCash): reading,
// saving and deleting one item as the own-item dialog and the detail view's
// commands do, the amount's text in the dialog's edit field, the limits of
// the text fields, and the program's messages about them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Amount.h"
#include "common/Date.h"

namespace brisvale {

class Database;
class UserInterface;

// The longest text of each field, in characters (Unicode code points of the
// UTF-8 text).
inline constexpr int kOwnCustomerMax = 50;
inline constexpr int kOwnCentreMax = 10;
inline constexpr int kOwnJobMax = 10;
inline constexpr int kOwnActivityMax = 10;
inline constexpr int kOwnDescriptionMax = 255;

inline constexpr char kOwnAmountZeroMessage[] = "Zadejte nenulovou částku!";
inline constexpr char kOwnAmountInvalidMessage[] = "Částka není platné číslo. Zadejte ji například ve tvaru 1234,50.";
inline constexpr char kOwnAmountTooLargeMessage[] =
    "Částka je příliš velká. Zadejte nejvýše 999 999 999 999,99 (kladnou i zápornou).";
inline constexpr char kOwnDateOutOfRangeMessage[] = "Datum musí ležet v letech 1900 až 9999.";
inline constexpr char kOwnDateInvalidMessage[] =
    "Datum není platné. Zadejte je ve tvaru dd.mm.rrrr, například 15.01.2027.";

// The largest amount of an own item either way, 999 999 999 999,99 in
// ten-thousandths: an item beyond it could not be summed at all, and the
// sums of items within it leave the range the program sums in only when some
// nine hundred of them at the limit add up.
inline constexpr std::int64_t kOwnAmountLimit = 9'999'999'999'999'900;
// The first and the last year of an own item's day.
inline constexpr int kOwnFirstYear = 1900;
inline constexpr int kOwnLastYear = 9999;
// Filled with the error's description (empty when it has none); see
// OwnSaveErrorMessage.
inline constexpr char kOwnSaveErrorFormat[] = "Došlo k chybě při ukládání dat!\n\nPopis = %s\n";
// What the user is told when the own items' sums could not be rebuilt after
// a change, which is then not kept either. The formats are filled with the
// messages of the failed rebuild.
inline constexpr char kOwnNotSavedFailedFormat[] =
    "Záznam nebyl uložen, protože se nepodařilo přepočítat součty vlastních očekávaných příjmů a výdajů.\n\n%s";
inline constexpr char kOwnNotSavedCancelledMessage[] =
    "Záznam nebyl uložen, protože přepočet součtů vlastních očekávaných příjmů a výdajů byl přerušen.";
inline constexpr char kOwnNotDeletedFailedFormat[] =
    "Záznam nebyl odstraněn, protože se nepodařilo přepočítat součty vlastních očekávaných příjmů a výdajů.\n\n%s";
inline constexpr char kOwnNotDeletedCancelledMessage[] =
    "Záznam nebyl odstraněn, protože přepočet součtů vlastních očekávaných příjmů a výdajů byl přerušen.";
inline constexpr char kNoRecordSelectedMessage[] = "Není vybrán žádný záznam!";
inline constexpr char kDeleteQuestion[] = "Opravdu si přejete odstranit vybraný záznam?";
// Filled with the number of items: the question before the item and the
// later items of its series are deleted.
inline constexpr char kDeleteFollowingQuestionFormat[] =
    "Opravdu si přejete odstranit vybraný záznam a všechny následující položky jeho řady (celkem %d)?";

// One row of OwnCash. Datum is stored as "YYYY-MM-DD HH:MM:SS": date is its
// day and secondOfDay its time of day (0 .. 86399).
struct OwnItem {
    std::int64_t id = -1;  // -1: not stored yet
    bool income = true;    // Prijem: -1 income, 0 expense
    Amount amount;         // as typed; the sign is the user's
    Date date;
    int secondOfDay = 0;
    std::string customer, centre, job, activity, description;
    // Rada: the number of the series the item belongs to (the ID of its
    // first item), 0 for an item of its own. Only a series' addition sets it.
    std::int64_t series = 0;

    friend bool operator==(const OwnItem&, const OwnItem&) = default;
};

// The five text fields of an own item, in the dialog's order.
enum class OwnTextField { Customer, Centre, Job, Activity, Description };

// The field's label as the dialog shows it, without the colon ("Zákazník",
// "Středisko", "Zakázka", "Činnost", "Popis").
const char* OwnTextFieldLabel(OwnTextField field);
// The field's limit (kOwnCustomerMax ...).
int OwnTextFieldLimit(OwnTextField field);
// The field's text in item.
const std::string& OwnTextFieldValue(const OwnItem& item, OwnTextField field);

// Characters of UTF-8 text: every byte that does not continue a character
// starts one.
std::size_t CharacterCount(std::string_view utf8);

// kOwnSaveErrorFormat filled with description, whatever its length.
std::string OwnSaveErrorMessage(const std::string& description);

// "Text pole '<label>' je delší než <limit> znaků.": the message for a text
// longer than its field.
std::string OwnFieldTooLongMessage(OwnTextField field);

// The first field (in the dialog's order) whose text is longer than its
// limit, or nullopt when every one fits.
std::optional<OwnTextField> FirstOverlongField(const OwnItem& item);

// The message that refuses amount for an own item, or nullptr when it may be
// stored: kOwnAmountInvalidMessage for an amount that is not valid (null
// included), kOwnAmountZeroMessage for zero, kOwnAmountTooLargeMessage beyond
// kOwnAmountLimit either way. Any number of decimals is taken.
const char* OwnAmountRefusal(const Amount& amount);

// The message that refuses the amount typed as text (ParseAmount's form),
// or nullptr when it may be stored: OwnAmountRefusal of what it reads, and
// for a number too long to be read at all kOwnAmountTooLargeMessage (not
// kOwnAmountInvalidMessage, which is for text that is no number).
const char* OwnAmountTextRefusal(std::string_view text);

// The message that refuses date for an own item, or nullptr when it lies in
// the years kOwnFirstYear .. kOwnLastYear: kOwnDateOutOfRangeMessage, also
// for an invalid date.
const char* OwnDateRefusal(const Date& date);

// The row with ID id, or nullopt when there is none. Texts that are NULL
// come back empty, a NULL amount as a null Amount, a NULL or unreadable
// Datum as an invalid date at second 0. Throws Error.
std::optional<OwnItem> LoadOwnItem(Database& db, std::int64_t id);

// Stores item: as a new row when item.id is -1 or no row with that ID exists
// any more (the row was deleted meanwhile), otherwise over that row. Writes
// Prijem, Castka, Datum, Zakaznik, Stredisko, Zakazka, Cinnost, Popis in this
// order, empty texts as empty strings. Returns the row's ID (the new one for
// a new row). Throws Error, with nothing written, on a database error and
// for an item the table cannot hold: an amount that is not valid or beyond
// kOwnAmountLimit either way (kOwnAmountTooLargeMessage), an invalid date or
// one outside the years kOwnFirstYear .. kOwnLastYear
// (kOwnDateOutOfRangeMessage), a second of day outside 0 .. 86399, a text
// longer than its field (the description names the field). A zero amount is
// stored; refusing it is the caller's (OwnAmountRefusal).
std::int64_t SaveOwnItem(Database& db, const OwnItem& item);

// Deletes the row with ID id (none is no error). On a database error shows
// the database error message without a leading text and returns false.
bool DeleteOwnItem(Database& db, UserInterface& ui, std::int64_t id);

// The change of an own item as the dialog's OK and the delete command make
// it: SaveOwnItem or DeleteOwnItem, then the own items' sums and the totals
// rebuilt with coefficient (RebuildOwnItemSums, its progress window through
// ui), all in one transaction (nested in the caller's when one is open).
// Whatever happens, also a kill at any moment, the database holds the change
// with its sums or neither of them.
//
// SaveOwnItemWithSums returns the row's ID. It returns nullopt, with nothing
// written, after showing ui one message (exclamation icon): the save error
// (OwnSaveErrorMessage with the error's description) when the row could not
// be saved, or kOwnNotSavedFailedFormat filled with the rebuild's own
// messages when the rebuild failed, or kOwnNotSavedCancelledMessage after
// its Storno.
std::optional<std::int64_t> SaveOwnItemWithSums(Database& db, UserInterface& ui, const OwnItem& item, int coefficient);
// DeleteOwnItemWithSums returns true when the row is gone (none is no error)
// with its sums rebuilt, and with it its series when no row of it is left. It returns false, with nothing written,
// after showing ui one message: DeleteOwnItem's database error when the row could not be deleted (stop icon), or
// kOwnNotDeletedFailedFormat / kOwnNotDeletedCancelledMessage as above (exclamation icon).
bool DeleteOwnItemWithSums(Database& db, UserInterface& ui, std::int64_t id, int coefficient);

// The item as the delete question names it: "15.03.2027, -12 000,00, Nájem"
// (the day, the amount with two decimals, the description's first line when
// it has one).
std::string OwnItemSummary(const OwnItem& item);

// The delete question for item: question (kDeleteQuestion, or the filled
// kDeleteFollowingQuestionFormat), an empty line and OwnItemSummary.
std::string OwnDeleteQuestion(const std::string& question, const OwnItem& item);

// Every row of OwnCash in ID order, read as LoadOwnItem reads one. Throws
// Error.
std::vector<OwnItem> ListOwnItems(Database& db);

// Stores a series of own items (see OwnSeries.h): one row like item (its id
// and series ignored, its time of day kept) on each day of
// OwnSeriesDays(item.date, everyMonths, until), in day order, each with the
// series number Rada (the first row's ID), and the series in OwnSeries; then
// the own items' sums rebuilt with coefficient, all in one transaction as
// SaveOwnItemWithSums. Returns the rows' IDs in day order, or nullopt with
// nothing written after showing ui one message as SaveOwnItemWithSums does;
// a series that OwnSeriesRefusal refuses, or an item SaveOwnItem would
// refuse, is a save error with that refusal as its description.
std::optional<std::vector<std::int64_t>> AddOwnSeriesWithSums(Database& db, UserInterface& ui, const OwnItem& item,
                                                              int everyMonths, const Date& until, int coefficient);

// The rows "this one and every following one" means for the row id: the row
// and every later row of its series (later by day and time, then by ID)
// that still exists, in that order; the row alone when it belongs to no
// series; none when there is no row id. Throws Error.
std::vector<std::int64_t> FollowingOwnItems(Database& db, std::int64_t id);

// SaveOwnItemWithSums for several items at once: each stored as SaveOwnItem
// stores it, one rebuild of the sums, one transaction, one message on
// failure. The rows' IDs in the order of items, or nullopt with nothing
// written.
std::optional<std::vector<std::int64_t>> SaveOwnItemsWithSums(Database& db, UserInterface& ui,
                                                              const std::vector<OwnItem>& items, int coefficient);

// DeleteOwnItemWithSums for several rows at once; a series none of whose
// rows is left goes too. True when every row is gone.
bool DeleteOwnItemsWithSums(Database& db, UserInterface& ui, const std::vector<std::int64_t>& ids, int coefficient);

// Gives other what an edit changed from before to after: the direction, the
// amount and each text that differ between them. The day and time of day
// stay other's own.
void CarryOverChanges(const OwnItem& before, const OwnItem& after, OwnItem& other);

// Where an item stands in its series: position (from 1) among the rows of
// the series that still exist, by day and time, then ID, of count.
struct OwnSeriesPlace {
    int position = 0;
    int count = 0;
    friend bool operator==(const OwnSeriesPlace&, const OwnSeriesPlace&) = default;
};

// The place of every row that belongs to a series, by row ID. Throws Error.
std::map<std::int64_t, OwnSeriesPlace> OwnSeriesPlaces(Database& db);

// "3/12": the place as the detail view's tooltip and the dialogs show it.
std::string OwnSeriesPlaceText(const OwnSeriesPlace& place);

// The amount as the dialog's edit field shows it: a plain number with a
// decimal comma, no group separators and no trailing zeros (1500 → "1500",
// 12.5 → "12,5", -0.0001 → "-0,0001"); empty text for an amount that is not
// valid. ParseAmount reads every such text back to the same amount.
std::string OwnAmountEditText(const Amount& amount);

}  // namespace brisvale
