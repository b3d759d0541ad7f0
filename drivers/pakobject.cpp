/*
 * Builds the shell command lines that run PAK on an archive. Each slot, such as CompressCommand,
 * fills a TCommandPart: it asks for a password switch where a flag wants one, then passes archive,
 * list file and switch to a const line builder, which adds the switches for the current options.
 * Those options are flag arrays shared by the settings declaration, the option dialogs and the
 * switch builders, so a position must mean the same in all three. The line builders change no
 * state; only the slots touch the part.
 */
#include "drivers/pakobject.h"

#include "drivers/commandline.h"
#include "platform/files.h"

namespace kestra {

namespace {

// The first of the four overwrite choices that is on, tested in the order
// always, older, prompt, never.
std::string OverwriteSwitch(const std::array<bool, 4>& overwrite) {
    // Indexed by TOverwrite, so both must keep the same order: "0010" has position 2 on,
    // PromptWriteOver, and gives "/WP ".
    constexpr const char* switches[] = {"/WA ", "/WO ", "/WP ", "/WN "};
    for (std::size_t i = 0; i < overwrite.size(); ++i) {
        if (overwrite[i]) {
            return switches[i];
        }
    }
    // With no choice on, the line carries no overwrite switch at all.
    return {};
}

} // namespace

// RecurseSubdirectories is not among the settings: it starts off every time.
TPakObject::TPakObject(TDriverHost& host)
    : TCompressionObject(host, {.Comp = "pak", .Uncomp = "pak"}) {
    // Stands in this constructor's body, where the flag arrays already exist and a virtual call
    // reaches this class's Settings().
    ReadSettings();
}

TSettingsDeclaration TPakObject::Settings() {
    // Each string of digits has one character per flag of its array. A new toggle belongs at the
    // end of CheckItems, with its string lengthened to match; inserting one earlier would shift
    // the meaning of values already stored.
    return {Section,
            {
                CompTypeSetting(CompType),
                {"CompOverwrite", "CompOverwrite", "0010", CompOverwrite},
                WorkDirSetting(WorkDir),
                {"CheckItems", "CheckItems", "000000000", CheckItems},
                ExtractSetting(extract),
                {"UncompOverwrite", "UncompOverwrite", "0010", UncompOverwrite},
            }};
}

// One overwrite dialog serves both the adding and the extracting choices.
std::optional<TOptionGroup> TPakObject::OptionGroup(int commandId) {
    // Only the options that need a dialog appear here; the plain on/off commands are in
    // ToggleTable, and yield no group.
    switch (commandId) {
    case CM_COMPRESSION_TYPE:
        return TOptionGroup{TDialogId::CompType, Items(CompType)};
    case CM_WORK_DIRECTORY:
        return TOptionGroup{TDialogId::WorkDir, {&WorkDir}};
    case CM_COMP_OVERWRITE:
        return TOptionGroup{TDialogId::PakOverwrite, Items(CompOverwrite)};
    case CM_EXTRACT_TO:
        return TOptionGroup{TDialogId::Extract, Items(extract)};
    case CM_UNCOMP_OVERWRITE:
        return TOptionGroup{TDialogId::PakOverwrite, Items(UncompOverwrite)};
    default:
        return std::nullopt;
    }
}

// The part is passed by reference because PasswordSwitch works on the one being built, so a slot
// must create it first. With the flag off the part stays untouched, and the empty result makes the
// line builders leave the switch out.
std::string TPakObject::PasswordSwitchIf(const TCommandScript& script, TCommandPart& part,
                                         bool flag) {
    return flag ? PasswordSwitch(script, part, "/G=") : std::string();
}

// --- Switch strings ---------------------------------------------------------

// Every switch ends with one blank. The command letters test Update before
// Freshen.
std::string TPakObject::CompressSwitches(const std::string& passwordSwitch) const {
    std::string switches;
    // The first flag that is on decides, so at most one command letter is written: with Freshen
    // and Update both on, the result is "U ".
    if (CompType[AddFiles]) {
        switches += "A ";
    } else if (CompType[UpdateFiles]) {
        switches += "U ";
    } else if (CompType[FreshenFiles]) {
        switches += "F ";
    }
    if (!passwordSwitch.empty()) {
        switches += passwordSwitch + " ";
    }
    switches += OverwriteSwitch(CompOverwrite);
    if (!WorkDir.Text.empty()) {
        // The switch and its directory are quoted together, so that a directory with a blank in it
        // remains one argument.
        switches += QuoteWord("/T=" + WorkDir.Text) + " ";
    }
    if (MoveFiles) {
        switches += "/M ";
    }
    if (CommentAddedFiles) {
        switches += "/R ";
    }
    if (CommentArchiveFile) {
        switches += "/H ";
    }
    if (DateOfLatestFile) {
        switches += "/L ";
    }
    if (RecurseSubdirectories) {
        switches += "/I /PATH ";
    }
    return switches;
}

// The printer takes PAK's "P" output through PrintSpoolerPipe at the line's end,
// where the port's redirection stood right after "P ".
std::string TPakObject::ExtractSwitches(const std::string& passwordSwitch) const {
    std::string switches;
    // ToFiles wins over the other targets. Screen and printer share "P "; what tells them apart is
    // the pipe that UncompressLine appends.
    if (extract[ToFiles]) {
        switches += "E ";
    } else if (extract[ToScreen] || extract[ToPrinter]) {
        switches += "P ";
    }
    switches += OverwriteSwitch(UncompOverwrite);
    if (CreateSubdirectories) {
        switches += "/PATH ";
    }
    if (UncompMoveFiles) {
        switches += "/M ";
    }
    if (!passwordSwitch.empty()) {
        switches += passwordSwitch + " ";
    }
    return switches;
}

bool TPakObject::ExtractsToPrinter() const {
    // Mirrors the precedence in ExtractSwitches: the pipe may follow only when "P " was chosen for
    // the printer alone. With screen and printer both on, the output stays on the screen.
    return !extract[ToFiles] && !extract[ToScreen] && extract[ToPrinter];
}

// --- Lines ------------------------------------------------------------------

// The archive is full or relative to the directory the session runs in; a
// relative name must not be read as a switch. PAK reads the names to work on
// from the list file behind "@"; "every file" is the archiver's to expand.
std::string TPakObject::CompressLine(const std::string& archive, const std::string& listFile,
                                     bool move, const std::string& passwordSwitch) const {
    // The "m " is added only while MoveFiles is off, since CompressSwitches already writes "/M "
    // otherwise. With move set, AddFiles on and the prompt choice on, the line runs: program, "m A
    // /WP ", archive, "@" and the list file. The switches' own last blank makes a double one,
    // which the shell ignores.
    return FormatCommand("%s %s%s %s @%s\n",
                         {QuoteProgram(CompName), move && !MoveFiles ? "m " : "",
                          CompressSwitches(passwordSwitch), QuoteName(archive),
                          QuoteWord(listFile)});
}

std::string TPakObject::UncompressLine(const std::string& archive, const std::string& listFile,
                                       bool useList, const std::string& passwordSwitch) const {
    const std::string program = QuoteProgram(UncompName);
    const std::string switches = ExtractSwitches(passwordSwitch);
    // Empty unless the printer is the target; it goes last in both forms, so that it takes the
    // output of the complete command.
    const std::string_view pipe = ExtractsToPrinter() ? PrintSpoolerPipe : "";
    if (useList) {
        return FormatCommand("%s %s %s @%s%s\n",
                             {program, switches, QuoteName(archive), QuoteWord(listFile), pipe});
    }
    // The single quotes keep the shell from expanding the star against the current directory; PAK
    // receives it as written.
    return FormatCommand("%s %s %s '*'%s\n", {program, switches, QuoteName(archive), pipe});
}

std::string TPakObject::ViewFilesLine(const std::string& archive, const std::string& listFile,
                                      bool useList, const std::string& passwordSwitch) const {
    const std::string program = QuoteProgram(UncompName);
    // The password switch arrives without a blank, so one is added here. ExtractSwitches is not
    // used: viewing is "P" whatever the extract target, with no overwrite or move switches.
    const std::string switches = passwordSwitch.empty() ? "" : passwordSwitch + " ";
    if (useList) {
        return FormatCommand("%s P %s %s @%s\n",
                             {program, switches, QuoteName(archive), QuoteWord(listFile)});
    }
    return FormatCommand("%s P %s %s '*'\n", {program, switches, QuoteName(archive)});
}

// The lines that name only a program and the archive.
std::string TPakObject::ArchiveLine(const char* format, const std::string& program,
                                    const std::string& archive) const {
    // The format must hold exactly two "%s", the program first and the archive second, as in "%s T
    // %s\n".
    return FormatCommand(format, {QuoteProgram(program), QuoteName(archive)});
}

std::string TPakObject::ListLine(const std::string& archive) const {
    // "/R" stays unquoted, so when ViewComments is off the empty text leaves just an extra blank
    // and no empty argument.
    return FormatCommand("%s V %s %s\n",
                         {QuoteProgram(CompName), ViewComments ? "/R" : "", QuoteName(archive)});
}

std::string TPakObject::DeleteLine(const std::string& archive, const std::string& listFile) const {
    return FormatCommand("%s D %s @%s\n",
                         {QuoteProgram(CompName), QuoteName(archive), QuoteWord(listFile)});
}

// --- Slots ------------------------------------------------------------------

TCommandPart TPakObject::CompressCommand(const TCommandScript& script, const std::string& archive,
                                         const TListRequest& list, bool move) {
    // The password is settled before the line is composed, because the line has to contain the
    // finished switch.
    TCommandPart part = ListPart(list);
    const std::string passwordSwitch = PasswordSwitchIf(script, part, CompPassword);
    AddLine(part, CompressLine(archive, list.File, move, passwordSwitch));
    return part;
}

TCommandPart TPakObject::UncompressCommand(const TCommandScript& script, const std::string& archive,
                                           const std::optional<TListRequest>& members) {
    // Unlike the other slots that take a list, this one starts from an empty part and adds the
    // list after the line. Without members, useList is false and the line asks for '*'.
    TCommandPart part;
    const std::string passwordSwitch = PasswordSwitchIf(script, part, UncompPassword);
    AddLine(part,
            UncompressLine(archive, ListFileOf(members), members.has_value(), passwordSwitch));
    AddList(part, members);
    return part;
}

// Showing members on screen asks by the compress-side flag.
TCommandPart TPakObject::ViewFilesCommand(const TCommandScript& script, const std::string& archive,
                                          const std::optional<TListRequest>& members) {
    TCommandPart part = ListPart(members);
    const std::string passwordSwitch = PasswordSwitchIf(script, part, CompPassword);
    AddLine(part, ViewFilesLine(archive, ListFileOf(members), members.has_value(), passwordSwitch));
    return part;
}

TCommandPart TPakObject::ListCommand(const TCommandScript&, const std::string& archive) {
    return LinePart(ListLine(archive));
}

TCommandPart TPakObject::ExtractAllCommand(const TCommandScript&, const std::string& archive) {
    // Takes none of the extract options: no target, overwrite choice or password switch enters
    // this line.
    return LinePart(ArchiveLine("%s e %s\n", UncompName, archive));
}

TCommandPart TPakObject::TestCommand(const TCommandScript&, const std::string& archive) {
    return LinePart(ArchiveLine("%s T %s\n", CompName, archive));
}

TCommandPart TPakObject::CommentCommand(const TCommandScript&, const std::string& archive) {
    return LinePart(ArchiveLine("%s r -c %s\n", CompName, archive));
}

TCommandPart TPakObject::SelfExtractCommand(const TCommandScript&, const std::string& archive) {
    return LinePart(ArchiveLine("%s c %s /EXE\n", CompName, archive));
}

TCommandPart TPakObject::DeleteCommand(const TCommandScript&, const std::string& archive,
                                       const TListRequest& list) {
    // Deleting has no form for every file; the names come from the list file alone.
    TCommandPart part = ListPart(list);
    AddLine(part, DeleteLine(archive, list.File));
    return part;
}

} // namespace kestra
