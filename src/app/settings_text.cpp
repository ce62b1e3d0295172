#include "app/settings_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kMaxSectionLength = 49;
// A continued line's value goes to the key named by the line above, cut to this many bytes.
constexpr size_t kMaxNameLength = 49;

// isspace in the C locale.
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

// UTF-8 or any other encoding that keeps ASCII as it is (a comment saved as Latin-1 costs
// nothing) holds no NUL and no control byte but the blanks. UTF-16 starts with its byte order
// mark or puts a NUL beside every ASCII character, and binary data holds such bytes throughout.
// DOS editors ended a file with Ctrl-Z.
bool textBytes(const std::string& bytes) {
    if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)
        return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const bool blank = c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        const bool endOfFileMark = c == 0x1A && i + 1 == bytes.size();
        if (c < 0x20 && !blank && !endOfFileMark)
            return false;
    }
    return true;
}

// The first of `stops` in [from, end), or the ';' of an inline comment (one that follows a
// blank within that range), or `end`.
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

}  // namespace

SettingsText::SettingsText(const std::string& bytes) : isText_(textBytes(bytes)) {
    if (!isText_)
        return;
    size_t start = 0;
    size_t stop = bytes.size();
    if (bytes.compare(0, 3, kByteOrderMark) == 0) {
        byteOrderMark_ = kByteOrderMark;
        start = 3;
    }
    if (stop > start && bytes[stop - 1] == '\x1A') {
        endOfFileMark_ = "\x1A";
        --stop;
    }
    bool endFound = false;
    while (start < stop) {
        Line line;
        const size_t end = std::min(bytes.find_first_of("\r\n", start), stop);
        line.text = bytes.substr(start, end - start);
        line.end = bytes.substr(end, bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (end == stop)
            line.end.clear();
        if (!endFound && !line.end.empty()) {
            lineEnd_ = line.end;
            endFound = true;
        }
        start = end + line.end.size();
        if (line.end.empty())
            start = stop;
        lines_.push_back(std::move(line));
    }
    parse();
}

void SettingsText::parse() {
    std::string section;
    // The name the next indented line continues; empty after a header.
    std::string continued;
    for (size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        const std::string& text = line.text;
        line.section = section;
        size_t first = 0;
        size_t end = text.size();
        while (end > first && isSpace(text[end - 1])) --end;
        while (first < end && isSpace(text[first])) ++first;
        line.tooLong = text.size() > kMaxLineLength;
        if (line.tooLong || first == end || text[first] == ';' || text[first] == '#') {
            line.kind = Kind::Ignored;
        } else if (!continued.empty() && first > 0) {
            line.kind = Kind::Continuation;
            line.valueBegin = first;
            line.valueEnd = findStopOrComment(text, first, end, nullptr);
            while (line.valueEnd > first && isSpace(text[line.valueEnd - 1])) --line.valueEnd;
            line.hasComment = line.valueEnd < end;
            const std::string name = valueName(section, continued);
            if (values_.count(name) == 0)
                values_[name] = Value{"", i, i};
            Value& value = values_[name];
            value.text += '\n';
            value.text += text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
        } else if (text[first] == '[') {
            const size_t close = findStopOrComment(text, first + 1, end, "]");
            if (close < end && text[close] == ']') {
                section = text.substr(first + 1, std::min(close - first - 1, kMaxSectionLength));
                line.kind = Kind::Header;
                line.section = section;
                continued.clear();
            } else {
                line.kind = Kind::Other;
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
                line.kind = Kind::Setting;
                line.key = text.substr(first, nameEnd - first);
                line.separator = separator;
                line.valueBegin = valueBegin;
                line.valueEnd = valueEnd;
                line.hasComment = comment < end;
                continued = line.key.substr(0, kMaxNameLength);

                const std::string name = valueName(section, line.key);
                const auto known = values_.find(name);
                Value value;
                value.text = text.substr(valueBegin, valueEnd - valueBegin);
                value.line = i;
                value.earlier = known != values_.end() ? known->second.earlier : i;
                values_[name] = value;
            } else {
                line.kind = Kind::Other;
            }
        }
    }
}

const SettingsText::Value* SettingsText::find(const std::string& section,
                                              const std::string& key) const {
    const auto found = values_.find(valueName(section, key));
    return found != values_.end() ? &found->second : nullptr;
}

std::string SettingsText::valueName(const std::string& section, const std::string& key) {
    // No line holds a line break, so it cannot join two names into a third.
    return lowered(section) + "\n" + lowered(key);
}

std::string SettingsText::bytesWith(const std::vector<Line>& lines) const {
    std::string bytes = byteOrderMark_;
    for (const Line& line : lines) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes + endOfFileMark_;
}
