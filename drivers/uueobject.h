#pragma once

// The driver of UUENCODE and UUDECODE: no archiver, so every archive slot
// is the base one (no line, no include list, no archive directory, no check
// marks), and the two lines it builds have calls of their own. CompName
// holds the decoder and UncompName the encoder, where the settings and Path
// Setup have always kept them.

#include "drivers/archiverpopup.h"
#include "drivers/compressionobject.h"

#include <array>
#include <string>
#include <string_view>

namespace kestra {

class TUueObject : public TCompressionObject {
public:
    static constexpr const char* Section = "UUE";

    // The options popup: one dialog.
    static constexpr std::string_view PopupText = "UUE &Options";
    static constexpr std::array<TPopupItem, 1> PopupItems{{
        popup::EncodingOptions,
    }};

    explicit TUueObject(TDriverHost& host);

    // The line that encodes file, and the one that decodes it.
    TCommandPart EncodeCommand(const std::string& file) const;
    TCommandPart DecodeCommand(const std::string& file) const;

    // Positions within the runs of flags below.
    enum TEncodingType { XXEncode, UUEncode, CharacterMappingTable };
    enum TChecksumming { LineChecksums, SectionChecksums };

    // Together, in this order, the options of the encoding dialog.
    std::array<bool, 3> EncodingType{};
    std::array<bool, 2> Checksumming{};
    TTextOption SectionSize{"", 6}; // lines per section
    TTextOption HeaderSize{"", 6};  // lines of padding in the first section

protected:
    std::optional<TOptionGroup> OptionGroup(int commandId) override;
    TSettingsDeclaration Settings() override;

private:
    // The lines, composed from the options and the slot's argument alone.
    std::string EncodeSwitches() const;
    std::string DecodeLine(const std::string& file) const;
    std::string EncodeLine(const std::string& file) const;
};

} // namespace kestra
