// lha_e: LHArc's lines. jlha writes (adding, deleting), lhasa reads
// (extracting, showing, listing, testing).
//
// jlha ends with 0 even when it failed, so every change is made on a copy
// of the archive and checked member by member before the copy replaces the
// archive. lhasa takes the names to extract as patterns and lower-cases
// names it deems DOS names, so it extracts into a scratch folder, and each
// member is then put in its place under its own name by the line's rules.

#include "formats/dostime.h"
#include "platform/files.h"
#include "tools/common/archivecopy.h"
#include "tools/common/backend.h"
#include "tools/common/changecheck.h"
#include "tools/common/members.h"
#include "tools/common/outputfile.h"
#include "tools/common/pager.h"
#include "tools/common/paths.h"
#include "tools/common/placement.h"
#include "tools/common/showfiles.h"
#include "tools/common/sourcefiles.h"
#include "tools/lha/lhaline.h"
#include "tools/lha/lzhmembers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {
namespace {

constexpr TTool Tool("lha_e");

// jlha reads and writes member names as ISO 8859-1, one character a byte,
// while the Java runtime reads its arguments and file names as UTF-8. A
// name handed over as the UTF-8 of its bytes taken as ISO 8859-1 reaches
// the archive byte for byte, whatever it holds.
const std::vector<std::string> JavaEnvironment{"LC_ALL=C.UTF-8"};

// Writes each byte as the UTF-8 of the ISO 8859-1 character with that value: one byte below 0x80,
// two from there up. 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. A name that is UTF-8
// already is encoded once more, because its bytes, not its characters, have to arrive.
std::string JlhaWord(std::string_view bytes) {
    std::string word;
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            word += c;
        } else {
            word += static_cast<char>(0xC0 | (byte >> 6));
            word += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return word;
}

// jlha's messages back in the names' own bytes.
std::string FromJlha(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // 0xC2 and 0xC3 are the only lead bytes JlhaWord writes. Other bytes, and a lead byte
        // without its second half, pass through unchanged.
        const bool pair = (lead == 0xC2 || lead == 0xC3) && i + 1 < text.size() &&
                          (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
        if (pair) {
            // Undoes JlhaWord: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9. The ++i uses up the second
            // byte, so the loop goes on after the pair.
            bytes += static_cast<char>(((lead & 0x03) << 6) | (text[++i] & 0x3F));
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// Add and Delete cannot work without a list and end with ExitBadLine when this gives none. Extract
// reads the input itself, as a missing list has a meaning there.
std::optional<std::vector<TListEntry>> NamesOnInput() {
    std::optional<std::vector<TListEntry>> entries = ReadListFromInput();
    if (!entries) {
        Tool.Say("the names must come on standard input, redirected from a list.");
    }
    return entries;
}

// The file read is path, while messages name archive: a change reads its working copy, whose path
// would tell the user nothing.
std::optional<std::vector<TLzhMember>> ReadMembers(const std::string& path,
                                                   const std::string& archive) {
    std::string error;
    std::optional<std::vector<TLzhMember>> members = ReadLzhMembers(path, error);
    if (!members) {
        Tool.Say(DisplayName(archive) + ": " + error + ".");
    }
    return members;
}

// The output is captured rather than passed straight on, so that FromJlha can restore the names
// before it is printed.
TRunResult RunJlha(const std::vector<std::string>& arguments, const std::string& folder) {
    TRunOptions options;
    options.Input = std::string();
    options.CaptureOutput = true;
    options.Folder = folder;
    options.Environment = JavaEnvironment;
    TRunResult run = RunBackend(Tool, Jlha, arguments, options);
    const std::string shown = FromJlha(run.Output);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fflush(stdout);
    return run;
}

// Finds the file that adding name would replace, or null. Folder entries do not count. The pointer
// leads into members and holds only while that vector is unchanged.
const TLzhMember* FileMember(const std::vector<TLzhMember>& members, const std::string& name) {
    const auto found = std::find_if(members.begin(), members.end(), [&name](const auto& member) {
        return !member.IsFolder && member.Name == name;
    });
    return found == members.end() ? nullptr : &*found;
}

// The member is the file already stored under this name, or null. A file without one counts as
// newer, which is enough for NewOrNewer, while NewerExisting asks for a member as well. Equal
// times are not newer. With IgnoreTimes every file counts as newer, so NewerExisting then takes
// each file that has a member.
bool Wanted(const TLhaLine& line, const TLzhMember* member, const TSourceFile& file) {
    const bool newer = member == nullptr || line.IgnoreTimes ||
                       DosOrder(file.ModificationTime) > DosOrder(member->ModificationTime);
    switch (line.Selection) {
    case TLhaSelection::All:
        return true;
    case TLhaSelection::NewOrNewer:
        return newer;
    case TLhaSelection::NewerExisting:
        break;
    }
    return member != nullptr && newer;
}

// An LZH header keeps the folders of a member's name apart with the byte
// 0xFF: a folder whose name holds that byte would come back as two. jlha
// would store it so all the same, and the whole change be refused when
// checked; such a file is left out up front, the user told why.
bool Storable(const TSourceFile& file, std::vector<std::string>& problems) {
    const std::size_t slash = file.StoredName.rfind('/');
    // Only the folder part matters. With the byte in the folder's name, as position 1 before a
    // slash at 2, the file is left out; after the last slash it does no harm. When the byte is
    // absent, find gives npos, which is greater than the slash's position.
    if (slash == std::string::npos || file.StoredName.find('\xff') > slash) {
        return true;
    }
    problems.push_back(DisplayName(file.Path) +
                       ": an LZH archive separates folders with the byte 0xFF, which this "
                       "folder's name holds; it is not added.");
    return false;
}

// Links under the stored names in folder, for jlha to take the files from:
// the words to hand it, or none after saying why.
std::optional<std::vector<std::string>> LinkFiles(const std::vector<TSourceFile>& files,
                                                  const std::string& folder) {
    std::vector<std::string> words;
    for (const TSourceFile& file : files) {
        // The link is named by the converted word because jlha looks for the file under the word
        // it is given.
        const std::string word = JlhaWord(file.StoredName);
        // mkdir fails for folders that an earlier file has made and its result is not looked at; a
        // folder really missing makes symlink fail below.
        for (std::size_t slash = word.find('/'); slash != std::string::npos;
             slash = word.find('/', slash + 1)) {
            ::mkdir((folder + "/" + word.substr(0, slash)).c_str(), 0700);
        }
        // The link's target has to be absolute, since a relative one would be looked up from the
        // link's own folder.
        if (::symlink(AbsolutePath(file.Path).c_str(), (folder + "/" + word).c_str()) != 0) {
            Tool.Say("cannot gather the files for jlha: " + std::string(std::strerror(errno)) +
                     ".");
            return std::nullopt;
        }
        words.push_back(word);
    }
    return words;
}

std::vector<TMemberFacts> FactsOf(const std::vector<TLzhMember>& members) {
    std::vector<TMemberFacts> facts;
    for (const TLzhMember& member : members) {
        facts.push_back({member.Name, member.Size});
    }
    return facts;
}

// One change as Add or Delete plans it: what jlha is told to do and, kept apart from that, what
// should have changed afterwards. Both have to describe the same change, or the check cannot hold.
struct TChange {
    std::vector<std::string> Arguments; // jlha's, the archive's copy among them
    std::string Folder;                 // where jlha runs
    TExpectedChange Expected;
};

// Runs jlha on the copy and puts the copy in the archive's place once all
// is as it should be.
int ApplyChange(const TLhaLine& line, TArchiveCopy& copy, const std::vector<TLzhMember>& before,
                const TChange& change) {
    const TRunResult run = RunJlha(change.Arguments, change.Folder);
    // A failure status ends the change here, before the copy can take the archive's place.
    if (run.Status != ExitDone) {
        return run.Status;
    }
    std::string error;
    // The copy is read afresh, since a status of 0 proves nothing. If it cannot be read, the check
    // gets no facts at all, which differs from the empty list of an archive without members.
    const std::optional<std::vector<TLzhMember>> after = ReadLzhMembers(copy.Path(), error);
    return CommitCheckedChange(Tool, "jlha", line.Archive, copy, FactsOf(before),
                               after ? std::optional(FactsOf(*after)) : std::nullopt,
                               change.Expected);
}

std::optional<std::time_t> NewestMember(const std::string& archive) {
    std::string error;
    const std::optional<std::vector<TLzhMember>> members = ReadLzhMembers(archive, error);
    // An empty archive has to be caught here: max_element would return the end, which must not be
    // read. For none, SetModificationTime uses the present time.
    if (!members || members->empty()) {
        return std::nullopt;
    }
    return std::max_element(
               members->begin(), members->end(),
               [](const auto& a, const auto& b) { return a.ModificationTime < b.ModificationTime; })
        ->ModificationTime;
}

// Plans the addition, runs it on a copy and only then touches anything else: the archive's date
// and the originals of a move are left alone until ApplyChange has returned ExitDone.
int Add(const TLhaLine& line) {
    const std::optional<std::vector<TListEntry>> entries = NamesOnInput();
    if (!entries) {
        return ExitBadLine;
    }
    TArchiveCopy copy(line.Archive, line.WorkFolder);
    if (!copy.Ready()) {
        return Tool.Refuse(copy.Problem());
    }
    // An archive that does not exist yet starts with no members. One that exists but cannot be
    // read stops the addition.
    std::optional<std::vector<TLzhMember>> before = std::vector<TLzhMember>();
    if (FileExists(copy.Path()) && !(before = ReadMembers(copy.Path(), line.Archive))) {
        return Tool.Refuse(DisplayName(line.Archive) + " is left as it was.");
    }
    const TSourceChoice choice =
        ChooseSourceFiles(*entries, {line.Recurse, line.KeepFolders, line.Archive});
    std::vector<std::string> problems = choice.Problems;
    TChange change;
    for (const TSourceFile& file : choice.Files) {
        if (!Storable(file, problems)) {
            continue;
        }
        const TLzhMember* member = FileMember(*before, file.StoredName);
        // A file that Wanted turns down is not a problem. It stays out of Added, so a move leaves
        // it on disk.
        if (Wanted(line, member, file)) {
            change.Expected.Added.push_back(file);
        }
    }
    // Without files to add jlha is not run, and LatestDate and Move have no effect. The status is
    // still ExitDone unless something was left out with a problem.
    if (change.Expected.Added.empty()) {
        Tool.Say("nothing to add.");
        return Tool.Finish(problems);
    }
    // The words are relative to this folder, so jlha has to run in it to find the links under the
    // names it is to store.
    change.Folder = copy.Folder() + "/files";
    ::mkdir(change.Folder.c_str(), 0700);
    std::optional<std::vector<std::string>> words = LinkFiles(change.Expected.Added, change.Folder);
    if (!words) {
        return ExitNotDone;
    }
    // The command is "az2" when Store is set and "a2" otherwise, followed by the copy's path and
    // one word for each file.
    change.Arguments = {std::string("a") + (line.Store ? "z" : "") + "2", copy.Path()};
    change.Arguments.insert(change.Arguments.end(), words->begin(), words->end());
    const int status = ApplyChange(line, copy, *before, change);
    if (status != ExitDone) {
        Tool.Say(problems);
        return status;
    }
    // This has to follow the change: earlier, the date would come from the old members and be set
    // on the old file.
    if (line.LatestDate) {
        SetModificationTime(line.Archive, NewestMember(line.Archive));
    }
    if (line.Move) {
        std::vector<std::string> moved;
        for (const TSourceFile& file : change.Expected.Added) {
            moved.push_back(file.Path);
        }
        RemoveMovedFiles(moved, choice.Folders, problems);
    }
    return Tool.Finish(problems);
}

// Deletes the members the list names, working on a copy as Add does. An entry that matches nothing
// does not hold up the others; it is reported at the end and makes the status ExitNotDone.
int Delete(const TLhaLine& line) {
    const std::optional<std::vector<TListEntry>> entries = NamesOnInput();
    if (!entries) {
        return ExitBadLine;
    }
    if (!FileExists(line.Archive)) {
        return Tool.Refuse(DisplayName(line.Archive) + ": no such archive.");
    }
    TArchiveCopy copy(line.Archive, line.WorkFolder);
    if (!copy.Ready()) {
        return Tool.Refuse(copy.Problem());
    }
    const std::optional<std::vector<TLzhMember>> before = ReadMembers(copy.Path(), line.Archive);
    if (!before) {
        return ExitNotDone;
    }
    // Folder entries are listed too, so a folder's own entry can be deleted along with its files.
    std::vector<std::string> names;
    for (const TLzhMember& member : *before) {
        names.push_back(member.Name);
    }
    const TMemberChoice choice = ChooseMembers(*entries, names);
    if (!choice.Chosen.empty()) {
        TChange change;
        change.Arguments = {"d", copy.Path()};
        for (const std::size_t index : choice.Chosen) {
            // jlha gets the converted word, while the expected change holds the name as it was
            // read from the archive.
            change.Arguments.push_back(JlhaWord(names[index]));
            change.Expected.Deleted.insert(names[index]);
        }
        change.Folder = copy.Folder();
        const int status = ApplyChange(line, copy, *before, change);
        if (status != ExitDone) {
            return status;
        }
    }
    return Tool.Finish(UnmatchedProblems(choice));
}

// The pointers in Members lead into the vector that ChooseExtraction was given, which has to live
// as long as they are used.
struct TExtraction {
    std::vector<const TLzhMember*> Members; // to extract, each under its own lhasa name
    std::vector<std::string> Filters;       // lhasa's patterns for them
    std::vector<std::string> Problems;
};

// lhasa extracts every member a filter matches; a member whose lhasa name
// another extracted member shares cannot be told from it.
void DropAlikes(const std::vector<TLzhMember>& members, TExtraction& extraction) {
    // The count covers the whole archive, since a member nobody asked for can fit a filter and
    // land on the same file. If "README" and "readme" share the lhasa name "readme", the count is
    // 2 and a chosen one is dropped, even when the other was not chosen.
    std::map<std::string, int> extracted;
    for (const TLzhMember& member : members) {
        const bool matched = std::any_of(
            extraction.Filters.begin(), extraction.Filters.end(),
            [&member](const auto& filter) { return LhasaMatches(filter, member.LhasaName); });
        if (matched && !member.IsFolder) {
            ++extracted[member.LhasaName];
        }
    }
    // The filters are left as they are, so lhasa may still extract a dropped member; it is neither
    // shown nor placed and goes with the scratch folder.
    std::erase_if(extraction.Members, [&](const TLzhMember* member) {
        if (extracted[member->LhasaName] < 2) {
            return false;
        }
        extraction.Problems.push_back(DisplayName(member->Name) +
                                      ": lhasa cannot tell it from another member of a like "
                                      "name; it is not extracted.");
        return true;
    });
}

// Narrows the archive's files to those the list names, then to names that stay below the folder,
// then to those lhasa can tell apart. Members turned away by the last two steps and entries
// without a match each leave a line in Problems.
TExtraction ChooseExtraction(const std::vector<TLzhMember>& members,
                             const std::vector<TListEntry>& entries) {
    // Both vectors are filled side by side, so a position from ChooseMembers fits either.
    std::vector<const TLzhMember*> files;
    std::vector<std::string> names;
    for (const TLzhMember& member : members) {
        if (!member.IsFolder) {
            files.push_back(&member);
            names.push_back(member.Name);
        }
    }
    const TMemberChoice choice = ChooseMembers(entries, names);
    TExtraction extraction{{}, {}, UnmatchedProblems(choice)};
    // Members that share a lhasa name need only one filter, hence a set.
    std::set<std::string> filters;
    for (const std::size_t index : choice.Chosen) {
        if (!IsSafeMemberPath(names[index])) {
            extraction.Problems.push_back(DisplayName(names[index]) +
                                          ": the name leads out of the folder; it is not "
                                          "extracted.");
        } else {
            extraction.Members.push_back(files[index]);
            filters.insert(files[index]->LhasaName);
        }
    }
    extraction.Filters.assign(filters.begin(), filters.end());
    DropAlikes(members, extraction);
    return extraction;
}

// Serves both Extract and Show. lhasa fills a scratch folder under its own names; then each member
// is written to standard output or moved to its target. The scratch folder goes on return, with
// whatever was not moved.
int Extract(const TLhaLine& line) {
    const std::optional<std::vector<TLzhMember>> members = ReadMembers(line.Archive, line.Archive);
    if (!members) {
        return ExitNotDone;
    }
    // No list, or an empty one, names every member.
    std::vector<TListEntry> entries = ReadListFromInput().value_or(std::vector<TListEntry>());
    if (entries.empty()) {
        entries.push_back({TEntryKind::Everything, {}});
    }
    TExtraction extraction = ChooseExtraction(*members, entries);
    if (extraction.Members.empty()) {
        return Tool.Finish(extraction.Problems);
    }
    const bool show = line.Action == TLhaAction::Show;
    // Placing renames files, which works only within one file system, so they are extracted below
    // the current folder. What is only shown can go to the temporary folder.
    const TScratchFolder scratch(show ? TemporaryFolder() : std::string("."));
    if (scratch.Path.empty()) {
        return Tool.Refuse(
            "cannot make a folder to extract into: " + std::string(std::strerror(errno)) + ".");
    }
    TRunOptions options;
    options.Input = std::string();
    options.Folder = scratch.Path;
    // The archive's path is made absolute because lhasa runs in the scratch folder.
    std::vector<std::string> arguments{show ? "xqf" : "xf", AbsolutePath(line.Archive)};
    arguments.insert(arguments.end(), extraction.Filters.begin(), extraction.Filters.end());
    // A failure status is kept for the end, so that members which did come out are still shown or
    // placed.
    const int status = RunBackend(Tool, Lhasa, arguments, options).Status;
    std::vector<std::string> problems = std::move(extraction.Problems);
    if (show) {
        std::vector<TExtractedMember> shown;
        for (const TLzhMember* member : extraction.Members) {
            shown.push_back({scratch.Path + "/" + member->LhasaName, member->Name});
        }
        const std::vector<std::string> missing = ShowExtracted(shown);
        problems.insert(problems.end(), missing.begin(), missing.end());
    } else {
        std::vector<TPlacement> placements;
        // Without KeepFolders "a/x.txt" goes to "x.txt". If "b/x.txt" follows, it is judged
        // against the file just placed, like any other that is already there.
        for (const TLzhMember* member : extraction.Members) {
            placements.push_back({scratch.Path + "/" + member->LhasaName,
                                  line.KeepFolders ? member->Name : BaseNameOf(member->Name),
                                  member->Name});
        }
        // The Never rule is not used here. IgnoreTimes switches off the newer-only rule, and
        // Overwrite the question.
        const TPlacementResult placed =
            PlaceExtracted(Tool, placements, {false, !line.IgnoreTimes, !line.Overwrite});
        problems.insert(problems.end(), placed.Problems.begin(), placed.Problems.end());
    }
    // The problems are told in either case; after that, a failure status from lhasa outranks
    // ExitNotDone.
    const int finished = Tool.Finish(problems);
    return status != ExitDone ? status : finished;
}

int Run(const TLhaLine& line) {
    switch (line.Action) {
    case TLhaAction::Add:
        return Add(line);
    case TLhaAction::Extract:
        return Extract(line);
    case TLhaAction::Show: {
        // The pager has to be a named object so that it lives through Extract. Extract's messages
        // go through it too, and its destructor waits for the user before the status is handed
        // back.
        const TScreenPager pager;
        return Extract(line);
    }
    case TLhaAction::List: {
        const TScreenPager pager;
        return RunBackend(Tool, Lhasa, {"v", PathArgument(line.Archive)}).Status;
    }
    case TLhaAction::Test:
        return RunBackend(Tool, Lhasa, {"t", PathArgument(line.Archive)}).Status;
    case TLhaAction::Delete:
        return Delete(line);
    case TLhaAction::SelfExtract:
        return Tool.Refuse("no LZH self-extracting program can be made on Linux; " +
                           DisplayName(line.Archive) + " is left as it is.");
    }
    return ExitBadLine;
}

} // namespace
} // namespace kestra

// Words that ParseLhaLine cannot read as a line end the program with ExitBadLine before Run is
// reached.
int main(int argc, char** argv) {
    using namespace kestra;
    std::string error;
    const std::optional<TLhaLine> line = ParseLhaLine(ArgumentWords(argc, argv), error);
    if (!line) {
        Tool.Say(error);
        return ExitBadLine;
    }
    return Run(*line);
}
