#include "platform/profile.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace kestra {

namespace {

constexpr std::string_view Blanks = " \t";

// One line of the file as stored: its text and its own line end ("\n",
// "\r\n" or nothing on a last line), so untouched lines go back byte for byte.
struct TLine {
    std::string Text;
    std::string End;
};

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::vector<TLine> SplitLines(std::string_view content) {
    std::vector<TLine> lines;
    while (!content.empty()) {
        const std::size_t newline = content.find('\n');
        std::string_view text = content.substr(0, newline);
        std::string_view end;
        if (newline != std::string_view::npos) {
            const bool crlf = !text.empty() && text.back() == '\r';
            text.remove_suffix(crlf ? 1 : 0);
            end = crlf ? "\r\n" : "\n";
        }
        lines.push_back({std::string(text), std::string(end)});
        content.remove_prefix(text.size() + end.size());
    }
    return lines;
}

std::string JoinLines(const std::vector<TLine>& lines) {
    std::string content;
    for (const TLine& line : lines) {
        content += line.Text;
        content += line.End;
    }
    return content;
}

// The name of a "[name]" line; none for every other line.
std::optional<std::string_view> SectionName(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    const std::size_t close = trimmed.find(']');
    if (trimmed.empty() || trimmed.front() != '[' || close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(trimmed.substr(1, close - 1));
}

// Where the key of a "key=value" line is and where its value starts; none
// for comments, section lines and lines without '='.
struct TKeyLine {
    std::string_view Key;
    std::size_t ValueStart = 0;
};

std::optional<TKeyLine> KeyLine(std::string_view text) {
    const std::size_t equals = text.find('=');
    const std::string_view head = Trim(text);
    if (equals == std::string_view::npos || head.front() == ';' || SectionName(text)) {
        return std::nullopt;
    }
    const std::size_t valueStart = text.find_first_not_of(Blanks, equals + 1);
    return TKeyLine{Trim(text.substr(0, equals)),
                    valueStart == std::string_view::npos ? text.size() : valueStart};
}

std::optional<std::size_t> FindSection(const std::vector<TLine>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i].Text);
        if (name && EqualNoCase(*name, section)) {
            return i;
        }
    }
    return std::nullopt;
}

// The key's line in the section whose header is at header, or none. Also
// gives the section's last key line (the header when it has no keys),
// after which a new key belongs.
std::optional<std::size_t> FindKey(const std::vector<TLine>& lines, std::size_t header,
                                   std::string_view key, std::size_t& lastKeyLine) {
    lastKeyLine = header;
    for (std::size_t i = header + 1; i < lines.size() && !SectionName(lines[i].Text); ++i) {
        const auto keyLine = KeyLine(lines[i].Text);
        if (!keyLine) {
            continue;
        }
        if (EqualNoCase(keyLine->Key, key)) {
            return i;
        }
        lastKeyLine = i;
    }
    return std::nullopt;
}

// A value cut as a buffer of bufferSize bytes would hold it, without
// splitting a UTF-8 sequence.
std::string CutToBuffer(std::string_view value, std::size_t bufferSize) {
    if (bufferSize == 0 || value.size() < bufferSize) {
        return std::string(value);
    }
    std::size_t length = bufferSize - 1;
    while (length > 0 && (static_cast<unsigned char>(value[length]) & 0xC0) == 0x80) {
        --length;
    }
    return std::string(value.substr(0, length));
}

// Names and values that would read back as something else, or as more
// than one line, are refused rather than written.
bool CanBeStored(std::string_view section, std::string_view key, std::string_view value) {
    const auto breaksLine = [](std::string_view text) {
        return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    };
    return !breaksLine(section) && !breaksLine(key) && !breaksLine(value) &&
           section.find(']') == std::string_view::npos && !key.empty() &&
           key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

std::string NewlineOf(const std::vector<TLine>& lines) {
    for (const TLine& line : lines) {
        if (!line.End.empty()) {
            return line.End;
        }
    }
    return "\n";
}

void SetValue(std::vector<TLine>& lines, std::string_view section, std::string_view key,
              std::string_view value) {
    const std::string newline = NewlineOf(lines);
    std::string keyText = std::string(key) + "=" + std::string(value);
    const auto header = FindSection(lines, section);
    if (!header) {
        if (!lines.empty() && lines.back().End.empty()) {
            lines.back().End = newline;
        }
        if (!lines.empty() && !Trim(lines.back().Text).empty()) {
            lines.push_back({"", newline});
        }
        lines.push_back({"[" + std::string(section) + "]", newline});
        lines.push_back({std::move(keyText), newline});
        return;
    }
    std::size_t lastKeyLine = *header;
    if (const auto found = FindKey(lines, *header, key, lastKeyLine)) {
        std::string& text = lines[*found].Text;
        text = text.substr(0, KeyLine(text)->ValueStart) + std::string(value);
        return;
    }
    if (lines[lastKeyLine].End.empty()) {
        lines[lastKeyLine].End = newline;
    }
    const auto at = lines.begin() + static_cast<std::ptrdiff_t>(lastKeyLine + 1);
    lines.insert(at, {std::move(keyText), newline});
}

} // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& fileName) {
    const auto content = ReadWholeFile(fileName);
    if (!content) {
        return CutToBuffer(defaultValue, bufferSize);
    }
    const std::vector<TLine> lines = SplitLines(*content);
    const auto header = FindSection(lines, Trim(section));
    std::size_t lastKeyLine = 0;
    const auto found = header ? FindKey(lines, *header, Trim(key), lastKeyLine) : std::nullopt;
    if (!found) {
        return CutToBuffer(defaultValue, bufferSize);
    }
    const std::string& text = lines[*found].Text;
    return CutToBuffer(Trim(std::string_view(text).substr(KeyLine(text)->ValueStart)), bufferSize);
}

namespace {

// The file's content, empty when it is not there yet; none, and error set,
// when it is there but cannot be read.
std::optional<std::string> ReadProfile(const std::string& fileName, int& error) {
    errno = 0;
    std::optional<std::string> content = ReadWholeFile(fileName);
    if (!content && (errno == ENOENT || errno == ENOTDIR)) {
        content.emplace(); // not there, or a link to a file not made yet
    } else if (!content) {
        error = errno != 0 ? errno : EIO;
    }
    return content;
}

} // namespace

int ProfileReadError(const std::string& fileName) {
    int error = 0;
    ReadProfile(fileName, error);
    return error;
}

TProfileEdit::TProfileEdit(std::string fileName)
    : FileName(std::move(fileName)), Content(ReadProfile(FileName, ReadError)) {}

bool TProfileEdit::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (!CanBeStored(section, key, value)) {
        return false;
    }
    if (Content) {
        std::vector<TLine> lines = SplitLines(*Content);
        SetValue(lines, section, key, value);
        Content = JoinLines(lines);
    }
    Changed = true;
    return true;
}

bool TProfileEdit::Write() {
    if (!Changed) {
        return true;
    }
    if (!Content) {
        // Written now, the file would hold only the keys set here.
        Why = "the file cannot be read (" + ErrorText(ReadError) + ")";
        return false;
    }
    const auto existing = GetFileInfo(FileName);
    if (existing && existing->IsReadOnly) {
        Why = "the file is read-only";
        return false;
    }
    errno = 0;
    if (!existing && !MakeFolders(ParentOf(FileName))) {
        // A name in the way of a folder leaves EEXIST, which would not say it.
        const int error = errno != 0 && errno != EEXIST ? errno : ENOTDIR;
        Why = "its folder cannot be made (" + ErrorText(error) + ")";
        return false;
    }
    if (!WriteFileAtomically(FileName, *Content)) {
        Why = ErrorText(errno);
        return false;
    }
    return true;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName) {
    TProfileEdit edit(fileName);
    return edit.Set(section, key, value) && edit.Write();
}

namespace {

// The XDG base folder named by variable when it holds an absolute path, else
// fallback under the home folder.
std::string BaseFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] == '/' ? std::string(value) : HomeDirectory() + fallback;
}

} // namespace

std::string DefaultSettingsFile() {
    return BaseFolder("XDG_CONFIG_HOME", "/.config") + "/kestra/kestra.ini";
}

std::string DefaultWorkDirectory() {
    return BaseFolder("XDG_CACHE_HOME", "/.cache") + "/kestra";
}

} // namespace kestra
