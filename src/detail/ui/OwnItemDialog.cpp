#include "detail/ui/OwnItemDialog.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "common/Error.h"
#include "common/UserInterface.h"
#include "common/ui/FormSizes.h"
#include "store/DataStore.h"

namespace brisvale {

namespace {

QLabel* MakeLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QLineEdit* MakeEdit(int limit, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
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
    income_ = new QRadioButton(QStringLiteral("Příjem"), this);
    income_->setObjectName(QStringLiteral("1020"));
    expense_ = new QRadioButton(QStringLiteral("Výdaj"), this);
    expense_->setObjectName(QStringLiteral("1021"));

    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("1022"));
    date_ = new QDateEdit(this);
    date_->setObjectName(QStringLiteral("1024"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    customer_ = MakeEdit(kOwnCustomerMax, "1023", this);
    job_ = MakeEdit(kOwnJobMax, "1028", this);
    centre_ = MakeEdit(kOwnCentreMax, "1026", this);
    activity_ = MakeEdit(kOwnActivityMax, "1027", this);

    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("1025"));
    description_->setTabChangesFocus(true);
    // Room for six lines of the description; its size hint knows nothing of
    // the font.
    description_->setFixedHeight(LinesHigh(*description_, 6) + 2 * description_->frameWidth());
    LimitLength(description_, kOwnDescriptionMax);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Storno"), this);
    cancel_->setObjectName(QStringLiteral("2"));
    cancel_->setAutoDefault(false);

    // Two columns of labelled fields; the customer and the description span
    // both. The two field columns share the width equally, each wide enough
    // for about 25 characters.
    auto* form = new QGridLayout;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // A direction button is as wide as its text, so a click beside it does
    // not choose it.
    form->addWidget(income_, 0, 1, Qt::AlignLeft);
    form->addWidget(expense_, 0, 3, Qt::AlignLeft);
    form->addWidget(MakeLabel(QStringLiteral("Částka"), amount_, this), 1, 0, right);
    form->addWidget(amount_, 1, 1);
    form->addWidget(MakeLabel(QStringLiteral("Datum:"), date_, this), 1, 2, right);
    form->addWidget(date_, 1, 3);
    form->addWidget(MakeLabel(QStringLiteral("Zákazník:"), customer_, this), 2, 0, right);
    form->addWidget(customer_, 2, 1, 1, 3);
    form->addWidget(MakeLabel(QStringLiteral("Zakázka:"), job_, this), 3, 0, right);
    form->addWidget(job_, 3, 1);
    form->addWidget(MakeLabel(QStringLiteral("Středisko:"), centre_, this), 3, 2, right);
    form->addWidget(centre_, 3, 3);
    form->addWidget(MakeLabel(QStringLiteral("Činnost:"), activity_, this), 4, 0, right);
    form->addWidget(activity_, 4, 1);
    form->addWidget(MakeLabel(QStringLiteral("Popis:"), description_, this), 5, 0, Qt::AlignRight | Qt::AlignTop);
    form->addWidget(description_, 5, 1, 1, 3);
    for (const int column : {1, 3}) {
        form->setColumnStretch(column, 1);
        form->setColumnMinimumWidth(column, CharactersWide(*this, 25));
    }

    // OK and Storno side by side, centred under the form.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);

    // The dialog cannot be resized: it is as large as its content.
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(form);
    layout->addSpacing(fontMetrics().lineSpacing() / 2);
    layout->addLayout(buttons);

    // The keyboard goes through the fields in the form's order.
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
