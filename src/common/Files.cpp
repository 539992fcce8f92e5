#include "common/Files.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <utility>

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

#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\";
#else
constexpr std::string_view kSeparators = "/";
#endif

bool NamesAnEntry(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(kSeparators) == std::string_view::npos;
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

fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The file whose content a replacement writes: a link stays a link, and the
// file it names gets the content. Empty when the link cannot be followed.
fs::path ReplacementTarget(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? fs::path() : resolved;
}

// The attempt-th name for a temporary file beside target: a hidden name that
// nobody else uses, the next attempt taking another when it exists.
fs::path TemporaryName(const fs::path& target, std::uint32_t seed, std::uint32_t attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", seed + attempt * 0x9E3779B9u);
    // Appended rather than joined with +, on which GCC 12 gives a false
    // -Wrestrict warning.
    std::u8string name(1, u8'.');
    name.append(target.filename().u8string()).append(suffix, suffix + std::strlen(suffix));
    return FolderOf(target) / fs::path(name);
}

std::uint32_t TemporarySeed() {
#ifdef _WIN32
    const auto process = static_cast<std::uint32_t>(GetCurrentProcessId());
#else
    const auto process = static_cast<std::uint32_t>(::getpid());
#endif
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (process * 2654435761u);
}

// A temporary file that is removed when the object goes, unless kept.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        std::error_code ec;
        if (!kept_) fs::remove(path_, ec);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    fs::path path_;
    bool kept_ = false;
};

#ifdef _WIN32

// An open file handle, closed when the object goes.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (IsOpen()) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    // Closes now; false when the system reports a failure.
    bool Close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileHandle OpenExistingForWriting(const fs::path& path) {
    return FileHandle(
        CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// MOVEFILE_WRITE_THROUGH returns only when the rename is on disk.
bool MoveReplacing(const fs::path& from, const fs::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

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
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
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

#endif

}  // namespace

#ifdef _WIN32

bool ReplaceFileContent(const fs::path& path, std::string_view bytes) {
    const fs::path target = ReplacementTarget(path);
    if (target.empty()) return false;
    std::error_code ec;
    const fs::file_status existing = fs::status(target, ec);
    if (fs::exists(existing) && !fs::is_regular_file(existing)) return false;

    // CREATE_NEW refuses a name that exists, and the next attempt takes
    // another. The new file takes its access from the folder, as the old
    // one did.
    const std::uint32_t seed = TemporarySeed();
    std::optional<TemporaryFile> temporary;
    std::optional<FileHandle> file;
    for (std::uint32_t attempt = 0; attempt < 16 && !file; ++attempt) {
        fs::path candidate = TemporaryName(target, seed, attempt);
        HANDLE created =
            CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created != INVALID_HANDLE_VALUE) {
            file.emplace(created);
            temporary.emplace(std::move(candidate));
        } else if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            return false;
        }
    }
    if (!file) return false;
    if (!WriteAll(file->Get(), bytes)) return false;
    if (!FlushFileBuffers(file->Get())) return false;
    if (!file->Close()) return false;
    if (!MoveReplacing(temporary->Path(), target)) return false;
    temporary->Keep();
    return true;
}

bool SyncFile(const fs::path& path) {
    const FileHandle file = OpenExistingForWriting(path);
    return file.IsOpen() && FlushFileBuffers(file.Get()) != 0;
}

// Windows has no flush of a folder's entries; a rename made with
// MOVEFILE_WRITE_THROUGH (RenameReplacing, ReplaceFileContent) is on disk
// when it returns.
bool SyncFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

bool RenameReplacing(const fs::path& from, const fs::path& to) {
    return MoveReplacing(from, to);
}

bool CanWriteFile(const fs::path& path) {
    return OpenExistingForWriting(path).IsOpen();
}

bool CanWriteFolder(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return false;
    const fs::path probe = path / (L".brisvale-" + std::to_wstring(::GetCurrentProcessId()) + L".tmp");
    const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

bool CopyAccess(const fs::path& replaced, const fs::path& copy) {
    std::error_code ec;
    return fs::exists(replaced, ec) && fs::exists(copy, ec);
}

std::FILE* OpenCFile(const fs::path& path, const char* mode) {
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
}

bool SeekCFile(std::FILE* stream, std::int64_t offset, int origin) {
    return _fseeki64(stream, offset, origin) == 0;
}

#else

bool ReplaceFileContent(const fs::path& path, std::string_view bytes) {
    const fs::path target = ReplacementTarget(path);
    if (target.empty()) return false;
    struct stat existing {};
    const bool existed = ::stat(target.c_str(), &existing) == 0;
    if (existed && !S_ISREG(existing.st_mode)) return false;

    // O_EXCL refuses a name that exists, and the next attempt takes another.
    const std::uint32_t seed = TemporarySeed();
    std::optional<TemporaryFile> temporary;
    int fd = -1;
    for (std::uint32_t attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        fs::path candidate = TemporaryName(target, seed, attempt);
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
    SyncFolder(FolderOf(target));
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

bool CanWriteFile(const fs::path& path) {
    // Without O_TRUNC the opening changes nothing.
    return FileDescriptor(::open(path.c_str(), O_WRONLY | O_CLOEXEC)).IsOpen();
}

bool CanWriteFolder(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return false;
    // An unnamed file leaves nothing behind even when the process dies here.
    if (FileDescriptor(::open(path.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)).IsOpen()) return true;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    const fs::path probe = path / (".brisvale-" + std::to_string(::getpid()) + ".tmp");
    if (!FileDescriptor(::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600)).IsOpen()) return false;
    ::unlink(probe.c_str());
    return true;
}

bool CopyAccess(const fs::path& replaced, const fs::path& copy) {
    struct stat want {};
    struct stat have {};
    if (::stat(replaced.c_str(), &want) != 0 || ::stat(copy.c_str(), &have) != 0) return false;
    if (want.st_uid != have.st_uid || want.st_gid != have.st_gid) {
        const ::uid_t owner = want.st_uid == have.st_uid ? static_cast< ::uid_t>(-1) : want.st_uid;
        if (::chown(copy.c_str(), owner, want.st_gid) != 0) return false;
    }
    // After chown, which clears the set-id bits.
    return ::chmod(copy.c_str(), want.st_mode & 07777) == 0;
}

std::FILE* OpenCFile(const fs::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

bool SeekCFile(std::FILE* stream, std::int64_t offset, int origin) {
    return ::fseeko(stream, static_cast<off_t>(offset), origin) == 0;
}

#endif

std::string Utf8Path(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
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
