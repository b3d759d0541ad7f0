#include "drivers/compressionobject.h"

#include "platform/files.h"
#include "platform/profile.h"
#include "shell/commandfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace kestra {

namespace {

constexpr std::size_t PasswordLength = 59;

// What an archiver reads as "every file" when no selection is given: the
// DOS *.* would miss every Linux name without a dot.
constexpr std::string_view EveryFile = "*";

struct TUnlistable {
    std::string Name;
    std::string Reason;
};

struct TIncludeList {
    std::string Text;
    std::vector<TUnlistable> Unlistable;
};

// Each name the archiver can take as exactly itself on a line of its own;
// the others left out with the reason reasonOf gives.
template <typename TReasonOf>
TIncludeList ComposeIncludeList(const TSelection& selection, const TReasonOf& reasonOf) {
    TIncludeList list;
    for (const TListLine& line : selection) {
        if (std::string reason = reasonOf(line); !reason.empty()) {
            list.Unlistable.push_back({line.Name, std::move(reason)});
            continue;
        }
        list.Text += line.Name;
        list.Text += line.IsDirectory ? "/*\n" : "\n";
    }
    return list;
}

// An archiver reads a list's line in the folder it works in: "..", a full
// path or an empty one would take what lies around that folder, or the
// folder itself (a list of the work folder's parent, moved into an
// archive, would empty it).
bool NamesAnEntryWithin(std::string_view name) {
    if (name.empty() || name.starts_with('/')) {
        return false;
    }
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Every name left out, each on a line of its own: the user must know which.
std::string UnlistableMessage(const std::vector<TUnlistable>& names) {
    std::string text;
    for (const TUnlistable& name : names) {
        text +=
            (text.empty() ? "" : "\n") + ("The name \"" + DisplayName(name.Name) + "\" " +
                                          name.Reason + " and cannot be listed; it is left out.");
    }
    return text;
}

// The list lives in the private folder; a symbolic link planted there is
// refused rather than followed. 0 when written, else the system's error.
int WriteListFile(const std::string& listFile, std::string_view text) {
    const int fd =
        ::open(listFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno;
    }
    // A write that stops short without an error is a full disk.
    errno = 0;
    const int writeError = WriteAll(fd, text) ? 0 : (errno != 0 ? errno : ENOSPC);
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    return writeError != 0 ? writeError : closeError;
}

TSlotResult Done() {
    return {.Written = true, .Reason = {}};
}

TSlotResult NotWritten(std::string reason) {
    return {.Written = false, .Reason = std::move(reason)};
}

// What the user reads when a file of the operation could not be written.
TSlotResult FileNotWritten(std::string_view what, const std::string& file, int error) {
    return NotWritten(std::string(what) + " \"" + DisplayName(file) +
                      "\" cannot be written: " + std::strerror(error) + ".");
}

TSlotResult WrittenList(const std::string& listFile, std::string_view text) {
    const int error = WriteListFile(listFile, text);
    return error == 0 ? Done() : FileNotWritten("The include list", listFile, error);
}

} // namespace

TCompressionObject::TCompressionObject(TDriverHost& host, TDefaultPrograms defaultPrograms)
    : Host(host), DefaultPrograms(defaultPrograms) {}

void TCompressionObject::OptionsDialog(int commandId) {
    if (InvertToggle(commandId)) {
        return;
    }
    if (std::optional<TOptionGroup> group = OptionGroup(commandId)) {
        Host.Ui.OptionDialog(*group);
    }
}

std::optional<TOptionGroup> TCompressionObject::OptionGroup(int) {
    return std::nullopt;
}

std::vector<TTransferItem> TCompressionObject::Items(std::span<bool> run) {
    std::vector<TTransferItem> items;
    for (bool& flag : run) {
        items.emplace_back(&flag);
    }
    return items;
}

TSlotResult TCompressionObject::CompressCommand(const std::string&, const std::string&, bool) {
    return {};
}

TSlotResult TCompressionObject::UncompressCommand(const std::string&, const std::string&, bool) {
    return {};
}

TSlotResult TCompressionObject::ViewFilesCommand(const std::string&, const std::string&, bool) {
    return {};
}

TSlotResult TCompressionObject::ListCommand(const std::string&) {
    return {};
}

TSlotResult TCompressionObject::ExtractAllCommand(const std::string&) {
    return {};
}

TSlotResult TCompressionObject::FixCommand(const std::string&) {
    return {};
}

TSlotResult TCompressionObject::TestCommand(const std::string&) {
    return {};
}

TSlotResult TCompressionObject::CommentCommand(const std::string&) {
    return {};
}

TSlotResult TCompressionObject::SelfExtractCommand(const std::string&) {
    return {};
}

TSlotResult TCompressionObject::DeleteCommand(const std::string&, const std::string&) {
    return {};
}

// One exact name per line; "*" alone is every file and "NAME/*" every file
// of a folder, so a file's name spelled so would be read as more than
// itself.
std::string TCompressionObject::UnlistableReason(std::string_view name, bool isFolder) const {
    if (name.find('\n') != std::string_view::npos) {
        return "holds a line feed";
    }
    if (!NamesAnEntryWithin(name)) {
        return "does not name an entry inside its folder";
    }
    if (!isFolder && (name == EveryFile || name.ends_with("/*"))) {
        return "would be read as every file";
    }
    return {};
}

TSlotResult TCompressionObject::WriteIncludeList(const std::string& listFile,
                                                 const TSelection* selection) {
    if (selection == nullptr) {
        return WrittenList(listFile, EveryFile);
    }
    const TIncludeList list = ComposeIncludeList(*selection, [this](const TListLine& line) {
        return UnlistableReason(line.Name, line.IsDirectory);
    });
    if (!list.Unlistable.empty()) {
        Host.Ui.MessageBox(UnlistableMessage(list.Unlistable), "Include List", TIcon::Exclamation,
                           TButtons::Ok);
    }
    return WrittenList(listFile, list.Text);
}

void TCompressionObject::UpdateMenuChecks() {
    for (const TToggle& toggle : Toggles()) {
        Host.Menu.CheckMenuItem(toggle.CommandId, *toggle.Flag);
    }
}

// The program names follow the options; Path Setup writes them, when the
// user changes them, under its own spelling of their keys.
TSettingsDeclaration TCompressionObject::DeclaredSettings() {
    TSettingsDeclaration settings = Settings();
    const auto addProgram = [&settings](const char* key, const char* defaultName,
                                        std::string& name) {
        if (defaultName != nullptr) {
            settings.Values.push_back(
                {key, WrittenByPathSetup, defaultName, TTextField{&name, ProgramNameLength}});
        }
    };
    addProgram("CompName", DefaultPrograms.Comp, CompName);
    addProgram("UncompName", DefaultPrograms.Uncomp, UncompName);
    addProgram("FixName", DefaultPrograms.Fix, FixName);
    addProgram("SelfExtractName", DefaultPrograms.SelfExtract, SelfExtractName);
    return settings;
}

void TCompressionObject::SaveSettings(TProfileEdit& settings) {
    kestra::SaveSettings(DeclaredSettings(), settings);
}

void TCompressionObject::ReadSettings() {
    kestra::ReadSettings(DeclaredSettings(), Host.SettingsFile);
}

bool TCompressionObject::InvertToggle(int commandId) {
    const auto toggles = Toggles();
    const auto toggle = std::find_if(toggles.begin(), toggles.end(), [commandId](const TToggle& t) {
        return t.CommandId == commandId;
    });
    if (toggle == toggles.end()) {
        return false;
    }
    *toggle->Flag = !*toggle->Flag;
    UpdateMenuChecks();
    return true;
}

std::optional<std::string> TCompressionObject::AskPassword() {
    auto text = Host.Ui.InputDialog("Password Protection", "Enter password:", "", PasswordLength,
                                    /*isSecret=*/true);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return text;
}

std::string TCompressionObject::PasswordSwitch(std::string_view switchText) {
    auto password = AskPassword();
    if (!password) {
        return {};
    }
    return std::string(switchText) + PasswordReference(std::move(*password));
}

bool BreaksLine(std::string_view text) {
    return text.find_first_of(std::string_view("\n\x1a", 2)) != std::string_view::npos;
}

TSlotResult TCompressionObject::AppendLine(std::string_view text) {
    std::string_view body = text;
    if (body.ends_with('\n')) {
        body.remove_suffix(1);
    }
    if (BreaksLine(body)) {
        return NotWritten("A name in this command holds a line break, so the command cannot be "
                          "run and is left out:\n" +
                          DisplayName(body));
    }
    errno = 0;
    if (!AppendCommand(text)) {
        return FileNotWritten("The command file", CommandFileName(), errno != 0 ? errno : ENOSPC);
    }
    return Done();
}

} // namespace kestra
