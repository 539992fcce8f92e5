/*
 * Paints a button's face, icon and text by hand on top of QAbstractButton, which supplies the
 * pressing and clicking. The setters store the look and ask for a repaint; sizeHint() and
 * paintEvent() both work from iconSize_ and kGap, so a change to the spacing in one must be
 * matched in the other.
 */
#include "common/ui/IconButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace brisvale {

namespace {

// Room between the icon and the text.
constexpr int kGap = 3;
// The face of a flat button: the light grey of the classic stock brush.
const QColor kFlatFace(0xC0, 0xC0, 0xC0);

}  // namespace

IconButton::IconButton(QWidget* parent) : QAbstractButton(parent) {}

// A null icon also empties the size, so sizeHint() keeps no room for it. The layout is told as
// well, since the hint depends on the icon's size.
void IconButton::SetIcon(const QIcon& icon, int width, int height) {
    icon_ = icon;
    iconSize_ = icon.isNull() ? QSize() : QSize(width, height);
    updateGeometry();
    update();
}

// The hint does not depend on the flat look, so a repaint is enough.
void IconButton::SetFlat(bool flat) {
    if (flat_ == flat) return;
    flat_ = flat;
    update();
}

// With a 16 by 16 icon, a text 40 wide and a font 15 high, the width is 8 + 16 + 40 + 3 = 67 and
// the height the larger of 23 and 22.
QSize IconButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    int width = 8;
    int height = metrics.height() + 8;
    if (!iconSize_.isEmpty()) {
        width += iconSize_.width();
        height = qMax(height, iconSize_.height() + 6);
    }
    if (!text().isEmpty()) width += metrics.horizontalAdvance(text()) + (iconSize_.isEmpty() ? 0 : kGap);
    return {width, height};
}

QRect IconButton::ContentRect() const {
    QRect content = rect();
    if (isDown()) content.translate(1, 1);
    return content;
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect whole = rect();

    if (flat_) {
        painter.fillRect(whole, kFlatFace);
        // A one-colour edge on all four sides.
        painter.setPen(palette().color(QPalette::Active, QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle given,
        // so it is made smaller to keep them within the button.
        painter.drawRect(whole.adjusted(0, 0, -1, -1));
    } else {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        option.features = QStyleOptionButton::None;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    }

    const QRect content = ContentRect();
    const QColor textColour = isEnabled() ? palette().color(QPalette::Active, QPalette::ButtonText)
                                          : palette().color(QPalette::Disabled, QPalette::Text);
    painter.setPen(textColour);
    painter.setBrush(Qt::NoBrush);
    const QString label = text();

    if (!icon_.isNull() && !iconSize_.isEmpty()) {
        const int textWidth = label.isEmpty() ? 0 : fontMetrics().horizontalAdvance(label);
        const int blockWidth = iconSize_.width() + (label.isEmpty() ? 0 : kGap + textWidth);
        // Icon, gap and text are centred as one block: in 100 pixels, 16 + 3 + 40 = 59 leaves the
        // icon starting at 20.
        const int left = content.left() + (content.width() - blockWidth) / 2;
        const QRect iconRect(left, content.top() + (content.height() - iconSize_.height()) / 2, iconSize_.width(),
                             iconSize_.height());
        icon_.paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        if (!label.isEmpty()) {
            // QRect::right() is the last pixel inside, hence the + 1. With the icon on pixels 20
            // to 35 the text starts at 39 and, 61 wide, ends at 99, the content's last pixel.
            const QRect textRect(iconRect.right() + 1 + kGap, content.top(), content.right() - iconRect.right() - kGap,
                                 content.height());
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
        }
    } else {
        painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, label);
    }
}

}  // namespace brisvale
