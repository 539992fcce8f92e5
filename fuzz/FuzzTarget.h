// What every fuzz target shares: the libFuzzer entry point each target
// defines, and a scratch folder for targets whose code under test reads
// files. A target built without libFuzzer gets its main from SeedDriver.cpp,
// which runs the checked-in seed corpus through the same entry point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

// Runs one input. Returns 0; a finding is a crash, a sanitizer report or an
// abort from a violated property (FuzzCheck).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace brisvale::fuzz {

// A folder of the process's own under the system's temporary folder, made at
// first use and removed with its content when the process ends.
const std::filesystem::path& ScratchFolder();

// Writes bytes to path, replacing the file.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// Aborts with what when condition does not hold: a property of the code
// under test was violated, which the fuzzer must report as a finding.
void FuzzCheck(bool condition, const char* what);

}  // namespace brisvale::fuzz
