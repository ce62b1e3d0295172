#pragma once

#include "app/settings.h"

#include <string>
#include <vector>

/// One setting to store: section and key as the game spells them ("camera", "fov"), and its value
/// as the text the file should hold ("57.3").
struct SettingChange {
    std::string section;
    std::string key;
    std::string value;
};

/// What a save did: whether the file now holds the changes, and if not, why, as a sentence for
/// the options screen ("the file is not a text settings file.").
struct SaveOutcome {
    bool saved = false;
    std::string reason;
    explicit operator bool() const { return saved; }
};

/// Writes `changes` into the settings file at `path`, in order (a later change of the same key
/// wins), keeping everything else in it: comments, blank lines, unknown sections and keys, line
/// order and each line's end; added lines end as the file's first line does (LF, CR LF or CR).
/// Keys are found through the settings reader's own parse (`SettingsText`): a key already in the
/// file gets the new value on the line the reader takes it from (the last, if it is repeated),
/// keeping its spelling, the spaces around `=` and any inline comment; a key not in it is added
/// after the last setting of its section; a section not in it is added at the end of the file. A
/// missing file is created, with its missing folders (mode 0700), holding only the changes. A
/// symbolic link is written through, so the link stays. The file is replaced atomically from
/// "<real path>.tmp", flushed to disk first and given the old file's mode, so a crash or a full
/// disk leaves the old file whole. No changes: nothing is touched and the save succeeds.
///
/// Before anything is written, the new text is read back as the game reads it at start-up. When
/// the file is not text to that reader, when a change would not read back as given (a line break
/// in a value, a line longer than the reader takes) or another key would read otherwise, or when
/// the file cannot be read or replaced (a folder, a read-only file or folder), nothing is saved,
/// the old file is left byte for byte as it was, and one line is reported: "ERROR: Failed to save
/// settings to '<path>'.", followed by the reason when the file itself refused the changes.
SaveOutcome saveSettings(const std::string& path, const std::vector<SettingChange>& changes);

/// The changes that store `now` over `before`, for the settings the options screen offers:
/// [window] width, height, brightness, fullscreen, vsync, max_fps, render_scale; [camera] fov,
/// sensitivity, invert_y, raw_mouse; [audio] volume; [game] difficulty; [controls] each action's
/// key by name. Only values that differ are given, in that order; reals in the shortest text that
/// reads back as the same float, flags as "true" or "false", sizes in decimal.
std::vector<SettingChange> settingChanges(const Settings& now, const Settings& before);
