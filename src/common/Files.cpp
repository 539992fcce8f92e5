#include "common/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

#include "common/TextCase.h"

namespace brisvale {

namespace {

namespace fs = std::filesystem;

// A name in UTF-8, the program's text, whatever the system's own form.
std::string Utf8Name(const fs::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

fs::path PathOfUtf8(std::string_view name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

bool NamesAnEntry(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool IsOfKind(const fs::file_status& status, EntryKind kind) {
    return kind == EntryKind::Any ? fs::exists(status) : fs::is_regular_file(status);
}

// The status that decides the kind: a link counts as an entry of its own for
// Any, and as what it names for RegularFile.
fs::file_status StatusFor(const fs::path& path, EntryKind kind) {
    std::error_code ec;
    return kind == EntryKind::Any ? fs::symlink_status(path, ec) : fs::status(path, ec);
}

// An open file descriptor, closed when the object goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    // Closes now; false when the system reports that data may be lost.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A temporary file that is removed when the object goes, unless kept.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    fs::path path_;
    bool kept_ = false;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SyncOpened(const fs::path& path, int flags) {
    const FileDescriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
    return fd.IsOpen() && ::fsync(fd.Get()) == 0;
}

fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

bool ReplaceFileContent(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(path, ec)) {
        fs::path resolved = fs::weakly_canonical(path, ec);
        if (ec) return false;
        target = std::move(resolved);
    }
    const fs::path folder = FolderOf(target);

    struct stat existing {};
    const bool existed = ::stat(target.c_str(), &existing) == 0;
    if (existed && !S_ISREG(existing.st_mode)) return false;

    // A name nobody else uses: O_EXCL refuses one that exists, and the next
    // attempt takes another.
    const auto seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                      (static_cast<std::uint32_t>(::getpid()) * 2654435761u);
    std::optional<TemporaryFile> temporary;
    int fd = -1;
    for (std::uint32_t attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", seed + attempt * 0x9E3779B9u);
        // Appended rather than joined with +, on which GCC 12 gives a false
        // -Wrestrict warning.
        std::string name(1, '.');
        name.append(target.filename().string()).append(suffix);
        fs::path candidate = folder / name;
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary.emplace(std::move(candidate));
        } else if (errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) return false;
    FileDescriptor file(fd);
    if (!WriteAll(file.Get(), bytes)) return false;
    if (existed) ::fchmod(file.Get(), existing.st_mode & 07777);
    if (::fsync(file.Get()) != 0) return false;
    if (!file.Close()) return false;
    if (::rename(temporary->Path().c_str(), target.c_str()) != 0) return false;
    temporary->Keep();
    SyncFolder(folder);
    return true;
}

bool SyncFile(const fs::path& path) {
    return SyncOpened(path, O_RDONLY);
}

bool SyncFolder(const fs::path& folder) {
    return SyncOpened(folder, O_RDONLY | O_DIRECTORY);
}

bool RenameReplacing(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    SyncFolder(FolderOf(to));
    return true;
}

std::optional<fs::path> FindIgnoringCase(const fs::path& folder, std::string_view name, EntryKind kind) {
    if (!NamesAnEntry(name)) return std::nullopt;
    // The exact spelling needs no listing of the folder, which may be large.
    const fs::path exact = folder / PathOfUtf8(name);
    if (IsOfKind(StatusFor(exact, kind), kind)) return exact;

    std::optional<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string candidate = Utf8Name(it->path());
        if (found && !(candidate < *found)) continue;
        if (!EqualsIgnoringCase(candidate, name)) continue;
        if (!IsOfKind(StatusFor(it->path(), kind), kind)) continue;
        found = std::move(candidate);
    }
    if (!found) return std::nullopt;
    return folder / PathOfUtf8(*found);
}

}  // namespace brisvale
