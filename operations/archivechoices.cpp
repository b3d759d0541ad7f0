#include "operations/archivechoices.h"

#include <algorithm>
#include <cctype>

namespace kestra {

namespace {

constexpr std::string_view NewArchiveCaption = "New Compression File";
constexpr std::size_t FileNameBytes = 255;

// The archiver ids of the kinds, in the order of the flags.
constexpr std::array<int, 5> ConvertArchiverIds = {5, 2, 4, 1, 3};

// The kinds the dialog lists, in capitals as it shows them.
constexpr std::array<std::string_view, 5> ListedExtensions = {"ZIP", "LZH", "ZOO", "PAK", "ARJ"};

std::string FileExtension(const std::string& chosen) {
    const bool listed = std::find(ListedExtensions.begin(), ListedExtensions.end(), chosen) !=
                        ListedExtensions.end();
    return listed ? SmallLetters(chosen) : chosen;
}

// Why fileName cannot name the new archive in the target folder; empty when
// it can.
std::string RefusalOf(const std::string& name, const std::string& fileName) {
    if (name.empty()) {
        return "Type a name for the new archive.";
    }
    if (fileName.find('/') != std::string::npos) {
        return "The name of an archive cannot hold \"/\".";
    }
    if (fileName.size() > FileNameBytes) {
        return "The name is too long: a file name takes at most " + std::to_string(FileNameBytes) +
               " bytes.";
    }
    return {};
}

} // namespace

std::string SmallLetters(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::string> AskNewArchiveName(const TOperationContext& context) {
    TArchiveChoices& choices = context.Choices;
    // Each command starts with an empty name; a name refused stays in the
    // field so that the user can correct it.
    choices.NewArchiveName.Text.clear();
    for (;;) {
        TOptionGroup group{TDialogId::NewArchive,
                           {&choices.NewArchiveName, &choices.NewArchiveExt}};
        if (!context.Ui.OptionDialog(group)) {
            return std::nullopt;
        }
        const std::string& name = choices.NewArchiveName.Text;
        const std::string fileName = name + "." + FileExtension(choices.NewArchiveExt.Text);
        const std::string refusal = RefusalOf(name, fileName);
        if (refusal.empty()) {
            return fileName;
        }
        context.Ui.MessageBox(refusal, NewArchiveCaption, TIcon::Exclamation, TButtons::Ok);
    }
}

std::optional<int> AskConvertTarget(const TOperationContext& context) {
    TOptionGroup group{TDialogId::Convert, {}};
    for (bool& flag : context.Choices.ConvertTo) {
        group.Items.emplace_back(&flag);
    }
    if (!context.Ui.OptionDialog(group)) {
        return std::nullopt;
    }
    return ConvertTarget(context.Choices.ConvertTo);
}

int ConvertTarget(const TConvertFlags& convertTo) {
    for (std::size_t i = 0; i < convertTo.size(); ++i) {
        if (convertTo[i]) {
            return ConvertArchiverIds[i];
        }
    }
    return 0;
}

} // namespace kestra
