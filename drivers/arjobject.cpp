#include "drivers/arjobject.h"

#include "drivers/commandline.h"
#include "drivers/optionstring.h"
#include "platform/files.h"

namespace kestra {

TArjObject::TArjObject(TDriverHost& host)
    : TCompressionObject(host, {.Comp = "arj", .Uncomp = "arj"}) {
    ReadSettings();
}

TSettingsDeclaration TArjObject::Settings() {
    return {Section,
            {
                {"CompAlg", "CompAlg", "01000", CompAlg},
                {"Date", "Date", "0", std::span(&Date, 1)},
                {"DateFilter", "DateFilter", "", TextField(DateFilter)},
                VolumeSetting(Volume),
                WorkDirSetting(WorkDir),
                CompTypeSetting(CompType),
                RecurseSetting(Recurse, "00"),
                ExtractSetting(extract),
                UncompTypeSetting(UncompType),
                {"CheckItems", "CheckItems", "010000", CheckItems},
            }};
}

std::optional<TOptionGroup> TArjObject::OptionGroup(int commandId) {
    switch (commandId) {
    case CM_COMPRESSION_ALGORITHM:
        return TOptionGroup{TDialogId::ArjCompression, Items(CompAlg)};
    case CM_DATE_FILTER:
        return TOptionGroup{TDialogId::ArjDate, {&Date, &DateFilter}};
    case CM_RECURSION:
        return TOptionGroup{TDialogId::Recursion, Items(Recurse)};
    case CM_VOLUME_LABEL:
        return TOptionGroup{TDialogId::Volume, {&Volume}};
    case CM_COMPRESSION_TYPE:
        return TOptionGroup{TDialogId::CompType, Items(CompType)};
    case CM_WORK_DIRECTORY:
        return TOptionGroup{TDialogId::WorkDir, {&WorkDir}};
    case CM_EXTRACT_TO:
        return TOptionGroup{TDialogId::Extract, Items(extract)};
    case CM_UNCOMPRESS_TYPE:
        return TOptionGroup{TDialogId::UncompType, Items(UncompType)};
    default:
        return std::nullopt;
    }
}

std::string TArjObject::PasswordSwitchIf(const TCommandScript& script, TCommandPart& part,
                                         bool flag) {
    return flag ? PasswordSwitch(script, part, "-g") : std::string();
}

// --- Switch strings ---------------------------------------------------------

// Every switch ends with one blank; within a run of flags the first one on
// wins. Words that carry an option's text are quoted for the shell.
std::string TArjObject::CompressSwitches(const std::string& passwordSwitch) const {
    std::string switches;
    if (CompType[AddFiles]) {
        switches += "a ";
    } else if (CompType[FreshenFiles]) {
        switches += "f ";
    } else if (CompType[UpdateFiles]) {
        switches += "u ";
    }
    constexpr const char* methods[] = {"-m0 ", "-m1 ", "-m2 ", "-m3 ", "-m4 "};
    for (std::size_t i = 0; i < CompAlg.size(); ++i) {
        if (CompAlg[i]) {
            switches += methods[i];
            break;
        }
    }
    if (!passwordSwitch.empty()) {
        switches += passwordSwitch + " ";
    }
    if (Recurse[RecurseSubdirectories]) {
        switches += "-r ";
    }
    if (!Recurse[StorePathNames]) {
        switches += "-e ";
    }
    if (!DateFilter.Text.empty()) {
        switches += QuoteWord("-o" + DateFilter.Text + "000000") + " ";
    }
    if (Date) {
        switches += "-s ";
    }
    if (!Volume.Text.empty()) {
        switches += QuoteWord("-$" + Volume.Text) + " ";
    }
    if (!WorkDir.Text.empty()) {
        switches += QuoteWord("-w" + WorkDir.Text) + " ";
    }
    if (MoveFiles) {
        switches += "-d ";
    }
    return switches;
}

// With Screen or Printer chosen there is no command word: ARJ's own screen
// and printer output are not asked for.
std::string TArjObject::ExtractSwitches(const std::string& passwordSwitch) const {
    std::string switches;
    if (extract[ToFiles]) {
        switches += CreateSubdirectories ? "x " : "e ";
    }
    if (UncompType[OnlyNewer]) {
        switches += "-n ";
    }
    if (UncompType[OnlyNewerAndExisting]) {
        switches += "-u ";
    }
    if (!passwordSwitch.empty()) {
        switches += passwordSwitch + " ";
    }
    if (OverwriteExisting) {
        switches += "-y ";
    }
    return switches;
}

// --- Lines ------------------------------------------------------------------

// The archive is full or relative to the directory the session runs in; a
// relative name must not be read as a switch. ARJ reads the names to work on
// from the list file behind "!".
std::string TArjObject::CompressLine(const std::string& archive, const std::string& listFile,
                                     bool move, const std::string& passwordSwitch) const {
    return FormatCommand("%s %s %s %s%s\n",
                         {QuoteProgram(CompName), CompressSwitches(passwordSwitch),
                          QuoteName(archive), move ? "-d " : "", QuoteWord("!" + listFile)});
}

std::string TArjObject::UncompressLine(const std::string& archive, const std::string& listFile,
                                       bool useList, const std::string& passwordSwitch) const {
    const std::string program = QuoteProgram(UncompName);
    const std::string switches = ExtractSwitches(passwordSwitch);
    if (useList) {
        return FormatCommand("%s %s %s %s\n",
                             {program, switches, QuoteName(archive), QuoteWord("!" + listFile)});
    }
    return FormatCommand("%s %s %s\n", {program, switches, QuoteName(archive)});
}

// The password switch has no blank of its own here.
std::string TArjObject::ViewFilesLine(const std::string& archive, const std::string& listFile,
                                      bool useList, const std::string& passwordSwitch) const {
    const std::string program = QuoteProgram(UncompName);
    if (useList) {
        return FormatCommand("%s p %s %s %s | more\n", {program, passwordSwitch, QuoteName(archive),
                                                        QuoteWord("!" + listFile)});
    }
    return FormatCommand("%s p %s %s | more\n", {program, passwordSwitch, QuoteName(archive)});
}

std::string TArjObject::ExtractAllLine(const std::string& archive,
                                       const std::string& passwordSwitch) const {
    return FormatCommand("%s %s %s\n",
                         {QuoteProgram(UncompName), "e " + passwordSwitch, QuoteName(archive)});
}

// The lines that name only the compressing program and the archive.
std::string TArjObject::ArchiveLine(const char* format, const std::string& archive) const {
    return FormatCommand(format, {QuoteProgram(CompName), QuoteName(archive)});
}

std::string TArjObject::DeleteLine(const std::string& archive, const std::string& listFile) const {
    return FormatCommand("%s d %s %s \n",
                         {QuoteProgram(CompName), QuoteName(archive), QuoteWord("!" + listFile)});
}

// --- Slots ------------------------------------------------------------------

// ARJ takes an archive's name as a wildcard too: "*.arj" would reach every
// ARJ archive of its folder. Such a name is refused with the reason.
void TArjObject::AddArchiveLine(TCommandPart& part, const std::string& archive, std::string line) {
    if (BaseNameOf(archive).find_first_of("*?[") != std::string::npos) {
        part.Reason = "The archive \"" + DisplayName(archive) +
                      "\" has a name ARJ takes as a wildcard, so ARJ cannot be given it.";
        return;
    }
    AddLine(part, std::move(line));
}

TCommandPart TArjObject::ArchiveLinePart(const std::string& archive, std::string line) {
    TCommandPart part;
    AddArchiveLine(part, archive, std::move(line));
    return part;
}

TCommandPart TArjObject::CompressCommand(const TCommandScript& script, const std::string& archive,
                                         const TListRequest& list, bool move) {
    TCommandPart part = ListPart(list);
    const std::string passwordSwitch = PasswordSwitchIf(script, part, CompPassword);
    AddArchiveLine(part, archive, CompressLine(archive, list.File, move, passwordSwitch));
    return part;
}

TCommandPart TArjObject::UncompressCommand(const TCommandScript& script, const std::string& archive,
                                           const std::optional<TListRequest>& members) {
    TCommandPart part;
    const std::string passwordSwitch = PasswordSwitchIf(script, part, UncompPassword);
    AddArchiveLine(
        part, archive,
        UncompressLine(archive, ListFileOf(members), members.has_value(), passwordSwitch));
    AddList(part, members);
    return part;
}

TCommandPart TArjObject::ViewFilesCommand(const TCommandScript& script, const std::string& archive,
                                          const std::optional<TListRequest>& members) {
    TCommandPart part = ListPart(members);
    const std::string passwordSwitch = PasswordSwitchIf(script, part, UncompPassword);
    AddArchiveLine(
        part, archive,
        ViewFilesLine(archive, ListFileOf(members), members.has_value(), passwordSwitch));
    return part;
}

// Paged as the view line is: a session that does not pause would close its
// window the moment the listing has run past.
TCommandPart TArjObject::ListCommand(const TCommandScript&, const std::string& archive) {
    return ArchiveLinePart(archive, ArchiveLine("%s v %s | more\n", archive));
}

TCommandPart TArjObject::ExtractAllCommand(const TCommandScript& script,
                                           const std::string& archive) {
    TCommandPart part;
    const std::string passwordSwitch = PasswordSwitchIf(script, part, UncompPassword);
    AddArchiveLine(part, archive, ExtractAllLine(archive, passwordSwitch));
    return part;
}

TCommandPart TArjObject::TestCommand(const TCommandScript&, const std::string& archive) {
    return ArchiveLinePart(archive, ArchiveLine("%s t %s\n", archive));
}

TCommandPart TArjObject::CommentCommand(const TCommandScript&, const std::string& archive) {
    return ArchiveLinePart(archive, ArchiveLine("%s c %s\n", archive));
}

TCommandPart TArjObject::SelfExtractCommand(const TCommandScript&, const std::string& archive) {
    return ArchiveLinePart(archive, ArchiveLine("%s f -je %s\n", archive));
}

TCommandPart TArjObject::DeleteCommand(const TCommandScript&, const std::string& archive,
                                       const TListRequest& list) {
    TCommandPart part = ListPart(list);
    AddArchiveLine(part, archive, DeleteLine(archive, list.File));
    return part;
}

namespace {

// Whether a folder of the path, or its last part, is made of dots and
// blanks alone ("...", ". ."; an empty part too).
bool HasDotsAndBlanksPart(std::string_view path) {
    for (;;) {
        const std::size_t slash = path.find('/');
        if (path.substr(0, slash).find_first_not_of(". ") == std::string_view::npos) {
            return true;
        }
        if (slash == std::string_view::npos) {
            return false;
        }
        path.remove_prefix(slash + 1);
    }
}

} // namespace

// What ARJ does with a line of its list file other than take it as the
// name it spells: '*', '?' and '[' match other names too (a member "*"
// deleted would take the whole archive with it), '\\' separates folders,
// blanks at either end of the line are dropped (a folder's line ends in
// "/*"), and a name, or a folder of its path, of dots and blanks alone sends
// it into an endless loop.
std::string TArjObject::UnlistableReason(std::string_view name, bool isFolder) const {
    if (std::string reason = TCompressionObject::UnlistableReason(name, isFolder);
        !reason.empty()) {
        return reason;
    }
    if (name.find_first_of("*?[") != std::string_view::npos) {
        return "holds a character ARJ takes as a wildcard";
    }
    if (name.find('\\') != std::string_view::npos) {
        return "holds a backslash, which ARJ takes for a folder separator";
    }
    constexpr std::string_view blanks = " \t";
    if (!name.empty() && (blanks.find(name.front()) != std::string_view::npos ||
                          (!isFolder && blanks.find(name.back()) != std::string_view::npos))) {
        return "begins or ends with a blank, which ARJ drops";
    }
    if (name.find_first_not_of(". ") == std::string_view::npos) {
        return "is made of dots and blanks alone, which ARJ cannot take";
    }
    if (HasDotsAndBlanksPart(name)) {
        return "holds a folder made of dots and blanks alone, which ARJ cannot take";
    }
    return {};
}

} // namespace kestra
