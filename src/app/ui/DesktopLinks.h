// Handing addresses to the desktop's programs (the mail program, the web
// browser), and telling the user, the same way for every link of the
// program, when none of them starts.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace brisvale {

// Opens a URL in the desktop's program for it; false when none started.
using UrlOpener = std::function<bool(const QUrl&)>;

// The desktop's own opener (Qt's desktop services).
UrlOpener DesktopUrlOpener();

// Hands url to openUrl. When no program starts, shows failureText in a
// modal warning box over parent (may be null) and returns false once the
// user has closed it; true when a program started.
bool OpenUrlOrTell(const UrlOpener& openUrl, const QUrl& url, const QString& failureText, QWidget* parent);

}  // namespace brisvale
