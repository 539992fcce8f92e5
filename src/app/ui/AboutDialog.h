// "O aplikaci Brisvale": the program's version with its build date and the
// maker's contact details. The e-mail and web addresses are links: the first
// starts a new message in the user's mail program, the second opens the web
// page in the browser.
#pragma once

#include <QDialog>
#include <QUrl>

#include "app/ui/DesktopLinks.h"

class QLabel;
class QPushButton;

namespace brisvale {

// "%i.%i.%i": the first three numbers of a program version written with
// dots (2.1.7.3 gives 2.1.7; missing numbers count as 0); empty for an empty
// version.
QString ProgramVersion(const QString& version);

// The day this program was built, as "Mmm dd yyyy" with English month
// abbreviations and a space for the tens digit of a one-digit day.
QString BuildDate();

// "Brisvale, verze <version>  (rel. <build date>)".
QString AboutVersionLine(const QString& version, const QString& buildDate);

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // The box with this program's version line. openUrl starts the mail
    // program and the browser (the desktop's, unless a test gives its own).
    explicit AboutDialog(QWidget* parent, UrlOpener openUrl = {});

    // The e-mail link: a new message to the maker whose subject names this
    // version. When no mail program starts the user is told; the box stays.
    void OpenMail();
    // The web link: the maker's page. A browser that does not start is not
    // reported.
    void OpenWeb();

    // The URLs the two links open.
    QUrl MailUrl() const;
    QUrl WebUrl() const;

    // The controls, for tests.
    QLabel* VersionLabel() const { return version_; }
    QLabel* MailLink() const { return mail_; }
    QLabel* WebLink() const { return web_; }
    QPushButton* OkButton() const { return ok_; }

private:
    UrlOpener openUrl_;
    QLabel* version_ = nullptr;
    QLabel* mail_ = nullptr;
    QLabel* web_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Shows the About box modally over parent (may be null).
void ShowAboutDialog(QWidget* parent);

}  // namespace brisvale
