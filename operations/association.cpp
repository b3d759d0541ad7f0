/*
 * Finds the command that opens a file, using the freedesktop association files and desktop
 * entries. AssociatedCommand loads the lists and caches once, then tries the file's MIME types in
 * turn; ApplicationFor looks a type up in them, and LaunchCommand makes an argument vector from a
 * desktop entry's id. A missing file, key or program is no error: it comes back as nullopt or an
 * empty value, and the search moves on to the next candidate. The first application that can be
 * launched wins, so the order of folders, files and ids decides the result.
 */
#include "operations/association.h"

#include "platform/files.h"

#include <QMimeDatabase>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace kestra {

namespace {

// A freedesktop key file: groups of key=value lines.
using TKeyGroup = std::map<std::string, std::string, std::less<>>;
using TKeyFile = std::map<std::string, TKeyGroup, std::less<>>;

constexpr std::string_view OctetStream = "application/octet-stream";

std::string_view Trimmed(std::string_view text) {
    // The '\r' is cut as well, so in a file with CRLF line ends a group header still ends in ']'
    // and values carry no stray character.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

TKeyFile ParseKeyFile(std::string_view content) {
    TKeyFile file;
    TKeyGroup* group = nullptr;
    while (!content.empty()) {
        const std::size_t end = std::min(content.find('\n'), content.size());
        const std::string_view line = Trimmed(content.substr(0, end));
        content.remove_prefix(std::min(end + 1, content.size()));
        if (line.starts_with('[') && line.ends_with(']')) {
            // The pointer stays good while more groups are added, since a std::map does not move
            // its elements. A header that comes twice continues the same group.
            group = &file[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines before the first header belong to no group and are dropped.
        if (group != nullptr && !line.starts_with('#') && equals != std::string_view::npos) {
            // The split is at the first '=', so "Exec=env A=1 foo" has the value "env A=1 foo".
            // emplace leaves a key that is already there alone: the first of two equal keys
            // counts.
            group->emplace(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
        }
    }
    return file;
}

std::optional<TKeyFile> ReadKeyFile(const std::string& path) {
    const auto content = ReadWholeFile(path);
    return content ? std::optional(ParseKeyFile(*content)) : std::nullopt;
}

// The result points into file, which must outlive it. A missing group or key reads the same as an
// empty value.
std::string_view Value(const TKeyFile& file, std::string_view group, std::string_view key) {
    const auto foundGroup = file.find(group);
    if (foundGroup == file.end()) {
        return {};
    }
    const auto found = foundGroup->second.find(key);
    return found == foundGroup->second.end() ? std::string_view{} : found->second;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(separator), text.size());
        // Empty parts are skipped, so "a;;b;" gives "a" and "b"; lists of ids often end in a
        // separator.
        if (end > 0) {
            parts.emplace_back(text.substr(0, end));
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return parts;
}

std::string Environment(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

// Both lists run from the most important folder to the least, and the searches below rely on that
// order.
struct TXdgFolders {
    std::vector<std::string> Config;
    std::vector<std::string> Data;
};

TXdgFolders XdgFolders() {
    const std::string home = HomeDirectory();
    // The user's own folders go in first, so that they outrank the system's.
    TXdgFolders folders{{Environment("XDG_CONFIG_HOME", home + "/.config")},
                        {Environment("XDG_DATA_HOME", home + "/.local/share")}};
    for (auto& folder : Split(Environment("XDG_CONFIG_DIRS", "/etc/xdg"), ':')) {
        folders.Config.push_back(std::move(folder));
    }
    for (auto& folder : Split(Environment("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':')) {
        folders.Data.push_back(std::move(folder));
    }
    return folders;
}

// The association files, most important first: in each configuration
// folder, then in each data folder's applications, the current desktops'
// own lists before the common one.
std::vector<TKeyFile> MimeAppsLists(const TXdgFolders& folders) {
    std::vector<std::string> names;
    // With "ubuntu:GNOME" the names are "ubuntu-mimeapps.list", "gnome-mimeapps.list" and then
    // "mimeapps.list".
    for (const auto& desktop : Split(Environment("XDG_CURRENT_DESKTOP", ""), ':')) {
        QString lower = QString::fromStdString(desktop).toLower();
        names.push_back(lower.toStdString() + "-mimeapps.list");
    }
    names.emplace_back("mimeapps.list");
    std::vector<std::string> places = folders.Config;
    for (const auto& data : folders.Data) {
        places.push_back(data + "/applications");
    }
    std::vector<TKeyFile> lists;
    // The folder is the outer loop: the common list of an earlier folder comes before a desktop's
    // own list in a later one. Files that cannot be read are left out.
    for (const auto& place : places) {
        for (const auto& name : names) {
            if (auto list = ReadKeyFile(place + "/" + name)) {
                lists.push_back(std::move(*list));
            }
        }
    }
    return lists;
}

std::vector<TKeyFile> MimeCaches(const TXdgFolders& folders) {
    std::vector<TKeyFile> caches;
    for (const auto& data : folders.Data) {
        if (auto cache = ReadKeyFile(data + "/applications/mimeinfo.cache")) {
            caches.push_back(std::move(*cache));
        }
    }
    return caches;
}

// A string value with its escapes \s \n \t \r \\ undone; any other
// backslash stays for the Exec quoting to read.
std::string Unescaped(std::string_view value) {
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        const std::string_view escapes = "sntr\\";
        const std::size_t escape = escapes.find(next);
        if (value[i] != '\\' || next == '\0' || escape == std::string_view::npos) {
            result += value[i];
            continue;
        }
        // The two strings run in parallel: 't' is at index 2 in escapes, and index 2 here is the
        // tab.
        result += " \n\t\r\\"[escape];
        // Steps over the escaped character, so that a doubled backslash followed by "n" gives a
        // backslash and an "n", not a line break.
        ++i;
    }
    return result;
}

// The path is kept beside the content because the field code %k expands to it.
struct TDesktopEntry {
    std::string Path;
    TKeyFile File;
};

// The desktop entry of id: applications/id in the first data folder that
// has it, or for a prefixed id such as kde-foo.desktop applications/kde/foo.desktop.
std::optional<TDesktopEntry> FindDesktopEntry(const std::string& id, const TXdgFolders& folders) {
    // Only the first dash is turned into a folder: "kde-foo-bar.desktop" is also looked for as
    // "kde/foo-bar.desktop".
    const std::size_t dash = id.find('-');
    for (const auto& data : folders.Data) {
        std::vector<std::string> candidates{data + "/applications/" + id};
        if (dash != std::string::npos) {
            candidates.push_back(data + "/applications/" + id.substr(0, dash) + "/" +
                                 id.substr(dash + 1));
        }
        for (auto& path : candidates) {
            // The search ends at the first file that can be read, so an entry in the user's data
            // folder hides one of the same id in the system's.
            if (auto file = ReadKeyFile(path)) {
                return TDesktopEntry{std::move(path), std::move(*file)};
            }
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>>
LaunchCommand(const std::string& id, const std::string& file, const TXdgFolders& folders) {
    const auto entry = FindDesktopEntry(id, folders);
    if (!entry) {
        return std::nullopt;
    }
    auto key = [&](std::string_view name) { return Value(entry->File, "Desktop Entry", name); };
    const std::string_view tryExec = key("TryExec");
    // A refusal here is final for the id: later data folders are not searched. An entry with
    // Hidden=true in the user's folder therefore switches off the system's entry too.
    if (key("Type") != "Application" || key("Hidden") == "true" || key("Terminal") == "true" ||
        (!tryExec.empty() && !FindProgram(Unescaped(tryExec)))) {
        return std::nullopt;
    }
    // There are two layers of escapes, and the key file's must be undone before the Exec quoting
    // is read: four backslashes inside quotes become two here, and ExecWords makes them one.
    auto argv = ExecArguments(Unescaped(key("Exec")), file, Unescaped(key("Name")), entry->Path);
    // front() is valid because ExecArguments gives nullopt rather than an empty vector.
    if (!argv || !FindProgram(argv->front())) {
        return std::nullopt;
    }
    return argv;
}

struct TAssociations {
    TXdgFolders Folders;
    std::vector<TKeyFile> Lists;
    std::vector<TKeyFile> Caches;
};

// Goes through ids, a list separated by ';', and returns the command of the first that is not in
// removed and can be launched.
std::optional<std::vector<std::string>> FirstLaunchable(std::string_view ids,
                                                        const std::vector<std::string>& removed,
                                                        const std::string& file,
                                                        const TXdgFolders& folders) {
    for (const auto& id : Split(ids, ';')) {
        if (std::find(removed.begin(), removed.end(), id) != removed.end()) {
            continue;
        }
        if (auto argv = LaunchCommand(id, file, folders)) {
            return argv;
        }
    }
    return std::nullopt;
}

// The defaults first, then the added associations, then whatever declares
// the type, each in the order of importance of the files.
std::optional<std::vector<std::string>>
ApplicationFor(const std::string& type, const std::string& file, const TAssociations& a) {
    for (const auto& list : a.Lists) {
        if (auto argv =
                FirstLaunchable(Value(list, "Default Applications", type), {}, file, a.Folders)) {
            return argv;
        }
    }
    // Must be complete before the two loops below, which both filter by it.
    std::vector<std::string> removed;
    for (const auto& list : a.Lists) {
        for (auto& id : Split(Value(list, "Removed Associations", type), ';')) {
            removed.push_back(std::move(id));
        }
    }
    for (const auto& list : a.Lists) {
        if (auto argv = FirstLaunchable(Value(list, "Added Associations", type), removed, file,
                                        a.Folders)) {
            return argv;
        }
    }
    for (const auto& cache : a.Caches) {
        if (auto argv =
                FirstLaunchable(Value(cache, "MIME Cache", type), removed, file, a.Folders)) {
            return argv;
        }
    }
    return std::nullopt;
}

// The file's own type, then those it derives from. Every type derives from
// application/octet-stream: an application for that opens anything, which
// is no association.
std::vector<std::string> TypesOf(const std::string& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    std::vector<std::string> types;
    // The type itself stands first, so a C source is tried as text/x-csrc before text/plain.
    QStringList names{type.name()};
    names += type.allAncestors();
    for (const QString& name : names) {
        if (name != QLatin1String(OctetStream.data(), OctetStream.size())) {
            types.push_back(name.toStdString());
        }
    }
    return types;
}

// One word with its field codes filled; none when it held nothing but codes
// that expand to nothing (%i and the deprecated ones).
std::optional<std::string> ExpandWord(std::string_view word, const std::string& file,
                                      const std::string& entryName, const std::string& entryPath,
                                      bool& usedFile) {
    std::string expanded;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // A '%' at the very end has no code after it and is kept as it stands.
        if (word[i] != '%' || i + 1 == word.size()) {
            expanded += word[i];
            continue;
        }
        // Moves on to the code letter, which is thereby used up: "%%f" gives the text "%f", not
        // the file.
        switch (word[++i]) {
        case 'f':
        case 'F':
        case 'u':
        case 'U':
            // The path goes into the word after the splitting, so blanks in it do not break it
            // into several arguments. The URL codes get the plain path as well.
            expanded += file;
            usedFile = true;
            break;
        case '%':
            expanded += '%';
            break;
        case 'c':
            expanded += entryName;
            break;
        case 'k':
            expanded += entryPath;
            break;
        default:
            break;
        }
    }
    // A word that was empty from the start, written as "" in Exec, is kept as an empty argument;
    // only one that became empty is dropped.
    if (expanded.empty() && !word.empty()) {
        return std::nullopt;
    }
    return expanded;
}

// The words of an Exec value: blanks separate them, and inside double
// quotes the characters " ` $ \ are escaped with a backslash.
std::optional<std::vector<std::string>> ExecWords(std::string_view exec) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word, which may be empty inside a word: a pair of quotes with nothing
    // between them still makes an argument.
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has no specified content, so it is emptied before the next
                // word is gathered.
                word.clear();
            }
            inWord = false;
            continue;
        }
        inWord = true;
        // A quote need not start a word: a"b c"d is the single word "ab cd".
        if (c != '"') {
            word += c;
            continue;
        }
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            const bool escaped =
                exec[i] == '\\' && i + 1 < exec.size() &&
                std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos;
            // An escaped character is taken without its backslash, so \$ gives "$"; a backslash
            // before other characters, as in \n, stays. Stepping over the character also keeps an
            // escaped quote from ending the loop.
            word += exec[escaped ? ++i : i];
        }
        // The closing quote was never found, and the whole value is refused. Otherwise i stands on
        // that quote and the outer loop steps past it.
        if (i == exec.size()) {
            return std::nullopt;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace

std::optional<std::vector<std::string>> ExecArguments(const std::string& exec,
                                                      const std::string& file,
                                                      const std::string& entryName,
                                                      const std::string& entryPath) {
    const auto words = ExecWords(exec);
    if (!words || words->empty()) {
        return std::nullopt;
    }
    std::vector<std::string> argv;
    // Shared by all the words: one file code anywhere is enough.
    bool usedFile = false;
    for (const auto& word : *words) {
        if (auto expanded = ExpandWord(word, file, entryName, entryPath, usedFile)) {
            argv.push_back(std::move(*expanded));
        }
    }
    if (argv.empty()) {
        return std::nullopt;
    }
    // A command without a file code gets the file as its last argument: "viewer --new" becomes
    // viewer, --new and the path.
    if (!usedFile) {
        argv.push_back(file);
    }
    return argv;
}

std::optional<std::vector<std::string>> AssociatedCommand(const std::string& path) {
    TAssociations associations;
    associations.Folders = XdgFolders();
    associations.Lists = MimeAppsLists(associations.Folders);
    associations.Caches = MimeCaches(associations.Folders);
    // The type is the outermost order: even a mere cache entry for the file's own type is taken
    // before a default for a type it derives from.
    for (const auto& type : TypesOf(path)) {
        if (auto argv = ApplicationFor(type, path, associations)) {
            return argv;
        }
    }
    return std::nullopt;
}

} // namespace kestra
