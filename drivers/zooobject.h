#pragma once

// The driver of ZOO: archives of kind ZOO. One program both packs and
// unpacks.
//
// ZOO's extract and view lines name their members on the line itself, and
// need no list file. Its add and delete lines read the names from standard
// input instead, redirected from the list file that they name.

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

    TCommandPart CompressCommand(const TCommandScript& script, const std::string& archive,
                                 const TListRequest& list, bool move) override;
    TCommandPart UncompressCommand(const TCommandScript& script, const std::string& archive,
                                   const std::optional<TListRequest>& members) override;
    TCommandPart ViewFilesCommand(const TCommandScript& script, const std::string& archive,
                                  const std::optional<TListRequest>& members) override;
    TCommandPart ListCommand(const TCommandScript& script, const std::string& archive) override;
    TCommandPart ExtractAllCommand(const TCommandScript& script,
                                   const std::string& archive) override;
    TCommandPart TestCommand(const TCommandScript& script, const std::string& archive) override;
    TCommandPart CommentCommand(const TCommandScript& script, const std::string& archive) override;
    TCommandPart DeleteCommand(const TCommandScript& script, const std::string& archive,
                               const TListRequest& list) override;
    // The files of the selection alone: ZOO takes no folders.
    TListFile IncludeList(const TListRequest& list) override;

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
    // The lines, composed from the options and the slot's arguments alone.
    // An open line is the line's text before its member names.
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

    // openLine completed by the names of members (none: the whole archive)
    // and lineEnd.
    TCommandPart MembersLinePart(const std::string& openLine, const TListRequest& members,
                                 std::string_view lineEnd);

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
