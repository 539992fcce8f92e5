// The xBase reader on arbitrary bytes. An input is a 4-byte little-endian
// length n, then n bytes of the table (.dbf), then the memo file's bytes
// (written as both .fpt and .dbt, so either flavour finds one). Every field
// the header names is read in every record. A damaged table must end in a
// Error; a crash, a hang or any other exception is a finding.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "common/Error.h"
#include "import/XBaseTable.h"

namespace {

// The field names of the header, read the simple way the reader never relies
// on: 32-byte descriptors from offset 32 up to the 0x0D terminator.
std::vector<std::string> FieldNames(std::string_view table) {
    std::vector<std::string> names;
    for (std::size_t at = 32; at + 32 <= table.size() && table[at] != '\x0D' && names.size() < 300; at += 32) {
        const std::string_view raw = table.substr(at, 11);
        names.emplace_back(raw.substr(0, std::min(raw.find('\0'), raw.size())));
    }
    names.emplace_back("NOSUCHFIELD");  // an unknown name is an error, never a crash
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brisvale;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.size() < 4) return 0;
    const auto length = static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8 |
                        static_cast<std::size_t>(data[2]) << 16 | static_cast<std::size_t>(data[3]) << 24;
    const std::string_view rest = input.substr(4);
    const std::string_view table = rest.substr(0, std::min(length, rest.size()));
    const std::string_view memo = rest.substr(table.size());

    const std::filesystem::path folder = fuzz::ScratchFolder();
    std::error_code ec;
    for (const char* name : {"t.dbf", "t.fpt", "t.dbt"}) std::filesystem::remove(folder / name, ec);
    fuzz::WriteBytes(folder / "t.dbf", table);
    if (!memo.empty()) {
        fuzz::WriteBytes(folder / "t.fpt", memo);
        fuzz::WriteBytes(folder / "t.dbt", memo);
    }

    const std::vector<std::string> names = FieldNames(table);
    XBaseTable reader;
    try {
        reader.Open(folder / "t.dbf");
        // The record count comes from the header and may be absurd; the
        // reader must fail on the first record that is not there.
        for (int record = 0; !reader.AtEnd() && record < 10000; ++record) {
            for (const std::string& name : names) {
                try {
                    static_cast<void>(reader.FieldValue(name));
                } catch (const Error&) {
                }
            }
            reader.MoveNext();
        }
        reader.MoveFirst();
    } catch (const Error&) {
        fuzz::FuzzCheck(!reader.IsOpen() || reader.RecordCount() > 0 || reader.AtEnd(),
                        "a failed read leaves the cursor somewhere");
    }
    return 0;
}
