// A forward-only reader of one xBase table (.dbf) of a Money agenda: dBase III,
// FoxPro 2 and Visual FoxPro tables with their memo files. It keeps one record
// in memory at a time, so a table of any size reads in constant memory, and it
// turns every field into a Variant with text decoded to UTF-8 from the table's
// code page.
//
// A table that is not what its header claims never crashes the reader: every
// inconsistency is a Error with code kFail, source "Money" and the Czech
// description "Tabulka '<name>' je poškozena: <what>". The header and the
// layout of the fields are checked by Open; a record or a memo is checked when
// it is read, so a table cut short opens and fails only at the first record
// that is missing. A memo file that is absent is reported by the first read of
// a memo field that points into it, so the other fields of such a table can
// still be read; a memo file that is present is opened and checked by Open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/Error.h"
#include "common/Variant.h"

namespace brisvale {

// What XBaseTable::Open throws when the table's file, or the memo file
// beside it, is there but cannot be opened for reading (no permission, a
// folder in its place): a condition of the file system, which callers treat
// like a missing table, unlike damage to the content.
class XBaseOpenError : public Error {
public:
    using Error::Error;
};

class XBaseTable {
public:
    XBaseTable();
    ~XBaseTable();
    XBaseTable(XBaseTable&&) noexcept;
    XBaseTable& operator=(XBaseTable&&) noexcept;
    XBaseTable(const XBaseTable&) = delete;
    XBaseTable& operator=(const XBaseTable&) = delete;

    // The path of the regular file "<tableName>.dbf" in folder, its name
    // matched without regard to letter case by the one rule of
    // FindIgnoringCase (Files.h): Money writes its file names in any case, and
    // the agenda may sit on a case-sensitive file system. An empty path when
    // there is none, the folder cannot be read or tableName is empty.
    static std::filesystem::path FindTableFile(const std::filesystem::path& folder, std::string_view tableName);

    // Opens the table at path and positions on its first record that is not
    // deleted (AtEnd when there is none). A table already open is closed
    // first. Throws XBaseOpenError with KindFromErrno and source "Money" when
    // the file or its memo file cannot be opened, and Error kFail when it
    // is damaged or of a
    // version other than dBase III (0x03, 0x83), FoxPro 2 (0xF5) or Visual
    // FoxPro (0x30 to 0x32); the table is closed after any failure.
    void Open(const std::filesystem::path& path);

    // Releases the files. Harmless when not open.
    void Close();

    bool IsOpen() const;

    // The file the table was opened from, as Open was given it; empty when
    // closed.
    const std::filesystem::path& Path() const;

    // The record count of the header, deleted records included; 0 when closed.
    std::uint32_t RecordCount() const;

    // The number of the current record as the table stores it: from 1,
    // deleted records counted, so that a message can name the record the
    // user finds in Money or any xBase tool. 0 when there is no current
    // record.
    std::uint32_t RecordNumber() const;

    // True when there is no current record: past the last one, closed, or
    // after a read of a damaged record failed.
    bool AtEnd() const;

    // Positions on the first record that is not deleted. Throws Error when
    // closed or when a record read on the way is damaged.
    void MoveFirst();

    // Positions on the next record that is not deleted; no effect at the end.
    // Throws Error when closed or when a record read on the way is damaged
    // (the cursor is then at the end).
    void MoveNext();

    // True when the table has a field of this name (any case); false when closed.
    bool HasField(std::string_view name) const;

    // The value of the named field (any case) in the current record:
    //   C     text without trailing blanks; M memo text ("" without a memo);
    //   N, F  VariantNull when blank, int32 or int64 without decimals, double
    //         with decimals; I int32; Y Amount; B double;
    //   D     Date, VariantEmpty when blank or zero; T Date of the day,
    //         VariantEmpty when zero;
    //   L     VariantBool -1 for T/t/Y/y, 0 for F/f/N/n, VariantNull for ?/blank;
    // and VariantNull for any field whose Visual FoxPro null flag is set.
    // Throws Error kFail when the table is closed, the field does not
    // exist (the description names field and table), there is no current
    // record, the field is of a kind not read (the variable-length V and Q and
    // the binary memos G, P and W), or the value or its memo is damaged.
    Variant FieldValue(std::string_view name) const;

    // A field looked up once by name (any case), so that a loop over the
    // records reads it without searching the field list. It keeps the name,
    // so reading a field the table lacks fails as FieldValue(name) does, at
    // the first read and not at the lookup. Valid while the table it was
    // made from stays open.
    class FieldRef {
    public:
        const std::string& Name() const { return name_; }

    private:
        friend class XBaseTable;
        std::string name_;
        std::size_t index_ = kMissing;
        static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);
    };
    FieldRef FieldRefOf(std::string_view name) const;
    // FieldValue(field.Name()), without the search.
    Variant FieldValue(const FieldRef& field) const;

    // The xBase type of the field as a capital letter (C, N, F, I, Y, B, D,
    // T, L, M ...), so that a caller can refuse a field whose type does not
    // fit what it reads from it before reading any record; '\0' when the
    // table lacks the field or is closed.
    char FieldType(const FieldRef& field) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace brisvale
