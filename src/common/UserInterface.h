// The two ways the core reaches the user: modal message boxes and progress
// windows. The program implements them with Qt, the command-line tool with
// the terminal, the tests with recorders.
#pragma once

#include <memory>
#include <string>

namespace brisvale {

enum class MessageIcon { None, Stop, Exclamation, Question, Information };
// YesNoDefaultNo asks as YesNo with "Ne" the default button, for a question
// whose "Ano" cannot be undone.
enum class MessageButtons { Ok, YesNo, YesNoDefaultNo };
enum class MessageAnswer { Ok, Yes, No };

// The window of one long piece of work: a title, two lines of text, a bar and
// an optional Storno button. Work runs on the user-interface thread and calls
// in between records; every call that says so lets pending window events
// through, so the program stays painted and a press of Storno is seen.
// While the window exists, the main window takes no commands.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;

    // Range of the bar (initially 0 to 100).
    virtual void SetRange(int low, int high) = 0;
    // Lets pending events through, then moves the bar.
    virtual void SetPosition(int position) = 0;
    // Sets the first line and clears the second.
    virtual void SetFirstLine(const std::string& text) = 0;
    virtual void SetSecondLine(const std::string& text) = 0;
    // Lets pending events through; true when Storno was pressed since the last
    // check (however many times), and the press is then forgotten.
    virtual bool CheckCancelled() = 0;
};

// A progress window that shows nothing and is never cancelled, for work
// that no one watches.
class SilentProgressWindow : public ProgressWindow {
public:
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void SetFirstLine(const std::string&) override {}
    void SetSecondLine(const std::string&) override {}
    bool CheckCancelled() override { return false; }
};

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Shows text in a modal box and returns the button pressed (Ok for an
    // Ok box, whatever closes it).
    virtual MessageAnswer ShowMessage(const std::string& text, MessageIcon icon,
                                      MessageButtons buttons = MessageButtons::Ok) = 0;

    // Opens a progress window over the main window; it closes when the
    // returned object goes. Never null.
    virtual std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, bool cancelable) = 0;
};

}  // namespace brisvale
