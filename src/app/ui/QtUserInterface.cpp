/*
 * Shows the program's messages as modal boxes and its progress as dialogs. A message blocks until
 * it is answered. The first progress request opens a dialog that the caller owns; a request made
 * while that dialog is visible gets a wrapper writing into the same dialog, so nested work opens
 * no second window.
 */
#include "app/ui/QtUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "import/ui/ProgressDialog.h"

namespace brisvale {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Stop: return QMessageBox::Critical;
        case MessageIcon::Exclamation: return QMessageBox::Warning;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer QtUserInterface::ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    QMessageBox box(ToQtIcon(icon), QStringLiteral("Brisvale"), QString::fromStdString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Every value but Ok asks Ano/Ne. Escape counts as Ne, and Enter takes the default: Ne for
    // YesNoDefaultNo, otherwise Ano.
    if (buttons != MessageButtons::Ok) {
        QPushButton* yes = box.addButton(QStringLiteral("&Ano"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
        box.setDefaultButton(buttons == MessageButtons::YesNoDefaultNo ? no : yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.addButton(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

namespace {

// Work inside work: the open window's lines and Storno, not its bar.
class NestedProgress : public ProgressWindow {
public:
    explicit NestedProgress(ProgressDialog& window) : window_(&window) {}

    // The bar keeps the scale of the outer work, so the nested range is dropped.
    void SetRange(int, int) override {}
    // Keeps the window painted, as a move of the bar would.
    void SetPosition(int) override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void SetFirstLine(const std::string& text) override {
        if (window_) window_->SetFirstLine(text);
    }
    void SetSecondLine(const std::string& text) override {
        if (window_) window_->SetSecondLine(text);
    }
    // Once the dialog is destroyed this answers false, so the nested work is not cancelled.
    bool CheckCancelled() override { return window_ && window_->CheckCancelled(); }

private:
    // Becomes null when the dialog is destroyed, hence the checks before each use.
    QPointer<ProgressDialog> window_;
};

}  // namespace

std::unique_ptr<ProgressWindow> QtUserInterface::OpenProgress(const std::string& title, bool cancelable) {
    // A hidden dialog does not count as open. For nested work, title and cancelable are ignored.
    if (auto* open = qobject_cast<ProgressDialog*>(open_.data()); open && open->isVisible()) {
        return std::make_unique<NestedProgress>(*open);
    }
    auto window = std::make_unique<ProgressDialog>(QString::fromStdString(title), cancelable);
    window->Create(mainWindow_ ? mainWindow_.data() : QApplication::activeWindow());
    // Remembered without ownership, for the next call's check.
    open_ = window.get();
    return window;
}

}  // namespace brisvale
