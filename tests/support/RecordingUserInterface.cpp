#include "support/RecordingUserInterface.h"

namespace brisvale::test {

MessageAnswer RecordingUserInterface::ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    messages.push_back({text, icon, buttons});
    return buttons == MessageButtons::YesNo ? answerToQuestions : MessageAnswer::Ok;
}

}  // namespace brisvale::test
