// Writing an exported file in one step, so that a failed save never leaves
// half a file behind (nor spoils the file that was there before).
#pragma once

#include <QByteArray>
#include <QString>

namespace brisvale {

// Writes bytes into path through a temporary file that replaces path only
// when every byte is written. An empty text when it was saved, otherwise
// the reason in the system's words; path is then as it was.
QString SaveWholeFile(const QString& path, const QByteArray& bytes);

// "Soubor … se nepodařilo uložit." with the reason on its own line: what the
// user is told after a failed export.
QString SaveFailedMessage(const QString& path, const QString& reason);

}  // namespace brisvale
