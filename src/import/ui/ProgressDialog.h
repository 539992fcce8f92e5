// The small modeless window of long work: a title, two lines of text, a bar
// and an optional Storno button. The work runs on the user-interface thread
// and calls in between records; those calls let pending events through, so
// the program stays painted and a press of Storno reaches the next check.
#pragma once

#include <QDialog>
#include <QPointer>

#include "common/UserInterface.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace brisvale {

class ProgressDialog : public QDialog, public ProgressWindow {
    Q_OBJECT
public:
    ProgressDialog(const QString& title, bool cancelable);
    // Re-enables the owner if this window disabled it.
    ~ProgressDialog() override;

    // Disables parent's top-level window when it is enabled (and remembers
    // that), then shows this window above it. False when no window could be
    // shown; the owner is then enabled again.
    bool Create(QWidget* parent);

    void SetRange(int low, int high) override;
    void SetPosition(int position) override;
    void SetFirstLine(const std::string& text) override;
    void SetSecondLine(const std::string& text) override;
    bool CheckCancelled() override;

    // Storno, Esc and the close box only mark the work as cancelled; the work
    // decides at its next check. Enter does nothing.
    void reject() override;
    void accept() override {}

    QString FirstLine() const;
    QString SecondLine() const;
    int Position() const;
    bool StornoVisible() const;
    QPushButton* StornoButton() const { return storno_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static void LetEventsThrough();

    bool cancelable_;
    bool cancelled_ = false;
    QPointer<QWidget> owner_;
    bool ownerDisabled_ = false;
    QLabel* first_ = nullptr;
    QLabel* second_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* storno_ = nullptr;
};

}  // namespace brisvale
