/*
 * Reads an INI file into a list of lines, answers lookups from that list, and writes it back as
 * one piece. The constructor splits the bytes into text and line ending, and ParseLine works out
 * what a line means each time it is asked, so no index has to be kept in step with edits. Lookups
 * go from FindSection to FindKey to the value; SetString uses the same path to pick the line to
 * change or the place to insert. Edits touch lines_ and set changed_, and Save joins the lines
 * again and clears the flag once the file is replaced. The free functions at the end build a
 * ProfileFile for one call, so each reads the whole file.
 */
#include "common/ProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "common/Files.h"
#include "common/TextCase.h"

namespace brisvale {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// White space as the profile functions trim it: the C white space and the
// old end-of-file mark Ctrl+Z.
bool IsProfileSpace(char c) {
    // The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
    // return. Plain comparisons keep the result independent of the locale and of whether char is
    // signed.
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A';
}

// The result is a view into the caller's bytes and lives no longer than they do. Text of nothing
// but blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsProfileSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsProfileSpace(text.back())) text.remove_suffix(1);
    return text;
}

// What one line of the file is.
struct LineMeaning {
    // Other covers blank lines, comments and lines without '='; the lookups pass over them.
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    std::string_view name;       // section or key name, trimmed
    std::size_t valueStart = 0;  // key lines: where the value starts, after the blanks that follow '='
    std::string_view value;      // key lines: the value, trimmed
};

// The views in the result point into text, so they end when that line is changed. valueStart
// counts from the start of the untrimmed text, which lets SetString cut the line there: "  k = old
// " gives the name "k", valueStart 6 and the value "old".
LineMeaning ParseLine(std::string_view text) {
    LineMeaning meaning;
    const std::string_view content = Trim(text);
    // The test is made on the trimmed content, so an indented ';' also starts a comment.
    if (content.empty() || content.front() == ';') return meaning;
    if (content.front() == '[') {
        // The last ']' closes the header and what follows it is ignored: "[A] ; note" names A, and
        // "[a]b]" names "a]b".
        const std::size_t close = content.rfind(']');
        if (close != std::string_view::npos) {
            meaning.kind = LineMeaning::Kind::Section;
            meaning.name = Trim(content.substr(1, close - 1));
            return meaning;
        }
        // A header without its ']' is read as a key line, as Windows does.
    }
    // The first '=' separates name and value, so "Key=a=b" has the value "a=b". The search runs on
    // text and not on content, because valueStart must be an offset into the whole line.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return meaning;
    meaning.kind = LineMeaning::Kind::Key;
    meaning.name = Trim(text.substr(0, equals));
    std::size_t start = equals + 1;
    while (start < text.size() && IsProfileSpace(text[start])) ++start;
    // For a key with nothing but blanks after '=' this is text.size(), which substr accepts and
    // turns into an empty value.
    meaning.valueStart = start;
    meaning.value = Trim(text.substr(start));
    return meaning;
}

// One pair of matching quotation marks around a value is not part of it.
std::string_view WithoutQuotes(std::string_view value) {
    // The length test keeps a lone quotation mark from being taken as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The integer rule of the Windows profile functions: blanks, an optional
// sign, then decimal digits up to the first other character, accumulated
// modulo 2^32.
int ProfileTextToInt(std::string_view text) {
    // The value arrives trimmed, but blanks that stood inside quotation marks are still there, as
    // in "\" -3\"".
    std::size_t i = 0;
    while (i < text.size() && IsProfileSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps by definition where int would overflow: 4294967298 becomes 2, and
    // 2147483648 becomes INT_MIN in the final cast.
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

// The bytes of a file; empty when it is missing, not a file, or cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The overload with an error code makes a failed query count as no regular file instead of
    // throwing. Links are followed.
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    try {
        // Binary mode keeps CR LF from being translated, so the endings can be written back
        // unchanged.
        std::ifstream in(path, std::ios::binary);
        if (!in) return {};
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A read that broke off gives no content at all, not the part that had arrived.
        if (in.bad()) return {};
        return bytes;
    } catch (const std::ios_base::failure&) {
        // The stream reports some read errors by throwing.
        return {};
    }
}

}  // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : path_(std::move(path)) {
    const std::string bytes = ReadWholeFile(path_);
    // rest is a view of bytes and is valid only within the constructor; each Line takes its own
    // copy.
    std::string_view rest = bytes;
    // The mark has to go before the split, or the first line would not begin with '[' and its
    // section would not be found.
    if (rest.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        byteOrderMark_ = kByteOrderMark;
        rest.remove_prefix(kByteOrderMark.size());
    }
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        Line line;
        if (end == std::string_view::npos) {
            line.text = rest;
            rest = {};
        } else {
            line.text = rest.substr(0, end);
            // compare stops at the end of the text, so a lone CR as the last byte does not match
            // and counts as an ending of length 1.
            const std::size_t endingLength = rest.compare(end, 2, "\r\n") == 0 ? 2 : 1;
            // Through a temporary: assigning the view directly gets a false
            // -Wrestrict warning from GCC 12.
            line.ending = std::string(rest.substr(end, endingLength));
            rest.remove_prefix(end + endingLength);
        }
        // A file that ends with a line break gets no extra empty line, since the loop stops once
        // rest is empty.
        lines_.push_back(std::move(line));
    }
}

std::optional<std::size_t> ProfileFile::FindSection(std::string_view section) const {
    const std::string_view wanted = Trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const LineMeaning meaning = ParseLine(lines_[i].text);
        if (meaning.kind == LineMeaning::Kind::Section && EqualsIgnoringAsciiCase(meaning.name, wanted)) return i;
    }
    return std::nullopt;
}

std::size_t ProfileFile::SectionEnd(std::size_t header) const {
    // Gives the index of the next header, or lines_.size() for the last section.
    std::size_t i = header + 1;
    while (i < lines_.size() && ParseLine(lines_[i].text).kind != LineMeaning::Kind::Section) ++i;
    return i;
}

std::optional<std::size_t> ProfileFile::FindKey(std::string_view section, std::string_view key) const {
    const std::optional<std::size_t> header = FindSection(section);
    if (!header) return std::nullopt;
    const std::string_view wanted = Trim(key);
    for (std::size_t i = *header + 1; i < lines_.size(); ++i) {
        const LineMeaning meaning = ParseLine(lines_[i].text);
        // The search ends at the next header, so a key that stands only in a later section of the
        // same name is not found.
        if (meaning.kind == LineMeaning::Kind::Section) break;
        if (meaning.kind == LineMeaning::Kind::Key && EqualsIgnoringAsciiCase(meaning.name, wanted)) return i;
    }
    return std::nullopt;
}

std::vector<std::string> ProfileFile::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const std::optional<std::size_t> header = FindSection(section);
    if (!header) return keys;
    for (std::size_t i = *header + 1; i < lines_.size(); ++i) {
        const LineMeaning meaning = ParseLine(lines_[i].text);
        if (meaning.kind == LineMeaning::Kind::Section) break;
        if (meaning.kind == LineMeaning::Kind::Key) keys.emplace_back(meaning.name);
    }
    return keys;
}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const {
    const std::optional<std::size_t> line = FindKey(section, key);
    if (!line) return std::nullopt;
    return std::string(WithoutQuotes(ParseLine(lines_[*line].text).value));
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    // A key that is present but empty returns empty text here, while GetInt falls back to its
    // default for it.
    if (std::optional<std::string> value = Find(section, key)) return std::move(*value);
    while (!defaultValue.empty() && defaultValue.back() == ' ') defaultValue.remove_suffix(1);
    return std::string(defaultValue);
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    const std::optional<std::string> value = Find(section, key);
    if (!value || value->empty()) return defaultValue;
    return ProfileTextToInt(*value);
}

const std::string& ProfileFile::NewLineEnding() const {
    static const std::string kLineFeed = "\n";
    for (const Line& line : lines_) {
        if (!line.ending.empty()) return line.ending;
    }
    return kLineFeed;
}

void ProfileFile::TerminateLastLine() {
    if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = NewLineEnding();
}

void ProfileFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    // Without a line break find_first_of gives npos, and substr then keeps the whole value.
    value = value.substr(0, value.find_first_of("\r\n"));

    if (const std::optional<std::size_t> found = FindKey(section, key)) {
        std::string& text = lines_[*found].text;
        const LineMeaning meaning = ParseLine(text);
        // The comparison is with the trimmed value, quotation marks included. Setting v where the
        // line holds "v" in quotes therefore rewrites the line without them.
        if (meaning.value == value) return;
        // The key keeps its spelling and the blanks around its '='.
        text = text.substr(0, meaning.valueStart) + std::string(value);
        changed_ = true;
        return;
    }

    const std::string keyLine = std::string(key) + "=" + std::string(value);
    if (const std::optional<std::size_t> header = FindSection(section)) {
        // Starts right below the header, which is where the key goes in a section without key
        // lines. Otherwise the loop moves it past the last one: for [A], a=1, a blank line, a
        // comment and [B] it ends at 2, above the blank line.
        std::size_t insertAt = *header + 1;
        const std::size_t end = SectionEnd(*header);
        for (std::size_t i = *header + 1; i < end; ++i) {
            if (ParseLine(lines_[i].text).kind == LineMeaning::Kind::Key) insertAt = i + 1;
        }
        // Without an ending on the last line, "a=1" and a new "b=2" would be written as "a=1b=2".
        if (insertAt == lines_.size()) TerminateLastLine();
        // NewLineEnding may return a reference into lines_, and the insertion can move those
        // strings, so a copy is taken first.
        const std::string ending = NewLineEnding();
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), Line{keyLine, ending});
        changed_ = true;
        return;
    }

    TerminateLastLine();
    const std::string ending = NewLineEnding();
    // An empty file gets no separator, and a last line that is already blank serves as one.
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line{"", ending});
    lines_.push_back(Line{"[" + std::string(section) + "]", ending});
    lines_.push_back(Line{keyLine, ending});
    changed_ = true;
}

void ProfileFile::SetInt(std::string_view section, std::string_view key, int value) {
    SetString(section, key, std::to_string(value));
}

bool ProfileFile::Save() {
    // With nothing changed the disk is not touched, so this succeeds even for a path that could
    // not be written.
    if (!changed_) return true;
    std::string bytes = byteOrderMark_;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.ending;
    }
    // On failure changed_ stays set, so the edits are kept and Save can be tried again.
    if (!ReplaceFileContent(path_, bytes)) return false;
    changed_ = false;
    return true;
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
    return ProfileFile(file).GetString(section, key, defaultValue);
}

int ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   int defaultValue) {
    return ProfileFile(file).GetInt(section, key, defaultValue);
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    ProfileFile profile(file);
    profile.SetString(section, key, value);
    return profile.Save();
}

}  // namespace brisvale
