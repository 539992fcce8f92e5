#include "cli/OwnCommand.h"

#include <array>
#include <charconv>
#include <memory>
#include <optional>

#include "cli/Arguments.h"
#include "cli/CommandSupport.h"
#include "common/Error.h"
#include "db/Database.h"
#include "detail/OwnItems.h"
#include "detail/OwnSeries.h"
#include "summary/OwnSumCheck.h"

namespace brisvale {

namespace {

// The text options and the fields they fill.
struct TextOption {
    const char* name;
    OwnTextField field;
    std::string OwnItem::*member;
};
constexpr std::array<TextOption, 5> kTextOptions = {{
    {"customer", OwnTextField::Customer, &OwnItem::customer},
    {"centre", OwnTextField::Centre, &OwnItem::centre},
    {"job", OwnTextField::Job, &OwnItem::job},
    {"activity", OwnTextField::Activity, &OwnItem::activity},
    {"description", OwnTextField::Description, &OwnItem::description},
}};

// What add or edit asks to change, as given on the command line.
struct Changes {
    std::optional<bool> income;
    std::optional<std::string> amountText;
    std::optional<Date> date;
    std::array<std::optional<std::string>, kTextOptions.size()> texts;
    int coefficient = 100;
    // A series: every so many months until the day (add only).
    std::optional<int> everyMonths;
    std::optional<Date> until;
    // The item and every later one of its series (edit and delete).
    bool following = false;
};

int Usage(std::ostream& err) {
    err << OwnUsage() << '\n';
    return kExitUsage;
}

// Wrong arguments that the usage alone does not explain: why, then the usage.
int Usage(std::ostream& err, const char* why) {
    err << why << '\n';
    return Usage(err);
}

std::optional<std::int64_t> ParseId(const std::string& text) {
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

// The changes of add or edit; nullopt for wrong arguments.
std::optional<Changes> ReadChanges(const Arguments& parsed) {
    Changes changes;
    const bool income = parsed.flags.contains("income");
    const bool expense = parsed.flags.contains("expense");
    if (income && expense) return std::nullopt;
    if (income || expense) changes.income = income;
    if (const auto amount = parsed.options.find("amount"); amount != parsed.options.end()) {
        changes.amountText = amount->second;
    }
    if (const auto date = parsed.options.find("date"); date != parsed.options.end()) {
        changes.date = ParseIsoDay(date->second);
        if (!changes.date) return std::nullopt;
    }
    for (std::size_t i = 0; i < kTextOptions.size(); ++i) {
        if (const auto text = parsed.options.find(kTextOptions[i].name); text != parsed.options.end()) {
            changes.texts[i] = text->second;
        }
    }
    const std::optional<int> coefficient = parsed.Number("coefficient", 100, 0, 100);
    if (!coefficient) return std::nullopt;
    changes.coefficient = *coefficient;
    if (parsed.options.contains("every")) {
        changes.everyMonths = parsed.Number("every", 0, 1, kOwnSeriesMaxMonths);
        if (!changes.everyMonths) return std::nullopt;
    }
    if (const auto until = parsed.options.find("until"); until != parsed.options.end()) {
        changes.until = ParseIsoDay(until->second);
        if (!changes.until) return std::nullopt;
    }
    changes.following = parsed.flags.contains("following");
    return changes;
}

void Refuse(UserInterface& ui, const std::string& text) {
    ui.ShowMessage(text, MessageIcon::Exclamation, MessageButtons::Ok);
}

// Applies changes to item and checks the result as the dialog's OK does:
// an amount that is there, not zero and within the limit, a day within the
// years an item may have, texts that fit their fields. False after showing
// why not.
bool ApplyChanges(const Changes& changes, OwnItem& item, UserInterface& ui) {
    if (changes.income) item.income = *changes.income;
    if (changes.amountText) {
        const std::optional<Amount> amount = ParseAmount(*changes.amountText);
        item.amount = amount ? *amount : Amount::Invalid();
        if (const char* refusal = OwnAmountTextRefusal(*changes.amountText)) {
            Refuse(ui, refusal);
            return false;
        }
    }
    if (changes.date) item.date = *changes.date;
    for (std::size_t i = 0; i < kTextOptions.size(); ++i) {
        if (changes.texts[i]) item.*(kTextOptions[i].member) = *changes.texts[i];
    }
    if (const char* refusal = OwnAmountRefusal(item.amount)) {
        Refuse(ui, refusal);
        return false;
    }
    if (const char* refusal = OwnDateRefusal(item.date)) {
        Refuse(ui, refusal);
        return false;
    }
    if (const std::optional<OwnTextField> field = FirstOverlongField(item)) {
        Refuse(ui, OwnFieldTooLongMessage(*field));
        return false;
    }
    return true;
}

std::string MissingItemMessage(std::int64_t id) {
    return "Záznam s ID " + std::to_string(id) + " neexistuje.";
}

// Opens the database, telling the user when it cannot be, and repairs sums
// of the own items that an earlier version left behind OwnCash. A failed
// repair is told (so the exit status is 1) but does not stop the command:
// a change rebuilds the same sums in its own transaction and may remove
// their cause, such as an item too large to be summed.
std::unique_ptr<Database> Open(const std::string& path, UserInterface& ui, int coefficient) {
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(path);
    } catch (const Error& error) {
        ReportError(ui, error);
        return nullptr;
    }
    RepairOwnItemSums(*db, ui, coefficient);
    return db;
}

int List(Database& db, NotingUserInterface& ui, std::ostream& out, bool withSeries) {
    std::vector<OwnItem> items;
    try {
        items = ListOwnItems(db);
    } catch (const Error& error) {
        ReportError(ui, error);
        return kExitError;
    }
    std::vector<std::string> heading = {"ID",        "Směr",    "Částka",  "Datum", "Zákazník",
                                        "Středisko", "Zakázka", "Činnost", "Popis"};
    if (withSeries) heading.emplace_back("Řada");
    WriteSeparatedLine(out, heading);
    for (const OwnItem& item : items) {
        // As the document list writes the cells: an empty cell where the
        // database holds nothing.
        const std::string amount =
            item.amount.status == AmountStatus::Null ? std::string() : FormatAmount(item.amount, kUnitHundredth);
        const std::string day = item.date.IsValid() ? FormatDate(item.date) : std::string();
        std::vector<std::string> fields = {std::to_string(item.id),
                                           item.income ? "Příjem" : "Výdaj",
                                           amount,
                                           day,
                                           item.customer,
                                           item.centre,
                                           item.job,
                                           item.activity,
                                           item.description};
        if (withSeries) fields.push_back(item.series != 0 ? std::to_string(item.series) : std::string());
        WriteSeparatedLine(out, fields);
    }
    out.flush();
    return ui.ExitStatus();
}

// Every change is stored together with the rebuild of the own items' sums
// (SaveOwnItemWithSums, DeleteOwnItemWithSums): a failed or cancelled
// rebuild keeps nothing of the change, so exit status 1 always means that
// nothing was written.

int Add(Database& db, NotingUserInterface& ui, const Changes& changes, std::ostream& out) {
    OwnItem item;
    if (!ApplyChanges(changes, item, ui)) return kExitError;
    std::vector<std::int64_t> ids;
    if (changes.everyMonths) {
        const auto series =
            AddOwnSeriesWithSums(db, ui, item, *changes.everyMonths, *changes.until, changes.coefficient);
        if (!series) return kExitError;
        ids = *series;
    } else {
        const std::optional<std::int64_t> id = SaveOwnItemWithSums(db, ui, item, changes.coefficient);
        if (!id) return kExitError;
        ids.push_back(*id);
    }
    for (const std::int64_t id : ids) out << id << '\n';
    out.flush();
    return ui.ExitStatus();
}

int Edit(Database& db, NotingUserInterface& ui, std::int64_t id, const Changes& changes) {
    try {
        // The check that the item exists and the save are one unit, so a
        // mistyped or meanwhile deleted ID never creates an item.
        Transaction transaction(db);
        const std::vector<std::int64_t> ids =
            changes.following ? FollowingOwnItems(db, id) : std::vector<std::int64_t>{id};
        std::vector<OwnItem> items;
        for (const std::int64_t each : ids) {
            if (std::optional<OwnItem> item = LoadOwnItem(db, each)) items.push_back(*item);
        }
        if (items.empty()) {
            ui.ShowMessage(MissingItemMessage(id), MessageIcon::Stop, MessageButtons::Ok);
            return kExitError;
        }
        for (OwnItem& item : items) {
            if (!ApplyChanges(changes, item, ui)) return kExitError;
        }
        if (!SaveOwnItemsWithSums(db, ui, items, changes.coefficient)) return kExitError;
        transaction.Commit();
    } catch (const Error& error) {
        ReportError(ui, error);
        return kExitError;
    }
    return ui.ExitStatus();
}

int Delete(Database& db, NotingUserInterface& ui, std::int64_t id, const Changes& changes) {
    try {
        Transaction transaction(db);
        if (!LoadOwnItem(db, id)) {
            ui.ShowMessage(MissingItemMessage(id), MessageIcon::Stop, MessageButtons::Ok);
            return kExitError;
        }
        const std::vector<std::int64_t> ids =
            changes.following ? FollowingOwnItems(db, id) : std::vector<std::int64_t>{id};
        if (!DeleteOwnItemsWithSums(db, ui, ids, changes.coefficient)) return kExitError;
        transaction.Commit();
    } catch (const Error& error) {
        ReportError(ui, error);
        return kExitError;
    }
    return ui.ExitStatus();
}

}  // namespace

const char* OwnUsage() {
    return "usage: brisvale-cli own DB list [--with-series]\n"
           "       brisvale-cli own DB add (--income | --expense) --amount AMOUNT --date YYYY-MM-DD\n"
           "                               [--every N --until YYYY-MM-DD]\n"
           "                               [--customer T] [--centre T] [--job T] [--activity T]\n"
           "                               [--description T] [--coefficient K]\n"
           "       brisvale-cli own DB edit ID [volby příkazu add, každá nepovinná] [--coefficient K]\n"
           "       brisvale-cli own DB edit ID [volby příkazu add kromě --date, --every, --until] --following\n"
           "       brisvale-cli own DB delete ID [--following] [--coefficient K]";
}

int RunOwnCommand(const std::vector<std::string>& args, UserInterface& ui, std::ostream& out, std::ostream& err) {
    const std::optional<Arguments> parsed = Arguments::Parse(
        args,
        {"amount", "date", "customer", "centre", "job", "activity", "description", "coefficient", "every", "until"},
        {"income", "expense", "following", "with-series"});
    if (!parsed || parsed->positional.size() < 2) return Usage(err);
    const std::string& path = parsed->positional[0];
    const std::string& action = parsed->positional[1];

    std::optional<std::int64_t> id;
    std::optional<Changes> changes;
    const bool withSeries = parsed->flags.contains("with-series");
    if (action == "list") {
        if (parsed->positional.size() != 2 || parsed->options.size() + parsed->flags.size() != (withSeries ? 1 : 0)) {
            return Usage(err);
        }
    } else if (withSeries) {
        return Usage(err);
    } else if (action == "add") {
        if (parsed->options.contains("every") && !parsed->Number("every", 0, 1, kOwnSeriesMaxMonths)) {
            return Usage(err, kOwnSeriesIntervalMessage);
        }
        changes = ReadChanges(*parsed);
        if (parsed->positional.size() != 2 || !changes || !changes->income || !changes->amountText || !changes->date ||
            changes->following) {
            return Usage(err);
        }
        if (changes->everyMonths.has_value() != changes->until.has_value()) {
            return Usage(err, "Volby --every a --until patří k sobě: zadejte obě, nebo ani jednu.");
        }
        if (changes->everyMonths) {
            if (const char* refusal = OwnSeriesRefusal(*changes->date, *changes->everyMonths, *changes->until)) {
                return Usage(err, refusal);
            }
        }
    } else if (action == "edit" || action == "delete") {
        if (parsed->positional.size() != 3) return Usage(err);
        id = ParseId(parsed->positional[2]);
        changes = ReadChanges(*parsed);
        if (!id || !changes || parsed->options.contains("every") || parsed->options.contains("until")) {
            return Usage(err);
        }
        if (changes->following && changes->date) return Usage(err);
        if (action == "delete" && (parsed->options.size() != parsed->options.count("coefficient") ||
                                   parsed->flags.size() != (changes->following ? 1 : 0))) {
            return Usage(err);
        }
    } else {
        return Usage(err);
    }

    NotingUserInterface noting(ui);
    const std::unique_ptr<Database> db = Open(path, noting, changes ? changes->coefficient : kDefaultCoefficient);
    if (!db) return kExitError;
    if (action == "list") return List(*db, noting, out, withSeries);
    if (action == "add") return Add(*db, noting, *changes, out);
    if (action == "edit") return Edit(*db, noting, *id, *changes);
    return Delete(*db, noting, *id, *changes);
}

}  // namespace brisvale
