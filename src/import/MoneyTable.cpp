/*
 * Turns a folder and table name into an open reader or a message for the user. TryOpenMoneyTable
 * checks the converter, closes the reader, finds the file and opens it, in that order;
 * OpenMoneyTable shows its message, if any. The joined path only names the table in messages,
 * while the file opened comes from FindTableFile.
 */
#include "import/MoneyTable.h"

#include "common/CodePage.h"
#include "common/Error.h"
#include "common/UserInterface.h"
#include "import/XBaseTable.h"

namespace brisvale {

bool MoneyReaderAvailable() {
    return TextConverter::Open("UTF-8", "CP1250").has_value();
}

std::string MoneyTablePath(std::string_view folder, std::string_view table) {
    std::string path(folder);
    // An empty folder gets no separator, which would make the path start at the root.
    if (!path.empty() && path.back() != '/') path += '/';
    return path + std::string(table);
}

std::optional<std::string> TryOpenMoneyTable(XBaseTable& reader, std::string_view folder, std::string_view table) {
    const std::string path = MoneyTablePath(folder, table);
    if (!MoneyReaderAvailable()) {
        return "Nemohu otevřít tabulku Money \"" + path + "\"\n" + "Nespecifikovaná chyba";
    }
    // Closed before the search, so that a missing file does not leave the previous table open in a
    // reused reader.
    reader.Close();
    const std::filesystem::path file = XBaseTable::FindTableFile(std::string(folder), table);
    if (file.empty()) return "Nemohu otevřít tabulku Money \"" + path + "\"";
    try {
        reader.Open(file);
    } catch (const XBaseOpenError&) {
        // A table the system will not let us read is as absent as a missing
        // one; only damage to its content ends the import.
        return "Nemohu otevřít tabulku Money \"" + path + "\"";
    }
    return std::nullopt;
}

bool OpenMoneyTable(XBaseTable& reader, std::string_view folder, std::string_view table, UserInterface& ui) {
    const std::optional<std::string> message = TryOpenMoneyTable(reader, folder, table);
    if (message) ui.ShowMessage(*message, MessageIcon::Stop);
    return !message;
}

}  // namespace brisvale
