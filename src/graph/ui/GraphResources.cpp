#include "graph/ui/GraphResources.h"

#include <QFont>
#include <QFontMetricsF>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "series/ui/Colours.h"

namespace brisvale {

namespace {

// The view's background, 0xCB9362: the picture's top blends into it.
const QColor kBackground = ToQColor(0x6293CB);
const QColor kDeepBlue(0x1B, 0x35, 0x58);
const QColor kArrowColour(0x1F, 0x3A, 0x5F);
const QColor kGold(0xF2, 0xC1, 0x4E);

// Draws the arrow into any rectangle: a rounded triangle with a short shaft,
// so it reads well from 12 to 64 pixels and on any pixel ratio.
class ArrowIconEngine : public QIconEngine {
public:
    explicit ArrowIconEngine(PeriodArrow arrow) : arrow_(arrow) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal side = qMin(rect.width(), rect.height());
        if (side <= 0) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 20.0, side / 20.0);
        if (arrow_ == PeriodArrow::Previous) {
            painter->translate(20, 0);
            painter->scale(-1, 1);
        }
        // Drawn pointing right on a 20 × 20 grid.
        QPainterPath head;
        head.moveTo(15.5, 10);
        head.lineTo(8.5, 3.5);
        head.lineTo(8.5, 16.5);
        head.closeSubpath();
        const QColor colour = mode == QIcon::Disabled ? QColor(0x80, 0x80, 0x80)
                              : mode == QIcon::Active ? kArrowColour.lighter(140)
                                                      : kArrowColour;
        QPen outline(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(outline);
        painter->setBrush(colour);
        painter->drawPath(head);
        painter->setPen(Qt::NoPen);
        painter->drawRoundedRect(QRectF(4, 8.3, 5.5, 3.4), 1.0, 1.0);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new ArrowIconEngine(arrow_); }

private:
    PeriodArrow arrow_;
};

}  // namespace

QIcon PeriodArrowIcon(PeriodArrow arrow) {
    return QIcon(new ArrowIconEngine(arrow));
}

QPixmap SidePicture(qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int width = kSidePictureSize.width();
    const int height = kSidePictureSize.height();
    QPixmap picture(qRound(width * ratio), qRound(height * ratio));
    picture.setDevicePixelRatio(ratio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The upper part is the background itself; the blue deepens downwards,
    // so whatever height of the strip shows, it has no edge.
    QLinearGradient fade(0, 0, 0, height);
    fade.setColorAt(0.0, kBackground);
    fade.setColorAt(0.35, kBackground);
    fade.setColorAt(0.8, kBackground.darker(150));
    fade.setColorAt(1.0, kDeepBlue);
    painter.fillRect(QRectF(0, 0, width, height), fade);

    // Everything else keeps to the bottom, where the strip is seen below
    // the table at any window size. Faint rules, like the lines of a ledger.
    painter.setPen(QPen(QColor(255, 255, 255, 26), 1));
    for (int y = height - 224; y < height - 4; y += 14) {
        painter.drawLine(QPointF(4, y + 0.5), QPointF(width - 4, y + 0.5));
    }

    // The name, reading upwards along the strip, with a soft shadow.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(34);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    painter.setFont(font);
    const qreal nameLength = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Brisvale"));
    painter.save();
    painter.translate(50, height - 16);
    painter.rotate(-90);
    painter.setPen(QColor(0, 0, 0, 80));
    painter.drawText(QPointF(1.5, 1.5), QStringLiteral("Brisvale"));
    painter.setPen(QColor(255, 255, 255, 238));
    painter.drawText(QPointF(0, 0), QStringLiteral("Brisvale"));
    painter.restore();

    // A gold rule beside the name that ends in a coin.
    const qreal ruleTop = height - 16 - nameLength;
    painter.setPen(QPen(kGold, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(60, height - 16), QPointF(60, ruleTop + 8));
    painter.setPen(QPen(kGold.darker(125), 1.2));
    painter.setBrush(kGold);
    painter.drawEllipse(QPointF(60, ruleTop), 5.0, 5.0);
    return picture;
}

}  // namespace brisvale
