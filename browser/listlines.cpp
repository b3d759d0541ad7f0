/*
 * Builds the text of file list lines, sorts them and finds the caret's row when one list replaces
 * another. Separate functions format folder, file, parent and close lines as a TListLine, which
 * Append packs into one byte buffer with a record of offsets. Text and Name return views into that
 * buffer, so a later Append or ShrinkToFit can invalidate them. Sort orders the records through
 * ListsBefore, while CaretRowAfter matches old lines to new ones by name, since row numbers do not
 * carry over.
 */
#include "browser/listlines.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <unordered_map>

namespace kestra {

namespace {

// The order of declaration is the sort order: the rank becomes the high byte of a key and so
// outweighs the character's value.
enum TRank : std::uint16_t { Backslash, Punctuation, Digit, Letter, NonAscii };

constexpr std::uint16_t Key(TRank rank, unsigned char value) {
    return static_cast<std::uint16_t>(rank << 8 | value);
}

constexpr std::array<std::uint16_t, 256> MakeOrderKeys() {
    std::array<std::uint16_t, 256> keys{};
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            keys[c] = Key(Backslash, byte);
        } else if (c >= '0' && c <= '9') {
            keys[c] = Key(Digit, byte);
        } else if (c >= 'a' && c <= 'z') {
            keys[c] = Key(Letter, byte);
        } else if (c >= 'A' && c <= 'Z') {
            // A capital gets the key of its small letter: 'B' and 'b' both give 3 << 8 | 0x62,
            // which is 0x0362.
            keys[c] = Key(Letter, static_cast<unsigned char>(c - 'A' + 'a'));
        } else if (c < 0x80) {
            keys[c] = Key(Punctuation, byte);
        } else {
            keys[c] = Key(NonAscii, byte);
        }
    }
    return keys;
}

constexpr std::array<std::uint16_t, 256> OrderKeys = MakeOrderKeys();

} // namespace

bool ListsBefore(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto keyA = OrderKeys[static_cast<unsigned char>(a[i])];
        const auto keyB = OrderKeys[static_cast<unsigned char>(b[i])];
        if (keyA != keyB) {
            return keyA < keyB;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    // Reached only when the texts have equal length and differ at most in case. Comparing bytes
    // puts "README" before "readme", so only identical texts count as equal.
    return a < b;
}

namespace {

// The name column is 13 wide after a directory's backslash; a file's name
// takes 12 and a blank, so that a long name never runs into its size.
constexpr std::size_t DirectoryNameWidth = 13;
constexpr std::size_t FileNameWidth = 12;

// Skips UTF-8 continuation bytes (10xxxxxx), so that "é", two bytes long, is padded as one
// character.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// A text already at or over width is returned whole, never cut; the columns after it shift right.
std::string Padded(std::string text, std::size_t width) {
    const std::size_t length = CharacterCount(text);
    if (length < width) {
        text.append(width - length, ' ');
    }
    return text;
}

std::string DateText(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[40];
    // tm_year counts from 1900 and is negative before it; adding 100 keeps the result within 0 to
    // 99. 2024 gives 124, then 24; 1895 gives -5, then 95.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday,
                  (local.tm_year % 100 + 100) % 100);
    return text;
}

std::string DirectoryText(std::string_view name) {
    return "\\" + Padded(DisplayName(name), DirectoryNameWidth) + " <DIR>";
}

} // namespace

TListLine DirectoryLine(const TFileInfo& entry) {
    return {DirectoryText(entry.Name) + " " + DateText(entry.ModificationTime), entry.Name, 0,
            true};
}

TListLine FileLine(const TFileInfo& entry) {
    char size[24];
    std::snprintf(size, sizeof size, "%7" PRIu64, entry.Size);
    return {Padded(DisplayName(entry.Name), FileNameWidth) + " " + size + " " +
                DateText(entry.ModificationTime),
            entry.Name, entry.Size, false};
}

TListLine ParentLine(std::optional<std::time_t> modified) {
    std::string text = DirectoryText(ParentName);
    if (modified) {
        text += " " + DateText(*modified);
    }
    return {std::move(text), ParentName, 0, true};
}

TListLine CloseArchiveLine() {
    return {"\\.. (CLOSE ZIP FILE)", ParentName, 0, true};
}

void TListLines::Append(std::string_view text, std::string_view name, std::uint64_t size,
                        bool isDirectory) {
    TRecord record;
    record.Size = size;
    // Must be read before Bytes grows, as it is the offset at which this text will begin.
    record.Start = Bytes.size();
    record.TextLength = static_cast<std::uint32_t>(text.size()) & 0x7FFFFFFF;
    record.IsDirectory = isDirectory ? 1 : 0;
    Bytes += text;
    if (name != text) {
        record.NameLength = static_cast<std::uint32_t>(name.size());
        Bytes += name;
    }
    Records.push_back(record);
}

std::string_view TListLines::TextOf(const TRecord& record) const {
    return {Bytes.data() + record.Start, record.TextLength};
}

std::string_view TListLines::Text(int row) const {
    return TextOf(Record(row));
}

std::string_view TListLines::Name(int row) const {
    const TRecord& record = Record(row);
    if (record.NameLength == NameIsText) {
        return TextOf(record);
    }
    // A separate name begins right after its text: for a close line appended first, the text takes
    // bytes 0 to 19 and ".." starts at byte 20.
    return {Bytes.data() + record.Start + record.TextLength, record.NameLength};
}

TListLine TListLines::Line(int row) const {
    return {std::string(Text(row)), std::string(Name(row)), Size(row), IsDirectory(row)};
}

int TListLines::Find(std::string_view name) const {
    for (int row = 0; row < Count(); ++row) {
        if (Name(row) == name) {
            return row;
        }
    }
    return -1;
}

void TListLines::Sort() {
    // Only the records move; Bytes stays in the order of appending, and each Start remains right.
    // Lines with identical texts may end up in either order.
    std::sort(Records.begin(), Records.end(), [this](const TRecord& a, const TRecord& b) {
        return ListsBefore(TextOf(a), TextOf(b));
    });
}

void TListLines::ShrinkToFit() {
    Bytes.shrink_to_fit();
    Records.shrink_to_fit();
}

namespace {

// The neighbour of before's row caret that after still holds: the first
// below it, else the nearest above; -1 when none is left. A whole folder may
// have gone from around the caret, so after's names are looked up in a
// table rather than one search each.
int NearestLeft(const TListLines& before, int caret, const TListLines& after) {
    std::unordered_map<std::string_view, int> rows;
    rows.reserve(static_cast<std::size_t>(after.Count()));
    // Runs from the last row up so that the first of several equal names is stored last and wins,
    // as in Find.
    for (int row = after.Count() - 1; row >= 0; --row) {
        rows[after.Name(row)] = row;
    }
    const auto rowOf = [&](int old) {
        const auto found = rows.find(before.Name(old));
        return found == rows.end() ? -1 : found->second;
    };
    // With a, b, c, d before, the caret on b, and only a and d left, c is not found and d gives
    // row 1.
    for (int old = caret + 1; old < before.Count(); ++old) {
        if (const int row = rowOf(old); row >= 0) {
            return row;
        }
    }
    for (int old = caret - 1; old >= 0; --old) {
        if (const int row = rowOf(old); row >= 0) {
            return row;
        }
    }
    return -1;
}

} // namespace

int CaretRowAfter(const TListLines& before, int caret, const TListLines& after,
                  const TCaretPlace& place) {
    if (after.Count() == 0) {
        return -1;
    }
    if (!place.Name.empty()) {
        if (const int row = after.Find(place.Name); row >= 0) {
            return row;
        }
    }
    if (place.Stay && caret >= 0 && caret < before.Count()) {
        if (const int row = after.Find(before.Name(caret)); row >= 0) {
            return row;
        }
        if (const int row = NearestLeft(before, caret, after); row >= 0) {
            return row;
        }
    }
    return 0;
}

} // namespace kestra
