#pragma once

// The driver of UUENCODE and UUDECODE. Its slots are turned about:
// "compressing" decodes and "uncompressing" encodes, so CompName holds the
// decoder and UncompName the encoder. Every other slot is the base one: no
// include list, no archive directory, no check marks.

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

    // Decodes file; listFile and move are not used.
    TSlotResult CompressCommand(const std::string& file, const std::string& listFile,
                                bool move) override;
    // Encodes file; listFile and useList are not used.
    TSlotResult UncompressCommand(const std::string& file, const std::string& listFile,
                                  bool useList) override;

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
