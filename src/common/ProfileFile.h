// Profile (INI) files read and written by the rules of the Windows
// profile-string functions, for the program's settings file and Money's
// initialisation files.
//
// The file is lines of "[section]" headers and "key=value" lines.
//  - Sections and keys match without regard to ASCII letter case; names and
//    values are trimmed of white space. When a section or a key appears more
//    than once, the first occurrence is read and written.
//  - A value enclosed in one pair of matching double or single quotation
//    marks is read without them.
//  - Lines before the first section, lines without '=', and lines starting
//    with ';' are no key of any section; they are kept as they are.
//  - Line breaks may be CR LF, LF or a lone CR. A UTF-8 byte order mark at the
//    start of the file is kept and otherwise ignored.
//  - Writing a key changes only that key's line, or adds one line: a new key
//    goes at the end of its section, after the section's last key line; a new
//    section goes at the end of the file, after a blank line. Every other line
//    stays byte for byte as it was. New lines end as the file's first line
//    does, and with LF in a new file.
//  - Text is bytes: nothing is decoded or encoded here. Section and key names
//    are given in the file's own encoding (see CodePage.h for Money's files).
//  - A file is written whole into a new file in its folder, which then takes
//    the file's name in one rename, so the file is always either the old or
//    the new one, never a half of either.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisvale {

// One profile file read into memory: any number of reads and changes, then
// one Save. Use it when many keys are read or written together.
class ProfileFile {
public:
    // Reads the file at path. A file that is missing or cannot be read reads
    // as empty: every key gives its default, and Save creates the file.
    explicit ProfileFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    // The value of key in section, trimmed and without enclosing quotation
    // marks; nullopt when the section or the key is missing. A key that is
    // present with nothing after '=' gives empty text.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // The names of the keys of section (its first occurrence), trimmed, in
    // the order of the file; a name that appears twice is listed twice. Empty
    // when the section is missing.
    std::vector<std::string> Keys(std::string_view section) const;

    // The value of key in section, or defaultValue (without its trailing
    // blanks) when the key is missing.
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;

    // The value of key in section as an integer: an optional sign and the
    // decimal digits that follow it ("12abc" gives 12, "abc" and "-" give 0),
    // taken modulo 2^32 as the Windows functions do. defaultValue when the key
    // is missing or its value is empty.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

    // Sets key in section to value (cut at its first line break, as a value
    // is one line), adding the section and the key when missing. The value is
    // stored as given, so leading or trailing blanks and enclosing quotation
    // marks do not survive a read. Nothing reaches the disk before Save.
    void SetString(std::string_view section, std::string_view key, std::string_view value);

    // SetString with the value in signed decimal ("%i").
    void SetInt(std::string_view section, std::string_view key, int value);

    // True when a Set changed the content since it was read or last saved.
    // Setting a key to the value its line already holds is no change.
    bool HasUnsavedChanges() const { return changed_; }

    // Writes the content to the file when it has changed (see the top of this
    // file). True when the file holds the content afterwards; false when it
    // could not be written, and the file is then as it was.
    bool Save();

private:
    struct Line {
        std::string text;    // without the line break
        std::string ending;  // "\r\n", "\n", "\r", or empty for a last line without one
    };

    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;
    std::size_t SectionEnd(std::size_t header) const;
    const std::string& NewLineEnding() const;
    void TerminateLastLine();

    std::filesystem::path path_;
    std::string byteOrderMark_;
    std::vector<Line> lines_;
    bool changed_ = false;
};

// ProfileFile(file).GetString(section, key, defaultValue).
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue = {});

// ProfileFile(file).GetInt(section, key, defaultValue).
int ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key, int defaultValue);

// Sets one key in the file and saves it (ProfileFile::SetString, then Save).
// True when the file holds the value afterwards; false when it could not be
// written, which leaves the file as it was.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace brisvale
