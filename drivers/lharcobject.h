#pragma once

// The driver of LHArc: archives of kind LZH. One program both packs and
// unpacks; it reads the names to work on from its standard input.

#include "drivers/archiverpopup.h"
#include "drivers/compressionobject.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

class TLhArcObject : public TCompressionObject {
public:
    static constexpr const char* Section = "LHARC";

    // The options popup, top to bottom: what compresses, then what extracts,
    // then what views.
    static constexpr std::string_view PopupText = "LHArc &Options";
    static constexpr std::array<TPopupItem, 11> PopupItems{{
        popup::DateOfLatestFile,
        popup::Recursion,
        popup::CompressionType,
        popup::WorkDirectory,
        popup::MoveFiles,
        popup::StoreFilesOnly,
        popup::Line,
        popup::ExtractTo,
        popup::CreateSubdirectories,
        popup::OverwriteExisting,
        popup::ExtractNewerOnly,
    }};

    explicit TLhArcObject(TDriverHost& host);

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
    TCommandPart SelfExtractCommand(const TCommandScript& script,
                                    const std::string& archive) override;
    TCommandPart DeleteCommand(const TCommandScript& script, const std::string& archive,
                               const TListRequest& list) override;

    // Positions within the runs of flags below.
    enum TCompType { AddFiles, FreshenFiles, UpdateFiles };
    enum TRecurse { RecurseSubdirectories, StorePathNames };
    enum TExtract { ToFiles, ToScreen, ToPrinter, Lpt1, Lpt2 };

    // Each run of flags is one option group: its order is the order of the
    // group's dialog and of its characters in the settings file.
    std::array<bool, 3> CompType{};
    std::array<bool, 2> Recurse{};
    TTextOption WorkDir{"", 80};
    std::array<bool, 5> extract{};

    // The toggles, in the order of their characters in "CheckItems".
    std::array<bool, 6> CheckItems{};
    bool& MoveFiles = CheckItems[0];
    bool& DateOfLatestFile = CheckItems[1];
    bool& StoreFilesOnly = CheckItems[2];
    bool& CreateSubdirectories = CheckItems[3];
    bool& OverwriteExisting = CheckItems[4];
    bool& ExtractNewerOnly = CheckItems[5];

protected:
    std::optional<TOptionGroup> OptionGroup(int commandId) override;
    TSettingsDeclaration Settings() override;
    std::span<const TToggle> Toggles() override { return ToggleTable; }

private:
    // The lines, composed from the options and the slot's arguments alone.
    std::string CompressSwitches() const;
    std::string ExtractSwitches() const;
    bool ExtractsToPrinter() const;
    std::string CompressLine(const std::string& archive, const std::string& listFile,
                             bool move) const;
    std::string UncompressLine(const std::string& archive, const std::string& listFile,
                               bool useList) const;
    std::string ViewFilesLine(const std::string& archive, const std::string& listFile,
                              bool useList) const;
    std::string ArchiveLine(const char* format, const std::string& program,
                            const std::string& archive) const;
    std::string DeleteLine(const std::string& archive, const std::string& listFile) const;

    // In the order of UpdateMenuChecks.
    const std::array<TToggle, 6> ToggleTable{{
        {CM_MOVE_FILES, &MoveFiles},
        {CM_CREATE_SUBDIRECTORIES, &CreateSubdirectories},
        {CM_OVERWRITE_EXISTING, &OverwriteExisting},
        {CM_DATE_OF_LATEST_FILE, &DateOfLatestFile},
        {CM_STORE_FILES_ONLY, &StoreFilesOnly},
        {CM_EXTRACT_NEWER_ONLY, &ExtractNewerOnly},
    }};
};

} // namespace kestra
