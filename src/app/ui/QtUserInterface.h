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
    // A ProgressDialog over the main window, which it disables while it exists.
    std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, bool cancelable) override;

    // The window that progress windows belong to (none before it exists).
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }

private:
    QPointer<QWidget> mainWindow_;
};

}  // namespace brisvale
