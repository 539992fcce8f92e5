// The settings bar: the period kind and the reference date of the graph
// view. One instance, made by the main window; the graph view reads and
// writes its two controls directly.
#pragma once

#include <QDate>
#include <QToolBar>

class QComboBox;
class QDateEdit;

namespace brisvale {

class SettingsBar : public QToolBar {
    Q_OBJECT
public:
    explicit SettingsBar(QWidget* parent = nullptr);

    // The drop-down list of period kinds: "denní zobrazení", "týdenní
    // zobrazení", "měsíční zobrazení" with item data 0, 1, 2; the first is
    // selected at first.
    QComboBox* PeriodKindBox() const { return kind_; }
    // The reference date; today at first.
    QDateEdit* ReferenceDateEdit() const { return date_; }

    // The item data of the selected kind, or -1 when nothing is selected.
    int PeriodKind() const;
    QDate ReferenceDate() const;
    void SetReferenceDate(const QDate& date);

signals:
    // The user chose another kind, or another date (also when the graph view
    // writes the date: it lays out again either way).
    void PeriodKindChanged();
    void ReferenceDateChanged();

private:
    QComboBox* kind_ = nullptr;
    QDateEdit* date_ = nullptr;
};

}  // namespace brisvale
