#pragma once

// The driver of PAK: archives of kind PAK (the ARC layout). One program both
// packs and unpacks.

#include "drivers/archiverpopup.h"
#include "drivers/compressionobject.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

class TPakObject : public TCompressionObject {
public:
    static constexpr const char* Section = "PAK";

    // The options popup, top to bottom: what compresses, then what extracts,
    // then what views.
    static constexpr std::string_view PopupText = "PAK &Options";
    static constexpr std::array<TPopupItem, 17> PopupItems{{
        popup::DateOfLatestFile,
        popup::CompPassword,
        popup::RecurseSubdirectories,
        popup::CompressionType,
        popup::WorkDirectory,
        popup::CommentArchiveFile,
        popup::CommentAddedFiles,
        popup::MoveFiles,
        popup::CompOverwrite,
        popup::Line,
        popup::ExtractTo,
        popup::UncompPassword,
        popup::CreateSubdirectories,
        popup::UncompOverwrite,
        popup::UncompMoveFiles,
        popup::Line,
        popup::ViewComments,
    }};

    explicit TPakObject(TDriverHost& host);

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
    TCommandPart SelfExtractCommand(const TCommandScript& script,
                                    const std::string& archive) override;
    TCommandPart DeleteCommand(const TCommandScript& script, const std::string& archive,
                               const TListRequest& list) override;

    // Positions within the runs of flags below.
    enum TCompType { AddFiles, FreshenFiles, UpdateFiles };
    enum TOverwrite { WriteOverAlways, WriteOverOlder, PromptWriteOver, NeverWriteOver };
    enum TExtract { ToFiles, ToScreen, ToPrinter, Lpt1, Lpt2 };

    // Each run of flags is one option group: its order is the order of the
    // group's dialog and of its characters in the settings file.
    std::array<bool, 3> CompType{};
    std::array<bool, 4> CompOverwrite{}; // when adding
    TTextOption WorkDir{"", 80};
    std::array<bool, 5> extract{};
    std::array<bool, 4> UncompOverwrite{}; // when extracting

    // The toggles that are stored, in the order of their characters in
    // "CheckItems".
    std::array<bool, 9> CheckItems{};
    bool& DateOfLatestFile = CheckItems[0];
    bool& CommentArchiveFile = CheckItems[1];
    bool& CommentAddedFiles = CheckItems[2];
    bool& MoveFiles = CheckItems[3];
    bool& CreateSubdirectories = CheckItems[4];
    bool& UncompMoveFiles = CheckItems[5]; // members leave the archive once extracted
    bool& ViewComments = CheckItems[6];
    bool& CompPassword = CheckItems[7]; // also asked when members are shown on screen
    bool& UncompPassword = CheckItems[8];

    // Never stored: off at every start.
    bool RecurseSubdirectories = false;

protected:
    std::optional<TOptionGroup> OptionGroup(int commandId) override;
    TSettingsDeclaration Settings() override;
    std::span<const TToggle> Toggles() override { return ToggleTable; }

private:
    // The lines, composed from the options and the slot's arguments alone; a
    // password switch is asked for by the slot and handed in ("" for none).
    std::string CompressSwitches(const std::string& passwordSwitch) const;
    std::string ExtractSwitches(const std::string& passwordSwitch) const;
    bool ExtractsToPrinter() const;
    std::string CompressLine(const std::string& archive, const std::string& listFile, bool move,
                             const std::string& passwordSwitch) const;
    std::string UncompressLine(const std::string& archive, const std::string& listFile,
                               bool useList, const std::string& passwordSwitch) const;
    std::string ViewFilesLine(const std::string& archive, const std::string& listFile, bool useList,
                              const std::string& passwordSwitch) const;
    std::string ArchiveLine(const char* format, const std::string& program,
                            const std::string& archive) const;
    std::string ListLine(const std::string& archive) const;
    std::string DeleteLine(const std::string& archive, const std::string& listFile) const;

    // The password switch when flag asks for one, else "".
    std::string PasswordSwitchIf(const TCommandScript& script, TCommandPart& part, bool flag);

    // In the order of UpdateMenuChecks.
    const std::array<TToggle, 10> ToggleTable{{
        {CM_MOVE_FILES, &MoveFiles},
        {CM_UNCOMP_MOVE_FILES, &UncompMoveFiles},
        {CM_DATE_OF_LATEST_FILE, &DateOfLatestFile},
        {CM_COMMENT_ADDED_FILES, &CommentAddedFiles},
        {CM_RECURSE_SUBDIRECTORIES, &RecurseSubdirectories},
        {CM_CREATE_SUBDIRECTORIES, &CreateSubdirectories},
        {CM_COMMENT_ARCHIVE_FILE, &CommentArchiveFile},
        {CM_VIEW_COMMENTS, &ViewComments},
        {CM_COMP_PASSWORD, &CompPassword},
        {CM_UNCOMP_PASSWORD, &UncompPassword},
    }};
};

} // namespace kestra
