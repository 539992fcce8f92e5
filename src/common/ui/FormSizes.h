// Sizes of form controls counted in characters and lines of their own font,
// for the controls whose size hint says nothing of what they hold (lists,
// multi-line fields, fields for a few digits). Given so, a form keeps its
// proportions and grows with the user's font and the screen's scaling.
#pragma once

#include <QFontMetrics>
#include <QRect>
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

// Where a control of a hand-laid view first stands: left, top, width and
// height in characters across and lines down (fractions allowed).
struct FormPlace {
    double left, top, width, height;
};

// place in pixels, measured in the font of widget.
inline QRect FormRect(const QWidget& widget, const FormPlace& place) {
    return {CharactersWide(widget, place.left), LinesHigh(widget, place.top), CharactersWide(widget, place.width),
            LinesHigh(widget, place.height)};
}

}  // namespace brisvale
