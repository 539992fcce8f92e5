#include "common/ui/SettingsBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "common/ui/DateEdit.h"
#include "common/ui/FormSizes.h"

namespace brisvale {

SettingsBar::SettingsBar(QWidget* parent) : QToolBar(QStringLiteral("Nastavení grafu"), parent) {
    setObjectName(QStringLiteral("SettingsBar"));
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    auto* strip = new QWidget(this);
    auto* layout = new QHBoxLayout(strip);
    // A little more than a character between the fields, and a sliver of a
    // line above and below, so the bar stays low.
    const int gap = CharactersWide(*strip, 1.25);
    layout->setContentsMargins(gap, LinesHigh(*strip, 0.25), gap, LinesHigh(*strip, 0.125));
    layout->setSpacing(gap);

    kind_ = new QComboBox(strip);
    kind_->setObjectName(QStringLiteral("PeriodKind"));
    kind_->addItem(QStringLiteral("denní zobrazení"), 0);
    kind_->addItem(QStringLiteral("týdenní zobrazení"), 1);
    kind_->addItem(QStringLiteral("měsíční zobrazení"), 2);
    kind_->setCurrentIndex(0);
    kind_->setMinimumWidth(CharactersWide(*kind_, 22.5));
    kind_->setAccessibleName(QStringLiteral("Zobrazení"));
    layout->addWidget(kind_);

    auto* label = new QLabel(QStringLiteral("ref. &datum:"), strip);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(CharactersWide(*label, 10));
    layout->addWidget(label);

    reference_ = QDate::currentDate();
    date_ = new DateEdit(strip);
    date_->setObjectName(QStringLiteral("ReferenceDate"));
    date_->setDate(reference_);
    date_->setMinimumWidth(CharactersWide(*date_, 17.5));
    // As wide as a day and its calendar button, not as the bar.
    date_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    date_->setAccessibleName(QStringLiteral("Referenční datum"));
    label->setBuddy(date_);
    layout->addWidget(date_);

    auto* coefficientLabel = new QLabel(QStringLiteral("&Koeficient:"), strip);
    coefficientLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(coefficientLabel);
    coefficient_ = new QSpinBox(strip);
    coefficient_->setObjectName(QStringLiteral("Coefficient"));
    coefficient_->setRange(0, 100);
    coefficient_->setValue(100);
    coefficient_->setSuffix(QStringLiteral(" %"));
    coefficient_->setAccessibleName(QStringLiteral("Koeficient"));
    coefficient_->setToolTip(QStringLiteral("Kolik procent očekávaných příjmů volné peníze s koeficientem počítají"));
    // A typed number counts when it is confirmed, not at every digit: each
    // change rebuilds the free money with the coefficient.
    coefficient_->setKeyboardTracking(false);
    coefficientLabel->setBuddy(coefficient_);
    layout->addWidget(coefficient_);
    layout->addStretch(1);
    addWidget(strip);

    connect(kind_, &QComboBox::currentIndexChanged, this, &SettingsBar::PeriodKindChanged);
    connect(date_, &DateEdit::dateChanged, this, [this](const QDate& day) {
        // A text that names no day yet changes nothing.
        if (!day.isValid() || day == reference_) return;
        reference_ = day;
        emit ReferenceDateChanged();
    });
    connect(coefficient_, &QSpinBox::valueChanged, this, &SettingsBar::CoefficientEdited);
}

int SettingsBar::PeriodKind() const {
    // The item data is returned, not the row, so the rows could be reordered without changing what
    // callers get.
    return kind_->currentIndex() < 0 ? -1 : kind_->currentData().toInt();
}

QDate SettingsBar::ReferenceDate() const {
    return reference_;
}

// Goes through the field, whose dateChanged updates reference_ and emits ReferenceDateChanged. An
// invalid date is dropped here; passed on, it would empty the field.
void SettingsBar::SetReferenceDate(const QDate& date) {
    if (!date.isValid()) return;
    date_->setDate(date);
}

int SettingsBar::Coefficient() const {
    return coefficient_->value();
}

void SettingsBar::SetCoefficient(int k) {
    // Blocks valueChanged, and with it CoefficientEdited, until the end of the function. The spin
    // box still keeps to its range, so 150 would be shown as 100.
    const QSignalBlocker quiet(coefficient_);
    coefficient_->setValue(k);
}

}  // namespace brisvale
