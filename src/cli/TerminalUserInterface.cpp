/*
 * Shows messages and progress on standard error, which leaves standard output to a command's
 * result. Messages with certain icons set errorShown_, and questions are answered without waiting
 * for input. The progress window is a redrawn bar on a terminal and silent otherwise, but both
 * kinds report a received stop signal as a cancel.
 */
#include "cli/TerminalUserInterface.h"

#include <iostream>

#include "cli/StopSignals.h"
#include "common/System.h"

namespace brisvale {

namespace {

// One line on standard error, redrawn in place: "title: first line [####   ] second".
class TerminalProgress : public ProgressWindow {
public:
    explicit TerminalProgress(std::string title) : title_(std::move(title)) {}
    ~TerminalProgress() override {
        // Wipes the bar so that later text starts on an empty line; if nothing was drawn, nothing
        // is sent.
        if (drawn_) std::cerr << "\r\033[K" << std::flush;
    }

    void SetRange(int low, int high) override {
        low_ = low;
        high_ = high;
    }
    void SetPosition(int position) override {
        position_ = position;
        Draw();
    }
    void SetFirstLine(const std::string& text) override {
        first_ = text;
        second_.clear();
        Draw();
    }
    // Does not draw: the text appears with the next SetPosition, while SetFirstLine clears it.
    void SetSecondLine(const std::string& text) override { second_ = text; }
    bool CheckCancelled() override { return StopSignals::Received(); }

private:
    void Draw() {
        constexpr int kWidth = 30;
        // An empty or reversed range would otherwise divide by zero or a negative span.
        const int span = high_ > low_ ? high_ - low_ : 1;
        int filled = (position_ - low_) * kWidth / span;
        // A position outside the range must not give a negative count, which would become a huge
        // string length. In 0 to 200, position 50 fills 7 of 30 and 250 is cut from 37 to 30.
        filled = filled < 0 ? 0 : (filled > kWidth ? kWidth : filled);
        std::cerr << "\r\033[K" << title_ << ": " << first_ << " ["
                  << std::string(static_cast<std::size_t>(filled), '#')
                  << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << second_ << std::flush;
        drawn_ = true;
    }

    std::string title_;
    std::string first_;
    std::string second_;
    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
    bool drawn_ = false;
};

// No bar, but the stop signals still reach the work.
class QuietProgress : public SilentProgressWindow {
public:
    bool CheckCancelled() override { return StopSignals::Received(); }
};

}  // namespace

MessageAnswer TerminalUserInterface::ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    if (icon == MessageIcon::Stop || icon == MessageIcon::Exclamation || icon == MessageIcon::None) errorShown_ = true;
    std::cerr << text << '\n';
    // Any question gets No, so work that asks must treat No as an answer it can go on from.
    return buttons != MessageButtons::Ok ? MessageAnswer::No : MessageAnswer::Ok;
}

std::unique_ptr<ProgressWindow> TerminalUserInterface::OpenProgress(const std::string& title, bool /*cancelable*/) {
    if (StandardErrorIsTerminal()) return std::make_unique<TerminalProgress>(title);
    return std::make_unique<QuietProgress>();
}

}  // namespace brisvale
