#include "drivers/uueobject.h"

#include "drivers/commandline.h"
#include "drivers/optionstring.h"
#include "platform/files.h"
#include "shell/commandfile.h"

namespace kestra {

namespace {

// A line feed inside a word would end the line there and make the rest a
// command of its own; a Ctrl-Z would end the command file.
bool CanBeWritten(std::string_view line) {
    line.remove_suffix(1);
    return line.find_first_of(std::string_view("\n\x1a", 2)) == std::string_view::npos;
}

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
void TUueObject::SaveSettings(const std::string& settingsFile) {
    WriteSetting(Section, "EncodingType", OptionString(EncodingType), settingsFile);
    WriteSetting(Section, "Checksumming", OptionString(Checksumming), settingsFile);
    WriteSetting(Section, "SectionSize", SectionSize.Text, settingsFile);
    WriteSetting(Section, "HeaderSize", HeaderSize.Text, settingsFile);
}

// The dialog's first radio button is XXEncode, whatever the control ids say.
void TUueObject::OptionsDialog(int commandId) {
    if (commandId != CM_ENCODING_OPTIONS) {
        return;
    }
    TOptionGroup group{"UUE_OPTIONS_DLG",
                       {&EncodingType[XXEncode], &EncodingType[UUEncode],
                        &EncodingType[CharacterMappingTable], &Checksumming[LineChecksums],
                        &Checksumming[SectionChecksums], &SectionSize, &HeaderSize}};
    RunOptionDialog(group);
}

void TUueObject::Append(const std::string& line) {
    if (!CanBeWritten(line)) {
        Host.Ui.MessageBox("A name in this command holds a line break, so the command cannot be "
                           "run and is left out:\n" +
                               DisplayName(line.substr(0, line.size() - 1)),
                           "Command Line", TIcon::Exclamation, TButtons::Ok);
        return;
    }
    AppendCommand(line);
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

void TUueObject::CompressCommand(const std::string& file, const std::string&, bool) {
    Append(DecodeLine(file));
}

void TUueObject::UncompressCommand(const std::string& file, const std::string&, bool) {
    Append(EncodeLine(file));
}

} // namespace kestra
