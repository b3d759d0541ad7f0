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
    int MessageBox(std::string_view text, std::string_view caption, TIcon, TButtons buttons,
                   TDefaultButton) override {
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
                                           std::size_t, bool, TPreselect) override {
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

// Writes a line per member to out, a block at a time: the whole listing of
// a million members would cost as much memory again as the members.
bool WriteListing(const TArchiveMembers& members, std::FILE* out) {
    constexpr std::size_t BlockSize = 64 * 1024;
    std::string block;
    block.reserve(BlockSize * 2);
    const auto flush = [&] {
        const bool written = std::fwrite(block.data(), 1, block.size(), out) == block.size();
        block.clear();
        return written;
    };
    for (const TArchiveMember& member : members) {
        char size[24];
        const auto end = std::to_chars(std::begin(size), std::end(size), member.Size).ptr;
        block += member.ShownName;
        block += '\t';
        block.append(size, end);
        block += '\n';
        if (block.size() >= BlockSize && !flush()) {
            return false;
        }
    }
    return flush() && std::fflush(out) == 0;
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
    if (!WriteListing(directory.Members, stdout)) {
        std::fprintf(stderr, "kestra: cannot write the listing: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace kestra
