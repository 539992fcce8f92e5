/*
 * Turns failures into the Czech message the user sees. KindFromErrno maps a system error number to
 * an ErrorKind, KindText words that kind, and ErrorText joins the wording with the fields an Error
 * carries. ReportError passes the finished text to the UserInterface.
 */
#include "common/Error.h"

#include <cerrno>

#include "common/UserInterface.h"

namespace brisvale {

Error::Error(ErrorKind kind, std::string source, std::string description, std::string file, std::string detail,
             int engineCode)
    : kind_(kind),
      source_(std::move(source)),
      description_(std::move(description)),
      file_(std::move(file)),
      detail_(std::move(detail)),
      engineCode_(engineCode) {}

std::string Error::Reason() const {
    return KindText(kind_);
}

// The pointer leads into the object's own string, so it is valid only while the Error lives;
// nothing is allocated, which suits noexcept.
const char* Error::what() const noexcept {
    return description_.empty() ? detail_.c_str() : description_.c_str();
}

std::string KindText(ErrorKind kind) {
    switch (kind) {
        // Leaves the switch for the general text at the end, which also serves a value outside the
        // enumerators. Without a default label, compilers can warn when a new kind has no text.
        case ErrorKind::Failed: break;
        case ErrorKind::NotFound: return "soubor nebo složka neexistuje";
        case ErrorKind::CannotOpen: return "soubor nelze otevřít";
        case ErrorKind::AccessDenied: return "přístup byl odepřen";
        case ErrorKind::ReadOnly: return "do souboru nelze zapisovat";
        case ErrorKind::DiskFull: return "disk je plný";
        case ErrorKind::Locked: return "databáze je zamčená jiným programem";
        case ErrorKind::Corrupt: return "soubor je poškozený nebo to není soubor, jaký program čeká";
        case ErrorKind::InputOutput: return "chyba čtení nebo zápisu na disku";
        case ErrorKind::OutOfMemory: return "nedostatek paměti";
        case ErrorKind::OutOfRange: return "hodnota je mimo rozsah, v němž program počítá";
        case ErrorKind::InvalidArgument: return "program požádal o něco, co nelze provést";
        case ErrorKind::Constraint: return "databáze odmítla změnu, která porušuje její pravidla";
    }
    return "operace se nezdařila";
}

ErrorKind KindFromErrno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return ErrorKind::NotFound;
        case EISDIR: return ErrorKind::CannotOpen;
        case EACCES:
        case EPERM: return ErrorKind::AccessDenied;
        case EROFS: return ErrorKind::ReadOnly;
        case ENOSPC: return ErrorKind::DiskFull;
        case ENOMEM: return ErrorKind::OutOfMemory;
        case EIO: return ErrorKind::InputOutput;
        case EINVAL: return ErrorKind::InvalidArgument;
        default: return ErrorKind::Failed;
    }
}

std::string ErrorText(const Error& error, const std::optional<std::string>& leadingText) {
    // Only nullopt selects the general heading; an empty string passed as leading text stays
    // empty.
    std::string text = leadingText ? *leadingText : std::string(kErrorHeading);
    text += "\n\nPříčina: " + error.Reason();
    // Each optional line brings its line break in front, so leaving one out makes no gap.
    if (!error.File().empty()) text += "\nSoubor: " + error.File();
    if (!error.Description().empty()) text += "\nPopis: " + error.Description();
    if (!error.Detail().empty()) text += "\nPodrobnosti: " + error.Detail();
    return text;
}

// A StepError's own leading text is not looked up here; it shows only when the caller passes it as
// leadingText.
void ReportError(UserInterface& ui, const Error& error, const std::optional<std::string>& leadingText) {
    ui.ShowMessage(ErrorText(error, leadingText), MessageIcon::Stop, MessageButtons::Ok);
}

}  // namespace brisvale
