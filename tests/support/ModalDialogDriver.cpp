#include "support/ModalDialogDriver.h"

namespace brisvale::test {

namespace {

// Enough turns for the code under test to open its window, few enough that a
// window that never opens does not hold the test up.
constexpr int kMaxPolls = 200;

}  // namespace

ModalDialogDriver::ModalDialogDriver(Finder find, std::function<void(QWidget&)> action)
    : find_(std::move(find)), action_(std::move(action)) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

void ModalDialogDriver::Poll() {
    if (QWidget* window = find_()) {
        ran_ = true;
        action_(*window);
    } else if (++polls_ < kMaxPolls) {
        timer_.start();
    }
}

}  // namespace brisvale::test
