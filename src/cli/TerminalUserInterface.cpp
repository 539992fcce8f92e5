#include "cli/TerminalUserInterface.h"

#include <iostream>

namespace brisvale {

MessageAnswer TerminalUserInterface::ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    if (icon == MessageIcon::Stop || icon == MessageIcon::Exclamation || icon == MessageIcon::None) errorShown_ = true;
    std::cerr << text << '\n';
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

}  // namespace brisvale
