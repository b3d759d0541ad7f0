#include "drivers/uueobject.h"

#include "drivers/commandline.h"
#include "platform/files.h"

namespace kestra {

namespace {

// A size typed as nothing stays nothing: the switch is followed by its blank
// alone.
std::string SizeWord(const TTextOption& size) {
    return size.Text.empty() ? std::string() : QuoteWord(size.Text);
}

} // namespace

TUueObject::TUueObject(TDriverHost& host)
    : TCompressionObject(host, {.Comp = "uudecode", .Uncomp = "uuencode"}) {
    ReadSettings();
}

TSettingsDeclaration TUueObject::Settings() {
    return {Section,
            {
                {"encodingType", "EncodingType", "010", EncodingType},
                {"Checksumming", "Checksumming", "01", Checksumming},
                {"SectionSize", "SectionSize", "950", TextField(SectionSize)},
                {"HeaderSize", "HeaderSize", "0", TextField(HeaderSize)},
            }};
}

// The dialog's first radio button is XXEncode, whatever the control ids say.
std::optional<TOptionGroup> TUueObject::OptionGroup(int commandId) {
    if (commandId != CM_ENCODING_OPTIONS) {
        return std::nullopt;
    }
    return TOptionGroup{TDialogId::UueOptions,
                        {&EncodingType[XXEncode], &EncodingType[UUEncode],
                         &EncodingType[CharacterMappingTable], &Checksumming[LineChecksums],
                         &Checksumming[SectionChecksums], &SectionSize, &HeaderSize}};
}

// Every switch ends with one blank.
std::string TUueObject::EncodeSwitches() const {
    std::string switches;
    if (EncodingType[XXEncode]) {
        switches += "-x ";
    } else if (EncodingType[UUEncode]) {
        switches += "-u ";
    } else if (EncodingType[CharacterMappingTable]) {
        switches += "-t ";
    }
    if (Checksumming[LineChecksums]) {
        switches += "-L ";
    }
    if (!Checksumming[SectionChecksums]) {
        switches += "-c ";
    }
    switches += "-s " + SizeWord(SectionSize) + " ";
    if (!HeaderSize.Text.empty()) {
        switches += "-h " + SizeWord(HeaderSize) + " ";
    }
    return switches;
}

// The file is relative to the directory the session runs in; a name must
// not be read as a switch.
std::string TUueObject::DecodeLine(const std::string& file) const {
    return FormatCommand("%s %s\n", {QuoteProgram(CompName), QuoteName(file)});
}

std::string TUueObject::EncodeLine(const std::string& file) const {
    return FormatCommand("%s %s %s\n",
                         {QuoteProgram(UncompName), EncodeSwitches(), QuoteName(file)});
}

TCommandPart TUueObject::EncodeCommand(const std::string& file) const {
    return LinePart(EncodeLine(file));
}

TCommandPart TUueObject::DecodeCommand(const std::string& file) const {
    return LinePart(DecodeLine(file));
}

} // namespace kestra
