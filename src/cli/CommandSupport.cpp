#include "cli/CommandSupport.h"

#include "common/TextCase.h"
#include "series/SeriesCatalogue.h"

namespace brisvale {

MessageAnswer NotingUserInterface::ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    if (icon == MessageIcon::Stop || icon == MessageIcon::Exclamation || icon == MessageIcon::None) {
        errorShown_ = true;
    }
    return inner_.ShowMessage(text, icon, buttons);
}

std::unique_ptr<ProgressWindow> NotingUserInterface::OpenProgress(const std::string& title, bool cancelable) {
    return inner_.OpenProgress(title, cancelable);
}

std::optional<Date> ParseDay(const std::string& text) {
    if (text.size() != 10) return std::nullopt;
    const Date day = Date::FromIsoText(text);
    if (!day.IsValid()) return std::nullopt;
    return day;
}

int FindSeriesByCode(const SeriesCatalogue& catalogue, const std::string& code) {
    for (int i = 0; i < catalogue.Count(); ++i) {
        if (catalogue.At(i).code == code) return i;
    }
    for (int i = 0; i < catalogue.Count(); ++i) {
        if (EqualsIgnoringCase(catalogue.At(i).code, code)) return i;
    }
    return -1;
}

std::string SeparatedField(const std::string& text) {
    // Texts come from the books and the user and may hold anything; quoting
    // keeps one record on one line and its fields apart.
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void WriteSeparatedLine(std::ostream& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out << ';';
        out << SeparatedField(fields[i]);
    }
    out << '\n';
}

}  // namespace brisvale
