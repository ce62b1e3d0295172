#include "app/settings_writer.h"

#include "app/safe_file.h"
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

// What the settings reader takes: longer lines are ignored whole, section names are cut to this
// many bytes, and so are the names an indented line continues.
constexpr size_t kMaxLineLength = 199;
constexpr size_t kMaxSectionLength = 49;
constexpr size_t kMaxNameLength = 49;

/// One line of the file: its text and its line end ("\n", "\r\n", "\r", or "" at the very end).
struct Line {
    std::string text;
    std::string end;
};

enum class LineKind { Ignored, Header, Setting, Continuation, Other };

/// What the reader makes of one line. Offsets index the line's text.
struct LineMeaning {
    LineKind kind = LineKind::Ignored;
    std::string section;      ///< the section the line belongs to; a header's own
    std::string key;          ///< a setting's name, spaces trimmed
    size_t separator = 0;     ///< a setting's '=' or ':'
    size_t valueBegin = 0;    ///< a setting's value (or a continuation), spaces trimmed
    size_t valueEnd = 0;      ///< end of that value
    bool hasComment = false;  ///< an inline comment follows a setting's value
};

// The reader's isspace in the C locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool sameName(const std::string& a, const std::string& b) {
    return lowered(a) == lowered(b);
}

bool isBlank(const std::string& text) {
    for (char c : text) {
        if (!isSpace(c))
            return false;
    }
    return true;
}

// The first of `stops` in [from, end), or the ';' of an inline comment (one that follows a space
// within that range), or `end`.
size_t findStopOrComment(const std::string& text, size_t from, size_t end, const char* stops) {
    bool afterSpace = false;
    for (size_t i = from; i < end; ++i) {
        if ((stops != nullptr && std::strchr(stops, text[i]) != nullptr) ||
            (afterSpace && text[i] == ';'))
            return i;
        afterSpace = isSpace(text[i]);
    }
    return end;
}

// Splits at '\n' as the reader does; a '\r' before it belongs to the line end.
std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        Line line;
        const size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            line.text = text.substr(start);
            start = text.size();
        } else {
            line.text = text.substr(start, newline - start);
            line.end = "\n";
            start = newline + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.end.insert(0, "\r");
        }
        lines.push_back(line);
    }
    return lines;
}

std::string joinLines(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) {
        text += line.text;
        text += line.end;
    }
    return text;
}

// Line by line as the reader parses: a blank or comment line, an over-long one and whatever
// follows a NUL byte are nothing to it; an indented line after a setting continues its value.
std::vector<LineMeaning> readLines(const std::vector<Line>& lines) {
    std::vector<LineMeaning> meanings;
    std::string section;
    bool afterSetting = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        LineMeaning meaning;
        meaning.section = section;
        size_t end = std::min(text.find('\0'), text.size());
        size_t first = i == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        while (end > first && isSpace(text[end - 1])) --end;
        while (first < end && isSpace(text[first])) ++first;
        if (text.size() > kMaxLineLength || first == end || text[first] == ';' ||
            text[first] == '#') {
            meaning.kind = LineKind::Ignored;
        } else if (afterSetting && first > 0) {
            meaning.kind = LineKind::Continuation;
            meaning.valueBegin = first;
            meaning.valueEnd = end;
        } else if (text[first] == '[') {
            const size_t close = findStopOrComment(text, first + 1, end, "]");
            if (close < end && text[close] == ']') {
                section = text.substr(first + 1, std::min(close - first - 1, kMaxSectionLength));
                meaning.kind = LineKind::Header;
                meaning.section = section;
                afterSetting = false;
            } else {
                meaning.kind = LineKind::Other;
            }
        } else {
            const size_t separator = findStopOrComment(text, first, end, "=:");
            if (separator < end && (text[separator] == '=' || text[separator] == ':')) {
                size_t nameEnd = separator;
                while (nameEnd > first && isSpace(text[nameEnd - 1])) --nameEnd;
                const size_t comment = findStopOrComment(text, separator + 1, end, nullptr);
                size_t valueBegin = separator + 1;
                while (valueBegin < comment && isSpace(text[valueBegin])) ++valueBegin;
                size_t valueEnd = comment;
                while (valueEnd > valueBegin && isSpace(text[valueEnd - 1])) --valueEnd;
                meaning.kind = LineKind::Setting;
                meaning.key = text.substr(first, nameEnd - first);
                meaning.separator = separator;
                meaning.valueBegin = valueBegin;
                meaning.valueEnd = valueEnd;
                meaning.hasComment = comment < end;
                afterSetting = !meaning.key.empty();
            } else {
                meaning.kind = LineKind::Other;
            }
        }
        meanings.push_back(meaning);
    }
    return meanings;
}

/// Every value the reader would hold: "section=key" in lower case, to the values it was given,
/// joined by '\n' as the reader joins repeated keys and continued lines.
using ReaderView = std::map<std::string, std::string>;

std::string viewKey(const std::string& section, const std::string& key) {
    return lowered(section) + "=" + lowered(key);
}

ReaderView readerView(const std::string& text) {
    const std::vector<Line> lines = splitLines(text);
    const std::vector<LineMeaning> meanings = readLines(lines);
    ReaderView view;
    std::string last;
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineMeaning& meaning = meanings[i];
        if (meaning.kind == LineKind::Setting) {
            last = viewKey(meaning.section, meaning.key.substr(0, kMaxNameLength));
            std::string& value = view[viewKey(meaning.section, meaning.key)];
            if (!value.empty())
                value += '\n';
            value +=
                lines[i].text.substr(meaning.valueBegin, meaning.valueEnd - meaning.valueBegin);
        } else if (meaning.kind == LineKind::Continuation) {
            std::string& value = view[last];
            if (!value.empty())
                value += '\n';
            value +=
                lines[i].text.substr(meaning.valueBegin, meaning.valueEnd - meaning.valueBegin);
        }
    }
    return view;
}

// Whether the reader gets each change's value (a later change of a key counting) and every other
// value exactly as before. This catches what an edit could break: a line break in a value, a
// name the reader would read differently, a line grown too long, an indented line that a new
// setting above it would turn into a continuation.
bool readsAsIntended(const std::string& before, const std::string& after,
                     const std::vector<SettingChange>& changes) {
    std::map<std::string, std::string> wanted;
    for (const SettingChange& change : changes)
        wanted[viewKey(change.section, change.key)] = change.value;
    ReaderView oldView = readerView(before);
    ReaderView newView = readerView(after);
    for (const auto& [key, value] : wanted) {
        const auto found = newView.find(key);
        // Of repeated keys the reader's numbers and flags take the first.
        if (found == newView.end() || found->second.substr(0, found->second.find('\n')) != value)
            return false;
        oldView.erase(key);
        newView.erase(key);
    }
    return oldView == newView;
}

void endLine(Line& line, const std::string& newline) {
    if (line.end.empty())
        line.end = newline;
    else if (line.end == "\r")
        line.end = "\r\n";
}

void insertLine(std::vector<Line>& lines, size_t at, const std::string& text,
                const std::string& newline) {
    if (at > 0)
        endLine(lines[at - 1], newline);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line{text, newline});
}

void setValue(Line& line, const LineMeaning& meaning, const std::string& value) {
    if (meaning.valueBegin < meaning.valueEnd) {
        line.text.replace(meaning.valueBegin, meaning.valueEnd - meaning.valueBegin, value);
        return;
    }
    // An empty value: spaced from the separator as the key is, and with a space before an inline
    // comment so that it stays one.
    size_t at = meaning.separator + 1;
    std::string text = meaning.hasComment ? value + " " : value;
    if (at < line.text.size() && isSpace(line.text[at]))
        ++at;
    else if (meaning.separator > 0 && isSpace(line.text[meaning.separator - 1]))
        text.insert(0, " ");
    line.text.insert(at, text);
}

void applyChange(std::vector<Line>& lines, const SettingChange& change,
                 const std::string& newline) {
    const std::vector<LineMeaning> meanings = readLines(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineMeaning& meaning = meanings[i];
        if (meaning.kind == LineKind::Setting && sameName(meaning.section, change.section) &&
            sameName(meaning.key, change.key)) {
            setValue(lines[i], meaning, change.value);
            return;
        }
    }

    // A new key goes after the last thing the reader reads in the section's last block, so
    // comments and blank lines that lead into the next section stay with it.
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
        if (meanings[i].kind == LineKind::Header) {
            closeBlock(i);
            inSection = sameName(meanings[i].section, change.section);
            beforeFirstHeader = false;
            header = i;
            lastRead = std::string::npos;
        } else if (meanings[i].kind != LineKind::Ignored) {
            lastRead = i;
        }
    }
    closeBlock(lines.size());
    if (insertAt != std::string::npos) {
        insertLine(lines, insertAt, setting, newline);
        return;
    }

    if (!lines.empty() && !isBlank(lines.back().text))
        insertLine(lines, lines.size(), "", newline);
    insertLine(lines, lines.size(), "[" + change.section + "]", newline);
    insertLine(lines, lines.size(), setting, newline);
}

// The file's text with the changes made, or false when they would not read back as given.
bool changedText(const std::string& before, const std::vector<SettingChange>& changes,
                 std::string& after) {
    std::vector<Line> lines = splitLines(before);
    std::string newline = "\n";
    for (const Line& line : lines) {
        if (line.end == "\n" || line.end == "\r\n") {
            newline = line.end;
            break;
        }
    }
    for (const SettingChange& change : changes) {
        if (change.key.empty())
            return false;
        applyChange(lines, change, newline);
    }
    after = joinLines(lines);
    return readsAsIntended(before, after, changes);
}

bool trySave(const std::string& path, const std::vector<SettingChange>& changes) {
    SafeFile file(path);
    if (!file.open())
        return false;
    std::string after;
    if (!changedText(file.text(), changes, after))
        return false;
    return file.replace(after);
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

bool saveSettings(const std::string& path, const std::vector<SettingChange>& changes) {
    if (changes.empty())
        return true;
    if (trySave(path, changes))
        return true;
    reportLine("ERROR: Failed to save settings to '" + path + "'.");
    return false;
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
    if (!sameReal(now.fov, before.fov))
        changes.push_back({"camera", "fov", realText(now.fov)});
    if (!sameReal(now.mouseSensitivity, before.mouseSensitivity))
        changes.push_back({"camera", "sensitivity", realText(now.mouseSensitivity)});
    if (now.invertY != before.invertY)
        changes.push_back({"camera", "invert_y", flag(now.invertY)});
    if (!sameReal(now.volume, before.volume))
        changes.push_back({"audio", "volume", realText(now.volume)});
    if (now.difficulty != before.difficulty)
        changes.push_back({"game", "difficulty", difficultyName(now.difficulty)});
    return changes;
}
