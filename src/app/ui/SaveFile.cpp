/*
 * Writes bytes through Qt's QSaveFile, whose temporary file takes the target's place only at
 * commit, and words the Czech message for a failed save.
 */
#include "app/ui/SaveFile.h"

#include <QDir>
#include <QSaveFile>

namespace brisvale {

QString SaveWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    // Buffered bytes can still fail to reach the disk here, so commit has the last word.
    if (!file.commit()) return file.errorString();
    return {};
}

QString SaveFailedMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Soubor %1 se nepodařilo uložit.\n\n%2").arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace brisvale
