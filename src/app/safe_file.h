#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

/// A file the player owns (settings, records), read whole and replaced whole or not at all.
/// A symbolic link is followed, so the link stays and its target is replaced. The new text goes
/// to "<real path>.tmp", is flushed to disk with the old file's owner and mode and renamed over
/// the old file, so a crash, a full disk or a read-only folder leaves the old file as it was.
/// On Windows there are no links, owners or modes: the rename is MoveFileEx's replacing one,
/// which returns once the file is on the disk, and a file marked read-only is not replaced.
class SafeFile {
public:
    explicit SafeFile(std::string path) : path_(std::move(path)) {}

    /// Follows the links and reads the file when there is one. False when the path cannot be
    /// used: empty, a link loop, not a regular file, unreadable, or read-only (the player's way
    /// of keeping a file as it is; a rename would not ask).
    bool open();
    /// Whether `open` found a file (a missing one is created by `replace`).
    bool exists() const { return exists_; }
    /// The file's bytes as `open` read them; empty for a missing file.
    const std::string& text() const { return text_; }
    /// Puts `text` in place of the file, creating missing folders (mode 0700). Needs `open`.
    bool replace(const std::string& text);

    /// The path as given.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::filesystem::path target_;  // the path with its links followed
    struct stat old_ {};
    bool opened_ = false;
    bool exists_ = false;
    std::string text_;
};

/// The whole of the file at `path` into `text`; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& text);
