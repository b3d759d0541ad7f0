#include "drivers/compressionobject.h"

#include "platform/files.h"
#include "platform/profile.h"

#include <algorithm>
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

struct TComposedList {
    std::string Text;
    std::vector<TUnlistable> Unlistable;
};

// Each name the archiver can take as exactly itself on a line of its own;
// the others left out with the reason reasonOf gives.
template <typename TReasonOf>
TComposedList ComposeIncludeList(const TSelection& selection, const TReasonOf& reasonOf) {
    TComposedList list;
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

TCommandPart TCompressionObject::CompressCommand(const TCommandScript&, const std::string&,
                                                 const TListRequest&, bool) {
    return {};
}

TCommandPart TCompressionObject::UncompressCommand(const TCommandScript&, const std::string&,
                                                   const std::optional<TListRequest>&) {
    return {};
}

TCommandPart TCompressionObject::ViewFilesCommand(const TCommandScript&, const std::string&,
                                                  const std::optional<TListRequest>&) {
    return {};
}

TCommandPart TCompressionObject::ListCommand(const TCommandScript&, const std::string&) {
    return {};
}

TCommandPart TCompressionObject::ExtractAllCommand(const TCommandScript&, const std::string&) {
    return {};
}

TCommandPart TCompressionObject::FixCommand(const TCommandScript&, const std::string&) {
    return {};
}

TCommandPart TCompressionObject::TestCommand(const TCommandScript&, const std::string&) {
    return {};
}

TCommandPart TCompressionObject::CommentCommand(const TCommandScript&, const std::string&) {
    return {};
}

TCommandPart TCompressionObject::SelfExtractCommand(const TCommandScript&, const std::string&) {
    return {};
}

TCommandPart TCompressionObject::DeleteCommand(const TCommandScript&, const std::string&,
                                               const TListRequest&) {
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

TListFile TCompressionObject::IncludeList(const TListRequest& list) {
    if (list.Selection == nullptr) {
        return {list.File, std::string(EveryFile)};
    }
    TComposedList composed = ComposeIncludeList(*list.Selection, [this](const TListLine& line) {
        return UnlistableReason(line.Name, line.IsDirectory);
    });
    if (!composed.Unlistable.empty()) {
        Host.Ui.MessageBox(UnlistableMessage(composed.Unlistable), "Include List",
                           TIcon::Exclamation, TButtons::Ok);
    }
    return {list.File, std::move(composed.Text)};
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

std::string TCompressionObject::PasswordSwitch(const TCommandScript& script, TCommandPart& part,
                                               std::string_view switchText) {
    auto password = AskPassword();
    if (!password) {
        return {};
    }
    // The reference first: it names the password that is not yet in part.
    std::string switchWord = std::string(switchText) + script.PasswordReference(part);
    part.Passwords.emplace_back(script.PasswordVariable(part), std::move(*password));
    return switchWord;
}

bool BreaksLine(std::string_view text) {
    return text.find_first_of(std::string_view("\n\x1a", 2)) != std::string_view::npos;
}

void TCompressionObject::AddLine(TCommandPart& part, std::string line) {
    std::string_view body = line;
    if (body.ends_with('\n')) {
        body.remove_suffix(1);
    }
    if (BreaksLine(body)) {
        part.Reason = "A name in this command holds a line break, so the command cannot be "
                      "run and is left out:\n" +
                      DisplayName(body);
        return;
    }
    part.Lines.push_back(std::move(line));
}

void TCompressionObject::AddList(TCommandPart& part, const std::optional<TListRequest>& list) {
    if (list && !part.Failed()) {
        part.List = IncludeList(*list);
    }
}

TCommandPart TCompressionObject::LinePart(std::string line) {
    TCommandPart part;
    AddLine(part, std::move(line));
    return part;
}

TCommandPart TCompressionObject::ListPart(const std::optional<TListRequest>& list) {
    TCommandPart part;
    AddList(part, list);
    return part;
}

std::string TCompressionObject::ListFileOf(const std::optional<TListRequest>& members) {
    return members ? members->File : std::string();
}

} // namespace kestra
