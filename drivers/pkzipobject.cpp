/*
 * Turns the option state of one archiver driver into command lines for four programs: one packs,
 * lists, comments and deletes, one unpacks, shows and tests, one repairs and one makes
 * self-extracting archives. Settings and option dialogs write the flag arrays and text fields, and
 * the switch builders read them afresh for each line. A command method first obtains the password
 * switch if its flag asks for one, then has a const line builder compose the text and adds it to a
 * command part, with a member list where one is used. The same letters mean different things to
 * the packing and unpacking programs, so a switch must stay with its program.
 */
#include "drivers/pkzipobject.h"

#include "drivers/commandline.h"
#include "platform/files.h"

namespace kestra {

namespace {

// Every switch ends with one blank, so a non-empty switch string is followed
// by two blanks once the format adds its own.
class TSwitchString {
public:
    // Quotes prefix and value together, so a switch such as "-b" plus a directory with a blank in
    // it stays one argument.
    void Add(std::string_view word) { AddShellWord(QuoteWord(word)); }

    // A word already in its shell form, such as a password reference.
    void AddShellWord(std::string_view word) {
        // An unset password arrives as an empty string; skipping it keeps a lone blank out of the
        // run.
        if (!word.empty()) {
            Text += word;
            Text += ' ';
        }
    }

    std::string Text;
};

// The archive is full or relative to the directory the session runs in; a
// relative name must not be read as a switch.
std::string ArchiveWord(const std::string& archive) {
    // List files go through QuoteWord instead, because the @ before them already keeps them from
    // being read as switches.
    return QuoteName(archive);
}

} // namespace

TPkZipObject::TPkZipObject(TDriverHost& host)
    : TCompressionObject(
          host,
          {.Comp = "pkzip", .Uncomp = "pkunzip", .Fix = "pkzipfix", .SelfExtract = "zip2exe"}) {
    // Belongs in the body: the option members exist and virtual calls reach this class only once
    // the base constructor has finished.
    ReadSettings();
}

TSettingsDeclaration TPkZipObject::Settings() {
    // In the defaults each character stands for one flag, by position: "00000100" turns on
    // View[5], Original Order, and "00010000" turns on CheckItems[3], CreateSubdirectories.
    // Reordering an array therefore changes the meaning of settings files already written.
    return {Section,
            {
                {"CompAlg", "CompAlg", "100", CompAlg},
                CompTypeSetting(CompType),
                {"Date", "Date", "010", Date},
                {"DateFilter", "DateFilter", "", TextField(DateFilter)},
                RecurseSetting(Recurse, "11"),
                VolumeSetting(Volume),
                WorkDirSetting(WorkDir),
                ExtractSetting(extract),
                UncompTypeSetting(UncompType),
                {"View", "View", "00000100", View},
                {"CheckItems", "CheckItems", "00010000", CheckItems},
            }};
}

// The groups hold pointers into this object, so a dialog that ends with OK changes the options
// directly, and the object must outlive the group. Commands without a dialog here, the toggles
// among them, give none.
std::optional<TOptionGroup> TPkZipObject::OptionGroup(int commandId) {
    switch (commandId) {
    case CM_COMPRESSION_ALGORITHM:
        return TOptionGroup{TDialogId::ZipCompression, Items(CompAlg)};
    case CM_DATE_FILTER: {
        // The three archive-date radio buttons, then the filter's edit field.
        std::vector<TTransferItem> items = Items(Date);
        items.emplace_back(&DateFilter);
        return TOptionGroup{TDialogId::ZipDate, std::move(items)};
    }
    case CM_RECURSION:
        return TOptionGroup{TDialogId::Recursion, Items(Recurse)};
    case CM_VOLUME_LABEL:
        return TOptionGroup{TDialogId::Volume, {&Volume}};
    case CM_COMPRESSION_TYPE:
        // Add, Freshen, Update, although the dialog's control ids put Update
        // before Freshen.
        return TOptionGroup{TDialogId::CompType, Items(CompType)};
    case CM_WORK_DIRECTORY:
        return TOptionGroup{TDialogId::WorkDir, {&WorkDir}};
    case CM_EXTRACT_TO:
        // Destination Files, Screen, Printer, then port LPT1, LPT2.
        return TOptionGroup{TDialogId::Extract, Items(extract)};
    case CM_UNCOMPRESS_TYPE:
        return TOptionGroup{TDialogId::UncompType, Items(UncompType)};
    case CM_VIEW:
        // The two check boxes, then the six sort-order radio buttons.
        return TOptionGroup{TDialogId::ZipView, Items(View)};
    default:
        return std::nullopt;
    }
}

std::string TPkZipObject::PasswordSwitchIf(const TCommandScript& script, TCommandPart& part,
                                           bool flag) {
    // With flag off nobody is asked, and part stays as it was.
    return flag ? PasswordSwitch(script, part, "-s") : std::string();
}

// --- Switch strings ---------------------------------------------------------

// Within a run of flags the first one on wins; a run with none on adds nothing.
std::string TPkZipObject::CompressSwitches(const std::string& passwordSwitch) const {
    TSwitchString switches;
    // CompAlg[0] has no switch: the program's default applies, as it does for CompType[0] below.
    if (CompAlg[1]) {
        switches.Add("-ei");
    } else if (CompAlg[2]) {
        switches.Add("-es");
    }
    if (CompType[1]) {
        switches.Add("-f");
    } else if (CompType[2]) {
        switches.Add("-u");
    }
    // Date[1] is the silent choice here, so the test goes from 0 to 2. The default "010" thus adds
    // nothing.
    if (Date[0]) {
        switches.Add("-k");
    } else if (Date[2]) {
        switches.Add("-o");
    }
    if (!DateFilter.Text.empty()) {
        switches.Add("-t" + DateFilter.Text);
    }
    // Goes in unquoted; quoting it again would turn a reference into literal text.
    switches.AddShellWord(passwordSwitch);
    // These two are independent check boxes, so both switches may appear, unlike the radio runs
    // above.
    if (Recurse[0]) {
        switches.Add("-r");
    }
    if (Recurse[1]) {
        switches.Add("-P");
    }
    if (!Volume.Text.empty()) {
        switches.Add("-$" + Volume.Text);
    }
    if (!WorkDir.Text.empty()) {
        switches.Add("-b" + WorkDir.Text);
    }
    if (CommentArchiveFile) {
        switches.Add("-z");
    }
    if (CommentAddedFiles) {
        switches.Add("-c");
    }
    if (MoveFiles) {
        switches.Add("-m");
    }
    return switches.Text;
}

std::string TPkZipObject::ExtractSwitches(const std::string& passwordSwitch) const {
    TSwitchString switches;
    switches.AddShellWord(passwordSwitch);
    // Printer output needs both the destination and a port: flags 0,0,1,0,1 give "-p2". A port
    // flag without extract[2] is ignored, and extract[0], plain files, needs no switch.
    if (extract[1]) {
        switches.Add("-cm");
    } else if (extract[2] && extract[3]) {
        switches.Add("-p1");
    } else if (extract[2] && extract[4]) {
        switches.Add("-p2");
    }
    if (UncompType[1]) {
        switches.Add("-n");
    } else if (UncompType[2]) {
        switches.Add("-f");
    }
    if (CreateSubdirectories) {
        switches.Add("-d");
    }
    if (ExtractVolumeLabel) {
        switches.Add("-$");
    }
    if (OverwriteExisting) {
        switches.Add("-o");
    }
    return switches.Text;
}

// "-v" and its letters as one word: comments, reverse order, then the sort
// order (Original Order has no letter of its own).
std::string TPkZipObject::ListingSwitch() const {
    // View set to 1,1,0,0,1,0,0,0 gives "-vcrn"; the default setting gives plain "-v".
    std::string word = "-v";
    if (View[0]) {
        word += 'c';
    }
    if (View[1]) {
        word += 'r';
    }
    // Pairs of View index and letter. Index 5 is left out because it is Original Order.
    constexpr std::pair<int, char> sortLetters[] = {
        {2, 'd'}, {3, 'e'}, {4, 'n'}, {6, 'p'}, {7, 's'}};
    for (const auto& [flag, letter] : sortLetters) {
        if (View[flag]) {
            word += letter;
            break;
        }
    }
    return word;
}

// --- Lines ------------------------------------------------------------------

std::string TPkZipObject::CompressLine(const std::string& archive, const std::string& listFile,
                                       bool move, const std::string& passwordSwitch) const {
    // The "-m " here follows the move argument of this one call and carries its own blank, so that
    // without it the @ directly follows the archive's blank. The MoveFiles toggle is handled
    // separately, in CompressSwitches.
    return FormatCommand("%s %s %s %s@%s\n",
                         {QuoteProgram(CompName), CompressSwitches(passwordSwitch),
                          ArchiveWord(archive), move ? "-m " : "", QuoteWord(listFile)});
}

std::string TPkZipObject::UncompressLine(const std::string& archive, const std::string& listFile,
                                         bool useList, const std::string& passwordSwitch) const {
    const std::string program = QuoteProgram(UncompName);
    const std::string switches = ExtractSwitches(passwordSwitch);
    // Without a list the line names no members and so applies to the whole archive.
    if (useList) {
        return FormatCommand("%s %s %s @%s\n",
                             {program, switches, ArchiveWord(archive), QuoteWord(listFile)});
    }
    return FormatCommand("%s %s %s\n", {program, switches, ArchiveWord(archive)});
}

std::string TPkZipObject::ViewFilesLine(const std::string& archive, const std::string& listFile,
                                        bool useList, const std::string& passwordSwitch) const {
    // Only the password is taken from the options: "-cm" is fixed, so the extract destination and
    // overwrite flags have no effect on showing members.
    TSwitchString switches;
    switches.AddShellWord(passwordSwitch);
    const std::string program = QuoteProgram(UncompName);
    if (useList) {
        return FormatCommand("%s -cm %s %s @%s\n",
                             {program, switches.Text, ArchiveWord(archive), QuoteWord(listFile)});
    }
    return FormatCommand("%s -cm %s %s\n", {program, switches.Text, ArchiveWord(archive)});
}

// None of the extraction options apply, and the password switch has no blank
// of its own.
std::string TPkZipObject::ExtractAllLine(const std::string& archive,
                                         const std::string& passwordSwitch) const {
    return FormatCommand("%s %s %s\n",
                         {QuoteProgram(UncompName), passwordSwitch, ArchiveWord(archive)});
}

// --- Slots ------------------------------------------------------------------

TCommandPart TPkZipObject::CompressCommand(const TCommandScript& script, const std::string& archive,
                                           const TListRequest& list, bool move) {
    TCommandPart part = ListPart(list);
    // Must precede the line, which has the switch embedded in it.
    const std::string passwordSwitch = PasswordSwitchIf(script, part, CompPassword);
    AddLine(part, CompressLine(archive, list.File, move, passwordSwitch));
    return part;
}

TCommandPart TPkZipObject::UncompressCommand(const TCommandScript& script,
                                             const std::string& archive,
                                             const std::optional<TListRequest>& members) {
    TCommandPart part;
    const std::string passwordSwitch = PasswordSwitchIf(script, part, UncompPassword);
    // With no members given, has_value() is false and the line leaves out the @ word, so the name
    // from ListFileOf goes unused.
    AddLine(part,
            UncompressLine(archive, ListFileOf(members), members.has_value(), passwordSwitch));
    AddList(part, members);
    return part;
}

// Showing members on screen asks by the compress-side flag.
TCommandPart TPkZipObject::ViewFilesCommand(const TCommandScript& script,
                                            const std::string& archive,
                                            const std::optional<TListRequest>& members) {
    TCommandPart part = ListPart(members);
    const std::string passwordSwitch = PasswordSwitchIf(script, part, CompPassword);
    AddLine(part, ViewFilesLine(archive, ListFileOf(members), members.has_value(), passwordSwitch));
    return part;
}

TCommandPart TPkZipObject::ListCommand(const TCommandScript&, const std::string& archive) {
    // Listing is done by the packing program, and no password is asked for.
    return LinePart(FormatCommand("%s %s %s\n",
                                  {QuoteProgram(CompName), ListingSwitch(), ArchiveWord(archive)}));
}

TCommandPart TPkZipObject::ExtractAllCommand(const TCommandScript& script,
                                             const std::string& archive) {
    TCommandPart part;
    // Asks by the same flag as UncompressCommand, although the other extraction options are left
    // out.
    const std::string passwordSwitch = PasswordSwitchIf(script, part, UncompPassword);
    AddLine(part, ExtractAllLine(archive, passwordSwitch));
    return part;
}

TCommandPart TPkZipObject::FixCommand(const TCommandScript&, const std::string& archive) {
    return LinePart(FormatCommand("%s %s\n", {QuoteProgram(FixName), ArchiveWord(archive)}));
}

TCommandPart TPkZipObject::TestCommand(const TCommandScript&, const std::string& archive) {
    // "-t" tests only with the unpacking program; CompressSwitches uses the same letter for the
    // date filter.
    return LinePart(FormatCommand("%s -t %s\n", {QuoteProgram(UncompName), ArchiveWord(archive)}));
}

TCommandPart TPkZipObject::CommentCommand(const TCommandScript&, const std::string& archive) {
    // Both comment switches are fixed here, whatever the two comment toggles say.
    return LinePart(FormatCommand("%s -z -c %s\n", {QuoteProgram(CompName), ArchiveWord(archive)}));
}

TCommandPart TPkZipObject::SelfExtractCommand(const TCommandScript&, const std::string& archive) {
    return LinePart(
        FormatCommand("%s %s\n", {QuoteProgram(SelfExtractName), ArchiveWord(archive)}));
}

TCommandPart TPkZipObject::DeleteCommand(const TCommandScript&, const std::string& archive,
                                         const TListRequest& list) {
    TCommandPart part = ListPart(list);
    // "-d" deletes when given to the packing program, while ExtractSwitches passes it to the
    // unpacking one to create subdirectories. The list is required, so the @ word is always
    // present.
    AddLine(part, FormatCommand("%s -d %s @%s \n", {QuoteProgram(CompName), ArchiveWord(archive),
                                                    QuoteWord(list.File)}));
    return part;
}

} // namespace kestra
