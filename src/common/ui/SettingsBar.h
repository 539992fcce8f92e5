// The settings bar: the period kind and the reference date of the graph
// view, and the coefficient. One instance, made by the main window; the
// graph view reads and writes the period controls directly, the main window
// keeps the coefficient in step with the data store.
#pragma once

#include <QDate>
#include <QToolBar>

class QComboBox;
class QSpinBox;

namespace brisvale {

class DateEdit;

class SettingsBar : public QToolBar {
    Q_OBJECT
public:
    explicit SettingsBar(QWidget* parent = nullptr);

    // The drop-down list of period kinds: "denní zobrazení", "týdenní
    // zobrazení", "měsíční zobrazení" with item data 0, 1, 2; the first is
    // selected at first.
    QComboBox* PeriodKindBox() const { return kind_; }
    // The reference date, typed (dd.mm.rrrr) or chosen in its calendar;
    // today at first.
    DateEdit* ReferenceDateEdit() const { return date_; }
    // The coefficient in whole percent, 0 to 100; 100 at first.
    QSpinBox* CoefficientBox() const { return coefficient_; }

    // The item data of the selected kind, or -1 when nothing is selected.
    int PeriodKind() const;
    // The last day the field named; while its text names none (a day half
    // typed) the day before stays.
    QDate ReferenceDate() const;
    void SetReferenceDate(const QDate& date);
    int Coefficient() const;
    // Shows k without telling anyone (CoefficientEdited is for the user's
    // changes only).
    void SetCoefficient(int k);

signals:
    // The user chose another kind, or another date (also when the graph view
    // writes the date: it lays out again either way).
    void PeriodKindChanged();
    void ReferenceDateChanged();
    // The user set the coefficient to k (an arrow step, or a typed value
    // when it is confirmed).
    void CoefficientEdited(int k);

private:
    QComboBox* kind_ = nullptr;
    DateEdit* date_ = nullptr;
    QDate reference_;
    QSpinBox* coefficient_ = nullptr;
};

}  // namespace brisvale
