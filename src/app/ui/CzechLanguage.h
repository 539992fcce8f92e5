// Czech for what Qt itself writes: the texts of its standard dialogs (the
// colour chooser, the folder browser, the calendar, the buttons of message
// boxes) from Qt's own Czech translations, and dates and numbers in their
// Czech form whatever language the system is set to.
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace brisvale {

class CzechLanguage {
public:
    // Makes Czech (Czech Republic) the default locale and installs Qt's Czech
    // translations from translationsFolder into the running application, which
    // must exist and outlive this object; it must be created before the
    // widgets, which take the default locale when they are made. When the
    // translations are missing or unreadable Qt's texts stay English and
    // nothing is reported: the program runs on.
    explicit CzechLanguage(const QString& translationsFolder = QtTranslationsFolder());
    // Removes the translations and gives back the default locale found before.
    ~CzechLanguage();
    CzechLanguage(const CzechLanguage&) = delete;
    CzechLanguage& operator=(const CzechLanguage&) = delete;

    // Whether Qt's Czech translations were found and installed.
    bool TranslationsLoaded() const { return loaded_; }

    // The folder where this build of Qt keeps its translations.
    static QString QtTranslationsFolder();
    // The file of Qt's Czech translations of its base modules, in that folder.
    static constexpr char kQtBaseFile[] = "qtbase_cs.qm";

private:
    QLocale previousLocale_;
    QTranslator translator_;
    bool loaded_ = false;
};

}  // namespace brisvale
