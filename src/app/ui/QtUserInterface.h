// Message boxes of the program, in Czech, over the window the user works in.
#pragma once

#include "common/UserInterface.h"

namespace brisvale {

class QtUserInterface : public UserInterface {
public:
    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override;
};

}  // namespace brisvale
