#include "import/ui/ProgressDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "common/ui/FormSizes.h"

namespace brisvale {

ProgressDialog::ProgressDialog(const QString& title, bool cancelable)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      cancelable_(cancelable) {
    setWindowTitle(title);
    setModal(false);
    first_ = new QLabel(this);
    first_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    second_ = new QLabel(this);
    second_->setAlignment(Qt::AlignCenter);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    storno_ = new QPushButton(QStringLiteral("Storno"), this);
    storno_->setDefault(true);
    // A window without Storno keeps the room of the button, so both kinds of
    // progress window look alike.
    QSizePolicy keepRoom = storno_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    storno_->setSizePolicy(keepRoom);
    storno_->setVisible(cancelable_);

    // The window is as wide as about 40 characters whatever the lines say:
    // a line changes with every step and must not make the window jump; a
    // longer one is cut off at the window's edge.
    // An empty line keeps its height too.
    for (QLabel* line : {first_, second_}) {
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        line->setMinimumHeight(line->fontMetrics().height());
    }
    bar_->setMinimumWidth(CharactersWide(*bar_, 40));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(storno_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(first_);
    layout->addSpacing(fontMetrics().lineSpacing() / 2);
    layout->addWidget(second_);
    layout->addWidget(bar_);
    layout->addSpacing(fontMetrics().lineSpacing());
    layout->addLayout(buttons);
    connect(storno_, &QPushButton::clicked, this, &ProgressDialog::reject);
}

ProgressDialog::~ProgressDialog() {
    if (ownerDisabled_ && owner_) owner_->setEnabled(true);
}

bool ProgressDialog::Create(QWidget* parent) {
    owner_ = parent ? parent->window() : nullptr;
    if (owner_ && owner_->isEnabled()) {
        owner_->setEnabled(false);
        ownerDisabled_ = true;
    }
    // The window is not a child of its owner, or disabling the owner would
    // disable it too; it stays above the owner as its transient window.
    winId();
    if (owner_ && owner_->windowHandle() && windowHandle()) windowHandle()->setTransientParent(owner_->windowHandle());
    show();
    if (!isVisible()) {
        if (ownerDisabled_ && owner_) owner_->setEnabled(true);
        ownerDisabled_ = false;
        return false;
    }
    LetEventsThrough();
    return true;
}

void ProgressDialog::SetRange(int low, int high) {
    bar_->setRange(low, high);
}

void ProgressDialog::SetPosition(int position) {
    LetEventsThrough();
    bar_->setValue(position);
}

void ProgressDialog::SetFirstLine(const std::string& text) {
    first_->setText(QString::fromStdString(text));
    second_->clear();
}

void ProgressDialog::SetSecondLine(const std::string& text) {
    second_->setText(QString::fromStdString(text));
}

bool ProgressDialog::CheckCancelled() {
    LetEventsThrough();
    return std::exchange(cancelled_, false);
}

void ProgressDialog::reject() {
    cancelled_ = true;
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    cancelled_ = true;
    event->ignore();
}

QString ProgressDialog::FirstLine() const {
    return first_->text();
}
QString ProgressDialog::SecondLine() const {
    return second_->text();
}
int ProgressDialog::Position() const {
    return bar_->value();
}
bool ProgressDialog::StornoVisible() const {
    return !storno_->isHidden();
}

void ProgressDialog::LetEventsThrough() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace brisvale
