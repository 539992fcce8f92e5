/*
 * Reads a day out of the field's free text and reports when that day changes. The text is where
 * the day is kept: date() parses it again on each call, and setDate() merely writes text, so
 * typing and setting both reach the textChanged handler, which compares the parsed day with last_.
 * The calendar is built anew for each opening and hands its choice back through setDate(), so it
 * takes the same path.
 */
#include "common/ui/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace brisvale {

namespace {

const QString kShownFormat = QStringLiteral("dd.MM.yyyy");

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    // Digits, dots and blanks only: whatever else would be typed can never
    // make a day.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9. ]{0,14}")), this));
    setPlaceholderText(QStringLiteral("dd.mm.rrrr"));
    QAction* calendar = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendar->setText(QStringLiteral("Kalendář"));
    calendar->setToolTip(QStringLiteral("Kalendář (F4)"));
    calendar->setObjectName(QStringLiteral("calendar"));
    connect(calendar, &QAction::triggered, this, &DateEdit::ShowCalendar);
    // Several texts can name one day, so "5.3.2026" rewritten as "05.03.2026" emits nothing. last_
    // is stored before the signal, so a slot that sets the date again is compared with the new
    // day.
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QDate day = date();
        if (day == last_) return;
        last_ = day;
        emit dateChanged(day);
    });
}

QDate DateEdit::date() const {
    static const QRegularExpression kDay(
        QStringLiteral("^\\s*(\\d{1,2})\\s*\\.\\s*(\\d{1,2})\\s*\\.\\s*(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = kDay.match(text());
    // The pattern checks the shape alone. "29.02.2027" passes it, and QDate then turns 2027, 2, 29
    // into an invalid day.
    if (!match.hasMatch()) return {};
    return {match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt()};
}

void DateEdit::setDate(const QDate& day) {
    setText(day.isValid() ? day.toString(kShownFormat) : QString());
}

void DateEdit::ShowCalendar() {
    // popup_ becomes null when the popup is deleted, which WA_DeleteOnClose leaves to the event
    // loop, so a call made right after closing still returns here.
    if (popup_) return;
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("calendarPopup"));
    calendar_ = new QCalendarWidget(popup);
    calendar_->setGridVisible(true);
    const QDate day = date().isValid() ? date() : QDate::currentDate();
    calendar_->setSelectedDate(day);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(calendar_);
    connect(calendar_, &QCalendarWidget::activated, this, [this, popup](const QDate& chosen) {
        setDate(chosen);
        popup->close();
        setFocus();
        selectAll();
    });
    // Passing a single click on as activated gives mouse and keyboard one handler.
    connect(calendar_, &QCalendarWidget::clicked, calendar_, &QCalendarWidget::activated);
    popup_ = popup;
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    calendar_->setFocus();
}

QCalendarWidget* DateEdit::Calendar() const {
    return popup_ ? calendar_.data() : nullptr;
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) != 0;
    if (event->key() == Qt::Key_F4 || altDown) {
        ShowCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace brisvale
