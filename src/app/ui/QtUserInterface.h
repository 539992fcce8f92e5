// Message boxes and progress windows of the program, in Czech, over the
// window the user works in.
#pragma once

#include <QPointer>
#include <QWidget>

#include "common/UserInterface.h"

namespace brisvale {

class QtUserInterface : public UserInterface {
public:
    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override;
    // A ProgressDialog over the main window, which it disables while it
    // exists. Work begun while a progress window is open (a rebuild reached
    // from inside another piece of work) gets no second window stacked on
    // the first: it shows its lines in the open one and hears its Storno,
    // and leaves the bar to the work that opened it.
    std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, bool cancelable) override;

    // The window that progress windows belong to (none before it exists).
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }

    // The progress window open now, or null.
    QWidget* OpenProgressWindow() const { return open_.data(); }

private:
    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> open_;
};

}  // namespace brisvale
