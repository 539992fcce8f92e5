// "Očekávaný příjem/výdaj": the dialog that creates or edits one of the
// user's own expected incomes and expenses (a row of OwnCash), or creates a
// series of them ("Opakovat"). The rows are saved, together with the own
// items' sums, when the user presses OK; the dialog closes only once they
// are.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

#include "detail/OwnItems.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace brisvale {

class Database;
class DataStore;
class DateEdit;
class UserInterface;

// What a change of an item of a series applies to: the user is asked, or
// the item alone, or the item and every later item of its series.
enum class OwnSeriesScope { Ask, ThisOnly, Following };

// The texts of the question that asks it.
inline constexpr char kOwnScopeThisOnlyText[] = "Jen tuto položku";
inline constexpr char kOwnScopeFollowingText[] = "Tuto a všechny následující";

// Asks over parent, with question as the text, whether a change of an item
// of a series applies to "Jen tuto položku" (the default button) or to
// "Tuto a všechny následující"; nullopt for Storno (also Esc).
std::optional<OwnSeriesScope> AskOwnSeriesScope(QWidget* parent, const QString& question);

// The choices of "Opakovat", in the order the list offers them.
enum class OwnRepeat { Once, Monthly, Quarterly, Yearly, EveryNMonths };

class OwnItemDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog for the row recordId of db's OwnCash, or for a new item
    // when recordId is -1: then the direction is income (true) or expense,
    // the date is this moment, time of day included, and the item is added
    // once. A new item's title is "Očekávaný příjem/výdaj", an edited
    // one's "Upravit očekávaný příjem/výdaj". An existing row is
    // read here; a database error is shown to ui (no leading text) and the
    // dialog keeps the new item's values; a row that is gone leaves them
    // too. The controls are filled, which counts as a change, and the
    // amount field has the focus with its text selected. coefficient is the
    // k the sums are rebuilt with after OK. db and ui must outlive the
    // dialog.
    OwnItemDialog(Database& db, UserInterface& ui, std::int64_t recordId, bool income, int coefficient,
                  QWidget* parent = nullptr);

    // For a new item: the first day of the period the user is looking at.
    // When it lies after today, the date field shows it instead of today.
    void StartOnPeriod(const Date& periodStart);

    // For an item of a series: what OK applies the change to, without
    // asking (the detail view's menu chose it). Ask by default.
    void SetSeriesScope(OwnSeriesScope scope) { scope_ = scope; }

    // OK: the amount must parse (OwnAmountTextRefusal: "Částka není platné
    // číslo..." for text that is no number, kOwnAmountTooLargeMessage for
    // one beyond the limit however long), must not be zero ("Zadejte
    // nenulovou částku!"); each message leaves the dialog open with the
    // amount field focused and selected. The date must name a day
    // (kOwnDateInvalidMessage) in the years 1900 .. 9999
    // (kOwnDateOutOfRangeMessage), the date field focused. A new item that
    // repeats needs a valid "do" day (kOwnDateInvalidMessage) and a series
    // OwnSeriesRefusal takes (its message), the "do" field focused; the
    // series is then stored (AddOwnSeriesWithSums). An edited item of a
    // series asks AskOwnSeriesScope unless SetSeriesScope chose (Storno
    // leaves the dialog open): "Tuto a všechny následující" saves the item
    // and carries what the edit changed (CarryOverChanges) to every later
    // item of the series (FollowingOwnItems), all at once
    // (SaveOwnItemsWithSums). Otherwise the row is saved (appended when it
    // is new or gone meanwhile) and the own items' sums rebuilt in one
    // transaction (SaveOwnItemWithSums). When a save fails or the rebuild is
    // cancelled, its one message is shown and the dialog stays open with
    // nothing written. Otherwise the dialog closes.
    void accept() override;

    // Whether the amount's text changed (the filling at opening counts) or
    // a direction button was clicked.
    bool Changed() const { return changed_; }
    // The row's ID: the one given, or after OK the row saved (the first of
    // a series).
    std::int64_t RecordId() const { return item_.id; }
    // The IDs saved by OK: the row, the rows of a new series, or the edited
    // row and the later rows of its series the change was carried to.
    const std::vector<std::int64_t>& SavedIds() const { return savedIds_; }
    // The item as loaded, or after OK as saved.
    const OwnItem& Item() const { return item_; }

    // The controls, for the tests that drive the dialog.
    QRadioButton* IncomeButton() const { return income_; }
    QRadioButton* ExpenseButton() const { return expense_; }
    QLineEdit* AmountEdit() const { return amount_; }
    brisvale::DateEdit* DateEdit() const { return date_; }
    QComboBox* RepeatBox() const { return repeat_; }
    QSpinBox* MonthsBox() const { return months_; }
    brisvale::DateEdit* UntilEdit() const { return until_; }
    // The preview of a series ("12 položek, 15.01.2027 – 15.12.2027"), or
    // why it cannot be stored; for an edited item of a series its place.
    QLabel* PreviewLabel() const { return preview_; }
    QLineEdit* CustomerEdit() const { return customer_; }
    QLineEdit* JobEdit() const { return job_; }
    QLineEdit* CentreEdit() const { return centre_; }
    QLineEdit* ActivityEdit() const { return activity_; }
    QPlainTextEdit* DescriptionEdit() const { return description_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    void CreateControls();
    void FillControls();
    // Puts the focus into the amount field with its whole text selected.
    void FocusAmount();
    // The months between the items of the series chosen, 0 for once.
    int RepeatMonths() const;
    void UpdatePreview();
    // Stores edited as OK does once its fields passed their checks; false
    // when nothing was stored (told, or the question cancelled).
    bool Store(const OwnItem& edited);

    Database& db_;
    UserInterface& ui_;
    int coefficient_;
    OwnItem item_;
    bool changed_ = false;
    OwnSeriesScope scope_ = OwnSeriesScope::Ask;
    std::vector<std::int64_t> savedIds_;

    QRadioButton* income_ = nullptr;
    QRadioButton* expense_ = nullptr;
    QLineEdit* amount_ = nullptr;
    brisvale::DateEdit* date_ = nullptr;
    QComboBox* repeat_ = nullptr;
    QSpinBox* months_ = nullptr;
    brisvale::DateEdit* until_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* repeatLabel_ = nullptr;
    QLabel* untilLabel_ = nullptr;
    QLineEdit* customer_ = nullptr;
    QLineEdit* job_ = nullptr;
    QLineEdit* centre_ = nullptr;
    QLineEdit* activity_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// What one run of the dialog came to.
struct OwnItemDialogResult {
    bool accepted = false;  // closed with OK: the row is saved with its sums
    bool changed = false;   // accepted, and the dialog saw a change
    std::int64_t id = -1;   // the saved row's ID after OK
};

// Runs the dialog modally over parent on store's database, user interface
// and coefficient, for row recordId (-1: a new item of the given direction,
// starting on periodStart when that lies after today), with scope for an
// item of a series. Precondition: store's database is open.
OwnItemDialogResult RunOwnItemDialog(DataStore& store, std::int64_t recordId, bool income, QWidget* parent,
                                     const Date& periodStart = Date(), OwnSeriesScope scope = OwnSeriesScope::Ask);

}  // namespace brisvale
