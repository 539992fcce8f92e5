// How a series is drawn: colours are stored as 0x00BBGGRR (0x0000FF is
// red), which Qt wants the other way round, and line styles as 0..4.
#pragma once

#include <QColor>
#include <Qt>

#include "series/GraphItem.h"

namespace brisvale {

inline QColor ToQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

inline Colour FromQColor(const QColor& colour) {
    return static_cast<Colour>(colour.red()) | static_cast<Colour>(colour.green()) << 8 |
           static_cast<Colour>(colour.blue()) << 16;
}

// The pen of line style 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4
// dash-dot-dot; any other number draws solid.
inline Qt::PenStyle PenStyleOf(int lineStyle) {
    switch (lineStyle) {
        case 1: return Qt::DashLine;
        case 2: return Qt::DotLine;
        case 3: return Qt::DashDotLine;
        case 4: return Qt::DashDotDotLine;
        default: return Qt::SolidLine;
    }
}

}  // namespace brisvale
