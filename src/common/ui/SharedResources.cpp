#include "common/ui/SharedResources.h"

#include <QApplication>
#include <QPalette>

namespace brisvale {

SharedResources SharedResources::Create() {
    SharedResources r;
    r.chartFont = QFont(QStringLiteral("Arial"), 9);
    r.chartFont.setStyleHint(QFont::SansSerif);

    r.boldFont = QFont(QStringLiteral("MS Sans Serif"));
    r.boldFont.setStyleHint(QFont::SansSerif);
    r.boldFont.setPixelSize(14);
    r.boldFont.setWeight(QFont::Bold);

    // Qt has no caption colour of its own; the active highlight is what the
    // desktop uses for the active title bar in most themes.
    r.captionBrush = QBrush(QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    r.greyBrush = QBrush(QColor(0xA0, 0xA0, 0xA0));
    return r;
}

}  // namespace brisvale
