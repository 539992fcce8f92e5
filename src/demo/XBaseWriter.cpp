/*
 * Encodes typed values into the bytes of an xBase table and its memo file, in memory or straight
 * to disk. XBaseWriter gathers fields and records; Build and OpenStream hand them to a
 * TableEmitter, which writes through a ByteSink and passes memo texts to a MemoEmitter. The header
 * goes out first with a count of zero, then the records, and Finish patches in what is known only
 * at the end. A stream therefore has to reach Close before its files are complete. Values are
 * checked when a record is encoded, not when it is added to the writer.
 */
#include "demo/XBaseWriter.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/CodePage.h"
#include "common/Files.h"
#include "import/XBaseFormat.h"

namespace brisvale {
namespace {

// The block size of the .fpt files written: the reader takes any, and small
// blocks keep short memos small.
constexpr std::size_t kFptBlockSize = 64;
// The header keeps the record count in four bytes, so one more record would wrap it to zero.
constexpr std::uint64_t kMaxRecords = std::numeric_limits<std::uint32_t>::max();
// Big enough that a table of millions of records costs few system calls.
constexpr std::size_t kFileBufferSize = std::size_t{1} << 20;

// Overwrites bytes in place and never grows the string, so at + bytes must lie within out. Lowest
// byte first: 0x0102 in two bytes becomes 02 01.
void PutLe(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void PutBe(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * (bytes - 1 - i))) & 0xFF);
    }
}

std::string Le(std::uint64_t value, int bytes) {
    std::string out(static_cast<std::size_t>(bytes), '\0');
    PutLe(out, 0, value, bytes);
    return out;
}

[[noreturn]] void ThrowFileError(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), "XBaseWriter: cannot " + what + " " + path.string());
}

// UTF-8 to the table's code page; throws when a character has no code.
class Encoder {
public:
    explicit Encoder(const std::string& encoding) : converter_(OpenConverter(encoding)) {
        // Tries the printable ASCII characters once. If the code page changes any of them,
        // keepsAscii_ stays false and Encode converts every text.
        std::string ascii;
        for (char c = ' '; c < '\x7F'; ++c) ascii += c;
        keepsAscii_ = Convert(ascii) == ascii;
    }

    // Most text of a table is plain ASCII, which the code pages of xBase
    // tables keep as it is; only the rest goes through iconv.
    std::string Encode(const std::string& text) {
        // Control characters such as a line break take the slow way too. UTF-8 bytes from 0x80 up
        // fail this test whether char is signed or not.
        if (keepsAscii_ && std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c < '\x7F'; })) {
            return text;
        }
        return Convert(text);
    }

private:
    // Static because it runs in the initializer list, before the object has a converter.
    static TextConverter OpenConverter(const std::string& encoding) {
        std::optional<TextConverter> converter = TextConverter::Open(encoding.c_str(), "UTF-8");
        if (!converter) throw std::invalid_argument("XBaseWriter: no iconv conversion to " + encoding);
        return std::move(*converter);
    }

    std::string Convert(const std::string& text) {
        std::optional<std::string> encoded = converter_.ConvertExactly(text);
        if (!encoded) throw std::invalid_argument("XBaseWriter: cannot encode \"" + text + "\"");
        return std::move(*encoded);
    }

    TextConverter converter_;
    bool keepsAscii_ = false;
};

[[noreturn]] void Misfit(const std::string& field, const std::string& what) {
    throw std::invalid_argument("XBaseWriter: field " + field + ": " + what);
}

// Pads on the left and throws instead of cutting digits: "12.50" in a width of 8 gets three spaces
// in front. Serves number fields and the textual block numbers of memos.
std::string RightAligned(const std::string& text, int length, const std::string& field) {
    const auto width = static_cast<std::size_t>(length);
    if (text.size() > width) {
        Misfit(field, "\"" + text + "\" is wider than the field");
    }
    return std::string(width - text.size(), ' ') + text;
}

// Integers ignore decimals, so 5 in a field with two decimals is written as "5", while the double
// 1234.5 becomes "1234.50". An Amount is refused here; the caller has to pass it as a double.
std::string NumberText(const Variant& value, int decimals, const std::string& field) {
    if (const auto* v16 = std::get_if<std::int16_t>(&value)) return std::to_string(*v16);
    if (const auto* v32 = std::get_if<std::int32_t>(&value)) return std::to_string(*v32);
    if (const auto* v64 = std::get_if<std::int64_t>(&value)) return std::to_string(*v64);
    if (const auto* d = std::get_if<double>(&value)) {
        // A huge double with many decimals can be cut at 511 characters, but no field is wider
        // than 254, so RightAligned then throws and no cut number reaches the table.
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, *d);
        return buffer;
    }
    Misfit(field, "a number field takes an integer or a double");
}

int UsualLength(char type, bool visualFoxPro) {
    switch (type) {
        case 'L': return 1;
        case 'I': return 4;
        case 'D':
        case 'Y':
        case 'B':
        case 'T': return 8;
        // Visual FoxPro stores a memo's block number as four binary bytes, the older versions as
        // ten characters of text.
        case 'M': return visualFoxPro ? 4 : 10;
        default: return 10;
    }
}

// Where the bytes of a table or a memo file go: a string for Build, a file
// for a stream. Patch overwrites bytes already appended (the counts that are
// known only at the end).
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Append(std::string_view bytes) = 0;
    virtual void Patch(std::uint64_t at, std::string_view bytes) = 0;
    // The offset at which the next Append will land. MemoEmitter derives its block numbers from
    // it, so Patch must not change it.
    virtual std::uint64_t Size() const = 0;
};

// Refers to the caller's string, which has to outlive the sink.
class StringSink final : public ByteSink {
public:
    explicit StringSink(std::string& out) : out_(out) {}
    void Append(std::string_view bytes) override { out_ += bytes; }
    void Patch(std::uint64_t at, std::string_view bytes) override {
        out_.replace(static_cast<std::size_t>(at), bytes.size(), bytes);
    }
    std::uint64_t Size() const override { return out_.size(); }

private:
    std::string& out_;
};

// Owns an open file from construction to Close. Copying is disabled because two owners would close
// the same FILE twice.
class FileSink final : public ByteSink {
public:
    explicit FileSink(std::filesystem::path path)
        : path_(std::move(path)), buffer_(std::make_unique<char[]>(kFileBufferSize)) {
        file_ = OpenCFile(path_, "wb");
        if (!file_) ThrowFileError(errno, "create", path_);
        // The buffer has to be set before any other operation on the stream.
        std::setvbuf(file_, buffer_.get(), _IOFBF, kFileBufferSize);
    }
    // Closes without reporting, so only Close tells whether the last buffered bytes were written.
    // The buffer is still alive here, since members are destroyed after this body.
    ~FileSink() override {
        if (file_) std::fclose(file_);
    }
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    void Append(std::string_view bytes) override {
        RequireOpen();
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) ThrowFileError(errno, "write", path_);
        size_ += bytes.size();
    }

    void Patch(std::uint64_t at, std::string_view bytes) override {
        RequireOpen();
        // The second seek returns to the end; without it the next Append would overwrite what
        // follows the patch. size_ stays as it is because a patch only replaces bytes already
        // counted.
        if (!SeekCFile(file_, static_cast<std::int64_t>(at), SEEK_SET) ||
            std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || !SeekCFile(file_, 0, SEEK_END)) {
            ThrowFileError(errno, "write", path_);
        }
    }

    std::uint64_t Size() const override { return size_; }

    // Flushes and closes; the sink is closed afterwards even when this throws.
    void Close() {
        if (!file_) return;
        // file_ is cleared before fclose, so a failing close is not repeated by the destructor;
        // closing a FILE twice is undefined.
        std::FILE* file = std::exchange(file_, nullptr);
        // fclose writes out what is still buffered, so a full disk may show up only here.
        if (std::fclose(file) != 0) ThrowFileError(errno, "write", path_);
    }

private:
    void RequireOpen() const {
        if (!file_) throw std::logic_error("XBaseWriter: the stream of " + path_.string() + " is closed");
    }

    std::filesystem::path path_;
    std::unique_ptr<char[]> buffer_;  // stdio's buffer: it must outlive file_
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
};

// A memo file being written: the header block, then each memo in whole blocks.
class MemoEmitter {
public:
    MemoEmitter(bool dbt, ByteSink& sink) : dbt_(dbt), sink_(sink) {
        // Zeros hold the place of the header until Finish patches it. They also shift the
        // numbering: with a header of 512 bytes and blocks of 64, the first memo gets block 8.
        sink_.Append(std::string(xbase::kMemoHeaderSize, '\0'));
    }

    std::size_t BlockSize() const { return dbt_ ? xbase::kDbtBlockSize : kFptBlockSize; }

    // Appends a memo and returns its block number.
    std::uint64_t Add(const std::string& encoded) {
        // Exact, because every memo before this one was padded to whole blocks.
        const std::uint64_t block = sink_.Size() / BlockSize();
        std::string bytes;
        if (dbt_) {
            bytes = encoded;
            // A .dbt memo stores no length; a pair of end marks closes the text instead.
            bytes.append(2, xbase::kDbtTextEnd);
        } else {
            bytes.assign(xbase::kFptBlockHeaderSize, '\0');
            PutBe(bytes, xbase::kFptMemoTypeAt, xbase::kFptTextMemo, 4);
            // The length counts the encoded text alone, without this block header and the padding.
            PutBe(bytes, xbase::kFptMemoLengthAt, encoded.size(), 4);
            bytes += encoded;
        }
        // Rounds up to whole blocks: with blocks of 64, 100 bytes grow to 163 / 64 * 64 = 128,
        // while 64 bytes stay 64.
        bytes.resize((bytes.size() + BlockSize() - 1) / BlockSize() * BlockSize(), '\0');
        sink_.Append(bytes);
        return block;
    }

    // Writes the next free block (and the block size of an .fpt) to the header.
    void Finish() {
        const std::uint64_t nextFree = sink_.Size() / BlockSize();
        std::string head(xbase::kFptBlockSizeAt + 2, '\0');
        if (dbt_) {
            PutLe(head, 0, nextFree, 4);
            // Only the first four bytes of a .dbt header are patched; the rest stays zero.
            sink_.Patch(0, std::string_view(head).substr(0, 4));
        } else {
            PutBe(head, xbase::kFptNextFreeAt, nextFree, 4);
            PutBe(head, xbase::kFptBlockSizeAt, BlockSize(), 2);
            sink_.Patch(0, head);
        }
    }

private:
    bool dbt_;
    ByteSink& sink_;
};

// What a table is, apart from its records.
struct TableShape {
    // The version decides more than one header byte: it also selects the kind of memo file, and
    // whether the header holds field displacements and a backlink.
    std::uint8_t version = 0;
    std::uint8_t codePageMark = 0;
    std::string encoding;
    Date lastUpdate;
    std::vector<XBaseField> fields;

    bool IsVisualFoxPro() const { return version == xbase::kVisualFoxPro; }
    bool HasMemo() const {
        for (const XBaseField& f : fields) {
            if (f.type == 'M') return true;
        }
        return false;
    }
    // dBase III keeps its memos in a .dbt of 512-byte blocks.
    bool MemoIsDbt() const { return version == xbase::kDBase3; }
    std::string MemoExtension() const { return MemoIsDbt() ? xbase::kDbtExtension : xbase::kFptExtension; }
};

// Writes one table to its sinks: the header at once, then record by record;
// Finish fixes the counts. One code path for Build and for streams, so both
// give the same bytes.
class TableEmitter {
public:
    // Keeps references to the shape and the sinks, so they must outlive the emitter. The memo sink
    // may be null only when no field is a memo; a sink given without need stays empty.
    TableEmitter(const TableShape& shape, ByteSink& table, ByteSink* memo)
        : shape_(shape), encoder_(shape.encoding), table_(table) {
        int nullBits = 0;
        for (const XBaseField& f : shape_.fields) {
            nullBits += f.nullable ? 1 : 0;
        }
        // One bit per nullable field, rounded up to bytes: none gives 0, one to eight give 1, nine
        // give 2. WriteHeader needs this length, so it runs last.
        nullFlagsLength_ = static_cast<std::size_t>((nullBits + 7) / 8);
        if (shape_.HasMemo()) {
            if (!memo) throw std::logic_error("XBaseWriter: a table with memo fields needs a memo file");
            memo_.emplace(shape_.MemoIsDbt(), *memo);
        }
        WriteHeader();
    }

    std::uint64_t RecordCount() const { return recordCount_; }

    // Encodes the whole record before anything is written, so a value that
    // does not fit leaves both files as they were.
    void Record(const std::vector<Variant>& values, bool deleted) {
        // Values match fields by position alone, so the count is checked before any of them is
        // read.
        if (values.size() != shape_.fields.size()) {
            throw std::invalid_argument("XBaseWriter: a record needs one value per field");
        }
        if (recordCount_ >= kMaxRecords) {
            throw std::length_error("XBaseWriter: a table holds at most 2^32 - 1 records");
        }
        record_.assign(1, deleted ? xbase::kDeletedMark : xbase::kLiveMark);
        std::string nullFlags(nullFlagsLength_, '\0');
        // A record that threw may have left memos here; without this they would be written with
        // the next one.
        pendingMemos_.clear();
        int nullBit = 0;
        for (std::size_t i = 0; i < shape_.fields.size(); ++i) {
            const XBaseField& f = shape_.fields[i];
            const Variant& v = values[i];
            const bool isNull = std::holds_alternative<VariantNull>(v);
            if (f.nullable) {
                if (isNull) {
                    // Bits are numbered over the nullable fields only, from the lowest bit of the
                    // first byte: a null in the third nullable field sets 0x04.
                    nullFlags[static_cast<std::size_t>(nullBit / 8)] |= static_cast<char>(1 << (nullBit % 8));
                }
                // Advances for values that are not null too, so that each field keeps its own bit.
                ++nullBit;
            }
            EncodeField(f, v, isNull);
        }
        // The flags come after all field bytes because their descriptor is the last one in the
        // header.
        record_ += nullFlags;
        // Block numbers are known only once the memos are appended, so they replace the
        // placeholders now. Block 8 becomes 08 00 00 00 in a width of 4, and nine spaces and "8"
        // in a width of 10.
        for (PendingMemo& m : pendingMemos_) {
            const std::uint64_t block = memo_->Add(m.encoded);
            const std::string number =
                m.width == 4 ? Le(block, 4) : RightAligned(std::to_string(block), static_cast<int>(m.width), m.field);
            record_.replace(m.at, m.width, number);
        }
        // The table gets the record after its memos, so a written record does not point to a memo
        // that failed to be written.
        table_.Append(record_);
        ++recordCount_;
    }

    // Must run once, after the last record: a second call would append another end mark. The count
    // replaces the four zero bytes that WriteHeader left.
    void Finish() {
        table_.Append(std::string(1, xbase::kEndOfFile));
        table_.Patch(xbase::kRecordCountAt, Le(recordCount_, 4));
        if (memo_) memo_->Finish();
    }

private:
    struct PendingMemo {
        // An offset within record_, not within the file.
        std::size_t at;
        std::size_t width;
        std::string encoded;
        std::string field;
    };

    void WriteHeader() {
        const bool vfp = shape_.IsVisualFoxPro();
        // Descriptors, with _NullFlags last when any field is nullable.
        std::string descriptors;
        // Starts at 1 because byte 0 of a record is its deletion mark. After the last field it
        // equals the record length: a C of 10 and a D of 8 lie at 1 and 11, and the record has 19
        // bytes.
        std::size_t offset = 1;
        auto addDescriptor = [&](const std::string& name, char type, int length, int decimals, unsigned char flags) {
            std::string d(xbase::kDescriptorSize, '\0');
            d.replace(xbase::kFieldNameAt, name.size(), name);
            d[xbase::kFieldTypeAt] = type;
            // The other versions leave these bytes zero; a reader adds up the lengths instead.
            if (vfp) {
                PutLe(d, xbase::kFieldDisplacementAt, offset, 4);
            }
            // Fits one byte because AddField allows at most 254.
            d[xbase::kFieldLengthAt] = static_cast<char>(length);
            d[xbase::kFieldDecimalsAt] = static_cast<char>(decimals);
            d[xbase::kFieldFlagsAt] = static_cast<char>(flags);
            descriptors += d;
            offset += static_cast<std::size_t>(length);
        };
        for (const XBaseField& f : shape_.fields) {
            addDescriptor(f.name, f.type, f.length, f.decimals, f.nullable ? xbase::kFieldNullable : 0);
        }
        if (nullFlagsLength_ > 0) {
            addDescriptor(xbase::kNullFlagsName, xbase::kNullFlagsType, static_cast<int>(nullFlagsLength_), 0,
                          xbase::kFieldSystem | xbase::kFieldBinary);
        }
        const std::size_t recordLength = offset;
        // The single byte is the mark that ends the descriptors. With a header and descriptors of
        // 32 bytes each and a backlink of 263, three fields of Visual FoxPro give 32 + 96 + 1 +
        // 263 = 392.
        const std::size_t headerLength = xbase::kHeaderSize + descriptors.size() + 1 + (vfp ? xbase::kBacklinkSize : 0);

        std::string out(xbase::kHeaderSize, '\0');
        // dBase III announces its memo file by a different version byte, Visual FoxPro by a flag
        // in the table flags below.
        const bool dBase3WithMemo = shape_.version == xbase::kDBase3 && shape_.HasMemo();
        out[xbase::kVersionAt] = static_cast<char>(dBase3WithMemo ? xbase::kDBase3WithMemo : shape_.version);
        // One byte holds the years since 1900, so 2024 is stored as 124; SetLastUpdate keeps the
        // year within its range.
        out[xbase::kLastUpdateAt] = static_cast<char>(shape_.lastUpdate.Year() - 1900);
        out[xbase::kLastUpdateAt + 1] = static_cast<char>(shape_.lastUpdate.Month());
        out[xbase::kLastUpdateAt + 2] = static_cast<char>(shape_.lastUpdate.Day());
        PutLe(out, xbase::kRecordCountAt, 0, 4);  // fixed by Finish
        PutLe(out, xbase::kHeaderLengthAt, headerLength, 2);
        PutLe(out, xbase::kRecordLengthAt, recordLength, 2);
        out[xbase::kTableFlagsAt] = static_cast<char>(vfp && shape_.HasMemo() ? xbase::kTableHasMemo : 0);
        out[xbase::kCodePageMarkAt] = static_cast<char>(shape_.codePageMark);
        out += descriptors;
        out += static_cast<char>(xbase::kDescriptorEnd);
        if (vfp) {
            out += std::string(xbase::kBacklinkSize, '\0');
        }
        table_.Append(out);
    }

    // Appends the bytes of one value to record_ and writes to no sink; memo texts are only queued.
    // Each type takes its own kind of value and throws on another instead of converting it.
    void EncodeField(const XBaseField& f, const Variant& v, bool isNull) {
        const auto width = static_cast<std::size_t>(f.length);
        const bool blank = isNull || std::holds_alternative<VariantEmpty>(v);
        // Decides the filler of a blank value: zero bytes for binary fields, spaces for textual
        // ones.
        const bool binary =
            f.type == 'I' || f.type == 'Y' || f.type == 'B' || f.type == 'T' || (f.type == 'M' && f.length == 4);
        if (blank) {
            // With no null flag to carry it, a null logical is written as '?'. In a nullable field
            // the bit set by Record tells it, and the byte itself is a space, as for an empty
            // value.
            if (f.type == 'L' && isNull && !f.nullable) {
                record_ += '?';
            } else {
                record_.append(width, binary ? '\0' : ' ');
            }
            return;
        }
        switch (f.type) {
            case 'C': {
                const auto* text = std::get_if<std::string>(&v);
                if (!text) Misfit(f.name, "C takes text");
                // Encoded before it is measured, since the width counts bytes of the code page:
                // "Plzeň" has six bytes in UTF-8 but five in CP1250.
                const std::string encoded = encoder_.Encode(*text);
                if (encoded.size() > width) Misfit(f.name, "text is longer than the field");
                record_ += encoded;
                record_.append(width - encoded.size(), ' ');
                break;
            }
            case 'M': {
                const auto* text = std::get_if<std::string>(&v);
                if (!text) Misfit(f.name, "M takes text");
                // An empty text takes no block; its pointer is left blank like that of a missing
                // value.
                if (text->empty()) {
                    record_.append(width, width == 4 ? '\0' : ' ');
                    break;
                }
                // Remembers where the pointer belongs; the spaces appended next are a placeholder
                // that Record overwrites.
                pendingMemos_.push_back(PendingMemo{record_.size(), width, encoder_.Encode(*text), f.name});
                record_.append(width, ' ');
                break;
            }
            case 'N':
            case 'F': record_ += RightAligned(NumberText(v, f.decimals, f.name), f.length, f.name); break;
            case 'I': {
                // Only int32 is taken; int16 and int64 values are refused even when they would
                // fit.
                const auto* n = std::get_if<std::int32_t>(&v);
                if (!n) Misfit(f.name, "I takes int32");
                record_ += Le(static_cast<std::uint32_t>(*n), 4);
                break;
            }
            case 'Y': {
                const auto* a = std::get_if<Amount>(&v);
                if (!a) Misfit(f.name, "Y takes an Amount");
                // The Amount's raw value goes out unscaled as eight bytes, lowest first.
                record_ += Le(static_cast<std::uint64_t>(a->value), 8);
                break;
            }
            case 'B': {
                const auto* d = std::get_if<double>(&v);
                if (!d) Misfit(f.name, "B takes a double");
                // Writes the bits of the double, not its rounded value, in the same byte order on
                // every host.
                record_ += Le(std::bit_cast<std::uint64_t>(*d), 8);
                break;
            }
            case 'D': {
                const auto* d = std::get_if<Date>(&v);
                if (!d || !d->IsValid()) Misfit(f.name, "D takes a valid Date");
                char text[16];
                // Eight digits without separators: 15 January 2024 is "20240115".
                std::snprintf(text, sizeof text, "%04d%02d%02d", d->Year(), d->Month(), d->Day());
                record_.append(text, 8);
                break;
            }
            case 'T': {
                const auto* d = std::get_if<Date>(&v);
                if (!d || !d->IsValid()) Misfit(f.name, "T takes a valid Date");
                const std::int64_t julianDay = d->Serial() + xbase::kJulianDayOf1970;
                // Four bytes of day number, then four of time of day; a Date has no time, so the
                // second part is zero, midnight.
                record_ += Le(static_cast<std::uint64_t>(julianDay), 4) + Le(0, 4);
                break;
            }
            case 'L': {
                const auto* b = std::get_if<VariantBool>(&v);
                if (!b) Misfit(f.name, "L takes a VariantBool");
                record_ += b->IsTrue() ? 'T' : 'F';
                break;
            }
            // AddField admits only types that have a case above.
            default: Misfit(f.name, "unknown type");
        }
    }

    const TableShape& shape_;
    Encoder encoder_;
    ByteSink& table_;
    std::optional<MemoEmitter> memo_;
    std::size_t nullFlagsLength_ = 0;
    std::uint64_t recordCount_ = 0;
    // A member, so that its memory is reused from record to record.
    std::string record_;
    std::vector<PendingMemo> pendingMemos_;
};

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    FileSink sink(path);
    sink.Append(bytes);
    // Closed explicitly because the destructor would swallow a failed flush.
    sink.Close();
}

}  // namespace

// The stream owns its files and a copy of the table's shape; the emitter
// refers to both, so they are declared before it.
struct XBaseStream::State {
    // Creates the table file, then the memo file with the same name and another extension, and
    // last the emitter, which writes the header at once. The emitter refers to members of this
    // object, so a State must not move; XBaseStream holds it by pointer for that reason.
    State(TableShape tableShape, const std::filesystem::path& path) : shape(std::move(tableShape)), table(path) {
        if (shape.HasMemo()) {
            std::filesystem::path memoPath = path;
            memoPath.replace_extension(shape.MemoExtension());
            memo.emplace(memoPath);
        }
        emitter.emplace(shape, table, memo ? &*memo : nullptr);
    }

    TableShape shape;
    FileSink table;
    std::optional<FileSink> memo;
    std::optional<TableEmitter> emitter;
    bool closed = false;
};

// The mark only goes into the header while the encoding does the conversion, and nothing compares
// them, so the caller has to pass a matching pair. The fixed default date makes the output
// independent of the day it is written.
XBaseWriter::XBaseWriter(std::uint8_t version, std::uint8_t codePageMark, std::string encoding)
    : version_(version),
      codePageMark_(codePageMark),
      encoding_(std::move(encoding)),
      lastUpdate_(Date::FromYmd(2024, 1, 15)) {
    if (version != xbase::kDBase3 && version != xbase::kFoxPro2 && version != xbase::kVisualFoxPro) {
        throw std::invalid_argument("XBaseWriter: version must be 0x03, 0xF5 or 0x30");
    }
    // Opened only to fail early: an unknown encoding throws here, not at the first Build.
    const Encoder check(encoding_);
}

XBaseWriter& XBaseWriter::AddField(std::string name, char type, int length, int decimals, bool nullable) {
    // The last four types are binary and exist only in Visual FoxPro.
    const std::string_view types = IsVisualFoxPro() ? "CNFLDMIYBT" : "CNFLDM";
    if (name.empty() || name.size() > xbase::kMaxFieldNameLength) {
        Misfit(name, "a name has 1 to 10 characters");
    }
    if (types.find(type) == std::string_view::npos) {
        Misfit(name, std::string("type ") + type + " is not written for this version");
    }
    if (nullable && !IsVisualFoxPro()) {
        Misfit(name, "only Visual FoxPro has null flags");
    }
    // Resolved here, so everything later sees the real width.
    if (length == 0) {
        length = UsualLength(type, IsVisualFoxPro());
    }
    if (length < 1 || length > 254 || decimals < 0 || decimals > 255) {
        Misfit(name, "length or decimals out of range");
    }
    fields_.push_back(XBaseField{std::move(name), type, length, decimals, nullable});
    return *this;
}

XBaseWriter& XBaseWriter::SetLastUpdate(Date day) {
    // The header has one byte for the year, hence 1900 + 255 as the last one.
    if (!day.IsValid() || day.Year() < 1900 || day.Year() > 1900 + 255) {
        throw std::invalid_argument("XBaseWriter: the last update must be a day of the years 1900 to 2155");
    }
    lastUpdate_ = day;
    return *this;
}

// Stores the values unchecked: a wrong count or type throws only when Build, Write or OpenStream
// encodes them.
XBaseWriter& XBaseWriter::AddRecord(std::vector<Variant> values) {
    records_.push_back(RecordDef{std::move(values), false});
    return *this;
}

XBaseWriter& XBaseWriter::AddDeletedRecord(std::vector<Variant> values) {
    records_.push_back(RecordDef{std::move(values), true});
    return *this;
}

XBaseFiles XBaseWriter::Build() const {
    const TableShape shape{version_, codePageMark_, encoding_, lastUpdate_, fields_};
    XBaseFiles files;
    StringSink table(files.table);
    StringSink memo(files.memo);
    // The memo sink is passed even when no field needs it; files.memo then stays empty and so does
    // the extension, which WriteFiles takes as no memo file.
    TableEmitter emitter(shape, table, &memo);
    for (const RecordDef& r : records_) {
        emitter.Record(r.values, r.deleted);
    }
    emitter.Finish();
    if (shape.HasMemo()) {
        files.memoExtension = shape.MemoExtension();
    }
    return files;
}

std::filesystem::path XBaseWriter::Write(const std::filesystem::path& path) const {
    return OpenStream(path).Close();
}

std::filesystem::path XBaseWriter::WriteFiles(const std::filesystem::path& path, const XBaseFiles& files) {
    WriteWholeFile(path, files.table);
    if (files.memoExtension.empty()) {
        return {};
    }
    std::filesystem::path memoPath = path;
    memoPath.replace_extension(files.memoExtension);
    WriteWholeFile(memoPath, files.memo);
    return memoPath;
}

// Replays the gathered records first, so whatever the caller appends follows them. If one does not
// fit, the exception destroys the stream, whose destructor completes the files with the records
// before it.
XBaseStream XBaseWriter::OpenStream(const std::filesystem::path& path) const {
    XBaseStream stream(std::make_unique<XBaseStream::State>(
        TableShape{version_, codePageMark_, encoding_, lastUpdate_, fields_}, path));
    for (const RecordDef& r : records_) {
        if (r.deleted) {
            stream.AppendDeleted(r.values);
        } else {
            stream.Append(r.values);
        }
    }
    return stream;
}

XBaseStream::XBaseStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Leaves the source without a state, which the other methods treat as a closed stream.
XBaseStream::XBaseStream(XBaseStream&&) noexcept = default;

XBaseStream& XBaseStream::operator=(XBaseStream&& other) noexcept {
    if (this != &other) {
        try {
            // Letting the old state go without this would close its files but skip Finish, leaving
            // a count of zero in the header.
            Close();
        } catch (...) {
            // Nothing can be reported from a move; the table keeps what reached it.
        }
        state_ = std::move(other.state_);
    }
    return *this;
}

XBaseStream::~XBaseStream() {
    try {
        // Returns at once when the owner has already closed the stream or moved it away.
        Close();
    } catch (...) {
        // A destructor cannot report; Close called by the owner does.
    }
}

void XBaseStream::Append(const std::vector<Variant>& values) {
    if (!state_ || state_->closed) throw std::logic_error("XBaseWriter: the stream is closed");
    state_->emitter->Record(values, false);
}

void XBaseStream::AppendDeleted(const std::vector<Variant>& values) {
    if (!state_ || state_->closed) throw std::logic_error("XBaseWriter: the stream is closed");
    state_->emitter->Record(values, true);
}

std::uint32_t XBaseStream::RecordCount() const {
    // Still gives the count after Close, because the emitter is kept; a moved-from stream gives 0.
    // The cast loses nothing, as Record stops at 2^32 - 1.
    return state_ ? static_cast<std::uint32_t>(state_->emitter->RecordCount()) : 0;
}

std::filesystem::path XBaseStream::Close() {
    // The memo path is returned by the first successful call only; later calls give an empty path,
    // as does a table without memos.
    if (!state_ || state_->closed) return {};
    State& s = *state_;
    // Set before the work, so a Close that throws is not tried again by the destructor.
    s.closed = true;
    // Both files are closed whatever fails first; the first failure is reported.
    std::exception_ptr failure;
    try {
        // Has to come before the files are closed, since it appends the end mark and patches both
        // headers.
        s.emitter->Finish();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        s.table.Close();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    std::filesystem::path memoPath;
    if (s.memo) {
        memoPath = s.memo->Path();
        try {
            s.memo->Close();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    return memoPath;
}

}  // namespace brisvale
