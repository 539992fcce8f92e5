/*
 * Reads dBase III, FoxPro 2 and Visual FoxPro tables record by record and turns their fields into
 * Variant values, with text in UTF-8. Opening a table checks its header, works out where each
 * field lies, looks for the memo file and then stands on the first record not marked deleted;
 * later reads rely on those checks and do not repeat them. One buffer holds the current record:
 * moving refills it in file order, and a value is decoded from it on request, or from the memo
 * file for a memo field. Damage found on the way is thrown as an Error naming the table.
 */
#include "import/XBaseTable.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/Amount.h"
#include "common/CodePage.h"
#include "common/Date.h"
#include "common/Error.h"
#include "common/Files.h"
#include "common/TextCase.h"
#include "import/XBaseFormat.h"

namespace brisvale {
namespace {

const char* const kSource = "Money";

// Day numbers of 0001-01-01 and 9999-12-31, the days Date can hold.
constexpr std::int64_t kFirstSerial = -719162;
// ParseDateTime compares against both limits in 64 bits before it narrows a day number to the 32
// bits that Date::FromSerial is given.
constexpr std::int64_t kLastSerial = 2932896;

// The flavour settles two things: the memo format (.dbt for DBase3, .fpt for the other two) and
// whether field displacements, null bits and the null flags field are taken into account, which is
// so for VisualFoxPro alone.
enum class Flavour { DBase3, FoxPro2, VisualFoxPro };

// An unknown version byte gives nullopt, which ReadLayout reports as damage; a new version needs a
// case here before its tables can be opened.
std::optional<Flavour> FlavourOfVersion(unsigned char version) {
    switch (version) {
        case xbase::kDBase3:
        case xbase::kDBase3WithMemo: return Flavour::DBase3;
        case xbase::kFoxPro2: return Flavour::FoxPro2;
        case xbase::kVisualFoxPro:
        case xbase::kVisualFoxProAutoIncrement:
        case xbase::kVisualFoxProVarchar: return Flavour::VisualFoxPro;
        default: return std::nullopt;
    }
}

// The phrase in what completes the Czech sentence after the colon, so it starts in lower case and
// names no table itself.
[[noreturn]] void ThrowDamaged(const std::string& table, const std::string& what) {
    throw Error(ErrorKind::Corrupt, kSource, "Tabulka '" + table + "' je poškozena: " + what);
}

[[noreturn]] void ThrowNotOpen() {
    throw Error(ErrorKind::Failed, kSource, "Tabulka není otevřena.");
}

// Built from single bytes, so the result depends neither on the byte order of the machine nor on
// the alignment of p: 0x41 0x01 gives 0x0141, which is 321.
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t Le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(Le32(p)) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}

// The .fpt memo files store their numbers with the high byte first: 0x00 0x40 is a block size of
// 64, where Le16 would read 16384.
std::uint16_t Be16(const unsigned char* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t Be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

std::string Hex(unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

bool IsBlank(char c) {
    return c == ' ' || c == '\0';
}

// Writers pad with blanks, some with NUL bytes; neither is part of a value.
std::string_view TrimTrailing(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view Trim(std::string_view s) {
    s = TrimTrailing(s);
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

// True for an empty text as well.
bool AllOf(std::string_view s, char c) {
    return std::all_of(s.begin(), s.end(), [c](char x) { return x == c; });
}

// An input stream on path, or XBaseOpenError with the system's code.
std::ifstream OpenForReading(const std::filesystem::path& path) {
    // An error from this query is passed over: the path then counts as no folder, and the attempt
    // to open it below reports the trouble.
    std::error_code ec;
    // A folder opens as a stream on Linux and fails only at the first read.
    if (std::filesystem::is_directory(path, ec)) {
        throw XBaseOpenError(KindFromErrno(EISDIR), kSource, "Soubor '" + path.string() + "' nelze otevřít.");
    }
    // A stream gives no reason when it cannot open a file, so the reason is taken from errno; a
    // value left by an earlier call must be cleared first.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        // Copied at once, because building the message below may change errno. If the library has
        // set none, the kind is the general Failed.
        const int err = errno;
        throw XBaseOpenError(err != 0 ? KindFromErrno(err) : ErrorKind::Failed, kSource,
                             "Soubor '" + path.string() + "' nelze otevřít.");
    }
    return in;
}

// Measures by seeking to the end and leaves the stream at the start. A failed tellg gives -1 and
// thus a size of 0, which ReadLayout and the .fpt check report as a file too short.
std::uint64_t StreamSize(std::ifstream& in) {
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(0, std::ios::beg);
    return end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

// Returns false when fewer than count bytes could be read. On success the stream stands right
// behind them, which ReadFpt uses to go on reading without a second seek.
bool ReadAt(std::ifstream& in, std::uint64_t offset, char* into, std::uint64_t count) {
    // An earlier read that ran into the end of the file leaves its error flags set, and the seek
    // would fail until they are cleared.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
    in.read(into, static_cast<std::streamsize>(count));
    return in.gcount() == static_cast<std::streamsize>(count);
}

// Text from the table's code page to UTF-8, with one conversion per table;
// the single-byte code pages of Czech tables decode by table lookup.
class TextDecoder {
public:
    explicit TextDecoder(unsigned char codePageMark) {
        std::optional<TextConverter> converter =
            TextConverter::Open("UTF-8", xbase::EncodingOfCodePageMark(codePageMark));
        bool singleByte = xbase::IsSingleByteCodePageMark(codePageMark);
        if (!converter) {
            converter = TextConverter::Open("UTF-8", "CP1250");
            // The fallback replaces the code page, so the answer for the mark no longer holds: a
            // mark of 0x7B means a multi-byte page, but CP1250 has one byte per character.
            singleByte = true;
        }
        if (!converter) {
            throw Error(ErrorKind::Failed, kSource, "Převod textu z kódové stránky CP1250 není k dispozici.");
        }
        if (singleByte) table_ = SingleByteDecoder::From(*converter);
        // The converter is kept also when no lookup table could be made from it. One of the two
        // members is therefore set after construction, and Decode uses converter_ without testing
        // it.
        if (!table_) converter_ = std::move(converter);
    }

    // The UTF-8 form of bytes; each byte that has no character in the code
    // page, and an incomplete sequence at the end, becomes U+FFFD, so a
    // damaged text still reads.
    std::string Decode(std::string_view bytes) {
        if (table_) return table_->Decode(bytes);
        // Plain ASCII text is returned as it stands, which spares the conversion.
        if (IsAscii(bytes)) return std::string(bytes);
        return converter_->Convert(bytes, kReplacementCharacter, SkipOneByte);
    }

private:
    std::optional<SingleByteDecoder> table_;
    std::optional<TextConverter> converter_;  // for code pages of several bytes per character
};

enum class MemoFormat { Dbt, Fpt };

// The memo file beside a table: FoxPro's .fpt (blocks of the size in its
// header, each memo led by its type and length) or dBase III's .dbt (blocks
// of 512 bytes, each memo ended by 0x1A).
class MemoFile {
public:
    MemoFile(const std::filesystem::path& path, MemoFormat format, std::string tableName)
        : file_(OpenForReading(path)), format_(format), tableName_(std::move(tableName)) {
        size_ = StreamSize(file_);
        if (format_ == MemoFormat::Dbt) {
            blockSize_ = xbase::kDbtBlockSize;
            // A .dbt has a fixed block size, so its header is not read at all.
            return;
        }
        unsigned char header[xbase::kFptBlockSizeAt + 2];
        if (size_ < xbase::kMemoHeaderSize || !ReadAt(file_, 0, reinterpret_cast<char*>(header), sizeof header)) {
            ThrowDamaged(tableName_, "soubor poznámek je kratší než jeho hlavička");
        }
        blockSize_ = Be16(header + xbase::kFptBlockSizeAt);
        // With a block size of zero, every block number would lead to offset 0.
        if (blockSize_ == 0) {
            ThrowDamaged(tableName_, "soubor poznámek udává nulovou velikost bloku");
        }
    }
    MemoFile(const MemoFile&) = delete;
    MemoFile& operator=(const MemoFile&) = delete;

    // The bytes of the memo that starts at block; never more than the file holds.
    std::string Read(std::uint64_t block, const std::string& fieldName) {
        const std::uint64_t offset = block * blockSize_;  // block < 2^34, blockSize_ < 2^16
        // The smallest block number allowed follows from the block size. With blocks of 64 bytes,
        // block 8 starts at 512 and passes, while block 7 at 448 still lies in the header; with
        // 512-byte blocks the first is block 1.
        if (offset < xbase::kMemoHeaderSize) {
            Damaged(fieldName, "odkazuje do hlavičky souboru poznámek");
        }
        if (offset >= size_) {
            Damaged(fieldName, "odkazuje za konec souboru poznámek");
        }
        return format_ == MemoFormat::Fpt ? ReadFpt(offset, fieldName) : ReadDbt(offset, fieldName);
    }

private:
    [[noreturn]] void Damaged(const std::string& fieldName, const std::string& what) const {
        ThrowDamaged(tableName_, "poznámka pole '" + fieldName + "' " + what);
    }

    // Reads the 8-byte block header, takes the memo's length from it and then the text that
    // follows. The memo type in that header is not looked at, and a length of 0 gives an empty
    // text.
    std::string ReadFpt(std::uint64_t offset, const std::string& fieldName) {
        unsigned char blockHeader[xbase::kFptBlockHeaderSize];
        if (offset + xbase::kFptBlockHeaderSize > size_ ||
            !ReadAt(file_, offset, reinterpret_cast<char*>(blockHeader), sizeof blockHeader)) {
            Damaged(fieldName, "odkazuje za konec souboru poznámek");
        }
        const std::uint64_t length = Be32(blockHeader + xbase::kFptMemoLengthAt);
        // The test above ensures that offset plus the block header fits the file, so this
        // subtraction cannot wrap. The length must be checked before the string is allocated, or a
        // damaged one could ask for almost 4 GiB. In a file of 1024 bytes, a memo at 512 may have
        // at most 504.
        if (length > size_ - offset - xbase::kFptBlockHeaderSize) {
            Damaged(fieldName, "přesahuje konec souboru poznámek");
        }
        std::string data(static_cast<std::size_t>(length), '\0');
        // Continues where ReadAt stopped, directly behind the block header.
        file_.read(data.data(), static_cast<std::streamsize>(length));
        if (file_.gcount() != static_cast<std::streamsize>(length)) {
            Damaged(fieldName, "přesahuje konec souboru poznámek");
        }
        return data;
    }

    // dBase III ends a memo with 0x1A 0x1A; the first 0x1A already ends it,
    // which also reads the memos of writers that put a single one.
    std::string ReadDbt(std::uint64_t offset, const std::string& fieldName) {
        std::string text;
        char chunk[xbase::kDbtBlockSize];
        // The search for the end mark reads whole chunks and may have hit the end of the file for
        // the previous memo; the flags left by that would block the seek.
        file_.clear();
        file_.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
        for (;;) {
            file_.read(chunk, sizeof chunk);
            const auto got = static_cast<std::size_t>(file_.gcount());
            // A short last chunk is still searched; the read after it yields nothing, and then the
            // memo is known to have no end mark. A memo of 600 bytes takes two rounds: 512 bytes
            // are added whole, then the 88 before the mark.
            if (got == 0) {
                Damaged(fieldName, "nemá ukončení");
            }
            const char* const begin = chunk;
            const char* end = std::find(begin, begin + got, xbase::kDbtTextEnd);
            text.append(begin, end);
            if (end != begin + got) {
                return text;
            }
        }
    }

    std::ifstream file_;
    MemoFormat format_;
    std::string tableName_;
    std::uint64_t size_ = 0;
    std::uint64_t blockSize_ = 0;
};

// One field as ReadLayout has checked it. The offset counts from the start of the record, whose
// byte 0 is the deletion mark, so the first field has offset 1.
struct Field {
    std::string name;
    char type = 'C';
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t decimals = 0;
    int nullBit = -1;  // bit in the null flags; -1 when the field cannot be null
};

// A field of one of these types makes Open look for a memo file. Of the four, Value reads M and
// refuses the others through IsUnreadType.
bool IsMemoType(char type) {
    return type == 'M' || type == 'G' || type == 'P' || type == 'W';
}

// Tables with such fields still open, and their other fields can be read; the error comes when the
// value of such a field is asked for.
bool IsUnreadType(char type) {
    return type == 'V' || type == 'Q' || type == 'G' || type == 'P' || type == 'W';
}

// Whether length suits a field of type; false for a type no xBase version
// this reader accepts knows.
bool LengthSuitsType(char type, std::uint32_t length) {
    switch (type) {
        case 'C':
        case 'N':
        case 'F':
        case 'V':
        case 'Q':
        case xbase::kNullFlagsType: return length >= 1;
        case 'L': return length == 1;
        case 'I': return length == 4;
        case 'D':
        case 'Y':
        case 'B':
        case 'T': return length == 8;
        case 'M':
        case 'G':
        case 'P':
        // The length tells how the block number is written, 4 for binary and 10 for digits, and
        // ParseMemoPointer decides by it.
        case 'W': return length == 4 || length == 10;
        default: return false;
    }
}

// What ReadLayout learned from the header. headerLength is also the offset of the first record,
// and recordLength includes the deletion mark.
struct Layout {
    Flavour flavour = Flavour::DBase3;
    unsigned char codePageMark = 0;
    std::uint32_t recordCount = 0;
    std::uint32_t headerLength = 0;
    std::uint32_t recordLength = 0;
    std::vector<Field> fields;
    std::uint32_t nullFlagsOffset = 0;
    std::uint32_t nullFlagsLength = 0;  // 0: the table has no null flags
    bool hasMemoFields = false;
};

// Reads and checks the header of a table of fileSize bytes; in is at offset 0.
Layout ReadLayout(std::ifstream& in, std::uint64_t fileSize, const std::string& table) {
    if (fileSize < xbase::kHeaderSize) {
        ThrowDamaged(table, "soubor je kratší než hlavička tabulky");
    }
    // The header is read twice: first its fixed 32 bytes, to learn the full length, and then the
    // whole of it with the field descriptors.
    std::vector<unsigned char> header(xbase::kHeaderSize);
    if (!ReadAt(in, 0, reinterpret_cast<char*>(header.data()), xbase::kHeaderSize)) {
        ThrowDamaged(table, "hlavičku tabulky nelze přečíst");
    }
    Layout layout;
    const std::optional<Flavour> flavour = FlavourOfVersion(header[xbase::kVersionAt]);
    if (!flavour) {
        ThrowDamaged(table, "neznámá verze tabulky " + Hex(header[xbase::kVersionAt]));
    }
    layout.flavour = *flavour;
    layout.recordCount = Le32(&header[xbase::kRecordCountAt]);
    layout.headerLength = Le16(&header[xbase::kHeaderLengthAt]);
    layout.recordLength = Le16(&header[xbase::kRecordLengthAt]);
    layout.codePageMark = header[xbase::kCodePageMarkAt];
    // The shortest header accepted is the fixed part and one byte for the mark that ends the
    // descriptors.
    if (layout.headerLength < xbase::kHeaderSize + 1) {
        ThrowDamaged(table, "hlavička tabulky je příliš krátká");
    }
    if (layout.headerLength > fileSize) {
        ThrowDamaged(table, "soubor je kratší, než udává jeho hlavička");
    }
    header.resize(layout.headerLength);
    // Read again from offset 0, so that positions in the buffer remain offsets in the file.
    if (!ReadAt(in, 0, reinterpret_cast<char*>(header.data()), layout.headerLength)) {
        ThrowDamaged(table, "hlavičku tabulky nelze přečíst");
    }

    const bool visualFoxPro = layout.flavour == Flavour::VisualFoxPro;
    std::uint64_t position = xbase::kHeaderSize;
    // Offset of the next field, and after the loop the computed record length. Fields of 10 and 8
    // bytes get the offsets 1 and 11, and the record must then have 19 bytes.
    std::uint64_t nextOffset = 1;  // the deletion mark comes first
    int nullBits = 0;
    bool hasNullFlagsField = false;
    for (;;) {
        // The position must be tested before the byte there is looked at; likewise the whole
        // descriptor must fit before its parts are read below.
        if (position >= layout.headerLength) {
            ThrowDamaged(table, "popis polí nemá ukončení");
        }
        if (header[position] == xbase::kDescriptorEnd) {
            break;
        }
        if (position + xbase::kDescriptorSize > layout.headerLength) {
            ThrowDamaged(table, "popis polí nemá ukončení");
        }
        const unsigned char* d = &header[position];
        Field field;
        const unsigned char* const name = d + xbase::kFieldNameAt;
        // Without a NUL, the name takes all 11 bytes.
        const auto* nameEnd = std::find(name, name + xbase::kFieldNameSize, 0);
        field.name = std::string(TrimTrailing(
            std::string_view(reinterpret_cast<const char*>(name), static_cast<std::size_t>(nameEnd - name))));
        const char rawType = static_cast<char>(d[xbase::kFieldTypeAt]);
        // Types are kept in upper case, so that the comparisons here and in Value need one form;
        // an error message shows the byte as it was written.
        field.type = (rawType >= 'a' && rawType <= 'z') ? static_cast<char>(rawType - 'a' + 'A') : rawType;
        field.length = d[xbase::kFieldLengthAt];
        field.decimals = d[xbase::kFieldDecimalsAt];
        const unsigned char flags = d[xbase::kFieldFlagsAt];
        const std::uint32_t displacement = Le32(d + xbase::kFieldDisplacementAt);
        if (!LengthSuitsType(field.type, field.length) || (field.type == xbase::kNullFlagsType && !visualFoxPro)) {
            const std::string shown =
                (rawType >= 0x21 && rawType <= 0x7E) ? std::string(1, rawType) : Hex(d[xbase::kFieldTypeAt]);
            ThrowDamaged(table, "pole '" + field.name + "' má neznámý typ '" + shown + "' nebo chybnou délku " +
                                    std::to_string(field.length));
        }
        // Visual FoxPro records where each field lies; the others only imply it.
        if (visualFoxPro && displacement != 0 && displacement != nextOffset) {
            if (static_cast<std::uint64_t>(displacement) + field.length > layout.recordLength) {
                ThrowDamaged(table, "pole '" + field.name + "' leží za koncem záznamu");
            }
            ThrowDamaged(table, "pole '" + field.name + "' má chybnou polohu v záznamu");
        }
        // At most 2047 descriptors of at most 255 bytes fit a 64 KiB header: no overflow.
        field.offset = static_cast<std::uint32_t>(nextOffset);
        nextOffset += field.length;
        layout.hasMemoFields = layout.hasMemoFields || IsMemoType(field.type);
        if (field.type == xbase::kNullFlagsType) {
            // The first null flags field counts; a further one takes up its bytes in the record
            // and is otherwise ignored.
            if (!hasNullFlagsField) {
                hasNullFlagsField = true;
                layout.nullFlagsOffset = field.offset;
                layout.nullFlagsLength = field.length;
            }
        } else if (visualFoxPro) {
            // A variable-length field takes a bit for its length before its null bit.
            if (field.type == 'V' || field.type == 'Q') {
                ++nullBits;
            }
            if ((flags & xbase::kFieldNullable) != 0) {
                // The bits are dealt out in field order. For a nullable C, a nullable V and a
                // nullable N, the C gets bit 0, the V uses bit 1 for its length and gets bit 2,
                // and the N gets bit 3; four bits are then needed.
                field.nullBit = nullBits++;
            }
        }
        // The null flags field is stored too, and FindField passes over it by its type.
        layout.fields.push_back(std::move(field));
        position += xbase::kDescriptorSize;
    }
    if (layout.fields.empty()) {
        ThrowDamaged(table, "tabulka nemá žádné pole");
    }
    // This equality is what keeps each field inside the record buffer; Value builds its views from
    // offset and length without a further check.
    if (nextOffset != layout.recordLength) {
        ThrowDamaged(table, "délka záznamu " + std::to_string(layout.recordLength) + " neodpovídá součtu délek polí " +
                                std::to_string(nextOffset));
    }
    // Ensures that NullFlagSet stays within the flag bytes. Nine bits need two bytes, and a table
    // that needs bits but has no flags field has a length of 0 here and is refused.
    if (nullBits > 0 && static_cast<std::uint64_t>(nullBits) > 8 * static_cast<std::uint64_t>(layout.nullFlagsLength)) {
        ThrowDamaged(table, "chybí místo pro příznaky prázdných hodnot");
    }
    // A count that needs more than one record beyond the end of the file is
    // wrong; a file short by less than that is cut short, which the read of
    // the missing record reports.
    const std::uint64_t needed = static_cast<std::uint64_t>(layout.headerLength) +
                                 static_cast<std::uint64_t>(layout.recordCount) * layout.recordLength;
    // With a header of 97 bytes and 10 records of 20, needed is 297. A file of 277 bytes still
    // opens and fails when its tenth record is read, while one of 276 is refused here. The product
    // of a 32-bit and a 16-bit number fits 64 bits.
    if (needed > fileSize + layout.recordLength) {
        ThrowDamaged(table, "počet záznamů " + std::to_string(layout.recordCount) + " neodpovídá velikosti souboru");
    }
    return layout;
}

// Blank text is null, and text that is no number gives nullopt, which Value reports as damage.
// With integral set, the result has the narrowest type that holds it: "42" becomes 32-bit,
// "3000000000" 64-bit and "1.5" a double.
std::optional<Variant> ParseNumber(std::string_view raw, bool integral) {
    std::string_view text = Trim(raw);
    if (text.empty()) {
        return Variant{VariantNull{}};
    }
    // std::from_chars accepts a minus sign but no plus sign.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    const char* const first = text.data();
    const char* const last = text.data() + text.size();
    if (integral) {
        std::int64_t value = 0;
        const auto [end, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && end == last) {
            if (value >= std::numeric_limits<std::int32_t>::min() &&
                value <= std::numeric_limits<std::int32_t>::max()) {
                return Variant{static_cast<std::int32_t>(value)};
            }
            return Variant{value};
        }
        // Not a whole number after all (a fraction, or beyond 64 bits): read it as a double.
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // The number must use up the whole text, so "12 3" is refused. The test for finite values is
    // needed because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return Variant{value};
}

// True for an empty text; ParseMemoPointer relies on this to read a blank pointer as 0.
bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The caller must have checked that s holds digits only. ParseDate passes at most four of them,
// which an int holds easily.
int DigitsValue(std::string_view s) {
    int value = 0;
    for (const char c : s) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// Parses "YYYYMMDD"; nullopt when the text names no day.
std::optional<Variant> ParseDate(std::string_view text) {
    // Blanks or zeros stand for a date not filled in, which is an empty value and no damage.
    if (Trim(text).empty() || AllOf(text, '0')) {
        return Variant{VariantEmpty{}};
    }
    if (text.size() != 8 || !AllDigits(text)) {
        return std::nullopt;
    }
    // "20260131" is split into 2026, 1 and 31.
    const Date date =
        Date::FromYmd(DigitsValue(text.substr(0, 4)), DigitsValue(text.substr(4, 2)), DigitsValue(text.substr(6, 2)));
    if (!date.IsValid()) {
        return std::nullopt;
    }
    return Variant{date};
}

// Visual FoxPro's date and time: Julian day number, then milliseconds since
// midnight, which the program does not keep.
std::optional<Variant> ParseDateTime(const unsigned char* bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), 8);
    const auto julianDay = static_cast<std::int32_t>(Le32(bytes));
    // Blanks need their own test: four of them read as the number 0x20202020, far above the last
    // day allowed, and would be reported as damage. A field holding day 2440589 gives serial 1,
    // which is 1970-01-02.
    if (julianDay == 0 || AllOf(text, ' ')) {
        return Variant{VariantEmpty{}};
    }
    const std::int64_t serial = static_cast<std::int64_t>(julianDay) - xbase::kJulianDayOf1970;
    if (serial < kFirstSerial || serial > kLastSerial) {
        return std::nullopt;
    }
    return Variant{Date::FromSerial(static_cast<std::int32_t>(serial))};
}

// True is stored as -1. A question mark, a blank or a NUL means that no answer was entered and
// gives null; any other character is damage.
std::optional<Variant> ParseLogical(char c) {
    switch (c) {
        case 'T':
        case 't':
        case 'Y':
        case 'y': return Variant{VariantBool{-1}};
        case 'F':
        case 'f':
        case 'N':
        case 'n': return Variant{VariantBool{0}};
        case '?':
        case ' ':
        case '\0': return Variant{VariantNull{}};
        default: return std::nullopt;
    }
}

// The block number a memo field points to, 0 for none; nullopt when the
// field holds neither a little-endian number (4 bytes) nor decimal digits.
std::optional<std::uint64_t> ParseMemoPointer(std::string_view raw) {
    // The length alone decides: four bytes are taken as binary even if they happen to be digits.
    if (raw.size() == 4) {
        return Le32(reinterpret_cast<const unsigned char*>(raw.data()));
    }
    const std::string_view text = Trim(raw);
    if (!AllDigits(text)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {  // at most 10 digits: no overflow
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

}  // namespace

struct XBaseTable::State {
    // Members are initialised in the order of their declaration, not of this list. layout must
    // stay declared before decoder and record, which take the code page mark and the buffer size
    // from it.
    State(std::string name, std::ifstream stream, Layout tableLayout)
        : tableName(std::move(name)),
          file(std::move(stream)),
          layout(std::move(tableLayout)),
          decoder(layout.codePageMark),
          record(layout.recordLength) {}

    std::string tableName;
    std::filesystem::path path;
    std::ifstream file;
    Layout layout;
    TextDecoder decoder;
    std::unique_ptr<MemoFile> memo;  // null when there is no memo file beside the table
    std::string memoFileName;        // the name looked for, for the message when it is missing
    std::vector<unsigned char> record;
    // Counts from 0 and includes deleted records; it denotes a record only while atEnd is false.
    std::uint32_t current = 0;  // index of the current record
    bool atEnd = true;

    // Reads records from index on, the stream standing at that record, up to
    // the first one not deleted.
    void ReadFrom(std::uint32_t index) {
        // Set before reading, so that an error below leaves no current record: the buffer may by
        // then be partly overwritten, and values must not be taken from it.
        atEnd = true;
        for (std::uint32_t i = index; i < layout.recordCount; ++i) {
            file.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size()));
            if (file.gcount() != static_cast<std::streamsize>(record.size())) {
                ThrowDamaged(tableName,
                             "záznam č. " + std::to_string(std::uint64_t{i} + 1) + " přesahuje konec souboru");
            }
            // Any mark other than the asterisk counts as live, not just the blank.
            if (record[0] != xbase::kDeletedMark) {
                current = i;
                atEnd = false;
                return;
            }
        }
        current = layout.recordCount;
    }

    void Rewind() {
        atEnd = true;
        // Reading up to the end of the file may have left error flags that would make the seek
        // fail.
        file.clear();
        file.seekg(static_cast<std::streamoff>(layout.headerLength), std::ios::beg);
        ReadFrom(0);
    }

    // The index of the named field in layout.fields; nullopt when there is
    // none (the null flags are no field of the user's).
    std::optional<std::size_t> FindField(std::string_view name) const {
        for (std::size_t i = 0; i < layout.fields.size(); ++i) {
            const Field& field = layout.fields[i];
            if (field.type != xbase::kNullFlagsType && EqualsIgnoringAsciiCase(field.name, name)) return i;
        }
        return std::nullopt;
    }

    // The value of the field at index in layout.fields, for the public
    // FieldValue; name is what the caller asked for.
    Variant ValueOf(std::size_t index, std::string_view name) {
        // Callers pass kMissing for an unknown name, so the index must be tested before use. As
        // this comes before the test of atEnd, an unknown field is reported as such even when
        // there is no current record.
        if (index >= layout.fields.size()) {
            throw Error(ErrorKind::Failed, kSource,
                        "Tabulka '" + tableName + "' nemá pole '" + std::string(name) + "'.");
        }
        if (atEnd) {
            throw Error(ErrorKind::Failed, kSource, "Tabulka '" + tableName + "' nemá aktuální záznam.");
        }
        return Value(layout.fields[index]);
    }

    bool NullFlagSet(int bit) const {
        const auto index = static_cast<std::uint32_t>(bit);
        // Eight flags to a byte, the lowest bit first: bit 10 is in the second flag byte under the
        // mask 4.
        return (record[layout.nullFlagsOffset + index / 8] & (1u << (index % 8))) != 0;
    }

    [[noreturn]] void BadValue(const Field& field, const std::string& what) const {
        ThrowDamaged(tableName, "pole '" + field.name + "' záznamu č. " + std::to_string(std::uint64_t{current} + 1) +
                                    " obsahuje " + what);
    }

    std::string MemoText(const Field& field, std::string_view raw) {
        const std::optional<std::uint64_t> block = ParseMemoPointer(raw);
        if (!block) {
            BadValue(field, "neplatný odkaz na poznámku");
        }
        // Block 0 means no memo and is answered before the memo file is looked for. A table whose
        // memo file is missing thus reads normally until a record really points to a memo.
        if (*block == 0) {
            return {};
        }
        if (!memo) {
            ThrowDamaged(tableName, "chybí soubor poznámek '" + memoFileName + "'");
        }
        return decoder.Decode(memo->Read(*block, field.name));
    }

    Variant Value(const Field& field) {
        // Tested before the null flag, so a field of such a type throws even where its value is
        // null.
        if (IsUnreadType(field.type)) {
            throw Error(ErrorKind::Failed, kSource,
                        "Pole '" + field.name + "' tabulky '" + tableName + "' je typu '" + std::string(1, field.type) +
                            "', který program neumí číst.");
        }
        if (field.nullBit >= 0 && NullFlagSet(field.nullBit)) {
            return VariantNull{};
        }
        const unsigned char* bytes = record.data() + field.offset;
        const std::string_view raw(reinterpret_cast<const char*>(bytes), field.length);
        std::optional<Variant> value;
        switch (field.type) {
            // Trailing padding is cut off before the conversion, while leading blanks stay. Memo
            // text, by contrast, is returned untrimmed.
            case 'C': return decoder.Decode(TrimTrailing(raw));
            case 'M': return MemoText(field, raw);
            case 'N':
            case 'F':
                // Zero decimals in the descriptor ask for a whole number; ParseNumber still falls
                // back to a double when the text has a fraction.
                value = ParseNumber(raw, field.decimals == 0);
                if (!value) {
                    BadValue(field, "neplatné číslo");
                }
                return *value;
            // The unsigned bits are taken as a signed number, so four bytes of 0xFF give -1.
            case 'I': return static_cast<std::int32_t>(Le32(bytes));
            // Stored as a signed 64-bit count of ten-thousandths: 12345 stands for 1.2345.
            case 'Y': return Amount::FromTenThousandths(static_cast<std::int64_t>(Le64(bytes)));
            // The field holds the eight bytes of a double, low byte first; their bits are
            // reinterpreted, not converted.
            case 'B': return std::bit_cast<double>(Le64(bytes));
            case 'D':
                value = ParseDate(raw);
                if (!value) {
                    BadValue(field, "neplatné datum");
                }
                return *value;
            case 'T':
                value = ParseDateTime(bytes);
                if (!value) {
                    BadValue(field, "neplatné datum a čas");
                }
                return *value;
            case 'L':
                value = ParseLogical(raw[0]);
                if (!value) {
                    BadValue(field, "neplatnou logickou hodnotu");
                }
                return *value;
            default:  // ReadLayout lets no other type through
                BadValue(field, "hodnotu neznámého typu");
        }
    }
};

// Defaulted here and not where the class is declared, because destroying or moving state_ needs
// the complete State, which is defined in this file.
XBaseTable::XBaseTable() = default;
XBaseTable::~XBaseTable() = default;
XBaseTable::XBaseTable(XBaseTable&&) noexcept = default;
XBaseTable& XBaseTable::operator=(XBaseTable&&) noexcept = default;

// Returns an empty path when the folder has no such file. An empty name is turned away first, as
// it would otherwise search for a file called just ".dbf".
std::filesystem::path XBaseTable::FindTableFile(const std::filesystem::path& folder, std::string_view tableName) {
    if (tableName.empty()) {
        return {};
    }
    return FindIgnoringCase(folder, std::string(tableName) + ".dbf", EntryKind::RegularFile)
        .value_or(std::filesystem::path());
}

// Closes the old table first and sets state_ last, after the first record has been read. If
// anything throws in between, the table is left closed and not half open.
void XBaseTable::Open(const std::filesystem::path& path) {
    Close();
    const std::string tableName = path.stem().string();
    std::ifstream file = OpenForReading(path);
    const std::uint64_t fileSize = StreamSize(file);
    Layout layout = ReadLayout(file, fileSize, tableName);
    // Both values must be taken before layout is moved into the state below.
    const bool hasMemoFields = layout.hasMemoFields;
    const MemoFormat memoFormat = layout.flavour == Flavour::DBase3 ? MemoFormat::Dbt : MemoFormat::Fpt;
    auto state = std::make_unique<State>(tableName, std::move(file), std::move(layout));
    state->path = path;
    if (hasMemoFields) {
        state->memoFileName = tableName + (memoFormat == MemoFormat::Dbt ? xbase::kDbtExtension : xbase::kFptExtension);
        const std::optional<std::filesystem::path> memoPath =
            FindIgnoringCase(path.parent_path(), state->memoFileName, EntryKind::RegularFile);
        // A missing memo file is no error yet; MemoText reports it, by the name kept in
        // memoFileName, when a memo is needed.
        if (memoPath) {
            state->memo = std::make_unique<MemoFile>(*memoPath, memoFormat, tableName);
        }
    }
    state->Rewind();
    state_ = std::move(state);
}

void XBaseTable::Close() {
    state_.reset();
}

bool XBaseTable::IsOpen() const {
    return state_ != nullptr;
}

// The reference points into the open state and ends with it, so it must not be kept across Close
// or Open. A closed table gives an empty path.
const std::filesystem::path& XBaseTable::Path() const {
    static const std::filesystem::path kNone;
    return state_ ? state_->path : kNone;
}

// The count from the header, deleted records included, so it may exceed the number of records that
// MoveNext visits.
std::uint32_t XBaseTable::RecordCount() const {
    return state_ ? state_->layout.recordCount : 0;
}

// Counts from 1 by position in the file, so the numbers skip over deleted records; 0 means there
// is no current record.
std::uint32_t XBaseTable::RecordNumber() const {
    // current < recordCount <= UINT32_MAX whenever there is a current record.
    return state_ && !state_->atEnd ? state_->current + 1 : 0;
}

bool XBaseTable::AtEnd() const {
    return !state_ || state_->atEnd;
}

void XBaseTable::MoveFirst() {
    if (!state_) {
        ThrowNotOpen();
    }
    state_->Rewind();
}

// At the end this does nothing. Otherwise it relies on the stream standing right behind the
// current record; reading memos does not disturb that, since the memo file has a stream of its
// own.
void XBaseTable::MoveNext() {
    if (!state_) {
        ThrowNotOpen();
    }
    if (!state_->atEnd) {
        state_->ReadFrom(state_->current + 1);
    }
}

// Tells whether the name exists, not whether the value can be read: a field of a type that
// IsUnreadType names is found here too, and FieldValue throws for it.
bool XBaseTable::HasField(std::string_view name) const {
    return state_ && state_->FindField(name).has_value();
}

// Looks the name up once, so that reading the field from many records needs no search. The index
// belongs to the table open at this moment and must be fetched again after opening another. An
// unknown name is no error here but is reported by FieldValue.
XBaseTable::FieldRef XBaseTable::FieldRefOf(std::string_view name) const {
    FieldRef ref;
    ref.name_ = std::string(name);
    if (state_) ref.index_ = state_->FindField(name).value_or(FieldRef::kMissing);
    return ref;
}

// Searches the fields by name on each call; for a loop over many records, the form that takes a
// FieldRef saves this.
Variant XBaseTable::FieldValue(std::string_view name) const {
    if (!state_) {
        ThrowNotOpen();
    }
    return state_->ValueOf(state_->FindField(name).value_or(FieldRef::kMissing), name);
}

// Gives the type letter in upper case, or NUL when the table is closed or the reference names no
// field. It needs no current record.
char XBaseTable::FieldType(const FieldRef& field) const {
    if (!state_ || field.index_ >= state_->layout.fields.size()) return '\0';
    return state_->layout.fields[field.index_].type;
}

Variant XBaseTable::FieldValue(const FieldRef& field) const {
    if (!state_) {
        ThrowNotOpen();
    }
    return state_->ValueOf(field.index_, field.name_);
}

}  // namespace brisvale
