// The program's help: the HTML file Brisvale.html beside the program,
// opened in the user's web browser.
#pragma once

#include <QString>

class QWidget;

namespace brisvale {

inline constexpr char kHelpFileName[] = "Brisvale.html";

// The help file's path in programFolder.
QString HelpFilePath(const QString& programFolder);

// Opens the help file of programFolder in the desktop's browser. When the
// file is missing the user is told so, in a message box over parent (may be
// null); a browser that does not start is not reported.
void OpenHelp(const QString& programFolder, QWidget* parent);

}  // namespace brisvale
