// The fonts and brushes that the views share, created once at start-up.
#pragma once

#include <QBrush>
#include <QFont>

namespace brisvale {

struct SharedResources {
    QFont chartFont;      // the chart's labels: Arial, 9 points
    QFont boldFont;       // the detail view's total: a bold sans serif, 14 pixels
    QBrush captionBrush;  // the colour of an active window's caption
    QBrush greyBrush;     // 0xA0A0A0

    // The resources for the current style and palette.
    static SharedResources Create();
};

}  // namespace brisvale
