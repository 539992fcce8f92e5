// Builds small xBase tables for tests: dBase III, FoxPro 2 and Visual FoxPro
// tables with their memo files, deleted records and Visual FoxPro null flags,
// text encoded to the table's code page. It writes what the reader should
// read; tests that need a damaged table take the bytes from Build and spoil
// them before writing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Variant.h"

namespace brisvale::test {

// The bytes of one table and of its memo file.
struct XBaseFiles {
    std::string table;
    std::string memo;                 // empty when the table has no memo field
    std::string memoExtension;        // ".dbt" for dBase III, ".fpt" otherwise
};

class XBaseWriter {
public:
    // version: 0x03 (dBase III; it becomes 0x83 when there is a memo field,
    // whose memos go to a .dbt), 0xF5 (FoxPro 2) or 0x30 (Visual FoxPro),
    // both with memos in an .fpt of 64-byte blocks. codePageMark is written to
    // the header as it is; text is encoded to encoding, an iconv name.
    // Throws std::invalid_argument for any other version or an unknown encoding.
    explicit XBaseWriter(std::uint8_t version, std::uint8_t codePageMark = 0xC8, std::string encoding = "CP1250");

    // Adds a field of type C, N, F, L, D, M, and for Visual FoxPro also I, Y,
    // B and T. length 0 takes the usual length (C 10, N and F 10, M 4 in
    // Visual FoxPro and 10 otherwise, the fixed length of the others);
    // nullable gives the field a Visual FoxPro null bit. Throws
    // std::invalid_argument for a name longer than ten characters, a type
    // the version lacks, or nullable outside Visual FoxPro.
    XBaseWriter& AddField(std::string name, char type, int length = 0, int decimals = 0, bool nullable = false);

    // Adds a record of one value per field, in field order: text for C and M,
    // int16/int32/int64 or double for N and F, int32 for I, Amount for Y,
    // double for B, Date for D and T, VariantBool for L. VariantEmpty writes
    // a blank field; VariantNull sets the null bit of a nullable field and
    // otherwise writes a blank one ('?' for L). Values are checked by Build.
    XBaseWriter& AddRecord(std::vector<Variant> values);
    XBaseWriter& AddDeletedRecord(std::vector<Variant> values);

    // The table and memo bytes. Throws std::invalid_argument when a value
    // does not suit its field, does not fit it, or its text cannot be encoded.
    XBaseFiles Build() const;

    // Writes the table to path and its memo file, if any, beside it with the
    // same stem. Returns the memo file's path (empty when there is none).
    std::filesystem::path Write(const std::filesystem::path& path) const;

    // Writes files.table to path and files.memo, if any, beside it; returns
    // the memo file's path (empty when there is none).
    static std::filesystem::path WriteFiles(const std::filesystem::path& path, const XBaseFiles& files);

private:
    struct FieldDef {
        std::string name;
        char type;
        int length;
        int decimals;
        bool nullable;
    };
    struct RecordDef {
        std::vector<Variant> values;
        bool deleted;
    };

    bool IsVisualFoxPro() const { return version_ == 0x30; }

    std::uint8_t version_;
    std::uint8_t codePageMark_;
    std::string encoding_;
    std::vector<FieldDef> fields_;
    std::vector<RecordDef> records_;
};

}  // namespace brisvale::test
