// Sizes of form controls counted in characters and lines of their own font,
// for the controls whose size hint says nothing of what they hold (lists,
// multi-line fields, fields for a few digits). Given so, a form keeps its
// proportions and grows with the user's font and the screen's scaling.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QWidget>

namespace brisvale {

// The width, in pixels, of the given number (or fraction) of characters of
// widget's font: the average width of the letters, capital and small, as
// forms have long counted a character (a font's own average character is
// narrower).
inline int CharactersWide(const QWidget& widget, double characters) {
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return qRound(widget.fontMetrics().horizontalAdvance(letters) * characters / double(letters.size()));
}

// The height, in pixels, of the given number (or fraction) of lines of
// widget's font.
inline int LinesHigh(const QWidget& widget, double lines) {
    return qRound(widget.fontMetrics().lineSpacing() * lines);
}

}  // namespace brisvale
