#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// What a test skips on Windows, and why.
inline constexpr const char* kNoPosixPermissions = "Windows has no POSIX permissions or owners";
inline constexpr const char* kNoNamedPipes = "Windows has no named pipes among files";
inline constexpr const char* kNoLinks = "symbolic links on Windows need an administrator";
inline constexpr const char* kNoXdg = "Windows keeps the player's files under %APPDATA%";

// A fresh folder under the system temp dir named "<prefix>-<random>".
inline std::filesystem::path makeTempFolder(const std::string& prefix) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (;;) {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           (prefix + "-" + std::to_string(random() % 1000000000));
        if (std::filesystem::create_directory(path))
            return path;
    }
}

// Sets (or, with nullptr, removes) an environment variable.
inline void putEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// An environment variable set (or removed, with nullptr) for the rest of the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        putEnvironment(name, value);
    }
    ~ScopedEnvironment() { putEnvironment(name_.c_str(), had_ ? old_.c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_, old_;
    bool had_ = false;
};

// Whether the tests run as root, who reads and writes despite permissions.
inline bool runningAsRoot() {
#ifdef _WIN32
    return false;
#else
    return geteuid() == 0;
#endif
}

// Makes a named pipe at `path`; false where there are none (Windows).
inline bool makeNamedPipe(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    return mkfifo(path.c_str(), 0600) == 0;
#endif
}

// A fresh folder under the system temp dir, removed with its contents at the end of the scope.
class TempDir {
public:
    TempDir() : path_(makeTempFolder("kelvarn")) {}
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Writes `text` to `name` (creating parent folders) and returns its full path.
    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::path full = path_ / name;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
        return full.string();
    }

private:
    std::filesystem::path path_;
};

// Changes the working directory for the rest of the scope.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedChdir() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// In a death test's child: sends what the code writes to stdout to stderr, where gtest's
// death-test matcher looks for it.
inline void stdoutToStderr() {
    fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

/// The bytes of the file at `path` (empty when it cannot be read).
inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Everything under `root`: each entry's path relative to it, with its kind and, for a file, its
/// bytes; so that a test can tell a folder was left exactly as it was.
inline std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink())
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "folder";
        else if (entry.is_regular_file())
            entries[name] = "file: " + readBytes(entry.path());
        else
            entries[name] = "other";
    }
    return entries;
}
