#include "browser/listlines.h"

#include <cinttypes>
#include <cstdio>

namespace kestra {

namespace {

// The name column is 13 wide after a directory's backslash; a file's name
// takes 12 and a blank, so that a long name never runs into its size.
constexpr std::size_t DirectoryNameWidth = 13;
constexpr std::size_t FileNameWidth = 12;

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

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

TListLine MemberLine(const TArchiveMember& member) {
    return {member.ShownName, member.Name, member.Size, false};
}

} // namespace kestra
