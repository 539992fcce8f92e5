// Writes xBase tables (.dbf): dBase III, FoxPro 2 and Visual FoxPro tables with
// their memo files, deleted records and Visual FoxPro null flags, text encoded
// to the table's code page. The tool writes demo agendas with it and the tests
// write their fixtures; what it writes is what XBaseTable reads.
//
// A table is either built whole in memory (Build, Write), or streamed: the
// header goes to the file first with a record count of zero, records follow one
// at a time, and closing the stream fixes the count, so a table of millions of
// records never sits in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Date.h"
#include "common/Variant.h"
#include "import/XBaseFormat.h"

namespace brisvale {

// The bytes of one table and of its memo file.
struct XBaseFiles {
    std::string table;
    std::string memo;           // empty when the table has no memo field
    std::string memoExtension;  // ".dbt" for dBase III, ".fpt" otherwise
};

// One field as AddField accepted it, with its length filled in.
struct XBaseField {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    bool nullable = false;
};

class XBaseStream;

class XBaseWriter {
public:
    // version: 0x03 (dBase III; it becomes 0x83 when there is a memo field,
    // whose memos go to a .dbt), 0xF5 (FoxPro 2) or 0x30 (Visual FoxPro),
    // both with memos in an .fpt of 64-byte blocks. codePageMark is written to
    // the header as it is; text is encoded to encoding, an iconv name.
    // Throws std::invalid_argument for any other version or an unknown encoding.
    explicit XBaseWriter(std::uint8_t version, std::uint8_t codePageMark = xbase::kCodePageMarkCp1250,
                         std::string encoding = "CP1250");

    // Adds a field of type C, N, F, L, D, M, and for Visual FoxPro also I, Y,
    // B and T. length 0 takes the usual length (C 10, N and F 10, M 4 in
    // Visual FoxPro and 10 otherwise, the fixed length of the others);
    // nullable gives the field a Visual FoxPro null bit. Throws
    // std::invalid_argument for a name longer than ten characters, a type
    // the version lacks, or nullable outside Visual FoxPro.
    XBaseWriter& AddField(std::string name, char type, int length = 0, int decimals = 0, bool nullable = false);

    // The day written to the header as the last update (2024-01-15 unless
    // set), so that equal input gives equal bytes. Throws
    // std::invalid_argument for an invalid date or one outside 1900..2155.
    XBaseWriter& SetLastUpdate(Date day);

    // Adds a record of one value per field, in field order: text for C and M,
    // int16/int32/int64 or double for N and F, int32 for I, Amount for Y,
    // double for B, Date for D and T, VariantBool for L. VariantEmpty writes
    // a blank field; VariantNull sets the null bit of a nullable field and
    // otherwise writes a blank one ('?' for L). Values are checked by Build.
    XBaseWriter& AddRecord(std::vector<Variant> values);
    XBaseWriter& AddDeletedRecord(std::vector<Variant> values);

    const std::vector<XBaseField>& Fields() const { return fields_; }

    // The table and memo bytes. Throws std::invalid_argument when a value
    // does not suit its field, does not fit it, or its text cannot be encoded.
    XBaseFiles Build() const;

    // Writes the table to path and its memo file, if any, beside it with the
    // same stem, record by record as a stream does. Returns the memo file's
    // path (empty when there is none). Throws as Build does, and
    // std::system_error when a file cannot be written; the files then hold a
    // whole table of the records before the one that failed.
    std::filesystem::path Write(const std::filesystem::path& path) const;

    // Writes files.table to path and files.memo, if any, beside it; returns
    // the memo file's path (empty when there is none). Throws
    // std::system_error when a file cannot be written.
    static std::filesystem::path WriteFiles(const std::filesystem::path& path, const XBaseFiles& files);

    // Creates the table at path (and its memo file beside it when a field is
    // a memo), replacing any file there, and writes the header and the records
    // added so far; further records go through the returned stream. The
    // stream copies the fields, so the writer may go first. Throws
    // std::system_error when a file cannot be created or written, and
    // std::invalid_argument as Build does for the records added so far.
    XBaseStream OpenStream(const std::filesystem::path& path) const;

private:
    struct RecordDef {
        std::vector<Variant> values;
        bool deleted;
    };

    bool IsVisualFoxPro() const { return version_ == xbase::kVisualFoxPro; }

    std::uint8_t version_;
    std::uint8_t codePageMark_;
    std::string encoding_;
    Date lastUpdate_;
    std::vector<XBaseField> fields_;
    std::vector<RecordDef> records_;
};

// A table being written record by record. The files stay open until Close or
// the stream's end; the header's record count is fixed then, so the file is a
// whole table holding every record appended, even when the work that fed it
// stopped with an exception. Move-only; a moved-from stream is closed.
class XBaseStream {
public:
    XBaseStream(XBaseStream&&) noexcept;
    XBaseStream& operator=(XBaseStream&&) noexcept;
    XBaseStream(const XBaseStream&) = delete;
    XBaseStream& operator=(const XBaseStream&) = delete;
    // Closes the files as Close does, ignoring any failure; call Close to see it.
    ~XBaseStream();

    // Appends one record (values as for XBaseWriter::AddRecord). Throws
    // std::invalid_argument when a value does not suit its field (nothing of
    // the record is written then), std::length_error past 2^32 - 1 records,
    // std::system_error when the file cannot be written, and std::logic_error
    // after Close.
    void Append(const std::vector<Variant>& values);
    void AppendDeleted(const std::vector<Variant>& values);

    // Records written so far, deleted ones included.
    std::uint32_t RecordCount() const;

    // Fixes the record count and the memo file's header, writes the end mark
    // and closes the files. Returns the memo file's path (empty when there is
    // none). Throws std::system_error when a file cannot be written or
    // closed; the stream is closed afterwards either way. Harmless when closed.
    std::filesystem::path Close();

private:
    friend class XBaseWriter;
    struct State;
    explicit XBaseStream(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace brisvale
