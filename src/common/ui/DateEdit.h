// A field for a day that takes the day typed as text, "dd.mm.rrrr" (the
// Czech order; single-digit days and months too), and still offers the
// calendar: through the button at its right edge, F4 or Alt+Down. Unlike
// QDateEdit it is one stop for Tab and takes any text that is being typed,
// not one section at a time.
#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QLineEdit>
#include <QPointer>

namespace brisvale {

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The day the text names ("5.3.2026", "05.03.2026", blanks around
    // ignored), or an invalid QDate when it names none.
    QDate date() const;
    // Shows day as "dd.MM.yyyy"; an invalid day empties the field.
    void setDate(const QDate& day);

    // Opens the calendar under the field on the field's day (today when the
    // text names none). A day chosen there (click, Enter) becomes the
    // field's and closes it; Esc closes it without a change.
    void ShowCalendar();
    // The calendar while it is open, else null.
    QCalendarWidget* Calendar() const;

signals:
    // The day the text names changed (to an invalid QDate when it names none).
    void dateChanged(const QDate& day);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> popup_;
    // Guarded, not cleared by a signal of the popup: the popup may go with
    // the field itself, when no member of it may be touched any more.
    QPointer<QCalendarWidget> calendar_;
    QDate last_;
};

}  // namespace brisvale
