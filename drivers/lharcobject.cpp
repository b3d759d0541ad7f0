/*
 * Composes the command lines that drive LHArc, and declares the options that shape them. The
 * option flags become switch strings, the line functions join these with the quoted program,
 * archive and list file, and the command slots wrap the finished line in a part, with its include
 * list where it reads one. The switch functions read the object's current fields, so a changed
 * option takes effect with the next line composed.
 */
#include "drivers/lharcobject.h"

#include "drivers/commandline.h"
#include "platform/files.h"

namespace kestra {

TLhArcObject::TLhArcObject(TDriverHost& host)
    : TCompressionObject(host, {.Comp = "lha_e", .Uncomp = "lha_e"}) {
    // This call belongs here and not in the base constructor: while the base is being built, the
    // virtual Settings() would still resolve to the base version, which declares nothing.
    ReadSettings();
}

// The declaration points into this object's own fields, so it must not outlive the object. The
// base class adds the program names to it before reading or saving.
TSettingsDeclaration TLhArcObject::Settings() {
    return {Section,
            {
                CompTypeSetting(CompType),
                RecurseSetting(Recurse, "00"),
                WorkDirSetting(WorkDir),
                ExtractSetting(extract),
                {"CheckItems", "CheckItems", "000100", CheckItems},
            }};
}

// Asked only after the base class has found no toggle with this id. The items point at the live
// option fields, not at copies.
std::optional<TOptionGroup> TLhArcObject::OptionGroup(int commandId) {
    switch (commandId) {
    case CM_RECURSION:
        return TOptionGroup{TDialogId::Recursion, Items(Recurse)};
    case CM_COMPRESSION_TYPE:
        return TOptionGroup{TDialogId::CompType, Items(CompType)};
    case CM_WORK_DIRECTORY:
        return TOptionGroup{TDialogId::WorkDir, {&WorkDir}};
    case CM_EXTRACT_TO:
        return TOptionGroup{TDialogId::Extract, Items(extract)};
    default:
        return std::nullopt;
    }
}

// --- Switch strings ---------------------------------------------------------

// Every switch ends with one blank except the path switches, which bring a
// blank of their own in front.
std::string TLhArcObject::CompressSwitches() const {
    std::string switches;
    // The first flag set decides the command letter, so the order of these tests matters if more
    // than one is set.
    if (CompType[AddFiles]) {
        switches += MoveFiles ? "m /c " : "a ";
    } else if (CompType[FreshenFiles]) {
        switches += "f ";
    } else if (CompType[UpdateFiles]) {
        switches += MoveFiles ? "m " : "u ";
    }
    if (Recurse[RecurseSubdirectories]) {
        switches += "/r1 ";
    }
    if (Recurse[StorePathNames]) {
        switches += " /x1 /l2 ";
    }
    // An empty folder adds nothing, since a bare "/w" would name none. Prefix and folder are
    // quoted together as one word: "/tmp/my dir" gives '/w/tmp/my dir'.
    if (!WorkDir.Text.empty()) {
        switches += QuoteWord("/w" + WorkDir.Text) + " ";
    }
    if (DateOfLatestFile) {
        switches += "/t ";
    }
    if (StoreFilesOnly) {
        switches += "/z1 ";
    }
    return switches;
}

// The printer takes LHArc's "p" output through PrintSpoolerPipe at the line's
// end, where the port's redirection stood right after "p ".
std::string TLhArcObject::ExtractSwitches() const {
    std::string switches;
    // Files win over screen, and screen over printer. The last two share "p " and differ only in
    // the pipe that UncompressLine appends, so ExtractsToPrinter must keep the same precedence.
    if (extract[ToFiles]) {
        switches += CreateSubdirectories ? "e /x1 /l2 " : "e ";
    } else if (extract[ToScreen] || extract[ToPrinter]) {
        switches += "p ";
    }
    if (OverwriteExisting) {
        switches += "/m1 ";
    }
    // The sense is inverted: the switch is written when the flag is off, and ExtractNewerOnly
    // itself adds nothing.
    if (!ExtractNewerOnly) {
        switches += "/c1 ";
    }
    return switches;
}

bool TLhArcObject::ExtractsToPrinter() const {
    // Testing ToPrinter alone would pipe the output of an "e" line to the spooler whenever ToFiles
    // was set as well.
    return !extract[ToFiles] && !extract[ToScreen] && extract[ToPrinter];
}

// --- Lines ------------------------------------------------------------------

// The archive is full or relative to the directory the session runs in; a
// relative name must not be read as a switch. LHArc reads the names to work
// on from its standard input, which the line redirects from the list file.
std::string TLhArcObject::CompressLine(const std::string& archive, const std::string& listFile,
                                       bool move) const {
    // The quoted strings are temporaries that live until this full expression ends, by which time
    // FormatCommand has copied them into the line.
    return FormatCommand("%s %s%s %s <%s\n",
                         {QuoteProgram(CompName), move && !MoveFiles ? "m " : "",
                          CompressSwitches(), QuoteName(archive), QuoteWord(listFile)});
}

std::string TLhArcObject::UncompressLine(const std::string& archive, const std::string& listFile,
                                         bool useList) const {
    const std::string program = QuoteProgram(UncompName);
    const std::string_view pipe = ExtractsToPrinter() ? PrintSpoolerPipe : "";
    if (useList) {
        // The pipe has to follow the redirection. Printing a.lzh with list l.txt, when "p " is the
        // only switch, gives "lha_e p  a.lzh <l.txt | lpr"; the doubled blank comes from the
        // switch's own and the format's, and the shell treats both as one separator.
        return FormatCommand("%s %s %s <%s%s\n", {program, ExtractSwitches(), QuoteName(archive),
                                                  QuoteWord(listFile), pipe});
    }
    return FormatCommand("%s %s %s%s\n", {program, ExtractSwitches(), QuoteName(archive), pipe});
}

std::string TLhArcObject::ViewFilesLine(const std::string& archive, const std::string& listFile,
                                        bool useList) const {
    // Viewing writes a fixed "p" and ignores the extract options, so it is never piped to the
    // printer.
    const std::string program = QuoteProgram(UncompName);
    if (useList) {
        return FormatCommand("%s p %s %s <%s\n",
                             {program, "", QuoteName(archive), QuoteWord(listFile)});
    }
    return FormatCommand("%s p %s %s\n", {program, "", QuoteName(archive)});
}

// The lines that name only a program and the archive.
std::string TLhArcObject::ArchiveLine(const char* format, const std::string& program,
                                      const std::string& archive) const {
    // The format must hold exactly two "%s", program first and archive second, or FormatCommand's
    // assertions fail. An archive called "-a.lzh" comes out as "./-a.lzh".
    return FormatCommand(format, {QuoteProgram(program), QuoteName(archive)});
}

std::string TLhArcObject::DeleteLine(const std::string& archive,
                                     const std::string& listFile) const {
    return FormatCommand("%s d %s <%s\n",
                         {QuoteProgram(CompName), QuoteName(archive), QuoteWord(listFile)});
}

// --- Slots ------------------------------------------------------------------

TCommandPart TLhArcObject::CompressCommand(const TCommandScript&, const std::string& archive,
                                           const TListRequest& list, bool move) {
    // The list is composed first, so the user hears of names left out even if AddLine then refuses
    // the line because the archive or list path holds a line break.
    TCommandPart part = ListPart(list);
    AddLine(part, CompressLine(archive, list.File, move));
    return part;
}

TCommandPart TLhArcObject::UncompressCommand(const TCommandScript&, const std::string& archive,
                                             const std::optional<TListRequest>& members) {
    // Here the line comes first: if it is refused, AddList does nothing, and no message about
    // left-out names appears for a command that cannot run. Without members the line has no
    // redirection and the part gets no list.
    TCommandPart part = LinePart(UncompressLine(archive, ListFileOf(members), members.has_value()));
    AddList(part, members);
    return part;
}

TCommandPart TLhArcObject::ViewFilesCommand(const TCommandScript&, const std::string& archive,
                                            const std::optional<TListRequest>& members) {
    TCommandPart part = ListPart(members);
    AddLine(part, ViewFilesLine(archive, ListFileOf(members), members.has_value()));
    return part;
}

TCommandPart TLhArcObject::ListCommand(const TCommandScript&, const std::string& archive) {
    return LinePart(ArchiveLine("%s v %s\n", CompName, archive));
}

TCommandPart TLhArcObject::ExtractAllCommand(const TCommandScript&, const std::string& archive) {
    // A plain "e" without switches, so the overwrite, subdirectory and destination options have no
    // effect on this operation.
    return LinePart(ArchiveLine("%s e %s\n", UncompName, archive));
}

TCommandPart TLhArcObject::TestCommand(const TCommandScript&, const std::string& archive) {
    return LinePart(ArchiveLine("%s t %s\n", CompName, archive));
}

TCommandPart TLhArcObject::SelfExtractCommand(const TCommandScript&, const std::string& archive) {
    // LHArc builds the self-extracting archive itself, so the line starts CompName; the
    // constructor gives no default for a separate program.
    return LinePart(ArchiveLine("%s s %s\n", CompName, archive));
}

TCommandPart TLhArcObject::DeleteCommand(const TCommandScript&, const std::string& archive,
                                         const TListRequest& list) {
    TCommandPart part = ListPart(list);
    // The line redirects from list.File, the same path that IncludeList stored in the part, so the
    // two must come from one request.
    AddLine(part, DeleteLine(archive, list.File));
    return part;
}

} // namespace kestra
