#pragma once

// The driver of PKZIP, with PKUNZIP, PKZIPFIX and ZIP2EXE: archives of kind ZIP.

#include "drivers/archiverpopup.h"
#include "drivers/compressionobject.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

class TPkZipObject : public TCompressionObject {
public:
    static constexpr const char* Section = "PKZIP";

    // The options popup, top to bottom: what compresses, then what extracts,
    // then what views.
    static constexpr std::string_view PopupText = "PKZip &Options";
    static constexpr std::array<TPopupItem, 19> PopupItems{{
        popup::CompressionAlgorithm,
        popup::DateFilter,
        popup::CompPassword,
        popup::Recursion,
        popup::VolumeLabel,
        popup::CompressionType,
        popup::WorkDirectory,
        popup::CommentArchiveFile,
        popup::CommentAddedFiles,
        popup::MoveFiles,
        popup::Line,
        popup::ExtractTo,
        popup::UncompPassword,
        popup::UncompressType,
        popup::CreateSubdirectories,
        popup::ExtractVolumeLabel,
        popup::OverwriteExisting,
        popup::Line,
        popup::View,
    }};

    explicit TPkZipObject(TDriverHost& host);

    TCommandPart CompressCommand(const TCommandScript& script, const std::string& archive,
                                 const TListRequest& list, bool move) override;
    TCommandPart UncompressCommand(const TCommandScript& script, const std::string& archive,
                                   const std::optional<TListRequest>& members) override;
    TCommandPart ViewFilesCommand(const TCommandScript& script, const std::string& archive,
                                  const std::optional<TListRequest>& members) override;
    TCommandPart ListCommand(const TCommandScript& script, const std::string& archive) override;
    TCommandPart ExtractAllCommand(const TCommandScript& script,
                                   const std::string& archive) override;
    TCommandPart FixCommand(const TCommandScript& script, const std::string& archive) override;
    TCommandPart TestCommand(const TCommandScript& script, const std::string& archive) override;
    TCommandPart CommentCommand(const TCommandScript& script, const std::string& archive) override;
    TCommandPart SelfExtractCommand(const TCommandScript& script,
                                    const std::string& archive) override;
    TCommandPart DeleteCommand(const TCommandScript& script, const std::string& archive,
                               const TListRequest& list) override;

    // Each run of flags is one option group: its order is the order of the
    // group's dialog and of its characters in the settings file.
    std::array<bool, 3> CompAlg{};  // Maximal, Implode Only, Shrink Only
    std::array<bool, 3> CompType{}; // Add Files, Freshen Files, Update Files
    std::array<bool, 3> Date{};     // archive date: Same Date, Current Date, Date Of Latest File
    TTextOption DateFilter{"", 6};  // mmddyy: compress only files on or after it
    std::array<bool, 2> Recurse{};  // Recurse Subdirectories, Store Path Names
    TTextOption Volume{"", 1};      // drive whose volume label is saved
    TTextOption WorkDir{"", 80};
    std::array<bool, 5> extract{};    // destination Files, Screen, Printer; port LPT1, LPT2
    std::array<bool, 3> UncompType{}; // Default, Only Newer Files, Only Newer And Existing Files
    // Display Comments, View In Reverse Order, then the sort order: Date,
    // Extension, File Name, Original Order, Percent Compression, File Size.
    std::array<bool, 8> View{};

    // The toggles, in the order of their characters in "CheckItems".
    std::array<bool, 8> CheckItems{};
    bool& CommentArchiveFile = CheckItems[0];
    bool& CommentAddedFiles = CheckItems[1];
    bool& MoveFiles = CheckItems[2];
    bool& CreateSubdirectories = CheckItems[3];
    bool& ExtractVolumeLabel = CheckItems[4];
    bool& OverwriteExisting = CheckItems[5];
    bool& CompPassword = CheckItems[6]; // also asks when members are shown on screen
    bool& UncompPassword = CheckItems[7];

protected:
    std::optional<TOptionGroup> OptionGroup(int commandId) override;
    TSettingsDeclaration Settings() override;
    std::span<const TToggle> Toggles() override { return ToggleTable; }

private:
    // The lines, composed from the options and the slot's arguments alone;
    // a password switch is asked for by the slot and handed in.
    std::string CompressSwitches(const std::string& passwordSwitch) const;
    std::string ExtractSwitches(const std::string& passwordSwitch) const;
    std::string ListingSwitch() const;
    std::string CompressLine(const std::string& archive, const std::string& listFile, bool move,
                             const std::string& passwordSwitch) const;
    std::string UncompressLine(const std::string& archive, const std::string& listFile,
                               bool useList, const std::string& passwordSwitch) const;
    std::string ViewFilesLine(const std::string& archive, const std::string& listFile, bool useList,
                              const std::string& passwordSwitch) const;
    std::string ExtractAllLine(const std::string& archive, const std::string& passwordSwitch) const;

    // The password switch when flag asks for one, else "".
    std::string PasswordSwitchIf(const TCommandScript& script, TCommandPart& part, bool flag);

    // In the order of UpdateMenuChecks.
    const std::array<TToggle, 8> ToggleTable{{
        {CM_COMMENT_ARCHIVE_FILE, &CommentArchiveFile},
        {CM_COMMENT_ADDED_FILES, &CommentAddedFiles},
        {CM_MOVE_FILES, &MoveFiles},
        {CM_CREATE_SUBDIRECTORIES, &CreateSubdirectories},
        {CM_EXTRACT_VOLUME_LABEL, &ExtractVolumeLabel},
        {CM_OVERWRITE_EXISTING, &OverwriteExisting},
        {CM_COMP_PASSWORD, &CompPassword},
        {CM_UNCOMP_PASSWORD, &UncompPassword},
    }};
};

} // namespace kestra
