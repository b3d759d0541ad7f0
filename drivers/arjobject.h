#pragma once

// The driver of ARJ: archives of kind ARJ. One program both packs and unpacks.

#include "drivers/archiverpopup.h"
#include "drivers/compressionobject.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

class TArjObject : public TCompressionObject {
public:
    static constexpr const char* Section = "ARJ";

    // The options popup, top to bottom: what compresses, then what extracts,
    // then what views.
    static constexpr std::string_view PopupText = "ARJ &Options";
    static constexpr std::array<TPopupItem, 15> PopupItems{{
        popup::CompressionAlgorithm,
        popup::DateFilter,
        popup::CompPassword,
        popup::Recursion,
        popup::VolumeLabel,
        popup::CompressionType,
        popup::WorkDirectory,
        popup::MoveFiles,
        popup::Line,
        popup::ExtractTo,
        popup::UncompPassword,
        popup::UncompressType,
        popup::CreateSubdirectories,
        popup::ExtractVolumeLabel,
        popup::OverwriteExisting,
    }};

    explicit TArjObject(TDriverHost& host);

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
    enum TCompAlg { StoreOnly, BestCompression, LessCompressionFaster, LessMemoryFaster, Fastest };
    enum TCompType { AddFiles, FreshenFiles, UpdateFiles };
    enum TRecurse { RecurseSubdirectories, StorePathNames };
    enum TExtract { ToFiles, ToScreen, ToPrinter, Lpt1, Lpt2 };
    enum TUncompType { DefaultType, OnlyNewer, OnlyNewerAndExisting };

    // Each run of flags is one option group: its order is the order of the
    // group's dialog and of its characters in the settings file.
    std::array<bool, 5> CompAlg{};
    std::array<bool, 3> CompType{};
    std::array<bool, 2> Recurse{};
    bool Date = false;             // the archive gets the date of its latest file
    TTextOption DateFilter{"", 6}; // yymmdd: compress only files on or after it
    TTextOption Volume{"", 1};     // drive whose volume label is saved
    TTextOption WorkDir{"", 80};
    std::array<bool, 5> extract{};
    std::array<bool, 3> UncompType{};

    // The toggles, in the order of their characters in "CheckItems".
    std::array<bool, 6> CheckItems{};
    bool& MoveFiles = CheckItems[0];
    bool& CreateSubdirectories = CheckItems[1];
    bool& OverwriteExisting = CheckItems[2];
    bool& ExtractVolumeLabel = CheckItems[3]; // shown and kept; no ARJ line uses it
    bool& CompPassword = CheckItems[4];
    bool& UncompPassword = CheckItems[5];

protected:
    std::optional<TOptionGroup> OptionGroup(int commandId) override;
    TSettingsDeclaration Settings() override;
    std::span<const TToggle> Toggles() override { return ToggleTable; }
    // ARJ reads its list file itself and takes every line as a file
    // specification, not as a name.
    std::string UnlistableReason(std::string_view name, bool isFolder) const override;

private:
    // Adds line to part, or fails part when ARJ would take archive's name as
    // a wildcard.
    static void AddArchiveLine(TCommandPart& part, const std::string& archive, std::string line);
    static TCommandPart ArchiveLinePart(const std::string& archive, std::string line);

    // The lines, composed from the options and the slot's arguments alone; a
    // password switch is asked for by the slot and handed in ("" for none).
    std::string CompressSwitches(const std::string& passwordSwitch) const;
    std::string ExtractSwitches(const std::string& passwordSwitch) const;
    std::string CompressLine(const std::string& archive, const std::string& listFile, bool move,
                             const std::string& passwordSwitch) const;
    std::string UncompressLine(const std::string& archive, const std::string& listFile,
                               bool useList, const std::string& passwordSwitch) const;
    std::string ViewFilesLine(const std::string& archive, const std::string& listFile, bool useList,
                              const std::string& passwordSwitch) const;
    std::string ExtractAllLine(const std::string& archive, const std::string& passwordSwitch) const;
    std::string ArchiveLine(const char* format, const std::string& archive) const;
    std::string DeleteLine(const std::string& archive, const std::string& listFile) const;

    // The password switch when flag asks for one, else "".
    std::string PasswordSwitchIf(const TCommandScript& script, TCommandPart& part, bool flag);

    // In the order of UpdateMenuChecks.
    const std::array<TToggle, 6> ToggleTable{{
        {CM_MOVE_FILES, &MoveFiles},
        {CM_CREATE_SUBDIRECTORIES, &CreateSubdirectories},
        {CM_EXTRACT_VOLUME_LABEL, &ExtractVolumeLabel},
        {CM_OVERWRITE_EXISTING, &OverwriteExisting},
        {CM_COMP_PASSWORD, &CompPassword},
        {CM_UNCOMP_PASSWORD, &UncompPassword},
    }};
};

} // namespace kestra
