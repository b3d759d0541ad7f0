#pragma once

// The driver of ZOO: archives of kind ZOO. One program both packs and
// unpacks.
//
// ZOO's extract and view lines name their members on the line itself: with
// use-list set, UncompressCommand and ViewFilesCommand leave their line open
// and the WriteIncludeList that follows completes it in the command file.
// Its add and delete lines read the names from standard input instead, so a
// WriteIncludeList with no line open writes the list file that they name.
// When the list comes first, an extract or view line for that list is
// written whole with the names it holds.

#include "drivers/archiverpopup.h"
#include "drivers/compressionobject.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

class TZooObject : public TCompressionObject {
public:
    static constexpr const char* Section = "ZOO";

    // The options popup, top to bottom: what compresses, then what extracts,
    // then what views.
    static constexpr std::string_view PopupText = "ZOO &Options";
    static constexpr std::array<TPopupItem, 10> PopupItems{{
        popup::CompressionType,
        popup::MoveFiles,
        popup::StoreFilesOnly,
        popup::Line,
        popup::ExtractTo,
        popup::CreateSubdirectories,
        popup::OverwriteExisting,
        popup::ExtractNewerOnly,
        popup::Line,
        popup::ViewComments,
    }};

    explicit TZooObject(TDriverHost& host);

    TSlotResult CompressCommand(const std::string& archive, const std::string& listFile,
                                bool move) override;
    TSlotResult UncompressCommand(const std::string& archive, const std::string& listFile,
                                  bool useList) override;
    TSlotResult ViewFilesCommand(const std::string& archive, const std::string& listFile,
                                 bool useList) override;
    TSlotResult ListCommand(const std::string& archive) override;
    TSlotResult ExtractAllCommand(const std::string& archive) override;
    TSlotResult TestCommand(const std::string& archive) override;
    TSlotResult CommentCommand(const std::string& archive) override;
    TSlotResult DeleteCommand(const std::string& archive, const std::string& listFile) override;
    TSlotResult WriteIncludeList(const std::string& listFile, const TSelection* selection) override;

    // Positions within the runs of flags below.
    enum TCompType { AddFiles, FreshenFiles, UpdateFiles };
    enum TExtract { ToFiles, ToScreen, ToPrinter, Lpt1, Lpt2 };

    // Each run of flags is one option group: its order is the order of the
    // group's dialog and of its characters in the settings file.
    std::array<bool, 3> CompType{};
    std::array<bool, 5> extract{};

    // The toggles, in the order of their characters in "CheckItems".
    std::array<bool, 6> CheckItems{};
    bool& MoveFiles = CheckItems[0];
    bool& StoreFilesOnly = CheckItems[1];
    bool& CreateSubdirectories = CheckItems[2]; // shown and kept; no ZOO line uses it
    bool& OverwriteExisting = CheckItems[3];
    bool& ExtractNewerOnly = CheckItems[4];
    bool& ViewComments = CheckItems[5];

protected:
    std::optional<TOptionGroup> OptionGroup(int commandId) override;
    TSettingsDeclaration Settings() override;
    std::span<const TToggle> Toggles() override { return ToggleTable; }

private:
    // The names of the last list file written, as the words that complete an
    // extract or view line of the same command file.
    struct TListedNames {
        unsigned CommandFile;
        std::string ListFile;
        std::string Words;
    };

    // The lines, composed from the options and the slot's arguments alone.
    // An open line is the line's text before its names.
    std::string CompressSwitches() const;
    std::string ExtractSwitches() const;
    bool ExtractsToPrinter() const;
    std::string CompressLine(const std::string& archive, const std::string& listFile,
                             bool move) const;
    std::string UncompressLine(const std::string& archive) const;
    std::string OpenUncompressLine(const std::string& archive) const;
    std::string ViewFilesLine(const std::string& archive) const;
    std::string OpenViewFilesLine(const std::string& archive) const;
    std::string ArchiveLine(const char* format, const std::string& program,
                            const std::string& archive) const;
    std::string ListLine(const std::string& archive) const;
    std::string DeleteLine(const std::string& archive, const std::string& listFile) const;

    // Writes openLine whole when the names of listFile are known, else
    // leaves it open for the WriteIncludeList to come, which ends it with
    // lineEnd.
    TSlotResult AppendOpenLine(const std::string& openLine, std::string_view lineEnd,
                               const std::string& listFile);
    std::optional<std::string> TakeListedNames(const std::string& listFile);

    std::optional<TListedNames> Listed;
    std::string OpenLineEnd = "\n";

    // In the order of UpdateMenuChecks.
    const std::array<TToggle, 6> ToggleTable{{
        {CM_MOVE_FILES, &MoveFiles},
        {CM_CREATE_SUBDIRECTORIES, &CreateSubdirectories},
        {CM_OVERWRITE_EXISTING, &OverwriteExisting},
        {CM_STORE_FILES_ONLY, &StoreFilesOnly},
        {CM_EXTRACT_NEWER_ONLY, &ExtractNewerOnly},
        {CM_VIEW_COMMENTS, &ViewComments},
    }};
};

} // namespace kestra
