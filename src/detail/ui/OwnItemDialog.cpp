/*
 * Builds the dialog's controls, fills them from one item, checks what the user entered and stores
 * it. The constructor sets default values in item_, replaces them with the stored row when an ID
 * is given, and then fills the controls, whose signals keep the changed flag and the series
 * preview up to date. On OK, accept checks the fields, builds an edited copy of item_ and passes
 * it to Store, which saves a new series, an item with its later ones, or a single row. item_ keeps
 * the values from before the edit until Store succeeds, because Store compares against them. An
 * item_.id of -1 marks a new item throughout, and it decides whether the repeat rule applies.
 */
#include "detail/ui/OwnItemDialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QVBoxLayout>

#include "common/Error.h"
#include "common/UserInterface.h"
#include "common/ui/DateEdit.h"
#include "common/ui/DecimalComma.h"
#include "common/ui/FormSizes.h"
#include "detail/OwnSeries.h"
#include "store/DataStore.h"

namespace brisvale {

namespace {

// The buddy takes the focus when the label's & shortcut is pressed, so the field has to exist
// before its label is made.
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
    // Removing the excess changes the text and so runs this handler again; the second run finds no
    // excess and returns.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
        const int length = static_cast<int>(edit->toPlainText().size());
        const int excess = length - limit;
        if (excess <= 0) return;
        QTextCursor cursor = edit->textCursor();
        const int end = cursor.position();
        // The text just entered ends at the cursor, so the excess is cut directly before it. With
        // a limit of 10, pasting 5 characters at position 3 of an 8-character text gives length
        // 13, excess 3 and cursor 8: positions 5 to 8 go, and the first two pasted characters
        // stay.
        if (end >= excess) {
            cursor.setPosition(end - excess);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        } else {
            // With fewer characters before the cursor than must go, as when it stands at the
            // start, the cut is made at the end of the text instead.
            cursor.setPosition(length - excess);
            cursor.setPosition(length, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
        // The edit's own cursor is separate from this copy, so the copy is set back to leave the
        // caret at the cut without a selection.
        edit->setTextCursor(cursor);
    });
}

QDate ToQDate(const Date& day) {
    return {day.Year(), day.Month(), day.Day()};
}

// A day that is not valid becomes a default Date, which callers detect with IsValid before they
// use it.
Date FromQDate(const QDate& day) {
    return day.isValid() ? Date::FromYmd(day.year(), day.month(), day.day()) : Date();
}

const QString kNewTitle = QStringLiteral("Očekávaný příjem/výdaj");
const QString kEditTitle = QStringLiteral("Upravit očekávaný příjem/výdaj");

}  // namespace

// Both choices have the accept role, so the role cannot tell them apart; the answer is found by
// comparing the clicked button with the two pointers. Whatever else closes the box gives nullopt.
std::optional<OwnSeriesScope> AskOwnSeriesScope(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Brisvale"), question, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("OwnSeriesScope"));
    QPushButton* thisOnly =
        box.addButton(QStringLiteral("&") + QString::fromUtf8(kOwnScopeThisOnlyText), QMessageBox::AcceptRole);
    QPushButton* following =
        box.addButton(QStringLiteral("&") + QString::fromUtf8(kOwnScopeFollowingText), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Storno"), QMessageBox::RejectRole);
    thisOnly->setObjectName(QStringLiteral("thisOnly"));
    following->setObjectName(QStringLiteral("following"));
    box.setDefaultButton(thisOnly);
    // Esc and the box's close button count as a click on Storno.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == thisOnly) return OwnSeriesScope::ThisOnly;
    if (box.clickedButton() == following) return OwnSeriesScope::Following;
    return std::nullopt;
}

OwnItemDialog::OwnItemDialog(Database& db, UserInterface& ui, std::int64_t recordId, bool income, int coefficient,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      db_(db),
      ui_(ui),
      coefficient_(coefficient) {
    setWindowTitle(recordId == -1 ? kNewTitle : kEditTitle);
    // The clock is read once, so that date and time of day belong to the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    item_.income = income;
    item_.amount = Amount::FromTenThousandths(0);
    item_.date = Date::FromYmd(now.date().year(), now.date().month(), now.date().day());
    // Whole seconds since midnight: 13:45:30 is 49,530,000 ms and gives 49530. No control shows
    // this value; it reaches the saved item through the copy of item_ made in accept.
    item_.secondOfDay = now.time().msecsSinceStartOfDay() / 1000;

    CreateControls();
    if (recordId != -1) {
        item_.id = recordId;
        try {
            if (std::optional<OwnItem> loaded = LoadOwnItem(db_, recordId)) item_ = *loaded;
        } catch (const Error& error) {
            ReportError(ui_, error);
        }
        // The ID is kept whether the row was loaded, was gone or could not be read. The dialog
        // therefore goes on treating the item as an existing one, as its title says.
        item_.id = recordId;
    }
    // The signals are already connected, so filling the date fields runs UpdatePreview. That is
    // why item_.id must be settled before this call.
    FillControls();
    // Only a new item can become a series; an item of one shows its place.
    const QList<QWidget*> rule = {repeat_, months_, until_, repeatLabel_, untilLabel_};
    for (QWidget* control : rule) {
        control->setVisible(recordId == -1);
    }
    // UpdatePreview returns at once for an existing item, so the place written here is not
    // overwritten later.
    if (recordId != -1 && item_.series != 0) {
        try {
            const auto places = OwnSeriesPlaces(db_);
            if (const auto place = places.find(item_.id); place != places.end()) {
                preview_->setText(QStringLiteral("Položka opakované řady, %1")
                                      .arg(QString::fromStdString(OwnSeriesPlaceText(place->second))));
            }
        } catch (const Error& error) {
            ReportError(ui_, error);
        }
    }
    // A new item keeps the label even while it is empty, since choosing a repetition fills it. An
    // existing item shows it just when a place was found.
    preview_->setVisible(!preview_->text().isEmpty() || recordId == -1);
    FocusAmount();
}

// Must run after the constructor, whose filling of the controls would otherwise put today's date
// back. Existing items, invalid days and periods that have already begun leave the fields as they
// are.
void OwnItemDialog::StartOnPeriod(const Date& periodStart) {
    if (item_.id != -1 || !periodStart.IsValid()) return;
    const QDate start = ToQDate(periodStart);
    if (start <= QDate::currentDate()) return;
    item_.date = periodStart;
    date_->setDate(start);
    // The last day of one year from the start: 01.01.2027 gives 31.12.2027, which takes in twelve
    // monthly items and excludes a thirteenth on 01.01.2028.
    until_->setDate(start.addYears(1).addDays(-1));
}

void OwnItemDialog::CreateControls() {
    income_ = new QRadioButton(QStringLiteral("&Příjem"), this);
    income_->setObjectName(QStringLiteral("Income"));
    expense_ = new QRadioButton(QStringLiteral("&Výdaj"), this);
    expense_->setObjectName(QStringLiteral("Expense"));

    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("Amount"));
    TypeDecimalCommaFromKeypad(amount_);
    date_ = new brisvale::DateEdit(this);
    date_->setObjectName(QStringLiteral("Date"));

    repeat_ = new QComboBox(this);
    repeat_->setObjectName(QStringLiteral("repeat"));
    // The order must match OwnRepeat, because the index of the chosen entry is cast straight to
    // that enum.
    repeat_->addItems({QStringLiteral("Jednou"), QStringLiteral("Každý měsíc"), QStringLiteral("Každé čtvrtletí"),
                       QStringLiteral("Každý rok"), QStringLiteral("Každých N měsíců")});
    months_ = new QSpinBox(this);
    months_->setObjectName(QStringLiteral("months"));
    // The lower bound of 1 matters: an interval of 0 months is how RepeatMonths says that the item
    // does not repeat.
    months_->setRange(1, kOwnSeriesMaxMonths);
    months_->setValue(2);
    months_->setSuffix(QStringLiteral(" měs."));
    months_->setAccessibleName(QStringLiteral("Počet měsíců"));
    months_->setEnabled(false);
    until_ = new brisvale::DateEdit(this);
    until_->setObjectName(QStringLiteral("until"));
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("preview"));
    customer_ = MakeEdit(kOwnCustomerMax, "Customer", this);
    job_ = MakeEdit(kOwnJobMax, "Job", this);
    centre_ = MakeEdit(kOwnCentreMax, "Centre", this);
    activity_ = MakeEdit(kOwnActivityMax, "Activity", this);

    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("Description"));
    description_->setTabChangesFocus(true);
    // Room for six lines of the description; its size hint knows nothing of
    // the font.
    description_->setFixedHeight(LinesHigh(*description_, 6) + 2 * description_->frameWidth());
    LimitLength(description_, kOwnDescriptionMax);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("Ok"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Storno"), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    // Without this, Storno would become the default button when focused, and Enter there would no
    // longer press OK.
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
    form->addWidget(MakeLabel(QStringLiteral("Čá&stka"), amount_, this), 1, 0, right);
    form->addWidget(amount_, 1, 1);
    form->addWidget(MakeLabel(QStringLiteral("Da&tum:"), date_, this), 1, 2, right);
    form->addWidget(date_, 1, 3);
    form->addWidget(MakeLabel(QStringLiteral("&Zákazník:"), customer_, this), 2, 0, right);
    form->addWidget(customer_, 2, 1, 1, 3);
    form->addWidget(MakeLabel(QStringLiteral("Za&kázka:"), job_, this), 3, 0, right);
    form->addWidget(job_, 3, 1);
    form->addWidget(MakeLabel(QStringLiteral("Stř&edisko:"), centre_, this), 3, 2, right);
    form->addWidget(centre_, 3, 3);
    form->addWidget(MakeLabel(QStringLiteral("Či&nnost:"), activity_, this), 4, 0, right);
    form->addWidget(activity_, 4, 1);
    form->addWidget(MakeLabel(QStringLiteral("P&opis:"), description_, this), 5, 0, Qt::AlignRight | Qt::AlignTop);
    form->addWidget(description_, 5, 1, 1, 3);
    // The rule of a series: how often beside the interval in months, and
    // until when; the preview of what OK would store under them.
    repeatLabel_ = MakeLabel(QStringLiteral("Op&akovat:"), repeat_, this);
    form->addWidget(repeatLabel_, 6, 0, right);
    auto* repeatRow = new QHBoxLayout;
    repeatRow->addWidget(repeat_, 1);
    repeatRow->addWidget(months_);
    form->addLayout(repeatRow, 6, 1);
    untilLabel_ = MakeLabel(QStringLiteral("&do:"), until_, this);
    form->addWidget(untilLabel_, 6, 2, right);
    form->addWidget(until_, 6, 3);
    form->addWidget(preview_, 7, 1, 1, 3);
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
    QWidget* order[] = {income_,   expense_,     amount_, date_,   customer_, job_, centre_,
                        activity_, description_, repeat_, months_, until_,    ok_,  cancel_};
    // The pairs are linked from front to back, since each call places the second widget right
    // behind the first. A new field has to be entered in the array at its place in the form.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // Connecting comes last, so that setting up the controls above does not run handlers that use
    // widgets not yet created.
    connect(amount_, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    // clicked comes from the user's action and not from setChecked, so filling the buttons does
    // not set the flag, unlike filling the amount.
    connect(income_, &QRadioButton::clicked, this, [this] { changed_ = true; });
    connect(expense_, &QRadioButton::clicked, this, [this] { changed_ = true; });
    connect(repeat_, &QComboBox::currentIndexChanged, this, [this] {
        // The number of months can be edited just for the choice that reads it; the other choices
        // have fixed intervals in RepeatMonths.
        months_->setEnabled(repeat_->currentIndex() == static_cast<int>(OwnRepeat::EveryNMonths));
        UpdatePreview();
    });
    connect(months_, &QSpinBox::valueChanged, this, &OwnItemDialog::UpdatePreview);
    connect(date_, &brisvale::DateEdit::dateChanged, this, &OwnItemDialog::UpdatePreview);
    connect(until_, &brisvale::DateEdit::dateChanged, this, &OwnItemDialog::UpdatePreview);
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
    // A stored date that is not valid is shown as today, so the field and the series end below
    // start from a real day.
    const QDate day = item_.date.IsValid() ? ToQDate(item_.date) : QDate::currentDate();
    date_->setDate(day);
    // A year of items by default: monthly, twelve.
    until_->setDate(day.addYears(1).addDays(-1));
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

int OwnItemDialog::RepeatMonths() const {
    // An existing item never repeats, whatever the hidden list holds; this also keeps Store from
    // turning an edit into a new series.
    if (item_.id != -1) return 0;
    // For example, the third entry has index 2, which is Quarterly and gives 3. An index outside
    // the enum, such as -1 for no selection, falls through to 0.
    switch (static_cast<OwnRepeat>(repeat_->currentIndex())) {
        case OwnRepeat::Once: return 0;
        case OwnRepeat::Monthly: return 1;
        case OwnRepeat::Quarterly: return 3;
        case OwnRepeat::Yearly: return 12;
        case OwnRepeat::EveryNMonths: return months_->value();
    }
    return 0;
}

// Runs on each change of the interval or of either date. The text starts out empty, so a preview
// that no longer applies is cleared when the item does not repeat or a date is invalid.
void OwnItemDialog::UpdatePreview() {
    if (item_.id != -1) return;
    const int months = RepeatMonths();
    until_->setEnabled(months > 0);
    QString text;
    const Date first = FromQDate(date_->date());
    const Date until = FromQDate(until_->date());
    if (months > 0 && first.IsValid() && until.IsValid()) {
        // The same check that Store makes on OK, so the user sees the reason before pressing it.
        // The days are worked out just for a rule that passes.
        if (const char* refusal = OwnSeriesRefusal(first, months, until)) {
            text = QString::fromUtf8(refusal);
        } else {
            text = QString::fromStdString(OwnSeriesPreviewText(OwnSeriesDays(first, months, until)));
        }
    }
    preview_->setText(text);
}

// The checks run in the order amount, date, then the series rule in Store, and the first failure
// ends the attempt with its field focused, leaving item_ untouched.
void OwnItemDialog::accept() {
    const std::string amountText = amount_->text().toStdString();
    if (const char* refusal = OwnAmountTextRefusal(amountText)) {
        ui_.ShowMessage(refusal, MessageIcon::Exclamation);
        FocusAmount();
        return;
    }
    // Parses the same text that has just passed the refusal check; the unchecked dereference below
    // depends on that.
    const std::optional<Amount> amount = ParseAmount(amountText);
    const Date date = FromQDate(date_->date());
    if (!date.IsValid()) {
        ui_.ShowMessage(kOwnDateInvalidMessage, MessageIcon::Exclamation);
        date_->setFocus();
        date_->selectAll();
        return;
    }
    if (const char* refusal = OwnDateRefusal(date)) {
        ui_.ShowMessage(refusal, MessageIcon::Exclamation);
        date_->setFocus();
        date_->selectAll();
        return;
    }
    // Starting from a copy of item_ carries over what has no control here: the ID, the series and
    // the time of day.
    OwnItem edited = item_;
    edited.income = income_->isChecked();
    edited.amount = *amount;
    edited.date = date;
    edited.customer = customer_->text().toStdString();
    edited.job = job_->text().toStdString();
    edited.centre = centre_->text().toStdString();
    edited.activity = activity_->text().toStdString();
    edited.description = description_->toPlainText().toStdString();
    // item_ may be replaced only after this succeeds. Store needs the old values to see what was
    // changed, and a failed attempt must leave them for the next OK.
    if (!Store(edited)) return;
    // Gives a new item its ID in place of -1. It relies on Store leaving at least one ID whenever
    // it returns true.
    edited.id = savedIds_.front();
    item_ = edited;
    QDialog::accept();
}

bool OwnItemDialog::Store(const OwnItem& edited) {
    // The dialog can stay open after a failure, so IDs from an earlier attempt must not remain.
    savedIds_.clear();
    if (const int months = RepeatMonths(); months > 0) {
        const Date until = FromQDate(until_->date());
        // The last day is tested for validity first, so OwnSeriesRefusal is not given an invalid
        // one.
        const char* refusal = until.IsValid() ? OwnSeriesRefusal(edited.date, months, until) : kOwnDateInvalidMessage;
        if (refusal) {
            ui_.ShowMessage(refusal, MessageIcon::Exclamation);
            until_->setFocus();
            until_->selectAll();
            return false;
        }
        const auto ids = AddOwnSeriesWithSums(db_, ui_, edited, months, until, coefficient_);
        if (!ids) return false;
        savedIds_ = *ids;
        return true;
    }
    if (edited.id != -1 && edited.series != 0) {
        // The answer goes into a local copy. If saving then fails, scope_ is still Ask and the
        // next OK asks again.
        OwnSeriesScope scope = scope_;
        if (scope == OwnSeriesScope::Ask) {
            const std::optional<OwnSeriesScope> answer = AskOwnSeriesScope(
                this, QStringLiteral("Položka patří do opakované řady. Má se změna týkat jen této položky, nebo i "
                                     "všech následujících položek řady?"));
            if (!answer) return false;
            scope = *answer;
        }
        // ThisOnly skips this block and is saved below like an item without a series.
        if (scope == OwnSeriesScope::Following) {
            std::vector<OwnItem> items;
            try {
                // All rows are collected before anything is saved, so a database error in this
                // loop returns with nothing stored.
                for (const std::int64_t id : FollowingOwnItems(db_, edited.id)) {
                    // The edited item is taken from the fields, not read again, since the database
                    // still holds its old values. A later row that has disappeared in the meantime
                    // is left out.
                    if (id == edited.id) {
                        items.push_back(edited);
                    } else if (std::optional<OwnItem> later = LoadOwnItem(db_, id)) {
                        // item_ is the state before the edit and edited the state after it; the
                        // difference between them is what is applied to the later item.
                        CarryOverChanges(item_, edited, *later);
                        items.push_back(*later);
                    }
                }
            } catch (const Error& error) {
                ReportError(ui_, error);
                return false;
            }
            // The item itself was deleted meanwhile: saved anew, alone.
            if (items.empty()) items.push_back(edited);
            const auto ids = SaveOwnItemsWithSums(db_, ui_, items, coefficient_);
            if (!ids) return false;
            savedIds_ = *ids;
            return true;
        }
    }
    const std::optional<std::int64_t> id = SaveOwnItemWithSums(db_, ui_, edited, coefficient_);
    if (!id) return false;
    savedIds_.push_back(*id);
    return true;
}

// The period and the scope are set between construction and exec, before the user can press OK.
OwnItemDialogResult RunOwnItemDialog(DataStore& store, std::int64_t recordId, bool income, QWidget* parent,
                                     const Date& periodStart, OwnSeriesScope scope) {
    OwnItemDialog dialog(store.GetDatabase(), store.Ui(), recordId, income, store.Coefficient(), parent);
    dialog.StartOnPeriod(periodStart);
    dialog.SetSeriesScope(scope);
    OwnItemDialogResult result;
    result.accepted = dialog.exec() == QDialog::Accepted;
    // The flag is already set by the filling of the amount, so it has to be combined with
    // acceptance; a cancelled dialog reports no change.
    result.changed = result.accepted && dialog.Changed();
    // After a cancel the result is -1 even for an existing row, although the dialog itself still
    // holds that row's ID.
    result.id = result.accepted ? dialog.RecordId() : -1;
    return result;
}

}  // namespace brisvale
