#include "detail/ui/OwnItemDialog.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

#include "common/Error.h"
#include "common/UserInterface.h"
#include "common/ui/DialogUnits.h"
#include "store/DataStore.h"

namespace brisvale {

namespace {

QLabel* MakeLabel(const QString& text, const QRect& geometry, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setBuddy(buddy);
    return label;
}

QLineEdit* MakeEdit(int limit, const QRect& geometry, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setMaxLength(limit);
    return edit;
}

// Keeps a multi-line field at limit characters, as a one-line field's
// maximum length does: what was typed or pasted beyond it is dropped where
// it went in.
void LimitLength(QPlainTextEdit* edit, int limit) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
        const int length = static_cast<int>(edit->toPlainText().size());
        const int excess = length - limit;
        if (excess <= 0) return;
        QTextCursor cursor = edit->textCursor();
        const int end = cursor.position();
        if (end >= excess) {
            cursor.setPosition(end - excess);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        } else {
            cursor.setPosition(length - excess);
            cursor.setPosition(length, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
    });
}

QDate ToQDate(const Date& day) {
    return {day.Year(), day.Month(), day.Day()};
}

}  // namespace

OwnItemDialog::OwnItemDialog(Database& db, UserInterface& ui, std::int64_t recordId, bool income, int coefficient,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      db_(db),
      ui_(ui),
      coefficient_(coefficient) {
    setWindowTitle(QStringLiteral("Očekávaný příjem/výdaj"));
    const QDateTime now = QDateTime::currentDateTime();
    item_.income = income;
    item_.amount = Amount::FromTenThousandths(0);
    item_.date = Date::FromYmd(now.date().year(), now.date().month(), now.date().day());
    item_.secondOfDay = now.time().msecsSinceStartOfDay() / 1000;

    CreateControls();
    if (recordId != -1) {
        item_.id = recordId;
        try {
            if (std::optional<OwnItem> loaded = LoadOwnItem(db_, recordId)) item_ = *loaded;
        } catch (const Error& error) {
            ReportError(ui_, error);
        }
        item_.id = recordId;
    }
    FillControls();
    FocusAmount();
}

void OwnItemDialog::CreateControls() {
    const DialogUnits du(font());
    setFixedSize(du.Size(297, 190));

    income_ = new QRadioButton(QStringLiteral("Příjem"), this);
    income_->setObjectName(QStringLiteral("1020"));
    income_->setGeometry(du.Rect(45, 10, 50, 10));
    expense_ = new QRadioButton(QStringLiteral("Výdaj"), this);
    expense_->setObjectName(QStringLiteral("1021"));
    expense_->setGeometry(du.Rect(190, 10, 50, 10));

    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("1022"));
    amount_->setGeometry(du.Rect(45, 30, 100, 14));
    MakeLabel(QStringLiteral("Částka"), du.Rect(7, 30, 33, 8), amount_, this);

    date_ = new QDateEdit(this);
    date_->setObjectName(QStringLiteral("1024"));
    date_->setGeometry(du.Rect(190, 30, 100, 15));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    MakeLabel(QStringLiteral("Datum:"), du.Rect(151, 30, 33, 8), date_, this);

    customer_ = MakeEdit(kOwnCustomerMax, du.Rect(45, 50, 245, 14), "1023", this);
    MakeLabel(QStringLiteral("Zákazník:"), du.Rect(7, 50, 33, 8), customer_, this);
    job_ = MakeEdit(kOwnJobMax, du.Rect(45, 70, 100, 14), "1028", this);
    MakeLabel(QStringLiteral("Zakázka:"), du.Rect(7, 70, 33, 8), job_, this);
    centre_ = MakeEdit(kOwnCentreMax, du.Rect(190, 70, 100, 14), "1026", this);
    MakeLabel(QStringLiteral("Středisko:"), du.Rect(151, 70, 33, 8), centre_, this);
    activity_ = MakeEdit(kOwnActivityMax, du.Rect(45, 90, 100, 14), "1027", this);
    MakeLabel(QStringLiteral("Činnost:"), du.Rect(7, 90, 33, 8), activity_, this);

    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("1025"));
    description_->setGeometry(du.Rect(45, 110, 245, 50));
    description_->setTabChangesFocus(true);
    LimitLength(description_, kOwnDescriptionMax);
    MakeLabel(QStringLiteral("Popis:"), du.Rect(7, 110, 33, 8), description_, this);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setGeometry(du.Rect(87, 169, 50, 14));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Storno"), this);
    cancel_->setObjectName(QStringLiteral("2"));
    cancel_->setGeometry(du.Rect(160, 169, 50, 14));
    cancel_->setAutoDefault(false);

    // The labels were made after their fields; the keyboard goes through
    // the fields in the form's order.
    QWidget* order[] = {income_, expense_,  amount_,      date_, customer_, job_,
                        centre_, activity_, description_, ok_,   cancel_};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(amount_, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    connect(income_, &QRadioButton::clicked, this, [this] { changed_ = true; });
    connect(expense_, &QRadioButton::clicked, this, [this] { changed_ = true; });
    connect(ok_, &QPushButton::clicked, this, &OwnItemDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &OwnItemDialog::reject);
}

void OwnItemDialog::FillControls() {
    income_->setChecked(item_.income);
    expense_->setChecked(!item_.income);
    // Filling the field counts as a change, as it always has; clearing it
    // first makes sure the text changes even when it would read the same.
    amount_->clear();
    amount_->setText(QString::fromStdString(OwnAmountEditText(item_.amount)));
    date_->setDate(item_.date.IsValid() ? ToQDate(item_.date) : QDate::currentDate());
    customer_->setText(QString::fromStdString(item_.customer));
    job_->setText(QString::fromStdString(item_.job));
    centre_->setText(QString::fromStdString(item_.centre));
    activity_->setText(QString::fromStdString(item_.activity));
    description_->setPlainText(QString::fromStdString(item_.description));
}

void OwnItemDialog::FocusAmount() {
    amount_->setFocus();
    amount_->selectAll();
}

void OwnItemDialog::accept() {
    const std::optional<Amount> amount = ParseAmount(amount_->text().toStdString());
    if (const char* refusal = OwnAmountRefusal(amount ? *amount : Amount::Invalid())) {
        ui_.ShowMessage(refusal, MessageIcon::Exclamation);
        FocusAmount();
        return;
    }
    const QDate day = date_->date();
    const Date date = Date::FromYmd(day.year(), day.month(), day.day());
    if (const char* refusal = OwnDateRefusal(date)) {
        ui_.ShowMessage(refusal, MessageIcon::Exclamation);
        date_->setFocus();
        return;
    }
    OwnItem edited = item_;
    edited.income = income_->isChecked();
    edited.amount = *amount;
    edited.date = date;
    edited.customer = customer_->text().toStdString();
    edited.job = job_->text().toStdString();
    edited.centre = centre_->text().toStdString();
    edited.activity = activity_->text().toStdString();
    edited.description = description_->toPlainText().toStdString();
    const std::optional<std::int64_t> id = SaveOwnItemWithSums(db_, ui_, edited, coefficient_);
    if (!id) return;
    edited.id = *id;
    item_ = edited;
    QDialog::accept();
}

OwnItemDialogResult RunOwnItemDialog(DataStore& store, std::int64_t recordId, bool income, QWidget* parent) {
    OwnItemDialog dialog(store.GetDatabase(), store.Ui(), recordId, income, store.Coefficient(), parent);
    OwnItemDialogResult result;
    result.accepted = dialog.exec() == QDialog::Accepted;
    result.changed = result.accepted && dialog.Changed();
    result.id = result.accepted ? dialog.RecordId() : -1;
    return result;
}

}  // namespace brisvale
