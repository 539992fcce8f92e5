#include "common/Error.h"

#include <cerrno>
#include <cstdio>

#include "common/UserInterface.h"

namespace brisvale {

Error::Error(std::uint32_t code, std::string source, std::string description)
    : code_(code), reason_(SystemTextForCode(code)), source_(std::move(source)), description_(std::move(description)) {}

std::string SystemTextForCode(std::uint32_t code) {
    // The system texts the program can meet, in the Czech of the system it
    // runs for.
    struct Known {
        std::uint32_t code;
        const char* text;
    };
    static constexpr Known kKnown[] = {
        {result_code::kFail, "Nespecifikovaná chyba"},
        {result_code::kOutOfMemory, "Nedostatek paměti pro dokončení této operace."},
        {result_code::kInvalidArgument, "Parametr není správný."},
        {result_code::kFileNotFound, "Systém nemůže nalézt uvedený soubor."},
        {result_code::kPathNotFound, "Systém nemůže nalézt uvedenou cestu."},
        {result_code::kAccessDenied, "Přístup byl odepřen."},
        {result_code::kDiskFull, "Na disku není dost místa."},
        {result_code::kOverflow, "Mimo aktuální rozsah."},
    };
    std::string text;
    for (const Known& k : kKnown) {
        if (k.code == code) text = k.text;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) return text;

    char buffer[64];
    if (code > result_code::kDatabaseBase && code <= 0x8004FFFF) {
        std::snprintf(buffer, sizeof buffer, "IDispatch error #%d",
                      static_cast<int>(code - result_code::kDatabaseBase));
    } else {
        std::snprintf(buffer, sizeof buffer, "Unknown error 0x%0X", code);
    }
    return buffer;
}

std::uint32_t CodeFromErrno(int err) {
    switch (err) {
        case ENOENT: return result_code::kFileNotFound;
        case ENOTDIR: return result_code::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS: return result_code::kAccessDenied;
        case ENOSPC: return result_code::kDiskFull;
        case ENOMEM: return result_code::kOutOfMemory;
        case EINVAL: return result_code::kInvalidArgument;
        default: return result_code::kFail;
    }
}

std::string ErrorText(const Error& error, const std::optional<std::string>& leadingText) {
    char code[16];
    std::snprintf(code, sizeof code, "%08x", error.Code());
    std::string text = leadingText ? *leadingText : std::string("Došlo k chybě COM");
    text += "\n\nKód chyby: ";
    text += code;
    text += "\nPříčina: " + error.Reason();
    text += "\nZdroj: " + error.Source();
    text += "\nPopis: " + error.Description();
    return text;
}

void ReportError(UserInterface& ui, const Error& error, const std::optional<std::string>& leadingText) {
    ui.ShowMessage(ErrorText(error, leadingText), MessageIcon::Stop, MessageButtons::Ok);
}

}  // namespace brisvale
