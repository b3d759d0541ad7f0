/*
 * Builds the shell lines that drive ZOO, one method per slot. A slot picks a line method, which
 * fills a format from the option flags, the program name and the quoted archive name; the slot
 * then wraps the text with LinePart or adds it to the part that ListPart began. Selections pass
 * through one filter on both routes to ZOO: IncludeList takes its lines for the list file,
 * MembersLinePart its quoted words for the command line. The flags are shared state, read whenever
 * a line is composed, so a changed option shows in the next line built.
 */
#include "drivers/zooobject.h"

#include "drivers/commandline.h"
#include "platform/files.h"

namespace kestra {

namespace {

// "Every file", for the archiver rather than the shell to expand.
constexpr std::string_view EveryFileWord = "'*' ";

// The names of a selection that reach ZOO.
struct TChosenNames {
    // Filled in step with Words, from the same lines in the same order; each caller uses just one
    // of the two.
    TSelection Files;  // for the list file
    std::string Words; // for the command line: each name quoted, then a blank
};

// ZOO takes files only: directories are left out, and so are names that no
// line can carry. The user hears of each kind once per call.
TChosenNames ChooseNames(const TSelection& selection, TUserInterface& ui) {
    TChosenNames chosen;
    bool directoryShown = false;
    std::vector<std::string> unwritable;
    for (const TListLine& line : selection) {
        if (line.IsDirectory) {
            // Tested before the name is looked at, so a directory whose name holds a line break
            // counts as a directory only.
            if (!directoryShown) {
                ui.MessageBox(
                    "Zoo will not compress directories.  All chosen directories will be ignored.",
                    "Zoo Error", TIcon::Exclamation, TButtons::Ok);
                directoryShown = true;
            }
        } else if (BreaksLine(line.Name)) {
            unwritable.push_back(line.Name);
        } else {
            chosen.Files.push_back(line);
            chosen.Words += QuoteName(line.Name) + " ";
        }
    }
    // The text quotes the first such name and counts the others: with three of them it names one
    // and adds that 2 more are left out.
    if (!unwritable.empty()) {
        std::string text = "The name \"" + DisplayName(unwritable.front()) +
                           "\" holds a line break and cannot be given to ZOO; it is left out.";
        if (unwritable.size() > 1) {
            text += "\n" + std::to_string(unwritable.size() - 1) +
                    " more such names are left out as well.";
        }
        ui.MessageBox(text, "Zoo Error", TIcon::Exclamation, TButtons::Ok);
    }
    return chosen;
}

} // namespace

TZooObject::TZooObject(TDriverHost& host)
    : TCompressionObject(host, {.Comp = "zoo", .Uncomp = "zoo"}) {
    // Called in the body, where the option arrays have had their initial values and virtual calls
    // reach this class's Settings.
    ReadSettings();
}

TSettingsDeclaration TZooObject::Settings() {
    // The characters of "001000" stand for the places of CheckItems from 0 up, so its 1 falls on
    // CheckItems[2], CreateSubdirectories. Reordering CheckItems would change what a stored string
    // means.
    return {Section,
            {
                CompTypeSetting(CompType),
                ExtractSetting(extract),
                {"CheckItems", "CheckItems", "001000", CheckItems},
            }};
}

std::optional<TOptionGroup> TZooObject::OptionGroup(int commandId) {
    switch (commandId) {
    case CM_COMPRESSION_TYPE:
        return TOptionGroup{TDialogId::CompType, Items(CompType)};
    case CM_EXTRACT_TO:
        return TOptionGroup{TDialogId::Extract, Items(extract)};
    default:
        return std::nullopt;
    }
}

// --- Include list and member names --------------------------------------------

TListFile TZooObject::IncludeList(const TListRequest& list) {
    if (list.Selection == nullptr) {
        return TCompressionObject::IncludeList(list);
    }
    // The request built below points into chosen, which therefore has to outlive the call to the
    // base method.
    const TChosenNames chosen = ChooseNames(*list.Selection, Host.Ui);
    return TCompressionObject::IncludeList({list.File, &chosen.Files});
}

TCommandPart TZooObject::MembersLinePart(const std::string& openLine, const TListRequest& members,
                                         std::string_view lineEnd) {
    // Both forms end in a blank, so lineEnd can follow directly. A request without a selection
    // stands for the whole archive and gets the quoted star.
    const std::string words = members.Selection != nullptr
                                  ? ChooseNames(*members.Selection, Host.Ui).Words
                                  : std::string(EveryFileWord);
    return LinePart(openLine + words + std::string(lineEnd));
}

// --- Switch words -------------------------------------------------------------

// Command and modifiers form one word.
std::string TZooObject::CompressSwitches() const {
    std::string word;
    // When several of these flags are on, the first in this order wins. With AddFiles and
    // MoveFiles on and StoreFilesOnly off the word becomes "aI:PM"; with FreshenFiles and
    // StoreFilesOnly alone it is "auI:f".
    if (CompType[AddFiles]) {
        word += "aI:";
    } else if (CompType[FreshenFiles]) {
        word += "auI:";
    } else if (CompType[UpdateFiles]) {
        word += "aunI:";
    }
    word += StoreFilesOnly ? "f" : "P";
    if (MoveFiles) {
        word += "M";
    }
    return word;
}

// Extraction into files is what remains when neither Screen nor Printer is
// on; the printer takes the "p" output through PrintSpoolerPipe at the line's end.
std::string TZooObject::ExtractSwitches() const {
    std::string word = "x";
    if (OverwriteExisting) {
        word += "O";
    }
    // The test is inverted: S is added while ExtractNewerOnly is off. With every flag off the word
    // is "xS"; with OverwriteExisting and ToPrinter on it is "xOSp".
    if (!ExtractNewerOnly) {
        word += "S";
    }
    if (extract[ToScreen] || extract[ToPrinter]) {
        word += "p";
    }
    return word;
}

bool TZooObject::ExtractsToPrinter() const {
    // The screen wins when both are on: the word keeps its "p", but the line gets no pipe.
    return !extract[ToScreen] && extract[ToPrinter];
}

// --- Lines ------------------------------------------------------------------

// The archive is full or relative to the directory the session runs in; a
// relative name must not be read as a switch. The modifier I makes ZOO read
// the names to add from its standard input, redirected from the list file.
std::string TZooObject::CompressLine(const std::string& archive, const std::string& listFile,
                                     bool move) const {
    // The third piece joins the switch word without a blank, so a move asked for by the caller
    // turns "aI:P" into "aI:PM". It is left out when MoveFiles has already put the M there. The
    // extra blank before the archive means nothing to the shell, which also opens the list file
    // itself, so ZOO never sees that name as an argument.
    return FormatCommand("%s %s%s %s <%s\n", {QuoteProgram(CompName), CompressSwitches(),
                                              move && !MoveFiles ? "M " : " ", QuoteName(archive),
                                              QuoteWord(listFile)});
}

std::string TZooObject::UncompressLine(const std::string& archive) const {
    // No blank stands between the archive and the pipe in the format; PrintSpoolerPipe has to
    // bring its own separator.
    return FormatCommand("%s %s %s%s\n",
                         {QuoteProgram(UncompName), ExtractSwitches(), QuoteName(archive),
                          ExtractsToPrinter() ? std::string(PrintSpoolerPipe) : ""});
}

std::string TZooObject::OpenUncompressLine(const std::string& archive) const {
    // Same start as UncompressLine, but it ends in a blank and without a newline, ready for the
    // member names.
    return FormatCommand("%s %s %s ",
                         {QuoteProgram(UncompName), ExtractSwitches(), QuoteName(archive)});
}

std::string TZooObject::ViewFilesLine(const std::string& archive) const {
    // Viewing has a fixed "p" and ignores the extract options. The empty second argument only
    // leaves two blanks in the line.
    return FormatCommand("%s p %s %s\n", {QuoteProgram(UncompName), "", QuoteName(archive)});
}

std::string TZooObject::OpenViewFilesLine(const std::string& archive) const {
    return FormatCommand("%s p %s %s ", {QuoteProgram(UncompName), "", QuoteName(archive)});
}

// The lines that name only a program and the archive.
std::string TZooObject::ArchiveLine(const char* format, const std::string& program,
                                    const std::string& archive) const {
    // The format must hold two %s, the program first and the archive second, and bring its own
    // newline.
    return FormatCommand(format, {QuoteProgram(program), QuoteName(archive)});
}

std::string TZooObject::ListLine(const std::string& archive) const {
    return FormatCommand("%s V%s %s\n",
                         {QuoteProgram(CompName), ViewComments ? "C" : "", QuoteName(archive)});
}

std::string TZooObject::DeleteLine(const std::string& archive, const std::string& listFile) const {
    // The command word is fixed, so no option changes a deletion.
    return FormatCommand("%s DPI %s <%s\n",
                         {QuoteProgram(CompName), QuoteName(archive), QuoteWord(listFile)});
}

// --- Slots ------------------------------------------------------------------

TCommandPart TZooObject::CompressCommand(const TCommandScript&, const std::string& archive,
                                         const TListRequest& list, bool move) {
    TCommandPart part = ListPart(list);
    // The line redirects from list.File, the same request that ListPart was given, so the list and
    // the line that reads it stay together in one part.
    AddLine(part, CompressLine(archive, list.File, move));
    return part;
}

TCommandPart TZooObject::UncompressCommand(const TCommandScript&, const std::string& archive,
                                           const std::optional<TListRequest>& members) {
    // Without a request the line ends after the archive and names no members; a request with a
    // null selection goes on to MembersLinePart and gets the star instead.
    if (!members) {
        return LinePart(UncompressLine(archive));
    }
    // The pipe's first character is dropped because the member words already end in a blank. The
    // newline is added here, since the open line has none.
    const std::string lineEnd =
        ExtractsToPrinter() ? std::string(PrintSpoolerPipe.substr(1)) + "\n" : "\n";
    return MembersLinePart(OpenUncompressLine(archive), *members, lineEnd);
}

TCommandPart TZooObject::ViewFilesCommand(const TCommandScript&, const std::string& archive,
                                          const std::optional<TListRequest>& members) {
    if (!members) {
        return LinePart(ViewFilesLine(archive));
    }
    return MembersLinePart(OpenViewFilesLine(archive), *members, "\n");
}

TCommandPart TZooObject::ListCommand(const TCommandScript&, const std::string& archive) {
    return LinePart(ListLine(archive));
}

TCommandPart TZooObject::ExtractAllCommand(const TCommandScript&, const std::string& archive) {
    // A plain "x" whatever the options say: neither the overwrite and newer flags nor the screen
    // and printer choices apply here.
    return LinePart(ArchiveLine("%s x %s\n", UncompName, archive));
}

TCommandPart TZooObject::TestCommand(const TCommandScript&, const std::string& archive) {
    return LinePart(ArchiveLine("%s -test %s\n", CompName, archive));
}

TCommandPart TZooObject::CommentCommand(const TCommandScript&, const std::string& archive) {
    return LinePart(ArchiveLine("%s -comment %s\n", CompName, archive));
}

TCommandPart TZooObject::DeleteCommand(const TCommandScript&, const std::string& archive,
                                       const TListRequest& list) {
    TCommandPart part = ListPart(list);
    AddLine(part, DeleteLine(archive, list.File));
    return part;
}

} // namespace kestra
