/*
 * Asks for one amount in a modal dialog and hands it back only after OK. The typed text goes
 * through accept, which either stores the parsed amount and closes or shows a message and keeps
 * the dialog open. AskReserve wraps the whole exchange in one call.
 */
#include "series/ui/ReserveDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/UserInterface.h"

namespace brisvale {

ReserveDialog::ReserveDialog(Amount reserve, UserInterface& ui, QWidget* parent)
    : QDialog(parent), ui_(ui), reserve_(reserve) {
    setObjectName(QStringLiteral("ReserveDialog"));
    setWindowTitle(QStringLiteral("Minimální rezerva"));

    auto* label =
        new QLabel(QStringLiteral("&Minimální rezerva volných peněz s koeficientem (0 = bez upozornění):"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("ReserveAmount"));
    edit_->setAlignment(Qt::AlignRight);
    // An invalid reserve is shown as zero; reserve_ itself keeps what was passed in until accept
    // replaces it.
    edit_->setText(QString::fromStdString(
        FormatAmount(reserve.IsValid() ? reserve : Amount::FromTenThousandths(0), kUnitHundredth)));
    edit_->selectAll();
    // Lets the label's Alt+M shortcut move the focus to the edit.
    label->setBuddy(edit_);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Storno"), this);
    connect(ok_, &QPushButton::clicked, this, &ReserveDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &ReserveDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
}

void ReserveDialog::accept() {
    const std::optional<Amount> typed = ParseAmount(edit_->text().trimmed().toStdString());
    if (!typed) {
        ui_.ShowMessage(kReserveNotAmountMessage, MessageIcon::Exclamation);
        edit_->setFocus();
        edit_->selectAll();
        // Returning without QDialog::accept keeps the dialog running, with the refused text
        // selected for retyping.
        return;
    }
    reserve_ = *typed;
    QDialog::accept();
}

std::optional<Amount> AskReserve(Amount reserve, UserInterface& ui, QWidget* parent) {
    ReserveDialog dialog(reserve, ui, parent);
    // Escape and the close box end here too, as a rejection.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Reserve();
}

}  // namespace brisvale
