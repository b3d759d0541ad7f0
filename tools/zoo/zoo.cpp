// zoo: ZOO's lines. unar and lsar read (extract, show, list, test); Kestra's
// own ZOO writer adds, deletes, comments and packs.

#include "formats/bytes.h"
#include "formats/dostime.h"
#include "platform/files.h"
#include "tools/common/backend.h"
#include "tools/common/members.h"
#include "tools/common/outputfile.h"
#include "tools/common/pager.h"
#include "tools/common/paths.h"
#include "tools/common/placement.h"
#include "tools/common/scratchfolder.h"
#include "tools/common/showfiles.h"
#include "tools/common/sourcefiles.h"
#include "tools/zoo/zooarchive.h"
#include "tools/zoo/zooline.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <set>
#include <sys/stat.h>

namespace kestra {
namespace {

constexpr TTool Tool("zoo");
// Permission bits for when stat gives none: for a new archive, and in Add for a source file whose
// mode cannot be read.
constexpr mode_t NewArchiveMode = 0666;

// An archive's bytes with what was read from them. The entries hold positions into Bytes, so both
// must come from the same read and stay together.
struct TOpenArchive {
    std::string Bytes;
    TZooArchive Archive;
};

// Reads and parses the whole archive, or says why it cannot and gives none, so callers need only
// return their exit code.
std::optional<TOpenArchive> OpenArchive(const std::string& path) {
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        Tool.Say("cannot read " + DisplayName(path) + ".");
        return std::nullopt;
    }
    TZooArchive archive = ReadZooArchive(*bytes);
    // A result that is not complete is refused outright, so the commands that rewrite an archive
    // do not build on a partial list of entries.
    if (!archive.Result.IsComplete()) {
        Tool.Say(DisplayName(path) + ": " + archive.Result.Message + ".");
        return std::nullopt;
    }
    return TOpenArchive{std::move(*bytes), std::move(archive)};
}

// Add and Delete call this only after Store has succeeded, so no line claims a change that was not
// written.
void Report(const std::string& name, const char* what) {
    std::printf("%s -- %s\n", DisplayName(name).c_str(), what);
}

// The file's permission bits, set-id and sticky bits included, or otherwise when stat fails, as
// for an archive that does not exist yet.
mode_t PermissionsOf(const std::string& path, mode_t otherwise) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : otherwise;
}

// The whole archive written in one go, or nothing changed.
bool Store(const std::string& path, TZooWriter& writer) {
    // Finish gives away the writer's buffer, so a writer can be stored only once.
    const std::optional<std::string> bytes = writer.Finish();
    if (!bytes) {
        Tool.Say("the archive would grow beyond the 2 GiB that ZOO can address; " +
                 DisplayName(path) + " is left as it was.");
        return false;
    }
    // The mode is looked up before the write, so an archive that is replaced is written with the
    // permissions it has now.
    if (!WriteOutputFile(path, *bytes, PermissionsOf(path, NewArchiveMode))) {
        Tool.Say("cannot write " + DisplayName(path) + ": " + std::strerror(errno) + ".");
        return false;
    }
    return true;
}

std::vector<TListEntry> EntriesOnLine(const TZooLine& line) {
    std::vector<TListEntry> entries;
    for (const std::string& name : line.Names) {
        entries.push_back(ClassifyEntry(name));
    }
    return entries;
}

// The entries the line names: on standard input with I, else on the line.
std::optional<std::vector<TListEntry>> NamedEntries(const TZooLine& line) {
    if (!line.NamesOnInput) {
        return EntriesOnLine(line);
    }
    std::optional<std::vector<TListEntry>> entries = ReadListFromInput();
    // None is not the same as an empty list: Add and Delete return ExitBadLine for it.
    if (!entries) {
        Tool.Say("I: the names must come on standard input, redirected from a list.");
    }
    return entries;
}

// The entries of the archive that are not deleted, in chain order.
std::vector<const TZooEntry*> LiveEntries(const TZooArchive& archive) {
    // The pointers lead into archive.Entries, so they hold only while that vector is neither
    // changed nor destroyed. Delete also relies on this to get an entry's index back.
    std::vector<const TZooEntry*> live;
    for (const TZooEntry& entry : archive.Entries) {
        if (!entry.IsDeleted) {
            live.push_back(&entry);
        }
    }
    return live;
}

// The live member with exactly this name, or null. The loop does not stop at a match, so of
// several members with one name the last in the chain counts.
const TZooEntry* MemberNamed(const TZooArchive& archive, const std::string& name) {
    const TZooEntry* found = nullptr;
    for (const TZooEntry* entry : LiveEntries(archive)) {
        if (entry->Name == name) {
            found = entry;
        }
    }
    return found;
}

// u takes only files the archive has and that are newer, n only files it
// has not, both together either.
bool Wanted(const TZooLine& line, const TZooEntry* member, const TSourceFile& file) {
    // DosOrder is applied to both sides, so the file's time and the member's are compared on one
    // scale. Equal times do not count as newer.
    const bool newer =
        member != nullptr && DosOrder(file.ModificationTime) > DosOrder(member->ModificationTime);
    // Take a member dated Monday and a file of Tuesday: the file passes with u and with both
    // options, but not with n alone. A file the archive lacks fails with u alone and passes
    // otherwise.
    if (line.OnlyExisting && line.OnlyNew) {
        return member == nullptr || newer;
    }
    if (line.OnlyExisting) {
        return newer;
    }
    return !line.OnlyNew || member == nullptr;
}

// A file to be added, its content already in memory. File points into the TSourceChoice, which
// must outlive the addition.
struct TAddition {
    const TSourceFile* File;
    std::string Content;
    bool Replaces = false;
};

// Goes through the chosen files and reads those to be added. A bad name or an unreadable file is
// noted in problems and the rest go on; a file that Wanted turns down is passed over without a
// word.
std::vector<TAddition> ChooseAdditions(const TZooLine& line, const TSourceChoice& choice,
                                       const TZooArchive& old, std::vector<std::string>& problems) {
    std::vector<TAddition> additions;
    for (const TSourceFile& file : choice.Files) {
        // The name is checked before anything is read: TZooWriter::Add does not check it again and
        // counts on its lengths fitting one byte each.
        if (const std::optional<std::string> problem = ZooNameProblem(file.StoredName)) {
            problems.push_back(DisplayName(file.Path) + ": " + *problem + "; it is not added.");
            continue;
        }
        const TZooEntry* member = MemberNamed(old, file.StoredName);
        if (!Wanted(line, member, file)) {
            continue;
        }
        std::optional<std::string> content = ReadWholeFile(file.Path);
        if (!content) {
            problems.push_back(DisplayName(file.Path) + ": cannot be read; it is not added.");
            continue;
        }
        additions.push_back({&file, std::move(*content), member != nullptr});
    }
    return additions;
}

int Add(const TZooLine& line) {
    const std::optional<std::vector<TListEntry>> entries = NamedEntries(line);
    if (!entries) {
        return ExitBadLine;
    }
    std::optional<TOpenArchive> old;
    // A missing archive is simply a new one. One that exists but cannot be opened stops the
    // command, since going on would replace it with the new files alone.
    if (FileExists(line.Archive) && !(old = OpenArchive(line.Archive))) {
        return ExitNotDone;
    }
    // An empty archive lets the steps below run the same way when there is no old one.
    const TZooArchive none;
    const TZooArchive& archive = old ? old->Archive : none;
    // choice is needed to the end: the additions point into its files, and RemoveMovedFiles takes
    // its folders.
    const TSourceChoice choice =
        ChooseSourceFiles(*entries, {false, line.KeepFolders, line.Archive});
    std::vector<std::string> problems = choice.Problems;
    const std::vector<TAddition> additions = ChooseAdditions(line, choice, archive, problems);
    // Nothing is stored in this case, so an old archive is not rewritten and a new one is not
    // created.
    if (additions.empty()) {
        Tool.Say("nothing to add.");
        return Tool.Finish(problems);
    }
    std::set<std::string> replaced;
    for (const TAddition& addition : additions) {
        replaced.insert(addition.File->StoredName);
    }
    // The writer looks into old->Bytes while it copies members, so old must stay alive and
    // unchanged until they are all kept.
    TZooWriter writer(old ? &old->Archive : nullptr, old ? old->Bytes : std::string_view());
    // Kept members go first and new files after them, so a replaced member moves to the end:
    // adding b to a, b, c gives a, c, b. Only live entries are walked, so entries marked as
    // deleted drop out of the new archive here.
    for (const TZooEntry* entry : LiveEntries(archive)) {
        if (!replaced.contains(entry->Name)) {
            writer.Keep(*entry);
        }
    }
    for (const TAddition& addition : additions) {
        writer.Add(addition.File->StoredName, addition.Content, addition.File->ModificationTime,
                   PermissionsOf(addition.File->Path, NewArchiveMode));
    }
    if (!Store(line.Archive, writer)) {
        return ExitNotDone;
    }
    std::vector<std::string> moved;
    for (const TAddition& addition : additions) {
        Report(addition.File->StoredName, addition.Replaces ? "replaced" : "added");
        moved.push_back(addition.File->Path);
    }
    // Source files are removed only now that the archive holding their content is written, and
    // moved lists just those that were added.
    if (line.Move) {
        RemoveMovedFiles(moved, choice.Folders, problems);
    }
    return Tool.Finish(problems);
}

struct TChosenMembers {
    std::vector<std::size_t> Indexes; // in the chain, deleted entries counted, as unar counts
    std::vector<std::string> Problems;
};

// The members that are not deleted and that entries name.
TChosenMembers ChooseLiveMembers(const std::vector<TListEntry>& entries,
                                 const TZooArchive& archive) {
    // ChooseMembers sees the live names alone, so its indexes count live members, and liveIndexes
    // turns them back into chain positions. With a, a deleted b, and c, liveIndexes is {0, 2}:
    // choosing c gives 1, which becomes 2.
    std::vector<std::size_t> liveIndexes;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < archive.Entries.size(); ++i) {
        if (!archive.Entries[i].IsDeleted) {
            liveIndexes.push_back(i);
            names.push_back(archive.Entries[i].Name);
        }
    }
    const TMemberChoice choice = ChooseMembers(entries, names);
    TChosenMembers chosen{{}, UnmatchedProblems(choice)};
    for (const std::size_t index : choice.Chosen) {
        chosen.Indexes.push_back(liveIndexes[index]);
    }
    return chosen;
}

// What D and P leave: the archive without the members chosen, and without
// deleted entries.
int Delete(const TZooLine& line) {
    const std::optional<std::vector<TListEntry>> entries = NamedEntries(line);
    if (!entries) {
        return ExitBadLine;
    }
    const std::optional<TOpenArchive> old = OpenArchive(line.Archive);
    if (!old) {
        return ExitNotDone;
    }
    const TChosenMembers chosen = ChooseLiveMembers(*entries, old->Archive);
    // One flag for each entry of the chain, deleted ones included, because that is how the chosen
    // indexes count.
    std::vector<bool> deleted(old->Archive.Entries.size(), false);
    for (const std::size_t index : chosen.Indexes) {
        deleted[index] = true;
    }
    TZooWriter writer(&old->Archive, old->Bytes);
    for (const TZooEntry* entry : LiveEntries(old->Archive)) {
        // entry points into the Entries array, so subtracting the array's start gives its chain
        // index.
        if (!deleted[static_cast<std::size_t>(entry - old->Archive.Entries.data())]) {
            writer.Keep(*entry);
        }
    }
    // D that matches nothing leaves the file untouched. P stores even then, because leaving out
    // the deleted entries is work enough.
    if ((!chosen.Indexes.empty() || line.Action == TZooAction::Pack) &&
        !Store(line.Archive, writer)) {
        return ExitNotDone;
    }
    for (const std::size_t index : chosen.Indexes) {
        Report(old->Archive.Entries[index].Name, "deleted");
    }
    return Tool.Finish(chosen.Problems);
}

// unar reads '\' in a ZOO name as a folder separator, and writes a name
// that is no UTF-8 otherwise than it is stored: in the encoding it guesses,
// or with %xx for the bytes it cannot read. It writes every other name as
// stored once told that the names are UTF-8.
bool UnarKeepsName(std::string_view name) {
    return IsUtf8(name) && name.find('\\') == std::string_view::npos;
}

// Without S only members newer than the files on disk are extracted.
bool DiskFileIsNewer(const TZooEntry& entry) {
    struct stat info {};
    // No file of that name, or an older one, lets the member through; equal times keep the file on
    // disk. The name is looked up from the current folder, which is where members are extracted.
    if (::stat(entry.Name.c_str(), &info) != 0 ||
        DosOrder(info.st_mtime) < DosOrder(entry.ModificationTime)) {
        return false;
    }
    Tool.Say(DisplayName(entry.Name) + " on disk is as new as the member or newer; it is kept.");
    return true;
}

// Runs unar once for each member, so that a header stands before its own content; "-o -" sends
// that content to standard output. A failure does not stop the members after it, and the first
// failing status is the one returned.
int Show(const TZooLine& line, const TOpenArchive& open, const TChosenMembers& chosen) {
    int status = ExitDone;
    for (const std::size_t index : chosen.Indexes) {
        ShowMemberHeader(open.Archive.Entries[index].Name);
        const TRunResult run = RunBackend(
            Tool, Unar, {"-q", "-o", "-", "-i", PathArgument(line.Archive), std::to_string(index)});
        if (status == ExitDone) {
            status = run.Status;
        }
    }
    return status;
}

// unar extracting the members at indexes into the current folder under
// their names, which it keeps.
int ExtractKeptNames(const TZooLine& line, const std::vector<std::size_t>& indexes) {
    // -D keeps unar from making an enclosing folder, so the members land directly under the
    // current one.
    std::vector<std::string> arguments{"-D", "-o", "."};
    if (line.Overwrite) {
        arguments.push_back("-f");
    }
    // With -i the arguments after the archive are indexes, not names, so two members of the same
    // name stay distinct.
    arguments.insert(arguments.end(), {"-e", "UTF-8", "-i", PathArgument(line.Archive)});
    for (const std::size_t index : indexes) {
        arguments.push_back(std::to_string(index));
    }
    return RunBackend(Tool, Unar, arguments).Status;
}

// The files below folder; links and all.
void FilesBelow(const std::string& folder, std::vector<std::string>& files) {
    std::vector<TFolderNode> nodes;
    ListNodes(folder, nodes);
    for (const TFolderNode& node : nodes) {
        const std::string path = folder + "/" + node.Name;
        // Folders have to be searched too: unar makes them on the way to the file when it reads
        // '\' in a name as a separator.
        if (node.Kind == TNodeKind::Directory) {
            FilesBelow(path, files);
        } else {
            files.push_back(path);
        }
    }
}

// The members at indexes whose names unar would alter: each extracted by
// itself into a folder of its own, where the one file it makes is that
// member whatever unar called it, and then put in its place under the
// member's name by the line's overwrite rule.
int ExtractOwnNames(const TZooLine& line, const TZooArchive& archive,
                    const std::vector<std::size_t>& indexes, std::vector<std::string>& problems) {
    // The extracted files lie in here until PlaceExtracted has dealt with them, so scratch must
    // live to the end of the function.
    const TScratchFolder scratch(".");
    if (scratch.Path.empty()) {
        problems.push_back(
            "cannot make a folder to extract into: " + std::string(std::strerror(errno)) + ".");
        return ExitNotDone;
    }
    int status = ExitDone;
    std::vector<TPlacement> placements;
    for (const std::size_t index : indexes) {
        const std::string& name = archive.Entries[index].Name;
        // The stored name becomes the target path later, so it is checked before unar is run at
        // all. status is left alone here; the line in problems is what makes Extract return
        // ExitNotDone.
        if (!IsSafeMemberPath(name)) {
            problems.push_back(DisplayName(name) + ": the name could lead out of the folder; it "
                                                   "is not extracted.");
            continue;
        }
        // An index occurs once in an archive, so members of the same name still get separate
        // folders.
        const std::string folder = scratch.Path + "/" + std::to_string(index);
        const int run = RunBackend(Tool, Unar,
                                   {"-q", "-D", "-o", folder, "-i", PathArgument(line.Archive),
                                    std::to_string(index)})
                            .Status;
        std::vector<std::string> files;
        FilesBelow(folder, files);
        // Success from unar is not enough: with no file there is nothing to place, and with
        // several it is unclear which one is the member.
        if (run != ExitDone || files.size() != 1) {
            // The first failure is kept. Otherwise unar's own status counts, or ExitNotDone when
            // unar reported success but the number of files was wrong.
            status = status != ExitDone ? status : run != ExitDone ? run : ExitNotDone;
            problems.push_back(DisplayName(name) + ": was not extracted.");
            continue;
        }
        placements.push_back({files.front(), name, name});
    }
    // Only the third flag depends on the line: it is set when the line does not ask to overwrite.
    const TOverwriteRule rule{false, false, !line.Overwrite};
    // This runs even when some members failed, so those that did come out are still put in place.
    TPlacementResult placed = PlaceExtracted(Tool, placements, rule);
    problems.insert(problems.end(), placed.Problems.begin(), placed.Problems.end());
    return status;
}

// Serves both extracting and showing. Members are split by whether unar would keep their names,
// and each group goes its own way. For the exit code a failing status comes first, then any
// problem while extracting, then names that matched nothing.
int Extract(const TZooLine& line) {
    const std::optional<TOpenArchive> open = OpenArchive(line.Archive);
    if (!open) {
        return ExitNotDone;
    }
    std::vector<TListEntry> entries = EntriesOnLine(line);
    // A line without names means the whole archive.
    if (entries.empty()) {
        entries.push_back({TEntryKind::Everything, {}});
    }
    const TChosenMembers chosen = ChooseLiveMembers(entries, open->Archive);
    // Names that match nothing are told at once, yet the members that did match are still handled;
    // missing carries the failure to the exit code.
    Tool.Say(chosen.Problems);
    const int missing = chosen.Problems.empty() ? ExitDone : ExitNotDone;
    if (line.Action == TZooAction::Show) {
        const int status = Show(line, *open, chosen);
        return status != ExitDone ? status : missing;
    }
    std::vector<std::size_t> keptNames;
    std::vector<std::size_t> ownNames;
    for (const std::size_t index : chosen.Indexes) {
        const TZooEntry& entry = open->Archive.Entries[index];
        // With S the file on disk is not looked at, so no message about keeping it appears either.
        if (line.Supersede || !DiskFileIsNewer(entry)) {
            (UnarKeepsName(entry.Name) ? keptNames : ownNames).push_back(index);
        }
    }
    // An empty list of indexes would leave unar without a selection, so it is not started then.
    int status = keptNames.empty() ? ExitDone : ExtractKeptNames(line, keptNames);
    std::vector<std::string> problems;
    if (!ownNames.empty()) {
        const int own = ExtractOwnNames(line, open->Archive, ownNames, problems);
        // The second group is extracted even if the first failed, but the earlier failure stays
        // the status.
        status = status == ExitDone ? own : status;
    }
    Tool.Say(problems);
    if (status != ExitDone) {
        return status;
    }
    return problems.empty() ? missing : ExitNotDone;
}

// lsar lists the members' comments but not the archive's.
int List(const TZooLine& line) {
    const int status = RunBackend(Tool, Lsar, {"-l", PathArgument(line.Archive)}).Status;
    if (status != ExitDone) {
        return status;
    }
    // The archive is opened here just for its own comment, after lsar has printed the listing.
    const std::optional<TOpenArchive> open = OpenArchive(line.Archive);
    if (!open) {
        return ExitNotDone;
    }
    const std::string_view comment = ArchiveCommentOf(open->Bytes, open->Archive);
    if (!comment.empty()) {
        std::printf("Archive comment: %s\n", DisplayName(comment).c_str());
    }
    return ExitDone;
}

// A member's new comment as typed; none keeps the comment it has.
std::optional<std::string> AskComment(const std::string& name, std::string_view present) {
    std::string prompt = "Comment for " + DisplayName(name);
    if (!present.empty()) {
        prompt += " [" + DisplayName(present) + "]";
    }
    std::printf("%s: ", prompt.c_str());
    // The prompt ends without a line feed, so it could stay in the buffer while the program waits
    // for an answer.
    std::fflush(stdout);
    std::string typed;
    // End of input counts like a bare Enter: the present comment is kept.
    if (!std::getline(std::cin, typed) || typed.empty()) {
        return std::nullopt;
    }
    // An empty string differs from none: it makes TZooWriter::Keep store no comment, which is how
    // "   " removes one. Only spaces count as blanks, so a tab is taken as text.
    if (typed.find_first_not_of(' ') == std::string::npos) {
        return std::string();
    }
    // The format stores a comment's length in 16 bits, so a longer one could not be recorded.
    if (typed.size() > ZooCommentLimit) {
        Tool.Say("a comment holds at most 65535 bytes; the comment is kept as it was.");
        return std::nullopt;
    }
    return typed;
}

// The members' comments, asked for on the terminal; deleted entries stay.
int Comment(const TZooLine& line) {
    const std::optional<TOpenArchive> old = OpenArchive(line.Archive);
    if (!old) {
        return ExitNotDone;
    }
    std::printf("Comments of the members: Enter keeps a comment, blanks alone remove it.\n");
    TZooWriter writer(&old->Archive, old->Bytes);
    bool asking = true;
    for (const TZooEntry& entry : old->Archive.Entries) {
        std::optional<std::string> comment;
        if (asking && !entry.IsDeleted) {
            comment = AskComment(entry.Name, CommentOf(old->Bytes, entry));
            // Once input has ended no more questions are asked, but the loop goes on: an entry not
            // passed to Keep would be missing from the new archive.
            asking = static_cast<bool>(std::cin);
        }
        writer.Keep(entry, comment);
    }
    // The archive is written again even when all comments were kept.
    return Store(line.Archive, writer) ? ExitDone : ExitNotDone;
}

int Run(const TZooLine& line) {
    switch (line.Action) {
    case TZooAction::Add:
        return Add(line);
    case TZooAction::Extract:
        return Extract(line);
    case TZooAction::Show: {
        // The pager must stay in scope for as long as Extract prints.
        const TScreenPager pager;
        return Extract(line);
    }
    case TZooAction::List: {
        const TScreenPager pager;
        return List(line);
    }
    case TZooAction::Test:
        return RunBackend(Tool, Lsar, {"-t", PathArgument(line.Archive)}).Status;
    case TZooAction::Comment:
        return Comment(line);
    case TZooAction::Delete:
    case TZooAction::Pack:
        // Delete looks at Action itself to decide whether to store when no member was chosen.
        return Delete(line);
    }
    // Reached only by a value outside the enumeration.
    return ExitBadLine;
}

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    using namespace kestra;
    std::string error;
    const std::optional<TZooLine> line = ParseZooLine(ArgumentWords(argc, argv), error);
    if (!line) {
        Tool.Say(error);
        return ExitBadLine;
    }
    // Notices do not stop the command; they are told before it starts.
    Tool.Say(line->Notices);
    return Run(*line);
}
