// Messages of the tool on standard error, in the words the program's message
// boxes use, and progress as a bar on standard error when it is a terminal.
// Questions are answered No: the tool never waits for a person.
#pragma once

#include "common/UserInterface.h"

namespace brisvale {

class TerminalUserInterface : public UserInterface {
public:
    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override;
    // A bar on a terminal, nothing otherwise; reports Storno once SIGINT or
    // SIGTERM came while a StopSignals object lived.
    std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, bool cancelable) override;

    // Whether an error or warning was shown (the tool's exit status).
    bool ErrorShown() const { return errorShown_; }

private:
    bool errorShown_ = false;
};

}  // namespace brisvale
