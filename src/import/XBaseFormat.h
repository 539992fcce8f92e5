// The xBase table format as the reader (XBaseTable) and the writer
// (XBaseWriter) both know it: the version bytes, the table header and the
// field descriptors, the record marks, the code page marks, and the layout of
// the two kinds of memo file. Numbers are little-endian unless said otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brisvale::xbase {

// ---- Versions: the first byte of a table -------------------------------------

inline constexpr std::uint8_t kDBase3 = 0x03;
inline constexpr std::uint8_t kDBase3WithMemo = 0x83;  // dBase III whose memos are in a .dbt
inline constexpr std::uint8_t kFoxPro2 = 0xF5;         // FoxPro 2, memos in an .fpt
inline constexpr std::uint8_t kVisualFoxPro = 0x30;
inline constexpr std::uint8_t kVisualFoxProAutoIncrement = 0x31;
inline constexpr std::uint8_t kVisualFoxProVarchar = 0x32;

// ---- The table header ----------------------------------------------------------
// kHeaderSize bytes, then one descriptor per field, kDescriptorEnd, and in
// Visual FoxPro a backlink of kBacklinkSize bytes; the header length counts
// all of it. The records follow, each starting with a record mark, and the
// file ends with kEndOfFile.

inline constexpr std::size_t kHeaderSize = 32;

// Where the header's values lie.
inline constexpr std::size_t kVersionAt = 0;
inline constexpr std::size_t kLastUpdateAt = 1;     // 3 bytes: years since 1900, month, day
inline constexpr std::size_t kRecordCountAt = 4;    // 4 bytes, deleted records included
inline constexpr std::size_t kHeaderLengthAt = 8;   // 2 bytes
inline constexpr std::size_t kRecordLengthAt = 10;  // 2 bytes, the record mark included
inline constexpr std::size_t kTableFlagsAt = 28;
inline constexpr std::size_t kCodePageMarkAt = 29;

// A table flag of Visual FoxPro: the table has a memo file.
inline constexpr std::uint8_t kTableHasMemo = 0x02;

inline constexpr unsigned char kDescriptorEnd = 0x0D;
inline constexpr std::size_t kBacklinkSize = 263;

// ---- Field descriptors -----------------------------------------------------------

inline constexpr std::size_t kDescriptorSize = 32;

// Where a descriptor's values lie.
inline constexpr std::size_t kFieldNameAt = 0;
inline constexpr std::size_t kFieldNameSize = 11;  // padded with NUL bytes
inline constexpr std::size_t kFieldTypeAt = 11;
inline constexpr std::size_t kFieldDisplacementAt = 12;  // 4 bytes; Visual FoxPro only
inline constexpr std::size_t kFieldLengthAt = 16;
inline constexpr std::size_t kFieldDecimalsAt = 17;
inline constexpr std::size_t kFieldFlagsAt = 18;

// The longest field name: the name bytes keep room for their NUL.
inline constexpr std::size_t kMaxFieldNameLength = 10;

// Field flags of Visual FoxPro.
inline constexpr std::uint8_t kFieldSystem = 0x01;
inline constexpr std::uint8_t kFieldNullable = 0x02;
inline constexpr std::uint8_t kFieldBinary = 0x04;

// Visual FoxPro keeps the null flags of a record in a hidden last field of
// this type and name, one bit per nullable field in field order.
inline constexpr char kNullFlagsType = '0';
inline constexpr const char* kNullFlagsName = "_NullFlags";

// ---- Records -----------------------------------------------------------------------

inline constexpr char kLiveMark = ' ';
inline constexpr char kDeletedMark = '*';
inline constexpr char kEndOfFile = 0x1A;

// A T field holds the Julian day number and then the milliseconds since
// midnight; the day number of 1970-01-01:
inline constexpr std::int64_t kJulianDayOf1970 = 2440588;

// ---- Code page marks: header byte kCodePageMarkAt -------------------------------

// The mark Money writes: Windows code page 1250.
inline constexpr std::uint8_t kCodePageMarkCp1250 = 0xC8;

// The encoding (an iconv name) of a code page mark as FoxPro and dBase
// document them. The marks 0x03 and 0x57 say only "Windows ANSI", the code
// page of the Windows that wrote the table, which for Money's tables is a
// Czech one: CP1250. A table without a mark, or with one that has no
// conversion here (such as Kamenický 0x68), is read as Money's usual CP1250
// too.
constexpr const char* EncodingOfCodePageMark(std::uint8_t mark) {
    switch (mark) {
        case 0x01: return "CP437";
        case 0x02: return "CP850";
        case 0x03: return "CP1250";
        case 0x04: return "MACINTOSH";
        case 0x57: return "CP1250";
        case 0x64: return "CP852";
        case 0x65: return "CP866";
        case 0x66: return "CP865";
        case 0x67: return "CP861";
        case 0x6A: return "CP737";
        case 0x6B: return "CP857";
        case 0x78: return "CP950";
        case 0x79: return "CP949";
        case 0x7A: return "CP936";
        case 0x7B: return "CP932";
        case 0x7C: return "CP874";
        case 0x7D: return "CP1255";
        case 0x7E: return "CP1256";
        case 0x96: return "MAC-CYRILLIC";
        case 0x97: return "MAC-CENTRALEUROPE";
        case 0xC8: return "CP1250";
        case 0xC9: return "CP1251";
        case 0xCA: return "CP1254";
        case 0xCB: return "CP1253";
        case 0xCC: return "CP1257";
        default: return "CP1250";
    }
}

// Whether the code page a mark names has one byte per character: all but
// the East Asian ones.
constexpr bool IsSingleByteCodePageMark(std::uint8_t mark) {
    return mark < 0x78 || mark > 0x7B;
}

// ---- Memo files ----------------------------------------------------------------------
// A memo field holds the number of the block where its memo starts (0: none),
// as 4 binary bytes (Visual FoxPro) or as 10 digits. Both kinds of memo file
// begin with a header of kMemoHeaderSize bytes, in which no memo lies.

inline constexpr std::size_t kMemoHeaderSize = 512;

// dBase III's .dbt: blocks of kDbtBlockSize bytes, the header's first 4 bytes
// the next free block; a memo ends at the first kDbtTextEnd (writers put two).
inline constexpr const char* kDbtExtension = ".dbt";
inline constexpr std::size_t kDbtBlockSize = 512;
inline constexpr char kDbtTextEnd = 0x1A;

// FoxPro's .fpt, its numbers big-endian: the header holds the next free block
// (4 bytes at kFptNextFreeAt) and the block size (2 bytes at kFptBlockSizeAt);
// each memo starts with a block header of its type and its length in bytes.
inline constexpr const char* kFptExtension = ".fpt";
inline constexpr std::size_t kFptNextFreeAt = 0;
inline constexpr std::size_t kFptBlockSizeAt = 6;
inline constexpr std::size_t kFptBlockHeaderSize = 8;
inline constexpr std::size_t kFptMemoTypeAt = 0;    // 4 bytes
inline constexpr std::size_t kFptMemoLengthAt = 4;  // 4 bytes
inline constexpr std::uint32_t kFptTextMemo = 1;

}  // namespace brisvale::xbase
