/*
 * Runs the dialogs that ask for a new archive's name and for the kind to convert to, and turns
 * their fields into a file name or an archiver id. The dialogs work on the fields of
 * context.Choices through pointers in a TOptionGroup, so the extension and the flags are still
 * there at the next call. Both questions answer with nullopt on cancel.
 */
#include "operations/archivechoices.h"

#include <algorithm>
#include <cctype>

namespace kestra {

namespace {

constexpr std::string_view NewArchiveCaption = "New Compression File";
constexpr std::size_t FileNameBytes = 255;

// The dialog lists the kinds by their names, in capitals.
std::string FileExtension(const std::string& chosen) {
    // The comparison is exact: "ZIP" from the list becomes "zip", while a typed "Zip" matches no
    // kind and stays as it is.
    const bool listed = std::ranges::any_of(
        NewArchiveKinds(), [&chosen](TArchiverId id) { return KindOf(id).Name == chosen; });
    return listed ? SmallLetters(chosen) : chosen;
}

// Why fileName cannot name the new archive in the target folder; empty when
// it can.
std::string RefusalOf(const std::string& name, const std::string& fileName) {
    // fileName holds at least the dot, so a missing name shows only in name itself.
    if (name.empty()) {
        return "Type a name for the new archive.";
    }
    if (fileName.find('/') != std::string::npos) {
        return "The name of an archive cannot hold \"/\".";
    }
    // size() counts bytes, not letters. The dot and extension count too: 251 bytes of name, the
    // dot and 3 of extension make 255, which still passes.
    if (fileName.size() > FileNameBytes) {
        return "The name is too long: a file name takes at most " + std::to_string(FileNameBytes) +
               " bytes.";
    }
    return {};
}

} // namespace

std::string SmallLetters(std::string text) {
    // The unsigned char matters: std::tolower is undefined for a negative value, which a plain
    // char can hold for bytes above 127.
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

TConvertFlags DefaultConvertFlags() {
    TConvertFlags flags{};
    const auto kinds = ConvertKinds();
    // A flag belongs to the kind at the same index in ConvertKinds(), so ZIP's flag is found by
    // ZIP's place there.
    flags.at(static_cast<std::size_t>(std::ranges::find(kinds, TArchiverId::Zip) - kinds.begin())) =
        true;
    return flags;
}

std::optional<TArchiverId> AskConvertTarget(const TOperationContext& context) {
    TOptionGroup group{TDialogId::Convert, {}};
    for (bool& flag : context.Choices.ConvertTo) {
        group.Items.emplace_back(&flag);
    }
    if (!context.Ui.OptionDialog(group)) {
        return std::nullopt;
    }
    const TArchiverId target = ConvertTarget(context.Choices.ConvertTo);
    return target != TArchiverId::None ? std::optional(target) : std::nullopt;
}

TArchiverId ConvertTarget(const TConvertFlags& convertTo) {
    for (std::size_t i = 0; i < convertTo.size(); ++i) {
        if (convertTo[i]) {
            return ConvertKinds()[i];
        }
    }
    return TArchiverId::None;
}

} // namespace kestra
