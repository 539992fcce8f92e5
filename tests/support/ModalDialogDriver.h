// Acting on a modal window that the code under test opens. Such a window runs
// its own event loop, so the test cannot act on it after the call that opens
// it returns; the driver acts from inside that loop.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace brisvale::test {

// Waits for a window for a bounded number of event-loop turns and acts on it
// at most once, from inside its event loop; stops with the scope it lives in.
class ModalDialogDriver {
public:
    // The window to act on, or null while there is none yet.
    using Finder = std::function<QWidget*()>;

    // Starts polling with the next turn of the event loop: once find gives a
    // window, action runs on it.
    ModalDialogDriver(Finder find, std::function<void(QWidget&)> action);
    ModalDialogDriver(const ModalDialogDriver&) = delete;
    ModalDialogDriver& operator=(const ModalDialogDriver&) = delete;

    // Whether the action has run (it counts from the moment it starts).
    bool Ran() const { return ran_; }

private:
    void Poll();

    Finder find_;
    std::function<void(QWidget&)> action_;
    QTimer timer_;
    int polls_ = 0;
    bool ran_ = false;
};

// Acts on the modal dialog of type Dialog that the code under test opens,
// from inside that dialog's event loop. It waits for a dialog of its type for
// a bounded number of event-loop turns and never acts twice; Ran() tells
// whether it acted. The handler stops with the scope it lives in.
template <typename Dialog>
class ModalHandler {
public:
    explicit ModalHandler(std::function<void(Dialog&)> action)
        : driver_([] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()); },
                  [act = std::move(action)](QWidget& dialog) { act(static_cast<Dialog&>(dialog)); }) {}

    // Whether the action has run.
    bool Ran() const { return driver_.Ran(); }

private:
    ModalDialogDriver driver_;
};

}  // namespace brisvale::test
