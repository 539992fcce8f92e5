/*
 * Tries a link with the opener it is given and, when that reports failure, waits in a warning
 * box's own event loop before returning false.
 */
#include "app/ui/DesktopLinks.h"

#include <QDesktopServices>
#include <QMessageBox>

namespace brisvale {

UrlOpener DesktopUrlOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool OpenUrlOrTell(const UrlOpener& openUrl, const QUrl& url, const QString& failureText, QWidget* parent) {
    if (openUrl(url)) return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Brisvale"), failureText, QMessageBox::Ok, parent);
    box.exec();
    return false;
}

}  // namespace brisvale
