// The program's help: the HTML file Brisvale.html beside the program (or in
// the installed share folder), opened in the user's web browser.
#pragma once

#include <QString>

#include "app/ui/DesktopLinks.h"

class QWidget;

namespace brisvale {

inline constexpr char kHelpFileName[] = "Brisvale.html";

// The folder that holds the help of the program running now: its own
// folder when the help is there (the build tree, a portable copy), else the
// share folder of the prefix it was installed into.
QString HelpFolder();

// The help file's path in programFolder.
QString HelpFilePath(const QString& programFolder);

// Opens the help file of programFolder in a browser through openUrl (the
// desktop's, unless a test gives its own). When the file is missing, or no
// browser starts, the user is told so in a message box over parent (may be
// null).
void OpenHelp(const QString& programFolder, QWidget* parent, const UrlOpener& openUrl = DesktopUrlOpener());

}  // namespace brisvale
