// How a series is drawn: its colour (0x00RRGGBB) and its line style (0..4).
#pragma once

#include <QColor>
#include <Qt>

#include "series/GraphItem.h"

namespace brisvale {

inline QColor ToQColor(Colour colour) {
    return QColor::fromRgb(static_cast<QRgb>(colour & 0xFFFFFFu) | 0xFF000000u);
}

inline Colour FromQColor(const QColor& colour) {
    return static_cast<Colour>(colour.rgb() & 0xFFFFFFu);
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
