#include "app/ui/CMainFrame.h"

#include <QLabel>

#include "app/ui/SharedResources.h"
#include "series/DataStore.h"

namespace brisvale {

CMainFrame::CMainFrame(DataStore& store, const SharedResources& resources, QWidget* parent)
    : QMainWindow(parent), store_(store), resources_(resources) {
    setWindowTitle(QStringLiteral("Brisvale"));
    setMinimumSize(640, 480);
    // The graph view takes this place once it exists.
    auto* placeholder = new QLabel(this);
    placeholder->setObjectName(QStringLiteral("viewPlaceholder"));
    setCentralWidget(placeholder);
}

void CMainFrame::BringToFront() {
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

}  // namespace brisvale
