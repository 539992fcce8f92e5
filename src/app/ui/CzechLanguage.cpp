#include "app/ui/CzechLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace brisvale {

CzechLanguage::CzechLanguage(const QString& translationsFolder) {
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // Without the translations the dialogs are usable in English; the
    // program must not refuse to start for them.
    loaded_ = translator_.load(QString::fromLatin1(kQtBaseFile), translationsFolder) &&
              QCoreApplication::installTranslator(&translator_);
}

CzechLanguage::~CzechLanguage() {
    if (loaded_) QCoreApplication::removeTranslator(&translator_);
    QLocale::setDefault(previousLocale_);
}

QString CzechLanguage::QtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

}  // namespace brisvale
