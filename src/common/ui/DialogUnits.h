// Dialog layouts are given in dialog units of the dialog's font: a quarter of
// the average character width across, an eighth of the character height
// down. Converting with the font in use keeps the forms' proportions on any
// screen and font size.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QSize>

namespace brisvale {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics metrics(font);
        // The average width of the letters, as the dialog templates assume.
        baseX_ =
            metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
        baseY_ = metrics.height();
    }

    int X(int units) const { return static_cast<int>(units * baseX_ / 4.0 + 0.5); }
    int Y(int units) const { return static_cast<int>(units * baseY_ / 8.0 + 0.5); }
    QSize Size(int width, int height) const { return {X(width), Y(height)}; }
    QRect Rect(int x, int y, int width, int height) const { return {X(x), Y(y), X(width), Y(height)}; }

private:
    double baseX_ = 0;
    double baseY_ = 0;
};

}  // namespace brisvale
