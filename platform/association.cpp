/*
 * Turns a file path into the argument vector of a program that can open it. AssociatedCommand
 * reads the association lists and caches afresh on each call, then tries the file's own MIME type
 * before its ancestors. For each type ApplicationFor goes through lists and caches, and
 * LaunchCommand turns a desktop entry id into arguments or rejects it. A rejected candidate only
 * moves the search on, so an empty result means that none could be launched.
 */
#include "platform/association.h"

#include "platform/execline.h"
#include "platform/files.h"
#include "platform/keyfile.h"

#include <QMimeDatabase>

#include <algorithm>
#include <cstdlib>

namespace kestra {

namespace {

constexpr std::string_view OctetStream = "application/octet-stream";

// A file that cannot be read counts as absent: the callers go on to the next path.
std::optional<TKeyFile> ReadKeyFile(const std::string& path) {
    const auto content = ReadWholeFile(path);
    return content ? std::optional(TKeyFile(*content)) : std::nullopt;
}

// A key's value, empty when the key is missing.
std::string Value(const TKeyFile& file, std::string_view group, std::string_view key) {
    return file.Value(group, key).value_or("");
}

// Empty parts are dropped, so "a;;b;" gives "a" and "b", and an empty text gives nothing.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(separator), text.size());
        if (end > 0) {
            parts.emplace_back(text.substr(0, end));
        }
        // Without a separator left, end is already the text's size; the bound keeps end + 1 from
        // running past it.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return parts;
}

// A variable that is set but empty counts as unset, as the XDG base directory rules ask.
std::string Environment(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

struct TXdgFolders {
    std::vector<std::string> Config;
    std::vector<std::string> Data;
};

// The user's own folder goes first in both vectors, and their order is the precedence in every
// later lookup. Only the _DIRS variables are split at colons; a _HOME value is taken whole.
TXdgFolders XdgFolders() {
    const std::string home = HomeDirectory();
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
    // With XDG_CURRENT_DESKTOP at "ubuntu:GNOME" the names are ubuntu-mimeapps.list,
    // gnome-mimeapps.list and mimeapps.list, in that order.
    std::vector<std::string> names;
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
    // Folders are the outer loop, so the user's common list outranks a desktop's own list in a
    // system folder.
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

struct TDesktopEntry {
    std::string Path;
    TKeyFile File;
};

// The desktop entry of id: applications/id in the first data folder that
// has it, or for a prefixed id such as kde-foo.desktop applications/kde/foo.desktop.
std::optional<TDesktopEntry> FindDesktopEntry(const std::string& id, const TXdgFolders& folders) {
    // Split at the first dash only: kde-foo-bar.desktop is also looked for as kde/foo-bar.desktop.
    const std::size_t dash = id.find('-');
    for (const auto& data : folders.Data) {
        std::vector<std::string> candidates{data + "/applications/" + id};
        if (dash != std::string::npos) {
            candidates.push_back(data + "/applications/" + id.substr(0, dash) + "/" +
                                 id.substr(dash + 1));
        }
        for (auto& path : candidates) {
            if (auto file = ReadKeyFile(path)) {
                return TDesktopEntry{std::move(path), std::move(*file)};
            }
        }
    }
    return std::nullopt;
}

// None when the entry is missing, is not meant to be started here, or names a program that is not
// found; the caller then tries its next id.
std::optional<std::vector<std::string>>
LaunchCommand(const std::string& id, const std::string& file, const TXdgFolders& folders) {
    const auto entry = FindDesktopEntry(id, folders);
    if (!entry) {
        return std::nullopt;
    }
    auto key = [&](std::string_view name) { return Value(entry->File, "Desktop Entry", name); };
    const std::string tryExec = key("TryExec");
    // The lookup stops at the first folder that has the id, so an entry marked Hidden in the
    // user's folder also masks a system entry of the same id. An absent TryExec is no obstacle.
    if (key("Type") != "Application" || key("Hidden") == "true" || key("Terminal") == "true" ||
        (!tryExec.empty() && !FindProgram(tryExec))) {
        return std::nullopt;
    }
    auto argv = ExecArguments(key("Exec"), file, key("Name"), entry->Path);
    // front() needs at least one word. A missing Exec key arrives as an empty string, for which
    // ExecArguments gives none, and the test of argv comes first.
    if (!argv || !FindProgram(argv->front())) {
        return std::nullopt;
    }
    return argv;
}

// Read once for each file to open and shared by all its types. Desktop entries are not held here;
// they are read through Folders as their ids come up.
struct TAssociations {
    TXdgFolders Folders;
    std::vector<TKeyFile> Lists;
    std::vector<TKeyFile> Caches;
};

// Takes a semicolon-separated list of ids in its own order; an id in removed is passed over before
// its entry is read.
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
    // Defaults are tried with an empty removed list, so a removal does not block an application
    // named as default.
    for (const auto& list : a.Lists) {
        if (auto argv =
                FirstLaunchable(Value(list, "Default Applications", type), {}, file, a.Folders)) {
            return argv;
        }
    }
    // Gathered from all lists before the next two passes, because both filter their ids by it.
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
    // Qt gives application/octet-stream for a file it cannot identify; the filter below then
    // leaves no types, and the search ends without an application.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    std::vector<std::string> types;
    QStringList names{type.name()};
    names += type.allAncestors();
    for (const QString& name : names) {
        if (name != QLatin1String(OctetStream.data(), OctetStream.size())) {
            types.push_back(name.toStdString());
        }
    }
    return types;
}

} // namespace

std::optional<std::vector<std::string>> ExecArguments(const std::string& exec,
                                                      const std::string& file,
                                                      const std::string& entryName,
                                                      const std::string& entryPath) {
    auto command = ExecCommand(exec, {file, entryName, entryPath});
    if (!command) {
        return std::nullopt;
    }
    // A value such as "viewer -n" has no place for the file, so the result is viewer, -n and the
    // file.
    if (!command->NamesFile) {
        command->Argv.push_back(file);
    }
    // A member of a local object is not moved implicitly on return; without the move the vector
    // would be copied.
    return std::move(command->Argv);
}

std::optional<std::vector<std::string>> AssociatedCommand(const std::string& path) {
    TAssociations associations;
    associations.Folders = XdgFolders();
    associations.Lists = MimeAppsLists(associations.Folders);
    associations.Caches = MimeCaches(associations.Folders);
    // One type is searched through all lists and caches before the next. For a C source, a default
    // for text/plain counts only when nothing startable is found for the C type itself.
    for (const auto& type : TypesOf(path)) {
        if (auto argv = ApplicationFor(type, path, associations)) {
            return argv;
        }
    }
    return std::nullopt;
}

} // namespace kestra
