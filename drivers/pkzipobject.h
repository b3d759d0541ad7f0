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
    static constexpr int ArchiverId = 1;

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

    void OptionsDialog(int commandId) override;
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
    int ReadDirectory(const std::string& archive, TArchiveDirectory& directory) override;
    void SaveSettings(TProfileEdit& settings) override;

    // Each run of flags is one option group; its order is the order of the
    // group's dialog and of its characters in the settings file.
    bool CompAlg[3] = {};          // Maximal, Implode Only, Shrink Only
    bool CompType[3] = {};         // Add Files, Freshen Files, Update Files
    bool Date[3] = {};             // archive date: Same Date, Current Date, Date Of Latest File
    TTextOption DateFilter{"", 6}; // mmddyy: compress only files on or after it
    bool Recurse[2] = {};          // Recurse Subdirectories, Store Path Names
    TTextOption Volume{"", 1};     // drive whose volume label is saved
    TTextOption WorkDir{"", 80};
    bool extract[5] = {};    // destination Files, Screen, Printer; port LPT1, LPT2
    bool UncompType[3] = {}; // Default, Only Newer Files, Only Newer And Existing Files
    // Display Comments, View In Reverse Order, then the sort order: Date,
    // Extension, File Name, Original Order, Percent Compression, File Size.
    bool View[8] = {};
    bool CommentArchiveFile = false;
    bool CommentAddedFiles = false;
    bool MoveFiles = false;
    bool CreateSubdirectories = false;
    bool ExtractVolumeLabel = false;
    bool OverwriteExisting = false;
    bool CompPassword = false; // also asks when members are shown on screen
    bool UncompPassword = false;

protected:
    std::span<const TToggle> Toggles() override { return ToggleTable; }

private:
    // One value of the [PKZIP] section: a run of flags or a text.
    struct TSetting {
        const char* ReadKey;
        const char* WriteKey;
        const char* Default;
        std::vector<bool*> Flags; // in character order; empty for a text
        TTextOption* Text = nullptr;
    };
    std::vector<TSetting> Settings();
    void ReadSettings();

    std::optional<TOptionGroup> OptionGroup(int commandId);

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

    // In the order of UpdateMenuChecks and of "CheckItems".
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
