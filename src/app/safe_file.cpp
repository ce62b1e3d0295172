#include "app/safe_file.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

#ifdef _WIN32
// Bytes as they are: no line ends turned into others on the way in.
constexpr int kReadFlags = O_RDONLY | O_BINARY;
#else
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC;
#endif

}  // namespace

bool readWholeFile(const std::string& path, std::string& text) {
    const int file = open(path.c_str(), kReadFlags);
    if (file < 0)
        return false;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(file, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            close(file);
            return false;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return close(file) == 0;
}

#ifdef _WIN32

// Windows has no links to follow here, no owners or modes to carry over, and rename() will not
// replace a file: MoveFileEx does, and MOVEFILE_WRITE_THROUGH returns once it is on the disk.
// The read-only attribute is the player's way of keeping a file as it is.

namespace {

// The game's paths are in the system's code page, as getenv and fopen give and take them.
std::wstring wide(const std::string& path) {
    const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    std::wstring result(length > 0 ? length : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, result.data(), length);
    result.resize(result.size() - 1);
    return result;
}

}  // namespace

bool SafeFile::open() {
    opened_ = false;
    exists_ = false;
    text_.clear();
    if (path_.empty())
        return false;
    target_ = path_;
    const DWORD attributes = GetFileAttributesW(wide(path_).c_str());
    exists_ = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists_) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return false;
    }
    if (exists_ && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY |
                                  FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;
    if (exists_ && !readWholeFile(path_, text_))
        return false;
    opened_ = true;
    return true;
}

bool SafeFile::replace(const std::string& text) {
    if (!opened_)
        return false;
    std::error_code error;
    if (!exists_ && !target_.parent_path().empty() &&
        !std::filesystem::create_directories(target_.parent_path(), error) && error)
        return false;
    const std::wstring temporary = wide(target_.string() + ".tmp");
    // What an interrupted save left behind is replaced; a folder there is not ours to remove.
    if (!DeleteFileW(temporary.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        return false;
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = true;
    for (size_t done = 0; written && done < text.size();) {
        DWORD put = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1 << 20));
        written = WriteFile(file, text.data() + done, chunk, &put, nullptr) && put > 0;
        done += put;
    }
    written = written && FlushFileBuffers(file);
    written = CloseHandle(file) && written;
    if (!written || !MoveFileExW(temporary.c_str(), wide(target_.string()).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    text_ = text;
    exists_ = true;
    return true;
}

#else

namespace {

// The kernel's own limit on links followed for one path: more means a loop.
constexpr int kMaxLinks = 40;

// The file a chain of symbolic links ends at; it need not exist.
bool resolveLinks(const std::string& path, std::filesystem::path& resolved) {
    resolved = path;
    for (int links = 0;; ++links) {
        struct stat status;
        if (lstat(resolved.c_str(), &status) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(status.st_mode))
            return true;
        if (links == kMaxLinks)
            return false;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(resolved, error);
        if (error)
            return false;
        resolved = target.is_absolute() ? target : resolved.parent_path() / target;
    }
}

bool writeAll(int file, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t put = write(file, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        written += static_cast<size_t>(put);
    }
    return true;
}

// Missing folders get mode 0700, as the base directory rules ask for configuration and data.
bool makeFolders(const std::filesystem::path& folder) {
    if (folder.empty())
        return true;
    struct stat status;
    if (stat(folder.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);
    if (errno != ENOENT || !makeFolders(folder.parent_path()))
        return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The rename itself reaches the disk only with its folder.
void syncFolder(const std::filesystem::path& folder) {
    const int handle =
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    fsync(handle);
    close(handle);
}

}  // namespace

bool SafeFile::open() {
    opened_ = false;
    exists_ = false;
    text_.clear();
    if (path_.empty() || !resolveLinks(path_, target_))
        return false;
    exists_ = stat(target_.c_str(), &old_) == 0;
    if (!exists_ && errno != ENOENT)
        return false;
    if (exists_ && (!S_ISREG(old_.st_mode) || access(target_.c_str(), W_OK) != 0))
        return false;
    if (exists_ && !readWholeFile(target_, text_))
        return false;
    opened_ = true;
    return true;
}

bool SafeFile::replace(const std::string& text) {
    if (!opened_)
        return false;
    if (!exists_ && !makeFolders(target_.parent_path()))
        return false;
    const std::string temporary = target_.string() + ".tmp";
    // What an interrupted save left behind is replaced; a folder there is not ours to remove.
    if (unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return false;
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0)
        return false;
    bool written = writeAll(file, text);
    if (written && exists_) {
        // Saved by root, the player's file stays the player's; anyone else may not give a file
        // away (EPERM) and keeps it as their own.
        const bool sameOwner = old_.st_uid == geteuid() && old_.st_gid == getegid();
        written = sameOwner || fchown(file, old_.st_uid, old_.st_gid) == 0 || errno == EPERM;
        written = written && fchmod(file, old_.st_mode & 07777) == 0;
    }
    written = written && fsync(file) == 0;
    written = close(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target_.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    syncFolder(target_.parent_path());
    text_ = text;
    exists_ = true;
    stat(target_.c_str(), &old_);
    return true;
}

#endif
