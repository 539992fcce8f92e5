/*
 * Hands out progress windows that write each call into a record, which the interface holds as well
 * through a shared pointer. A test can therefore read the record after the code under test has
 * destroyed its window. The window also reads the cancel settings of its interface at each check,
 * so they may change while it is open, and the interface must outlive it.
 */
#include "support/RecordingUserInterface.h"

namespace brisvale::test {

namespace {

class RecordingProgressWindow : public ProgressWindow {
public:
    RecordingProgressWindow(std::shared_ptr<RecordedProgress> record, RecordingUserInterface& owner)
        : record_(std::move(record)), owner_(owner) {}
    ~RecordingProgressWindow() override { record_->open = false; }

    void SetRange(int low, int high) override {
        record_->low = low;
        record_->high = high;
    }
    void SetPosition(int position) override { record_->positions.push_back(position); }
    void SetFirstLine(const std::string& text) override {
        record_->firstLines.push_back(text);
        // Setting a line restarts the count, even when the text is the same as before.
        checksOnLine_ = 0;
    }
    void SetSecondLine(const std::string& text) override { record_->secondLines.push_back(text); }
    bool CheckCancelled() override {
        ++record_->checks;
        ++checksOnLine_;
        // Equality makes the cancel a single event per line: with cancelAtCheck 2 the first check
        // gives false, the second true and the third false again.
        return !owner_.cancelAtLine.empty() && !record_->firstLines.empty() &&
               record_->firstLines.back() == owner_.cancelAtLine && checksOnLine_ == owner_.cancelAtCheck;
    }

private:
    std::shared_ptr<RecordedProgress> record_;
    RecordingUserInterface& owner_;
    int checksOnLine_ = 0;
};

}  // namespace

MessageAnswer RecordingUserInterface::ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    messages.push_back({text, icon, buttons});
    return buttons != MessageButtons::Ok ? answerToQuestions : MessageAnswer::Ok;
}

std::unique_ptr<ProgressWindow> RecordingUserInterface::OpenProgress(const std::string& title, bool cancelable) {
    auto record = std::make_shared<RecordedProgress>();
    record->title = title;
    record->cancelable = cancelable;
    progress.push_back(record);
    return std::make_unique<RecordingProgressWindow>(record, *this);
}

std::vector<std::string> RecordingUserInterface::AllFirstLines() const {
    std::vector<std::string> lines;
    for (const auto& p : progress) lines.insert(lines.end(), p->firstLines.begin(), p->firstLines.end());
    return lines;
}

}  // namespace brisvale::test
