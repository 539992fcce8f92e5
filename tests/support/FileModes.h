// Making file modes and owners bind in tests that run as root. Root reads and
// writes any file whatever its mode, and gives files to anyone, because its
// capabilities CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_CHOWN and
// CAP_FOWNER override the rules; while a FileModesBind lives, the calling
// thread works without them, so a file of mode 000 cannot be opened, one of
// mode 444 cannot be written and a file cannot be given to another owner,
// for root as for anyone.
#pragma once

#include <filesystem>

namespace brisvale::test {

class FileModesBind {
public:
    // Lowers those capabilities from the thread's effective set (a no-op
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
