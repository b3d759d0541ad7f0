#include "drivers/compressionobject.h"

#include "platform/files.h"
#include "platform/profile.h"
#include "shell/commandfile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace kestra {

namespace {

constexpr std::size_t PasswordLength = 59;

// What an archiver reads as "every file" when no selection is given: the
// DOS *.* would miss every Linux name without a dot.
constexpr std::string_view EveryFile = "*";

struct TIncludeList {
    std::string Text;
    std::vector<std::string> Unlistable;
};

// One exact name per line; a line feed inside a name would split it into two
// entries, so such a name cannot be listed at all.
TIncludeList ComposeIncludeList(const TSelection& selection) {
    TIncludeList list;
    for (const TListLine& line : selection) {
        if (line.Name.find('\n') != std::string::npos) {
            list.Unlistable.push_back(line.Name);
            continue;
        }
        list.Text += line.Name;
        list.Text += line.IsDirectory ? "/*\n" : "\n";
    }
    return list;
}

std::string UnlistableMessage(const std::vector<std::string>& names) {
    std::string text = "The name \"" + DisplayName(names.front()) +
                       "\" holds a line feed and cannot be listed; it is left out.";
    if (names.size() > 1) {
        text += "\n" + std::to_string(names.size() - 1) + " more such names are left out as well.";
    }
    return text;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The list lives in the private folder; a symbolic link planted there is
// refused rather than followed.
bool WriteListFile(const std::string& listFile, std::string_view text) {
    const int fd =
        ::open(listFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, text);
    return ::close(fd) == 0 && written;
}

} // namespace

TCompressionObject::TCompressionObject(TDriverHost& host) : Host(host) {}

void TCompressionObject::OptionsDialog(int commandId) {
    InvertToggle(commandId);
}

void TCompressionObject::CompressCommand(const std::string&, const std::string&, bool) {}

void TCompressionObject::UncompressCommand(const std::string&, const std::string&, bool) {}

void TCompressionObject::ViewFilesCommand(const std::string&, const std::string&, bool) {}

void TCompressionObject::ListCommand(const std::string&) {}

void TCompressionObject::ExtractAllCommand(const std::string&) {}

void TCompressionObject::FixCommand(const std::string&) {}

void TCompressionObject::TestCommand(const std::string&) {}

void TCompressionObject::CommentCommand(const std::string&) {}

void TCompressionObject::SelfExtractCommand(const std::string&) {}

void TCompressionObject::DeleteCommand(const std::string&, const std::string&) {}

int TCompressionObject::ReadDirectory(const std::string&, TArchiveDirectory&) {
    return 0;
}

bool TCompressionObject::WriteIncludeList(const std::string& listFile,
                                          const TSelection* selection) {
    if (selection == nullptr) {
        return WriteListFile(listFile, EveryFile);
    }
    const TIncludeList list = ComposeIncludeList(*selection);
    if (!list.Unlistable.empty()) {
        Host.Ui.MessageBox(UnlistableMessage(list.Unlistable), "Include List", TIcon::Exclamation,
                           TButtons::Ok);
    }
    return WriteListFile(listFile, list.Text);
}

void TCompressionObject::UpdateMenuChecks() {
    for (const TToggle& toggle : Toggles()) {
        Host.Menu.CheckMenuItem(toggle.CommandId, *toggle.Flag);
    }
}

void TCompressionObject::SaveSettings(const std::string&) {}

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

bool TCompressionObject::RunOptionDialog(TOptionGroup& group) {
    return Host.Ui.OptionDialog(group);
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

std::string TCompressionObject::ReadSetting(const char* section, const char* key,
                                            const char* defaultValue,
                                            std::size_t bufferSize) const {
    return GetPrivateProfileString(section, key, defaultValue, bufferSize, Host.SettingsFile);
}

void TCompressionObject::WriteSetting(const char* section, const char* key,
                                      const std::string& value,
                                      const std::string& settingsFile) const {
    WritePrivateProfileString(section, key, value, settingsFile);
}

bool BreaksLine(std::string_view text) {
    return text.find_first_of(std::string_view("\n\x1a", 2)) != std::string_view::npos;
}

bool TCompressionObject::AppendLine(std::string_view text) {
    std::string_view body = text;
    if (body.ends_with('\n')) {
        body.remove_suffix(1);
    }
    if (BreaksLine(body)) {
        Host.Ui.MessageBox("A name in this command holds a line break, so the command cannot be "
                           "run and is left out:\n" +
                               DisplayName(body),
                           "Command Line", TIcon::Exclamation, TButtons::Ok);
        return false;
    }
    return AppendCommand(text);
}

} // namespace kestra
