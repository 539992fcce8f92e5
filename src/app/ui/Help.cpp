/*
 * Turns the program's folder into a path to the help page and hands that page to a URL opener as a
 * local file address. HelpFolder picks the folder, HelpFilePath builds the path from it, and
 * OpenHelp looks at the disk before it calls the opener. A missing file and a browser that does
 * not start therefore give two different messages.
 */
#include "app/ui/Help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "common/DataFolders.h"

namespace brisvale {

QString HelpFolder() {
    const std::filesystem::path programFolder = QCoreApplication::applicationDirPath().toStdString();
    return QString::fromStdString(
        ProgramDataFolder(programFolder, BRISVALE_SHARE_FROM_PROGRAM, kHelpFileName).string());
}

QString HelpFilePath(const QString& programFolder) {
    return QDir::cleanPath(QDir(programFolder).filePath(QString::fromLatin1(kHelpFileName)));
}

void OpenHelp(const QString& programFolder, QWidget* parent, const UrlOpener& openUrl) {
    const QString path = HelpFilePath(programFolder);
    if (!QFileInfo(path).isFile()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Brisvale"),
                        QStringLiteral("Nápovědu nelze zobrazit, protože soubor\n%1\nneexistuje.\n\n"
                                       "Soubor nápovědy %2 musí být ve složce programu "
                                       "nebo ve složce share/brisvale jeho instalace.")
                            .arg(QDir::toNativeSeparators(path), QString::fromLatin1(kHelpFileName)),
                        QMessageBox::Ok, parent);
        box.exec();
        return;
    }
    // The file address has to hold an absolute path; one made from a relative folder would not
    // tell the browser where the file lies.
    const QString file = QFileInfo(path).absoluteFilePath();
    OpenUrlOrTell(openUrl, QUrl::fromLocalFile(file),
                  QStringLiteral("Nápovědu nelze zobrazit, protože se nepodařilo spustit webový prohlížeč.\n\n"
                                 "Otevřete prosím v prohlížeči soubor\n%1")
                      .arg(QDir::toNativeSeparators(file)),
                  parent);
}

}  // namespace brisvale
