#include "drivers/uueobject.h"

#include "drivers/commandline.h"
#include "drivers/optionstring.h"
#include "platform/files.h"

namespace kestra {

namespace {

// A size typed as nothing stays nothing: the switch is followed by its blank
// alone.
std::string SizeWord(const TTextOption& size) {
    return size.Text.empty() ? std::string() : QuoteWord(size.Text);
}

} // namespace

TUueObject::TUueObject(TDriverHost& host) : TCompressionObject(host) {
    ReadOptionString(ReadSetting(Section, "encodingType", "010", EncodingType.size() + 1),
                     EncodingType);
    ReadOptionString(ReadSetting(Section, "Checksumming", "01", Checksumming.size() + 1),
                     Checksumming);
    SectionSize.Text = ReadSetting(Section, "SectionSize", "950", SectionSize.MaxLength + 1);
    HeaderSize.Text = ReadSetting(Section, "HeaderSize", "0", HeaderSize.MaxLength + 1);
    CompName = ReadSetting(Section, "CompName", "uudecode", ProgramNameLength + 1);
    UncompName = ReadSetting(Section, "UncompName", "uuencode", ProgramNameLength + 1);
}

// "EncodingType" is read as "encodingType": keys match without regard to case.
void TUueObject::SaveSettings(TProfileEdit& settings) {
    settings.Set(Section, "EncodingType", OptionString(EncodingType));
    settings.Set(Section, "Checksumming", OptionString(Checksumming));
    settings.Set(Section, "SectionSize", SectionSize.Text);
    settings.Set(Section, "HeaderSize", HeaderSize.Text);
}

// The dialog's first radio button is XXEncode, whatever the control ids say.
void TUueObject::OptionsDialog(int commandId) {
    if (commandId != CM_ENCODING_OPTIONS) {
        return;
    }
    TOptionGroup group{TDialogId::UueOptions,
                       {&EncodingType[XXEncode], &EncodingType[UUEncode],
                        &EncodingType[CharacterMappingTable], &Checksumming[LineChecksums],
                        &Checksumming[SectionChecksums], &SectionSize, &HeaderSize}};
    RunOptionDialog(group);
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
