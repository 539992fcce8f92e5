// "Očekávaný příjem/výdaj": the dialog that creates or edits one of the
// user's own expected incomes and expenses (a row of OwnCash). The row is
// saved, together with the own items' sums, when the user presses OK; the
// dialog closes only once it is.
#pragma once

#include <QDialog>
#include <cstdint>

#include "detail/OwnItems.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace brisvale {

class Database;
class DataStore;
class UserInterface;

class OwnItemDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog for the row recordId of db's OwnCash, or for a new item
    // when recordId is -1: then the direction is income (true) or expense
    // and the date is this moment, time of day included. An existing row is
    // read here; a database error is shown to ui (no leading text) and the
    // dialog keeps the new item's values; a row that is gone leaves them
    // too. The controls are filled, which counts as a change, and the
    // amount field has the focus with its text selected. coefficient is the
    // k the sums are rebuilt with after OK. db and ui must outlive the
    // dialog.
    OwnItemDialog(Database& db, UserInterface& ui, std::int64_t recordId, bool income, int coefficient,
                  QWidget* parent = nullptr);

    // OK: the amount must parse ("Částka není platné číslo..."), must not be
    // zero ("Zadejte nenulovou částku!") and must lie within the limit
    // (kOwnAmountTooLargeMessage); each message leaves the dialog open with
    // the amount field focused and selected. The day must lie in the years
    // 1900 .. 9999 (kOwnDateOutOfRangeMessage, the date field focused). Then
    // the row is saved (appended when it is new or gone meanwhile) and the
    // own items' sums rebuilt in one transaction (SaveOwnItemWithSums); when
    // either fails or the rebuild is cancelled, its one message is shown and
    // the dialog stays open with nothing written. Otherwise the dialog
    // closes.
    void accept() override;

    // Whether the amount's text changed (the filling at opening counts) or
    // a direction button was clicked.
    bool Changed() const { return changed_; }
    // The row's ID: the one given, or after OK the row saved.
    std::int64_t RecordId() const { return item_.id; }
    // The item as loaded, or after OK as saved.
    const OwnItem& Item() const { return item_; }

    // The controls, for the tests that drive the dialog.
    QRadioButton* IncomeButton() const { return income_; }
    QRadioButton* ExpenseButton() const { return expense_; }
    QLineEdit* AmountEdit() const { return amount_; }
    QDateEdit* DateEdit() const { return date_; }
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

    Database& db_;
    UserInterface& ui_;
    int coefficient_;
    OwnItem item_;
    bool changed_ = false;

    QRadioButton* income_ = nullptr;
    QRadioButton* expense_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QDateEdit* date_ = nullptr;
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
// and coefficient, for row recordId (-1: a new item of the given direction).
// Precondition: store's database is open.
OwnItemDialogResult RunOwnItemDialog(DataStore& store, std::int64_t recordId, bool income, QWidget* parent);

}  // namespace brisvale
