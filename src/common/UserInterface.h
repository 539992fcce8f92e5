// The two ways the core reaches the user: modal message boxes and progress
// windows. The program implements them with Qt, the command-line tool with
// the terminal, the tests with recorders.
#pragma once

#include <string>

namespace brisvale {

enum class MessageIcon { None, Stop, Exclamation, Question, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Shows text in a modal box and returns the button pressed (Ok for an
    // Ok box, whatever closes it).
    virtual MessageAnswer ShowMessage(const std::string& text, MessageIcon icon,
                                      MessageButtons buttons = MessageButtons::Ok) = 0;
};

}  // namespace brisvale
