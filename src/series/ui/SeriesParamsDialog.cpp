/*
 * Lets the user edit one chart series' colour, line style and width in a modal dialog, and for the
 * free-money series with a coefficient also that percentage. EditSeries copies the series from the
 * store's catalogue, runs the dialog on the copy and hands the outcome to ApplySeriesParams, which
 * writes back only when something differs. Inside the dialog the swatch and the list delegate hold
 * references to the dialog's own series, so an edit shows as soon as they are repainted. Colour
 * and width change that copy while the dialog is open; line style and coefficient are stored only
 * when accept has passed its checks.
 */
#include "series/ui/SeriesParamsDialog.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "common/UserInterface.h"
#include "common/ui/FormSizes.h"
#include "series/GraphItem.h"
#include "series/ui/Colours.h"
#include "store/DataStore.h"

namespace brisvale {

namespace {

// Bounds the name table, the height of the list and the valid style numbers, which run from 0 to
// 4.
constexpr int kLineStyleCount = 5;
// The gap between a line sample and the sides of its entry, in pixels.
constexpr int kSampleInset = 4;

// The two arrow buttons of a number field. Each press, and the Up and Down
// keys in the field, move the field's number by one within low..high; when
// the field holds no number they start from the last number they wrote.
class UpDown : public QWidget {
public:
    // Starting at low gives the arrows a defined base even if the field opens without a number.
    // Installing this object as event filter is what brings the field's Up and Down keys here.
    UpDown(QLineEdit* buddy, int low, int high, QWidget* parent)
        : QWidget(parent), buddy_(buddy), low_(low), high_(high), position_(low) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(MakeArrow(Qt::UpArrow, +1));
        layout->addWidget(MakeArrow(Qt::DownArrow, -1));
        ReadBuddy();
        buddy_->installEventFilter(this);
    }

    // Rereads the field first, so a number typed since the last step counts. With 1..5 and "9"
    // typed, the reading is clamped to 5: down writes 4, up writes 5. Writing through setText
    // emits textChanged, which is how the arrows of the width field also refresh the line samples.
    void Step(int delta) {
        ReadBuddy();
        position_ = std::clamp(position_ + delta, low_, high_);
        buddy_->setText(QString::number(position_));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == buddy_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(key == Qt::Key_Up ? +1 : -1);
                // Returning true swallows the key, so the line edit does not handle it as well.
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QToolButton* MakeArrow(Qt::ArrowType arrow, int delta) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        // While an arrow is held down, clicked is emitted repeatedly, so the number keeps moving.
        button->setAutoRepeat(true);
        // Pressing an arrow leaves the keyboard focus where it was, so the user can go on typing
        // in the field.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The two arrows share the height of their field, as a spin box's do.
        button->setMinimumSize(1, 1);
        connect(button, &QToolButton::clicked, this, [this, delta] { Step(delta); });
        return button;
    }

    // Takes the field's number into position_, clamped, without touching the text. Empty or
    // non-numeric text leaves position_ as it was, and that is the fallback Step relies on.
    void ReadBuddy() {
        bool ok = false;
        const int value = buddy_->text().trimmed().toInt(&ok);
        if (ok) position_ = std::clamp(value, low_, high_);
    }

    QLineEdit* buddy_;
    int low_;
    int high_;
    int position_;
};

// A number field about the given count of characters wide with its arrows at
// its right end, the way a number field with arrows looks; the two are put
// into row.
UpDown* AttachUpDown(QLineEdit* buddy, int characters, int low, int high, QHBoxLayout* row, QWidget* parent) {
    // Fixed sizes also set the minimum width, which the dialog's constructor reads back to size
    // the colour button before a layout has run.
    buddy->setFixedWidth(CharactersWide(*buddy, characters));
    auto* arrows = new UpDown(buddy, low, high, parent);
    arrows->setFixedSize(CharactersWide(*buddy, 2), buddy->sizeHint().height());
    row->setSpacing(0);
    row->addWidget(buddy);
    row->addWidget(arrows);
    return arrows;
}

// The rectangle that shows the current colour; a press opens the chooser.
class ColourSwatch : public QWidget {
public:
    ColourSwatch(const Colour& colour, std::function<void()> onPress, QWidget* parent)
        : QWidget(parent), colour_(colour), onPress_(std::move(onPress)) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Změnit barvu"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(colour_));
        // Drawn after the fill, so that the sunken edge lies on top of the colour.
        qDrawWinPanel(&painter, rect(), palette(), true);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            onPress_();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    // A reference, not a copy: the colour must outlive the swatch, and whoever changes it has to
    // call update(), since the swatch does not notice by itself.
    const Colour& colour_;
    std::function<void()> onPress_;
};

// Draws each line-style entry as a sample line in the current colour and
// width, so the user sees the line before choosing it.
class LineStyleDelegate : public QStyledItemDelegate {
public:
    LineStyleDelegate(const GraphItem& series, int itemHeight, QObject* parent)
        : QStyledItemDelegate(parent), series_(series), itemHeight_(itemHeight) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.state = option.state;
            focus.backgroundColor = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
            const QWidget* widget = option.widget;
            (widget ? widget->style() : QApplication::style())
                ->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        // A pen of width 0 would be drawn one pixel wide at any scale, so widths below 1 are
        // raised to 1. The style number comes from the entry's UserRole, whereas colour and width
        // are shared by the whole list.
        QPen pen(ToQColor(series_.colour), std::max(1, series_.lineWidth),
                 PenStyleOf(index.data(Qt::UserRole).toInt()));
        // Qt's default square cap would lengthen the line by half its width at both ends, past the
        // inset, and eat into the gaps of the dashed styles.
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        const int y = option.rect.top() + option.rect.height() / 2;
        painter->drawLine(QPoint(option.rect.left() + kSampleInset, y),
                          QPoint(option.rect.left() + option.rect.width() - kSampleInset, y));
        painter->restore();
    }

    // Must return the same height that the constructor used to size the list; with both scroll
    // bars off, taller entries would be cut off at the bottom.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), itemHeight_};
    }

private:
    const GraphItem& series_;
    int itemHeight_;
};

}  // namespace

SeriesParamsDialog::SeriesParamsDialog(const GraphItem& series, int coefficient, UserInterface& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(ui),
      series_(series),
      coefficient_(coefficient) {
    setWindowTitle(QStringLiteral("Parametry zobrazení"));
    const bool withCoefficient = series_.type == sum_type::kFreeMoneyWithCoefficient;

    caption_ = new QLabel(QString::fromStdString(series_.caption), this);
    caption_->setFrameStyle(QFrame::Box | QFrame::Plain);
    caption_->setAlignment(Qt::AlignCenter);

    // The coefficient field and its arrows are created for every series type. Other types hide
    // them further down, and accept looks at that hidden state to decide whether to read the
    // field.
    coefficientEdit_ = new QLineEdit(QString::number(coefficient_), this);
    coefficientEdit_->setAlignment(Qt::AlignRight);
    coefficientEdit_->setToolTip(QStringLiteral("Kolik procent očekávaných příjmů počítat jako peníze"));
    auto* coefficientRow = new QHBoxLayout;
    coefficientSpin_ = AttachUpDown(coefficientEdit_, 5, 0, 100, coefficientRow, this);
    percent_ = new QLabel(QStringLiteral("%"), this);

    auto* colourLabel = new QLabel(QStringLiteral("Barva:"), this);
    swatch_ = new ColourSwatch(
        series_.colour, [this] { ChooseColour(); }, this);
    colourButton_ = new QPushButton(QStringLiteral("..."), this);
    // Without this, Enter with the focus on this button would open the chooser instead of going to
    // the default OK button.
    colourButton_->setAutoDefault(false);
    colourButton_->setToolTip(QStringLiteral("Vybrat barvu"));
    // As narrow as the number field above it: three dots need no more.
    colourButton_->setFixedWidth(coefficientEdit_->minimumWidth() + coefficientSpin_->minimumWidth());

    auto* stylesLabel = new QLabel(QStringLiteral("Typ čáry:"), this);
    styles_ = new QListWidget(this);
    styles_->setSelectionMode(QAbstractItemView::SingleSelection);
    styles_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styles_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every entry shows at once, each a third of a line taller than the
    // text, and the list is about 25 characters wide.
    const int itemHeight = std::max(1, fontMetrics().lineSpacing() * 4 / 3);
    // With a line spacing of 15 an entry is 20 high, so five entries take 100 pixels plus the
    // frame at top and bottom.
    styles_->setFixedSize(CharactersWide(*styles_, 25), kLineStyleCount * itemHeight + 2 * styles_->frameWidth());
    // A view does not take ownership of its delegate; the list is passed as parent so that the
    // delegate is destroyed with it.
    styles_->setItemDelegate(new LineStyleDelegate(series_, itemHeight, styles_));
    stylesLabel->setBuddy(styles_);
    static const char* const kStyleNames[kLineStyleCount] = {"plná", "čárkovaná", "tečkovaná", "čerchovaná",
                                                             "dvojitě čerchovaná"};
    for (int style = 0; style < kLineStyleCount; ++style) {
        auto* entry = new QListWidgetItem(styles_);
        // The style number travels in UserRole: the delegate turns it into a pen style, and accept
        // reads it back from the selected entry.
        entry->setData(Qt::UserRole, style);
        // Read out by screen readers; the entry itself shows only its sample.
        entry->setData(Qt::AccessibleTextRole, QString::fromUtf8(kStyleNames[style]));
        entry->setToolTip(QString::fromUtf8(kStyleNames[style]));
        if (style == series_.lineStyle) {
            styles_->setCurrentItem(entry);
            entry->setSelected(true);
        }
    }
    // A style number outside 0..4 matches no entry, so the list opens with nothing selected;
    // accept then decides by the line width whether that will do.
    if (series_.lineStyle < 0 || series_.lineStyle >= kLineStyleCount) styles_->clearSelection();

    auto* widthLabel = new QLabel(QStringLiteral("Šířka čáry:"), this);
    widthEdit_ = new QLineEdit(QString::number(series_.lineWidth), this);
    widthEdit_->setAlignment(Qt::AlignRight);
    auto* widthRow = new QHBoxLayout;
    // The range 1..5 is repeated in accept and OnWidthTextChanged, and the coefficient's 0..100 in
    // accept; the places have to change together.
    widthSpin_ = AttachUpDown(widthEdit_, 8, 1, 5, widthRow, this);
    widthRow->addStretch(1);
    widthLabel->setBuddy(widthEdit_);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Storno"), this);
    cancel_->setAutoDefault(false);

    // The caption over the form, with k and its arrows beside it for the
    // free money with the coefficient; without them the caption spans the
    // form. Under it the labelled fields, the line width a line apart from
    // the styles.
    auto* form = new QGridLayout;
    if (withCoefficient) {
        form->addWidget(caption_, 0, 0, 1, 2);
        form->addLayout(coefficientRow, 0, 2);
        form->addWidget(percent_, 0, 3);
    } else {
        form->addWidget(caption_, 0, 0, 1, 4);
        coefficientEdit_->hide();
        coefficientSpin_->hide();
        percent_->hide();
        // A layout is owned only once it is placed; this one never is.
        delete coefficientRow;
    }
    form->addWidget(colourLabel, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    form->addWidget(swatch_, 1, 1);
    form->addWidget(colourButton_, 1, 2);
    form->addWidget(stylesLabel, 2, 0, Qt::AlignLeft | Qt::AlignTop);
    form->addWidget(styles_, 2, 1);
    form->setRowMinimumHeight(3, fontMetrics().lineSpacing());
    form->addWidget(widthLabel, 4, 0, Qt::AlignLeft | Qt::AlignVCenter);
    form->addLayout(widthRow, 4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);

    // The dialog cannot be resized: it is as large as its content.
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(form);
    layout->addSpacing(fontMetrics().lineSpacing());
    layout->addLayout(buttons);

    if (withCoefficient) {
        coefficientEdit_->setFocus();
        coefficientEdit_->selectAll();
    } else {
        styles_->setFocus();
    }

    connect(colourButton_, &QPushButton::clicked, this, &SeriesParamsDialog::ChooseColour);
    connect(widthEdit_, &QLineEdit::textChanged, this, &SeriesParamsDialog::OnWidthTextChanged);
    connect(ok_, &QPushButton::clicked, this, &SeriesParamsDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &SeriesParamsDialog::reject);
}

// Checks coefficient, width and style in that order and returns at the first failure, which leaves
// the dialog open with the offending control focused. The values are gathered in locals, so a
// later failure does not leave an earlier one half stored. A hidden coefficient field is skipped
// and the coefficient passed in is kept.
void SeriesParamsDialog::accept() {
    int coefficient = coefficient_;
    if (!coefficientEdit_->isHidden() && !ReadWholeNumber(coefficientEdit_, 0, 100, coefficient)) return;
    int width = series_.lineWidth;
    if (!ReadWholeNumber(widthEdit_, 1, 5, width)) return;

    int lineStyle = 0;
    const QList<QListWidgetItem*> selected = styles_->selectedItems();
    if (!selected.isEmpty()) {
        lineStyle = selected.front()->data(Qt::UserRole).toInt();
    } else if (width < 2) {
        ui_.ShowMessage(kSelectLineStyleMessage, MessageIcon::Exclamation);
        styles_->setFocus();
        return;
    }
    series_.lineWidth = width;
    series_.lineStyle = lineStyle;
    coefficient_ = coefficient;
    QDialog::accept();
}

void SeriesParamsDialog::ChooseColour() {
    const QColor chosen = QColorDialog::getColor(ToQColor(series_.colour), this, QStringLiteral("Barva"));
    // Cancelling the chooser yields an invalid colour, and the series keeps the one it has.
    if (!chosen.isValid()) return;
    const Colour colour = FromQColor(chosen);
    if (colour == series_.colour) return;
    series_.colour = colour;
    swatch_->update();
    // The entries are painted on the list's viewport, so that is the widget to repaint for the
    // samples to take the new colour.
    styles_->viewport()->update();
}

// Writes value only on success, so the caller's initial value survives a failure. For 0..100, an
// empty field, "2.5" or a number too large for int gets the first message, and "101" the one
// naming the range. On failure the text is selected, ready to be typed over.
bool SeriesParamsDialog::ReadWholeNumber(QLineEdit* edit, int low, int high, int& value) {
    bool ok = false;
    const int number = edit->text().trimmed().toInt(&ok);
    std::string message;
    if (!ok) {
        message = "Zadejte celé číslo.";
    } else if (number < low || number > high) {
        message = "Zadejte celé číslo mezi " + std::to_string(low) + " a " + std::to_string(high) + ".";
    } else {
        value = number;
        return true;
    }
    ui_.ShowMessage(message, MessageIcon::Exclamation);
    edit->setFocus();
    edit->selectAll();
    return false;
}

// Keeps the samples in step with the typing. Unlike accept it stays silent on an empty or
// out-of-range field, which is normal halfway through an edit, and the samples keep the last valid
// width.
void SeriesParamsDialog::OnWidthTextChanged() {
    bool ok = false;
    const int width = widthEdit_->text().trimmed().toInt(&ok);
    if (!ok || width < 1 || width > 5) return;
    series_.lineWidth = width;
    styles_->viewport()->update();
}

EditSeriesResult EditSeries(DataStore& store, int seriesIndex, QWidget* parent) {
    GraphItem series;
    if (!store.Catalogue().GetSeries(seriesIndex, series)) return {};
    // The dialog edits k itself, so its caption leaves the percentage out.
    if (series.type == sum_type::kFreeMoneyWithCoefficient) series.caption = kCoefficientSeriesCaption;
    SeriesParamsDialog dialog(series, store.Coefficient(), store.Ui(), parent);
    // Colour and width may already have changed in the dialog's copy; leaving here on cancel is
    // what discards them.
    if (dialog.exec() != QDialog::Accepted) return {};
    return ApplySeriesParams(store, seriesIndex, dialog.Series(), dialog.Coefficient());
}

EditSeriesResult EditSelectedSeries(DataStore& store, int seriesIndex, QWidget* parent) {
    // A negative index stands for no selection and is answered with a message rather than a
    // dialog.
    if (seriesIndex < 0) {
        store.Ui().ShowMessage(kSelectSeriesMessage, MessageIcon::Exclamation);
        return {};
    }
    return EditSeries(store, seriesIndex, parent);
}

// An index outside the catalogue, or an edit equal to what is stored, yields accepted without
// setting changed. If only the colour differs, changed is set and coefficientChanged is not.
EditSeriesResult ApplySeriesParams(DataStore& store, int seriesIndex, const GraphItem& edited, int coefficient) {
    EditSeriesResult result;
    result.accepted = true;
    SeriesCatalogue& catalogue = store.Catalogue();
    if (seriesIndex < 0 || seriesIndex >= catalogue.Count()) return result;

    GraphItem& series = catalogue.At(seriesIndex);
    // Compared before ChangeCoefficient runs, while the store still holds the old value. For
    // series without the coefficient field the dialog returns the value it was given, so this
    // stays false.
    const bool coefficientChanged = coefficient != store.Coefficient();
    if (!coefficientChanged && edited.colour == series.colour && edited.lineStyle == series.lineStyle &&
        edited.lineWidth == series.lineWidth) {
        return result;
    }
    result.changed = true;
    if (coefficientChanged) {
        store.ChangeCoefficient(coefficient);
        result.coefficientChanged = true;
    }
    // series still refers to the catalogue entry fetched before ChangeCoefficient, so that call
    // must leave the entry in place.
    series.colour = edited.colour;
    series.lineStyle = edited.lineStyle;
    series.lineWidth = edited.lineWidth;
    return result;
}

}  // namespace brisvale
