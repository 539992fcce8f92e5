// A UserInterface for tests: keeps every message shown, answers questions
// with a preset answer.
#pragma once

#include <string>
#include <vector>

#include "common/UserInterface.h"

namespace brisvale::test {

struct RecordedMessage {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
};

class RecordingUserInterface : public UserInterface {
public:
    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override;

    std::vector<RecordedMessage> messages;
    MessageAnswer answerToQuestions = MessageAnswer::Yes;
};

}  // namespace brisvale::test
