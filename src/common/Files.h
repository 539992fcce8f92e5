// Files and folders beyond what the standard library offers: replacing a
// file's content so that a crash or a power loss leaves either the old content
// or the new, making a rename durable, a file's access, and the one rule by
// which the program finds Money's folders and files whatever the letter case
// of their names. With System.h the one place where the program differs
// between POSIX systems and Windows.
//
// Money runs on Windows, whose file systems match names without regard to
// letter case; its agendas may sit here on a file system that does not. Every
// lookup of a name Money wrote (agenda and year folders, INI files, tables,
// memo files) goes through FindIgnoringCase, so the agenda discovery and the
// xBase reader can never disagree about which file a name means.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brisvale {

// Replaces the content of the file at path with bytes: a new file in the same
// folder takes the old one's name in one rename, so a crash leaves either the
// old content or the new, and the new content and the rename are made durable
// before it returns. A link stays a link: the file it names gets the content.
// The new file keeps the old one's permissions; a file that did not exist gets
// the permissions the user's umask gives. False when anything fails (the
// folder cannot be written, path names a folder, the disk is full); the file
// keeps its old content then and no temporary file is left behind.
bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes);

// Makes the content of the file at path durable on disk. False when the file
// cannot be opened or the system reports that data may be lost.
bool SyncFile(const std::filesystem::path& path);

// Makes the entries of folder (a file created in it, a rename within it)
// durable on disk. False when the folder cannot be opened or synced; callers
// that renamed a file may ignore that, as the rename itself was atomic.
bool SyncFolder(const std::filesystem::path& folder);

// Renames from to to in one atomic step, replacing a file that to names, and
// makes the rename durable (SyncFolder of to's folder, whose failure is
// ignored). False when the rename fails; nothing changed then.
bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether this process may write the file at path, asked of the system
// itself: the mode bits alone do not say it (root, access control lists,
// read-only mounts). Changes nothing.
bool CanWriteFile(const std::filesystem::path& path);

// Whether this process may make files in the folder at path, found by making
// one (unnamed where the file system allows it) and removing it at once: the
// mode bits alone do not say it. False when path is no folder.
bool CanWriteFolder(const std::filesystem::path& path);

// Gives the file copy the owner, group and permission bits of the file
// replaced, so that the copy taking its place changes nobody's access. False
// when the system refuses any of it (only root may give a file to another
// owner, and a user only to a group of their own). On Windows a file takes
// its access from its folder, so a copy in the same folder already has the
// access of the file it replaces: true.
bool CopyAccess(const std::filesystem::path& replaced, const std::filesystem::path& copy);

// path in UTF-8, as SQLite takes file names on every system.
std::string Utf8Path(const std::filesystem::path& path);

// A C stream on the file at path, opened with mode as fopen takes it; null
// with errno set when it cannot be opened. On Windows any name opens, not
// only those of the ANSI code page.
std::FILE* OpenCFile(const std::filesystem::path& path, const char* mode);

// Moves stream to offset bytes from its start (SEEK_SET) or its end
// (SEEK_END), beyond 2 GiB too. False with errno set on failure.
bool SeekCFile(std::FILE* stream, std::int64_t offset, int origin);

// What kind of entry FindIgnoringCase may return.
enum class EntryKind {
    Any,          // any entry: a file, a folder, a link (even a broken one)
    RegularFile,  // a regular file, or a link to one
};

// The entry of folder whose name equals name without regard to letter case
// (EqualsIgnoringCase of TextCase.h, which knows the letters of Czech and its
// neighbours), as Windows would find it: the entry spelled exactly so when it
// is there and of the kind asked for; otherwise, of the entries of that kind
// whose names match, the one whose name comes first in byte order. Nothing
// when none matches, the folder cannot be read, or name cannot name an entry
// (empty, "." or "..", or holding a separator). An empty folder is the
// current one. The result is folder / the entry's name.
std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& folder, std::string_view name,
                                                      EntryKind kind = EntryKind::Any);

}  // namespace brisvale
