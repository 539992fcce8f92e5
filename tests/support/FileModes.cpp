/*
 * Drops the capabilities that override file permissions from the calling thread's effective set,
 * keeps both old words and puts them back on destruction. Constructor and destructor each read the
 * current sets first, because the set call replaces permitted and inheritable bits too. The two
 * probes find out by opening a file whether its mode binds.
 */
#include "support/FileModes.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brisvale::test {

namespace {

// The capability calls through the system call itself: libcap is not a
// dependency of the project for the sake of two calls in tests.
bool GetCaps(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetCaps(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

// These capabilities are numbered 0 to 3, so masking the first of the two 32-bit words is enough.
constexpr unsigned kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_CHOWN) | (1u << CAP_FOWNER);

bool CannotOpen(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    // Any failure counts, a missing file included, not just a refused permission.
    if (fd < 0) return true;
    ::close(fd);
    return false;
}

}  // namespace

FileModesBind::FileModesBind() {
    __user_cap_data_struct data[2]{};
    if (!GetCaps(data) || (data[0].effective & kOverrides) == 0) return;
    effective_[0] = data[0].effective;
    effective_[1] = data[1].effective;
    data[0].effective &= ~kOverrides;
    lowered_ = SetCaps(data);
}

FileModesBind::~FileModesBind() {
    if (!lowered_) return;
    __user_cap_data_struct data[2]{};
    if (!GetCaps(data)) return;
    data[0].effective = effective_[0];
    data[1].effective = effective_[1];
    SetCaps(data);
}

bool CannotRead(const std::filesystem::path& path) {
    return CannotOpen(path, O_RDONLY);
}

bool CannotWrite(const std::filesystem::path& path) {
    return CannotOpen(path, O_WRONLY);
}

}  // namespace brisvale::test
