#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

/// A settings file's bytes as the game reads them: split into lines at LF, CR LF or CR alone,
/// each line keeping its own end, and what each line means. Reading the settings and saving them
/// both go through this one parse, so a file is edited exactly as it is read.
///
/// The rules: a UTF-8 byte order mark and a DOS end-of-file mark (Ctrl-Z as the last byte) are
/// kept aside; lines of more than `kMaxLineLength` characters are ignored whole; a line starting
/// with ';' or '#' is a comment; "[name]" opens a section (names cut to 49 bytes); "key = value"
/// or "key: value" sets a key, and ';' after a blank starts an inline comment; an indented line
/// right after a setting continues its value on a new line. Sections and keys ignore case. A key
/// given more than once in a section (also across repeated sections) takes its last line.
class SettingsText {
public:
    /// The longest line read, in bytes without its end; a longer one is ignored whole.
    static constexpr size_t kMaxLineLength = 199;

    enum class Kind {
        Ignored,       ///< blank, comment, or too long
        Header,        ///< "[section]"
        Setting,       ///< "key = value"
        Continuation,  ///< an indented line continuing the setting above
        Other,         ///< anything else; it sets nothing
    };

    /// One line; offsets index `text`.
    struct Line {
        std::string text;  ///< without its end, and for line 1 without a byte order mark
        std::string end;   ///< "\n", "\r\n", "\r", or "" for a last line without one
        Kind kind = Kind::Ignored;
        bool tooLong = false;
        std::string section;      ///< the section the line is in; a header's own name
        std::string key;          ///< a setting's name, blanks trimmed
        size_t separator = 0;     ///< a setting's '=' or ':'
        size_t valueBegin = 0;    ///< a setting's or a continuation's value, blanks trimmed
        size_t valueEnd = 0;      ///< end of that value
        bool hasComment = false;  ///< an inline comment follows the value
    };

    /// A key's value as the game reads it.
    struct Value {
        std::string text;    ///< the value; continued lines joined by '\n'
        size_t line = 0;     ///< index in `lines()` of the setting line that gives it
        size_t earlier = 0;  ///< index of the first line that gave the key; `line` if only one
    };

    /// Parses `bytes`. Bytes that are not text (see `isText`) give no lines at all.
    explicit SettingsText(const std::string& bytes);

    /// Whether the bytes can be a hand-edited settings file: no NUL and no control byte but the
    /// blanks (and a final Ctrl-Z), and not UTF-16.
    bool isText() const { return isText_; }
    const std::vector<Line>& lines() const { return lines_; }
    /// The key's value, or nullptr when no line gives it.
    const Value* find(const std::string& section, const std::string& key) const;
    /// Every key's value, under `valueName(section, key)`.
    const std::map<std::string, Value>& values() const { return values_; }
    /// The name a key's value is kept under: both names in lower case.
    static std::string valueName(const std::string& section, const std::string& key);

    /// The file's own line end: the first one it uses, or LF when it has none.
    const std::string& lineEnd() const { return lineEnd_; }
    /// The bytes again, from `lines` in place of the parsed ones, with the byte order mark and
    /// the end-of-file mark where they were.
    std::string bytesWith(const std::vector<Line>& lines) const;

private:
    void parse();

    bool isText_ = false;
    std::string byteOrderMark_;
    std::string endOfFileMark_;
    std::string lineEnd_ = "\n";
    std::vector<Line> lines_;
    std::map<std::string, Value> values_;
};
