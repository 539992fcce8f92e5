/*
 * Builds xBase tables, with a memo file where a field needs one, from field definitions and
 * records collected beforehand. Build works in memory: the descriptors come first because their
 * lengths give the record and header sizes, then the header, then each record, whose memo texts go
 * to a MemoBuilder that returns the block number to store. Values are checked against their fields
 * only there, so a bad record throws from Build and not when it is added. WriteFiles then puts the
 * finished bytes on disk.
 */
#include "support/XBaseWriter.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "support/TempFolder.h"

namespace brisvale::test {
namespace {

constexpr std::size_t kFptBlockSize = 64;
constexpr std::size_t kDbtBlockSize = 512;
constexpr std::size_t kMemoHeaderSize = 512;
constexpr std::size_t kBacklinkSize = 263;
constexpr std::int64_t kJulianDayOf1970 = 2440588;

// Low byte first, overwriting in place: out must already reach at + bytes, and higher bits of
// value are dropped. The value 161 in two bytes becomes A1 00.
void PutLe(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// High byte first, under the same conditions as PutLe: 64 in two bytes becomes 00 40.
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

// UTF-8 to the table's code page; throws when a character has no code.
class Encoder {
public:
    explicit Encoder(const std::string& encoding) : handle_(iconv_open(encoding.c_str(), "UTF-8")) {
        // iconv_open reports failure as -1, not as null. Throwing here means the destructor never
        // runs, so the failed handle is not passed to iconv_close.
        if (handle_ == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) {
            throw std::invalid_argument("XBaseWriter: no iconv conversion to " + encoding);
        }
    }
    ~Encoder() { iconv_close(handle_); }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    std::string Encode(const std::string& text) const {
        std::string out(text.size() * 4 + 16, '\0');
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        // Returns the converter to its initial state, so that nothing left from an earlier text,
        // or from one that failed, affects this one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // The second call, without input, writes out whatever the converter still holds back, such
        // as a closing shift sequence.
        if (iconv(handle_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            iconv(handle_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            throw std::invalid_argument("XBaseWriter: cannot encode \"" + text + "\"");
        }
        // outLeft is the room not used, so the difference is the encoded length in bytes.
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t handle_;
};

[[noreturn]] void Misfit(const std::string& field, const std::string& what) {
    throw std::invalid_argument("XBaseWriter: field " + field + ": " + what);
}

std::string RightAligned(const std::string& text, int length, const std::string& field) {
    const auto width = static_cast<std::size_t>(length);
    // Text that does not fit throws instead of being cut, since a shortened number would be a
    // different number.
    if (text.size() > width) {
        Misfit(field, "\"" + text + "\" is wider than the field");
    }
    return std::string(width - text.size(), ' ') + text;
}

// Integers are written without a decimal part whatever the field declares, while a double is
// rounded to its decimals: 1234.5 with 2 gives "1234.50". Any other kind of value throws.
std::string NumberText(const Variant& value, int decimals, const std::string& field) {
    if (const auto* v16 = std::get_if<std::int16_t>(&value)) return std::to_string(*v16);
    if (const auto* v32 = std::get_if<std::int32_t>(&value)) return std::to_string(*v32);
    if (const auto* v64 = std::get_if<std::int64_t>(&value)) return std::to_string(*v64);
    if (const auto* d = std::get_if<double>(&value)) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, *d);
        return buffer;
    }
    Misfit(field, "a number field takes an integer or a double");
}

// A memo file being assembled: the bytes after the header, in whole blocks.
class MemoBuilder {
public:
    // The header is reserved as zeros, because the next free block it must name is known only in
    // Finish.
    explicit MemoBuilder(bool dbt) : dbt_(dbt), bytes_(kMemoHeaderSize, '\0') {}

    // Appends a memo and returns its block number.
    std::uint64_t Add(const std::string& encoded) {
        const std::size_t blockSize = dbt_ ? kDbtBlockSize : kFptBlockSize;
        // bytes_ ends on a block boundary between calls, so this is the block about to start.
        // After the 512-byte header the first memo gets block 8 in an .fpt (512 / 64) and block 1
        // in a .dbt (512 / 512).
        const std::uint64_t block = bytes_.size() / blockSize;
        if (dbt_) {
            bytes_ += encoded;
            // A .dbt memo carries no length, so this mark is what ends its text.
            bytes_ += "\x1A\x1A";
        } else {
            std::string header(8, '\0');
            PutBe(header, 0, 1, 4);  // 1: text
            // The length counts encoded bytes without this 8-byte header.
            PutBe(header, 4, encoded.size(), 4);
            bytes_ += header;
            bytes_ += encoded;
        }
        // Rounds up to whole blocks to keep the boundary that Add relies on. A first .fpt memo of
        // 100 bytes brings the size to 512 + 8 + 100 = 620, which grows to 640, so the next memo
        // gets block 10.
        bytes_.resize((bytes_.size() + blockSize - 1) / blockSize * blockSize, '\0');
        return block;
    }

    std::string Finish() {
        const std::size_t blockSize = dbt_ ? kDbtBlockSize : kFptBlockSize;
        const std::uint64_t nextFree = bytes_.size() / blockSize;
        if (dbt_) {
            PutLe(bytes_, 0, nextFree, 4);
        } else {
            // The .fpt header is big-endian, unlike the table itself, and also states the block
            // size.
            PutBe(bytes_, 0, nextFree, 4);
            PutBe(bytes_, 6, blockSize, 2);
        }
        return bytes_;
    }

private:
    bool dbt_;
    std::string bytes_;
};

// The length for a field added with length 0. A memo field holds a block number, in 4 binary bytes
// for Visual FoxPro and as 10 characters of text otherwise.
int UsualLength(char type, bool visualFoxPro) {
    switch (type) {
        case 'L': return 1;
        case 'I': return 4;
        case 'D':
        case 'Y':
        case 'B':
        case 'T': return 8;
        case 'M': return visualFoxPro ? 4 : 10;
        default: return 10;
    }
}

}  // namespace

XBaseWriter::XBaseWriter(std::uint8_t version, std::uint8_t codePageMark, std::string encoding)
    : version_(version), codePageMark_(codePageMark), encoding_(std::move(encoding)) {
    // 0x83 is not accepted, because Build derives it from 0x03 when there is a memo field.
    if (version != 0x03 && version != 0xF5 && version != 0x30) {
        throw std::invalid_argument("XBaseWriter: version must be 0x03, 0xF5 or 0x30");
    }
    // Made only to reject an unknown encoding at construction; Build opens its own.
    const Encoder check(encoding_);
}

XBaseWriter& XBaseWriter::AddField(std::string name, char type, int length, int decimals, bool nullable) {
    const std::string_view types = IsVisualFoxPro() ? "CNFLDMIYBT" : "CNFLDM";
    // The name has 11 bytes in the descriptor, with the type right after them, so 10 characters
    // leave room for a closing zero.
    if (name.empty() || name.size() > 10) {
        Misfit(name, "a name has 1 to 10 characters");
    }
    if (types.find(type) == std::string_view::npos) {
        Misfit(name, std::string("type ") + type + " is not written for this version");
    }
    if (nullable && !IsVisualFoxPro()) {
        Misfit(name, "only Visual FoxPro has null flags");
    }
    if (length == 0) {
        length = UsualLength(type, IsVisualFoxPro());
    }
    // Length and decimals take one byte each in the descriptor.
    if (length < 1 || length > 254 || decimals < 0 || decimals > 255) {
        Misfit(name, "length or decimals out of range");
    }
    fields_.push_back(FieldDef{std::move(name), type, length, decimals, nullable});
    return *this;
}

XBaseWriter& XBaseWriter::AddRecord(std::vector<Variant> values) {
    records_.push_back(RecordDef{std::move(values), false});
    return *this;
}

XBaseWriter& XBaseWriter::AddDeletedRecord(std::vector<Variant> values) {
    records_.push_back(RecordDef{std::move(values), true});
    return *this;
}

XBaseFiles XBaseWriter::Build() const {
    const Encoder encoder(encoding_);
    const bool vfp = IsVisualFoxPro();
    bool hasMemo = false;
    int nullBits = 0;
    for (const FieldDef& f : fields_) {
        hasMemo = hasMemo || f.type == 'M';
        nullBits += f.nullable ? 1 : 0;
    }
    // One bit per nullable field, rounded up to bytes: 8 fields need 1 byte, 9 need 2.
    const int nullFlagsLength = (nullBits + 7) / 8;
    const bool dbt = version_ == 0x03;
    MemoBuilder memo(dbt);

    // Descriptors, with _NullFlags last when any field is nullable.
    std::string descriptors;
    // Starts at 1 because the first byte of each record is the deletion mark.
    std::size_t offset = 1;
    auto addDescriptor = [&](const std::string& name, char type, int length, int decimals, unsigned char flags) {
        std::string d(32, '\0');
        d.replace(0, name.size(), name);
        d[11] = type;
        if (vfp) {
            PutLe(d, 12, offset, 4);
        }
        d[16] = static_cast<char>(length);
        d[17] = static_cast<char>(decimals);
        d[18] = static_cast<char>(flags);
        descriptors += d;
        offset += static_cast<std::size_t>(length);
    };
    for (const FieldDef& f : fields_) {
        addDescriptor(f.name, f.type, f.length, f.decimals, f.nullable ? 0x02 : 0x00);
    }
    if (nullFlagsLength > 0) {
        addDescriptor("_NullFlags", '0', nullFlagsLength, 0, 0x05);
    }
    // With all descriptors added, the running offset is the record length. Fields of 8, 5, 8 and 1
    // bytes give 1 + 22 = 23, and in a dBase III table their header is 32 + 4 * 32 + 1 = 161
    // bytes.
    const std::size_t recordLength = offset;
    const std::size_t headerLength = 32 + descriptors.size() + 1 + (vfp ? kBacklinkSize : 0);

    std::string out(32, '\0');
    out[0] = static_cast<char>(version_ == 0x03 && hasMemo ? 0x83 : version_);
    out[1] = 124;  // last update 2024-01-15
    out[2] = 1;
    out[3] = 15;
    // Deleted records count too, as they stay in the file.
    PutLe(out, 4, records_.size(), 4);
    PutLe(out, 8, headerLength, 2);
    PutLe(out, 10, recordLength, 2);
    out[28] = static_cast<char>(vfp && hasMemo ? 0x02 : 0x00);
    out[29] = static_cast<char>(codePageMark_);
    out += descriptors;
    out += '\x0D';
    if (vfp) {
        out += std::string(kBacklinkSize, '\0');
    }

    for (const RecordDef& r : records_) {
        if (r.values.size() != fields_.size()) {
            throw std::invalid_argument("XBaseWriter: a record needs one value per field");
        }
        std::string record(1, r.deleted ? '*' : ' ');
        std::string nullFlags(static_cast<std::size_t>(nullFlagsLength), '\0');
        // Counts nullable fields only: if just the second and fourth fields are nullable, they own
        // bits 0 and 1.
        int nullBit = 0;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const FieldDef& f = fields_[i];
            const Variant& v = r.values[i];
            const auto width = static_cast<std::size_t>(f.length);
            const bool isNull = std::holds_alternative<VariantNull>(v);
            const bool blank = isNull || std::holds_alternative<VariantEmpty>(v);
            if (f.nullable) {
                if (isNull) {
                    nullFlags[static_cast<std::size_t>(nullBit / 8)] |= static_cast<char>(1 << (nullBit % 8));
                }
                // Moves on for values that are not null as well, or later fields would set the
                // wrong bit.
                ++nullBit;
            }
            // Blank binary fields are zero bytes and blank text fields are spaces. The width tells
            // the two memo forms apart.
            const bool binary = f.type == 'I' || f.type == 'Y' || f.type == 'B' || f.type == 'T' ||
                                (f.type == 'M' && f.length == 4);
            if (blank) {
                std::string filler(width, binary ? '\0' : ' ');
                // A null in a field without a null flag is otherwise written just like an empty
                // value; a logical field can still show it as "?".
                if (f.type == 'L' && isNull && !f.nullable) {
                    filler = "?";
                }
                record += filler;
                continue;
            }
            switch (f.type) {
                case 'C': {
                    const auto* text = std::get_if<std::string>(&v);
                    if (!text) Misfit(f.name, "C takes text");
                    const std::string encoded = encoder.Encode(*text);
                    // The width is compared after encoding, so it limits bytes in the table's code
                    // page, not UTF-8 bytes.
                    if (encoded.size() > width) Misfit(f.name, "text is longer than the field");
                    record += encoded + std::string(width - encoded.size(), ' ');
                    break;
                }
                case 'M': {
                    const auto* text = std::get_if<std::string>(&v);
                    if (!text) Misfit(f.name, "M takes text");
                    // An empty memo takes no block; its reference stays zero or blank, as for an
                    // empty value.
                    if (text->empty()) {
                        record += std::string(width, width == 4 ? '\0' : ' ');
                        break;
                    }
                    const std::uint64_t block = memo.Add(encoder.Encode(*text));
                    // Block 8 becomes 08 00 00 00 in the binary form, and block 1 becomes nine
                    // spaces and "1" in a field of 10.
                    record += width == 4 ? Le(block, 4) : RightAligned(std::to_string(block), f.length, f.name);
                    break;
                }
                case 'N':
                case 'F':
                    record += RightAligned(NumberText(v, f.decimals, f.name), f.length, f.name);
                    break;
                case 'I': {
                    // Only int32 is accepted; an int16 or int64 throws even when its value would
                    // fit.
                    const auto* n = std::get_if<std::int32_t>(&v);
                    if (!n) Misfit(f.name, "I takes int32");
                    record += Le(static_cast<std::uint32_t>(*n), 4);
                    break;
                }
                case 'Y': {
                    const auto* a = std::get_if<Amount>(&v);
                    if (!a) Misfit(f.name, "Y takes an Amount");
                    // The integer goes out unscaled, and the unsigned cast keeps its two's
                    // complement: -1 becomes eight FF bytes.
                    record += Le(static_cast<std::uint64_t>(a->value), 8);
                    break;
                }
                case 'B': {
                    const auto* d = std::get_if<double>(&v);
                    if (!d) Misfit(f.name, "B takes a double");
                    record += Le(std::bit_cast<std::uint64_t>(*d), 8);
                    break;
                }
                case 'D': {
                    const auto* d = std::get_if<Date>(&v);
                    if (!d || !d->IsValid()) Misfit(f.name, "D takes a valid Date");
                    char text[16];
                    // Zero padding keeps the text at eight digits: 1 January of year 1 is
                    // "00010101".
                    std::snprintf(text, sizeof text, "%04d%02d%02d", d->Year(), d->Month(), d->Day());
                    record += std::string(text, 8);
                    break;
                }
                case 'T': {
                    const auto* d = std::get_if<Date>(&v);
                    if (!d || !d->IsValid()) Misfit(f.name, "T takes a valid Date");
                    const std::int64_t julianDay = d->Serial() + kJulianDayOf1970;
                    // The day number is followed by the time of day, which is zero for midnight.
                    record += Le(static_cast<std::uint64_t>(julianDay), 4) + Le(0, 4);
                    break;
                }
                case 'L': {
                    const auto* b = std::get_if<VariantBool>(&v);
                    if (!b) Misfit(f.name, "L takes a VariantBool");
                    record += b->IsTrue() ? "T" : "F";
                    break;
                }
                default:
                    Misfit(f.name, "unknown type");
            }
        }
        // The flags close the record, matching _NullFlags as the last descriptor; without nullable
        // fields this adds nothing.
        record += nullFlags;
        out += record;
    }
    out += '\x1A';

    XBaseFiles files;
    files.table = std::move(out);
    // A memo field alone brings the memo file, even when no record has memo text, in agreement
    // with the header flags set above.
    if (hasMemo) {
        files.memo = memo.Finish();
        files.memoExtension = dbt ? ".dbt" : ".fpt";
    }
    return files;
}

std::filesystem::path XBaseWriter::Write(const std::filesystem::path& path) const {
    return WriteFiles(path, Build());
}

std::filesystem::path XBaseWriter::WriteFiles(const std::filesystem::path& path, const XBaseFiles& files) {
    WriteFile(path, files.table);
    // An empty extension means there is no memo file, and the caller gets an empty path.
    if (files.memoExtension.empty()) {
        return {};
    }
    std::filesystem::path memoPath = path;
    // The memo file shares the table's folder and base name: "data.dbf" goes with "data.fpt".
    memoPath.replace_extension(files.memoExtension);
    WriteFile(memoPath, files.memo);
    return memoPath;
}

}  // namespace brisvale::test
