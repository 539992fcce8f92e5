// A UserInterface for tests: keeps every message shown and every progress
// window opened, answers questions with a preset answer, and can press Storno
// at a chosen check.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/UserInterface.h"

namespace brisvale::test {

struct RecordedMessage {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
};

// What one progress window went through.
struct RecordedProgress {
    std::string title;
    bool cancelable = false;
    int low = 0;
    int high = 100;
    std::vector<std::string> firstLines;
    std::vector<std::string> secondLines;
    std::vector<int> positions;
    int checks = 0;
    bool open = true;
};

class RecordingUserInterface : public UserInterface {
public:
    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override;
    std::unique_ptr<ProgressWindow> OpenProgress(const std::string& title, bool cancelable) override;

    // The first lines of every progress window, in the order they were set.
    std::vector<std::string> AllFirstLines() const;

    std::vector<RecordedMessage> messages;
    MessageAnswer answerToQuestions = MessageAnswer::Yes;
    std::vector<std::shared_ptr<RecordedProgress>> progress;
    // Storno is reported at the check made while the first line of the
    // window is cancelAtLine (empty: never), at that line's cancelAtCheck-th
    // check counted from 1.
    std::string cancelAtLine;
    int cancelAtCheck = 1;
};

}  // namespace brisvale::test
