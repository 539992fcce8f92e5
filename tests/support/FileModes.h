// Making file modes bind in tests that run as root. Root reads and writes any
// file whatever its mode, because its capabilities CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH override the modes; while a FileModesBind lives, the
// calling thread works without them, so a file of mode 000 cannot be opened
// and one of mode 444 cannot be written, for root as for anyone.
#pragma once

#include <filesystem>

namespace brisvale::test {

class FileModesBind {
public:
    // Lowers the two capabilities from the thread's effective set (a no-op
    // for a user who does not hold them).
    FileModesBind();
    // Raises them again when they were lowered.
    ~FileModesBind();
    FileModesBind(const FileModesBind&) = delete;
    FileModesBind& operator=(const FileModesBind&) = delete;

private:
    bool lowered_ = false;
    unsigned effective_[2] = {0, 0};
};

// True when path cannot be opened for reading, as a test that relies on it
// needs to check first (a file system may ignore modes).
bool CannotRead(const std::filesystem::path& path);

// True when path cannot be opened for writing.
bool CannotWrite(const std::filesystem::path& path);

}  // namespace brisvale::test
