// "Minimální rezerva": the user types the amount the free money should not
// fall below. The dialog only asks; the caller keeps the amount and tells
// the views.
#pragma once

#include <QDialog>
#include <optional>

#include "common/Amount.h"

class QLineEdit;
class QPushButton;

namespace brisvale {

class UserInterface;

// The text shown when the typed text is no amount.
inline constexpr char kReserveNotAmountMessage[] =
    "Minimální rezerva musí být částka, například 50 000,00 (záporná jako hranice přečerpání účtu).\n\nNula "
    "znamená bez upozornění.";

class ReserveDialog : public QDialog {
    Q_OBJECT
public:
    // Shows reserve in its Czech form (0 as "0,00"). ui tells the user of a
    // text that is no amount; it must outlive the dialog.
    ReserveDialog(Amount reserve, UserInterface& ui, QWidget* parent = nullptr);

    // OK: takes the text when it is an amount (then the dialog closes; a
    // negative one is an overdraft limit), otherwise tells the user and stays
    // open.
    void accept() override;

    // After OK: the amount typed.
    Amount Reserve() const { return reserve_; }

    QLineEdit* AmountEdit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    UserInterface& ui_;
    Amount reserve_;
    QLineEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Opens the dialog over parent; the amount after OK, nullopt after Storno.
std::optional<Amount> AskReserve(Amount reserve, UserInterface& ui, QWidget* parent);

}  // namespace brisvale
