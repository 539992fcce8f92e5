// The wait cursor over the whole application while long work runs on the
// user interface's thread, restored however the work ends.
#pragma once

#include <QApplication>

namespace brisvale {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace brisvale
