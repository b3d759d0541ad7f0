#include "app/listcommand.h"

#include "drivers/archivertable.h"
#include "platform/profile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace kestra {

namespace {

// Without a window nobody can answer: messages go to standard error and
// every question is declined.
class TConsoleUserInterface : public TUserInterface {
public:
    int MessageBox(std::string_view text, std::string_view caption, TIcon,
                   TButtons buttons) override {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        switch (buttons) {
        case TButtons::Ok:
            return IDOK;
        case TButtons::YesNo:
            return IDNO;
        default:
            return IDCANCEL;
        }
    }
    void Beep() override {}
    std::optional<std::string> InputDialog(std::string_view, std::string_view, std::string_view,
                                           std::size_t, bool) override {
        return std::nullopt;
    }
    bool OptionDialog(TOptionGroup&) override { return false; }
    void SetWaitCursor(bool) override {}
    void ShowHelp(std::string_view, int) override {}
    void BeginProgress(std::string_view, std::uint64_t, std::uint64_t) override {}
    bool ReportProgress(std::uint64_t, std::uint64_t, std::string_view) override { return false; }
    void EndProgress() override {}
};

class TNoMenuBar : public TMenuBar {
public:
    void CheckMenuItem(int, bool) override {}
    void EnableMenuItem(int, bool) override {}
};

std::string Listing(const std::vector<TArchiveMember>& members) {
    std::string text;
    text.reserve(members.size() * 32);
    for (const TArchiveMember& member : members) {
        char size[24];
        const auto end = std::to_chars(std::begin(size), std::end(size), member.Size).ptr;
        text += member.ShownName;
        text += '\t';
        text.append(size, end);
        text += '\n';
    }
    return text;
}

int ArchiveError() {
    std::fputs("Error in archive File\n", stderr);
    return 1;
}

} // namespace

int ListArchive(const std::string& archive) {
    TConsoleUserInterface ui;
    TNoMenuBar menu;
    TDriverHost host{ui, menu, DefaultSettingsFile()};
    const TArchiverTable table(host);
    TCompressionObject* object = table.ArchiverByName(archive);
    TArchiveDirectory directory;
    // An object that reads no archives answers 0 and leaves ArchiveId 0.
    if (object == nullptr || object->ReadDirectory(archive, directory) != 0 ||
        directory.ArchiveId == 0) {
        return ArchiveError();
    }
    const std::string text = Listing(directory.Members);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "kestra: cannot write the listing: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace kestra
