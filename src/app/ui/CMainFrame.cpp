/*
 * Holds the agenda folder in memory for the window's lifetime, reading it from the settings file
 * on construction and writing it back on destruction, so the DataStore must outlive the window.
 */
#include "app/ui/CMainFrame.h"

#include <QLabel>

#include "app/ui/SharedResources.h"
#include "series/DataStore.h"
#include "series/SeriesSettings.h"

namespace brisvale {

CMainFrame::CMainFrame(DataStore& store, const SharedResources& resources, QWidget* parent)
    : QMainWindow(parent), store_(store), resources_(resources) {
    setWindowTitle(QStringLiteral("Brisvale"));
    setMinimumSize(640, 480);
    // The graph view takes this place once it exists.
    auto* placeholder = new QLabel(this);
    placeholder->setObjectName(QStringLiteral("viewPlaceholder"));
    setCentralWidget(placeholder);
    agendaFolder_ = ReadAgendaFolder(store_.SettingsPath(), agendaFolder_);
}

CMainFrame::~CMainFrame() { WriteAgendaFolder(store_.SettingsPath(), agendaFolder_); }

void CMainFrame::BringToFront() {
    // Clearing the minimised flag alone leaves a maximised window maximised when it returns.
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

}  // namespace brisvale
