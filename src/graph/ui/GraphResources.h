// The pictures of the graph view, drawn by the program itself so that they
// stay sharp on any screen: the arrows of the previous and next buttons
// (icons 137 and 138) and the strip along the view's left edge (bitmap 143).
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace brisvale {

enum class PeriodArrow { Previous, Next };

// The arrow icon of a period button, drawn as vector shapes at whatever size
// and pixel ratio it is asked for; greyed in the disabled mode.
QIcon PeriodArrowIcon(PeriodArrow arrow);

// The size of the side picture in device-independent pixels.
inline constexpr QSize kSidePictureSize{84, 553};

// The side picture for a screen with the given device pixel ratio: a strip
// that fades from the view's background colour at its top into a deep blue,
// with faint ledger rules and the program's name written upwards beside a
// gold rule, all near its bottom. Its upper part is the background colour
// itself, so the picture has no visible upper edge.
QPixmap SidePicture(qreal devicePixelRatio);

}  // namespace brisvale
