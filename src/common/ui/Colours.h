// Series colours are stored as 0x00BBGGRR (0x0000FF is red); Qt wants them
// the other way round.
#pragma once

#include <QColor>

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

}  // namespace brisvale
