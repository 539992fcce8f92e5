// The program's help: the HTML file Brisvale.html beside the program,
// opened in the user's web browser.
#pragma once

#include <QString>

#include "app/ui/DesktopLinks.h"

class QWidget;

namespace brisvale {

inline constexpr char kHelpFileName[] = "Brisvale.html";

// The help file's path in programFolder.
QString HelpFilePath(const QString& programFolder);

// Opens the help file of programFolder in a browser through openUrl (the
// desktop's, unless a test gives its own). When the file is missing, or no
// browser starts, the user is told so in a message box over parent (may be
// null).
void OpenHelp(const QString& programFolder, QWidget* parent, const UrlOpener& openUrl = DesktopUrlOpener());

}  // namespace brisvale
