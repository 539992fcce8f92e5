// What the main window asks of each of its views: the notifications that the
// data changed, and the commands a view handles while it is the active one.
// The main window sends every notification to every view, hidden ones
// included, the active view first, and returns only when all have handled it.
#pragma once

#include <QWidget>

#include "common/ui/Command.h"

namespace brisvale {

enum class ViewMessage {
    DataReloaded,        // after an import or a change of agenda
    OwnItemsChanged,     // after an own item was added, changed or deleted
    CoefficientChanged,  // after the coefficient was changed in the legend
};

class View : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Called once, after the view was created and placed in the main window.
    virtual void OnInitialUpdate() {}

    virtual void OnViewMessage(ViewMessage message) = 0;

    // Whether the view handles a command (Command.h) and
    // whether it is available now; a command no one handles is disabled.
    virtual bool HandlesCommand(Command /*id*/) const { return false; }
    virtual bool CommandEnabled(Command id) const { return HandlesCommand(id); }
    // Runs a command the view handles.
    virtual void RunCommand(Command /*id*/) {}
};

}  // namespace brisvale
