/*
 * Turns list files, standard input and command-line names into entries, and lists the folders that
 * such entries may name. Text from a file or from standard input is split into lines by
 * ReadListText(), and every line or name goes through ClassifyEntry(), so all sources follow the
 * same rules. Nothing here checks that a named file exists.
 */
#include "tools/common/listfile.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace kestra {

namespace {

constexpr std::string_view EveryFile = "*";
constexpr std::string_view FolderSuffix = "/*";

} // namespace

TListEntry ClassifyEntry(std::string_view line) {
    if (line == EveryFile) {
        return {TEntryKind::Everything, {}};
    }
    if (line.size() > FolderSuffix.size() && line.ends_with(FolderSuffix)) {
        line.remove_suffix(FolderSuffix.size());
        return {TEntryKind::FolderContents, std::string(line)};
    }
    return {TEntryKind::Name, std::string(line)};
}

std::vector<TListEntry> ReadListText(std::string_view text) {
    std::vector<TListEntry> entries;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (end > 0) {
            entries.push_back(ClassifyEntry(text.substr(0, end)));
        }
        // Clamped, since a last line without a line feed has end + 1 past the end: for "b", end is
        // 1 and only one byte can go.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return entries;
}

std::optional<std::vector<TListEntry>> ReadListFile(const std::string& path) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        return std::nullopt;
    }
    return ReadListText(*text);
}

std::optional<std::vector<TListEntry>> ReadListFromInput() {
    // Reading from a terminal would wait for the user to type.
    if (::isatty(STDIN_FILENO)) {
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return ReadListText(text);
}

std::optional<std::vector<TListEntry>> GatherEntries(const TTool& tool,
                                                     const std::vector<std::string>& listFiles,
                                                     const std::vector<std::string>& names) {
    std::vector<TListEntry> entries;
    for (const std::string& listFile : listFiles) {
        std::optional<std::vector<TListEntry>> listed = ReadListFile(listFile);
        if (!listed) {
            tool.Say("cannot read the list file " + DisplayName(listFile) + ".");
            // One unreadable list fails the whole call, so the caller cannot act on part of the
            // names.
            return std::nullopt;
        }
        entries.insert(entries.end(), listed->begin(), listed->end());
    }
    for (const std::string& name : names) {
        entries.push_back(ClassifyEntry(name));
    }
    return entries;
}

std::optional<std::vector<TFolderEntry>> FolderContents(const std::string& folder) {
    std::vector<TFileInfo> infos;
    // "." serves only to open the folder; the paths below are built from the empty name and so
    // carry no "./".
    if (!ReadFolder(folder.empty() ? "." : folder, infos)) {
        return std::nullopt;
    }
    std::sort(infos.begin(), infos.end(),
              [](const TFileInfo& a, const TFileInfo& b) { return a.Name < b.Name; });
    std::vector<TFolderEntry> entries;
    entries.reserve(infos.size());
    for (const TFileInfo& info : infos) {
        entries.push_back(
            {folder.empty() ? info.Name : folder + "/" + info.Name, info.IsDirectory});
    }
    return entries;
}

} // namespace kestra
