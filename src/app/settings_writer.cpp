#include "app/settings_writer.h"

#include "app/safe_file.h"
#include "app/settings_text.h"
#include "common/console.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Line = SettingsText::Line;
using Kind = SettingsText::Kind;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool sameName(const std::string& a, const std::string& b) {
    return SettingsText::valueName(a, "") == SettingsText::valueName(b, "");
}

bool isBlank(const std::string& text) {
    for (char c : text) {
        if (!isSpace(c))
            return false;
    }
    return true;
}

/// Why a save did not happen: the reason for the report line (may be empty) and for the panel.
struct Refusal {
    std::string detail;
    std::string reason;
};

void insertLine(std::vector<Line>& lines, size_t at, const std::string& text,
                const std::string& newline) {
    if (at > 0 && lines[at - 1].end.empty())
        lines[at - 1].end = newline;
    Line line;
    line.text = text;
    line.end = newline;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

void setValue(Line& line, const std::string& value) {
    if (line.valueBegin < line.valueEnd) {
        line.text.replace(line.valueBegin, line.valueEnd - line.valueBegin, value);
        return;
    }
    // An empty value: spaced from the separator as the key is, and with a space before an inline
    // comment so that it stays one.
    size_t at = line.separator + 1;
    std::string text = line.hasComment ? value + " " : value;
    if (at < line.text.size() && isSpace(line.text[at]))
        ++at;
    else if (line.separator > 0 && isSpace(line.text[line.separator - 1]))
        text.insert(0, " ");
    line.text.insert(at, text);
}

// The text with one change made, found and placed through the reader's own parse of it.
std::string applyChange(const std::string& bytes, const SettingChange& change) {
    const SettingsText parsed(bytes);
    std::vector<Line> lines = parsed.lines();
    // The line the reader takes the key from: of a repeated key, the last.
    if (const SettingsText::Value* value = parsed.find(change.section, change.key)) {
        if (lines[value->line].kind == Kind::Setting) {
            setValue(lines[value->line], change.value);
            return parsed.bytesWith(lines);
        }
    }

    // A new key goes after the last thing the reader reads in the section's last block, so
    // comments and blank lines that lead into the next section stay with it.
    const std::string& newline = parsed.lineEnd();
    const std::string setting = change.key + " = " + change.value;
    size_t insertAt = std::string::npos;
    bool inSection = change.section.empty();
    bool beforeFirstHeader = true;
    size_t header = 0;
    size_t lastRead = std::string::npos;
    const auto closeBlock = [&](size_t end) {
        if (!inSection)
            return;
        if (lastRead != std::string::npos)
            insertAt = lastRead + 1;
        else
            insertAt = beforeFirstHeader ? end : header + 1;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Kind::Header) {
            closeBlock(i);
            inSection = sameName(lines[i].section, change.section);
            beforeFirstHeader = false;
            header = i;
            lastRead = std::string::npos;
        } else if (lines[i].kind != Kind::Ignored) {
            lastRead = i;
        }
    }
    closeBlock(lines.size());
    if (insertAt != std::string::npos) {
        insertLine(lines, insertAt, setting, newline);
        return parsed.bytesWith(lines);
    }

    if (!lines.empty() && !isBlank(lines.back().text))
        insertLine(lines, lines.size(), "", newline);
    insertLine(lines, lines.size(), "[" + change.section + "]", newline);
    insertLine(lines, lines.size(), setting, newline);
    return parsed.bytesWith(lines);
}

// Every value the reader holds, by name.
std::map<std::string, std::string> valueTexts(const SettingsText& text) {
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : text.values()) values[name] = value.text;
    return values;
}

// Reads `after` back as the game will read it at its next start: each change must read as its
// value (a later change of a key counting), and every other key as it did before. This catches
// what an edit could break: a line break in a value, a name the reader would read differently, a
// line grown too long, an indented line that a new setting above it would turn into a
// continuation. Returns what does not read back, or nothing.
bool readsBack(const SettingsText& before, const std::string& after,
               const std::vector<SettingChange>& changes, Refusal& refusal) {
    const SettingsText reread(after);
    std::map<std::string, std::string> oldValues = valueTexts(before);
    std::map<std::string, std::string> newValues = valueTexts(reread);
    std::map<std::string, const SettingChange*> wanted;
    for (const SettingChange& change : changes)
        wanted[SettingsText::valueName(change.section, change.key)] = &change;
    for (const auto& [name, change] : wanted) {
        const SettingsText::Value* value = reread.find(change->section, change->key);
        if (!reread.isText() || value == nullptr || value->text != change->value) {
            const std::string key = change->section + "." + change->key;
            refusal.detail = "'" + key + "' would not read back as it was saved.";
            refusal.reason = key + " would not read back as it was saved.";
            return false;
        }
        oldValues.erase(name);
        newValues.erase(name);
    }
    if (oldValues != newValues) {
        refusal.detail = "It would change how other lines of the file read.";
        refusal.reason = "saving would change how other lines of the file read.";
        return false;
    }
    return true;
}

// The file's text with the changes made, or false when they would not read back as given.
bool changedText(const std::string& before, const std::vector<SettingChange>& changes,
                 std::string& after, Refusal& refusal) {
    const SettingsText parsed(before);
    if (!parsed.isText()) {
        refusal.detail = "It is not a text settings file.";
        refusal.reason = "the file is not a text settings file.";
        return false;
    }
    after = before;
    for (const SettingChange& change : changes) {
        if (change.key.empty()) {
            refusal.detail = "A setting has no name.";
            refusal.reason = "a setting has no name.";
            return false;
        }
        after = applyChange(after, change);
    }
    return readsBack(parsed, after, changes, refusal);
}

bool trySave(const std::string& path, const std::vector<SettingChange>& changes, Refusal& refusal) {
    SafeFile file(path);
    std::string after;
    if (!file.open() || !changedText(file.text(), changes, after, refusal) ||
        !file.replace(after)) {
        if (refusal.reason.empty())
            refusal.reason = "the file cannot be written.";
        return false;
    }
    return true;
}

// The reader parses reals as doubles and narrows them: the shortest text for a float can, very
// rarely, narrow to its neighbour that way. Then more digits are given.
bool readsBackAs(const std::string& text, float value) {
    const float read = static_cast<float>(std::strtod(text.c_str(), nullptr));
    return std::memcmp(&read, &value, sizeof value) == 0;
}

std::string realText(float value) {
    char buffer[64];
    const std::string shortest(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    if (readsBackAs(shortest, value))
        return shortest;
    for (int digits = 9; digits <= 17; ++digits) {
        const std::to_chars_result end =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                          std::chars_format::general, digits);
        const std::string text(buffer, end.ptr);
        if (readsBackAs(text, value))
            return text;
    }
    return shortest;
}

bool sameReal(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

SaveOutcome saveSettings(const std::string& path, const std::vector<SettingChange>& changes) {
    if (changes.empty())
        return {true, ""};
    Refusal refusal;
    if (trySave(path, changes, refusal))
        return {true, ""};
    reportLine("ERROR: Failed to save settings to '" + path + "'." +
               (refusal.detail.empty() ? "" : " " + refusal.detail));
    return {false, refusal.reason};
}

std::vector<SettingChange> settingChanges(const Settings& now, const Settings& before) {
    std::vector<SettingChange> changes;
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    if (now.width != before.width)
        changes.push_back({"window", "width", std::to_string(now.width)});
    if (now.height != before.height)
        changes.push_back({"window", "height", std::to_string(now.height)});
    if (!sameReal(now.brightness, before.brightness))
        changes.push_back({"window", "brightness", realText(now.brightness)});
    if (now.fullscreen != before.fullscreen)
        changes.push_back({"window", "fullscreen", flag(now.fullscreen)});
    if (now.vsync != before.vsync)
        changes.push_back({"window", "vsync", flag(now.vsync)});
    if (now.maxFps != before.maxFps)
        changes.push_back({"window", "max_fps", std::to_string(now.maxFps)});
    if (!sameReal(now.renderScale, before.renderScale))
        changes.push_back({"window", "render_scale", realText(now.renderScale)});
    if (!sameReal(now.fov, before.fov))
        changes.push_back({"camera", "fov", realText(now.fov)});
    if (!sameReal(now.mouseSensitivity, before.mouseSensitivity))
        changes.push_back({"camera", "sensitivity", realText(now.mouseSensitivity)});
    if (now.invertY != before.invertY)
        changes.push_back({"camera", "invert_y", flag(now.invertY)});
    if (!sameReal(now.volume, before.volume))
        changes.push_back({"audio", "volume", realText(now.volume)});
    if (now.rawMouse != before.rawMouse)
        changes.push_back({"camera", "raw_mouse", flag(now.rawMouse)});
    if (now.difficulty != before.difficulty)
        changes.push_back({"game", "difficulty", difficultyName(now.difficulty)});
    for (const PlayerAction action : kBindableActions) {
        const Binding binding = now.controls.binding(action);
        if (binding != before.controls.binding(action) && binding.bound())
            changes.push_back({"controls", actionKey(action), bindingName(binding)});
    }
    return changes;
}
