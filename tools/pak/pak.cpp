// pak: PAK's lines, done by arc 5.21: PAK archives are ARC archives.
//
// arc takes '*' and '?' in names for wildcards and '\' for a DOS folder
// separator, truncates long names only after asking (and asks again for
// ever once its input has ended), gives the archive its newest member's
// date and makes it private. So pak chooses the files and members itself,
// changes a copy of the archive that it checks before the copy replaces the
// archive, extracts into a scratch folder and puts each member in its place
// by the line's overwrite rule.

#include "formats/dostime.h"
#include "formats/pakreader.h"
#include "platform/files.h"
#include "tools/common/archivecopy.h"
#include "tools/common/archiveentries.h"
#include "tools/common/backend.h"
#include "tools/common/changecheck.h"
#include "tools/common/members.h"
#include "tools/common/outputfile.h"
#include "tools/common/pager.h"
#include "tools/common/placement.h"
#include "tools/common/showfiles.h"
#include "tools/common/sourcefiles.h"
#include "tools/common/terminal.h"
#include "tools/pak/pakline.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <unistd.h>

namespace kestra {
namespace {

constexpr TTool Tool("pak");
constexpr std::string_view Wildcards = "*?";
constexpr char DosSeparator = '\\';

// arc cuts an archive's name to DOS's eight characters, a dot and three
// more, counting from the first dot. A name it would cut reaches it as a
// short one.
constexpr const char* ShortArchiveName = "KESTRA.PAK";

bool ArcKeepsName(std::string_view name) {
    const std::size_t dot = name.find('.');
    return dot != std::string_view::npos && dot <= 8 && name.size() - dot - 1 <= 3;
}

std::string ArcNameOf(const std::string& archive) {
    const std::string name = BaseNameOf(archive);
    return ArcKeepsName(name) ? name : ShortArchiveName;
}

// The archive as arc is to read it: itself, or a link to it under a short
// name in a scratch folder.
class TArcArchive {
public:
    explicit TArcArchive(const std::string& archive) {
        if (ArcKeepsName(BaseNameOf(archive))) {
            Path = AbsolutePath(archive);
            return;
        }
        Scratch.emplace(TemporaryFolder());
        const std::string link = Scratch->Path + "/" + ShortArchiveName;
        if (!Scratch->Path.empty() && ::symlink(AbsolutePath(archive).c_str(), link.c_str()) == 0) {
            Path = link;
        }
    }

    std::string Path; // empty when the link could not be made

private:
    std::optional<TScratchFolder> Scratch;
};

std::string NoShortName(const std::string& archive) {
    return "cannot give arc a short name for " + DisplayName(archive) + ": " +
           std::strerror(errno) + ".";
}

// arc reading the archive whole: listing or testing it.
int ReadWithArc(const TPakLine& line, const std::string& command) {
    const TArcArchive archive(line.Archive);
    if (archive.Path.empty()) {
        return Tool.Refuse(NoShortName(line.Archive));
    }
    return RunBackend(Tool, Arc, {command, archive.Path}).Status;
}

bool HasWildcards(std::string_view name) {
    return name.find_first_of(Wildcards) != std::string_view::npos;
}

// arc reads what comes before a backslash in a name as folders: it cannot
// add such a file (it looks for another), and "d" takes the name for the
// part behind the last backslash, which may be another member's name.
bool HasDosSeparator(std::string_view name) {
    return name.find(DosSeparator) != std::string_view::npos;
}

// arc's command letters, then "g" and the password: arc reads the rest of
// the word as the password.
std::string CommandWord(std::string_view letters, const TPakLine& line) {
    std::string word(letters);
    if (line.Password && !line.Password->empty()) {
        word += "g" + *line.Password;
    }
    return word;
}

std::optional<std::vector<TArcEntry>> ReadMembers(const std::string& path,
                                                  const std::string& archive) {
    std::string error;
    std::optional<std::vector<TArcEntry>> members = ReadArchiveEntries(path, ReadArcArchive, error);
    if (!members) {
        Tool.Say(DisplayName(archive) + ": " + error + ".");
    }
    return members;
}

std::vector<TMemberFacts> FactsOf(const std::vector<TArcEntry>& members) {
    std::vector<TMemberFacts> facts;
    for (const TArcEntry& member : members) {
        facts.push_back({member.Name, member.Size});
    }
    return facts;
}

std::vector<std::string> NamesOf(const std::vector<TArcEntry>& members) {
    std::vector<std::string> names;
    for (const TArcEntry& member : members) {
        names.push_back(member.Name);
    }
    return names;
}

// The entries of the line's list; every member when it names none.
std::optional<std::vector<TListEntry>> ListedEntries(const TPakLine& line, bool noneMeansAll) {
    std::optional<std::vector<TListEntry>> entries = std::vector<TListEntry>();
    if (!line.ListFile.empty() && !(entries = ReadListFile(line.ListFile))) {
        Tool.Say("cannot read the list file " + DisplayName(line.ListFile) + ".");
        return std::nullopt;
    }
    if (entries->empty() && noneMeansAll) {
        entries->push_back({TEntryKind::Everything, {}});
    }
    return entries;
}

// Runs arc with the command word and names on the archive's copy, in the
// copy's folder, and puts the copy in the archive's place once every member
// is as it should be. PAK dates a changed archive now, or by its newest
// member with /L, as arc does.
int ChangeArchive(const TPakLine& line, TArchiveCopy& copy, const std::vector<TArcEntry>& before,
                  const std::string& command, const std::vector<std::string>& names,
                  const TExpectedChange& change) {
    std::vector<std::string> arguments{command, BaseNameOf(copy.Path())};
    arguments.insert(arguments.end(), names.begin(), names.end());
    TRunOptions options;
    options.Folder = copy.Folder();
    const int status = RunBackend(Tool, Arc, arguments, options).Status;
    if (status != ExitDone) {
        return status;
    }
    std::string error;
    const std::optional<std::vector<TArcEntry>> after =
        ReadArchiveEntries(copy.Path(), ReadArcArchive, error);
    const int committed =
        CommitCheckedChange(Tool, "arc", line.Archive, copy, FactsOf(before),
                            after ? std::optional(FactsOf(*after)) : std::nullopt, change);
    if (committed == ExitDone && !line.LatestDate) {
        SetModificationTime(line.Archive, std::nullopt);
    }
    return committed;
}

// A file's name as an ARC member, or none after saying why it cannot be one.
std::optional<std::string> MemberNameOf(const TSourceFile& file,
                                        std::vector<std::string>& problems) {
    const std::string shown = DisplayName(file.Path);
    if (file.StoredName.find('/') != std::string::npos) {
        problems.push_back(shown + ": ARC archives keep no folders; it is not added.");
    } else if (file.StoredName.size() > ArcNameLimit) {
        problems.push_back(shown + ": ARC archives keep at most 12 characters of a name; it is "
                                   "not added.");
    } else if (HasWildcards(file.StoredName)) {
        problems.push_back(shown + ": arc takes '*' and '?' in a name for wildcards; it is not "
                                   "added.");
    } else if (HasDosSeparator(file.StoredName)) {
        problems.push_back(shown + ": arc takes '\\' in a name for a folder separator; it is not "
                                   "added.");
    } else {
        return file.StoredName;
    }
    return std::nullopt;
}

bool IsNewer(const TSourceFile& file, const TArcEntry& member) {
    return DosOrder(file.ModificationTime) > DosOrder(member.ModificationTime);
}

bool Selected(const TPakLine& line, const TArcEntry* member, const TSourceFile& file) {
    switch (line.Selection) {
    case TPakSelection::All:
        return true;
    case TPakSelection::NewOrNewer:
        return member == nullptr || IsNewer(file, *member);
    case TPakSelection::NewerExisting:
        break;
    }
    return member != nullptr && IsNewer(file, *member);
}

// Whether member may be replaced by file, by the overwrite rule.
bool MayReplace(const TPakLine& line, const TArcEntry& member, const TSourceFile& file) {
    const std::string shown = DisplayName(member.Name);
    switch (line.Overwrite) {
    case TPakOverwrite::Always:
        return true;
    case TPakOverwrite::Older:
        return IsNewer(file, member);
    case TPakOverwrite::Never:
        Tool.Say(shown + " is in the archive already and is not replaced.");
        return false;
    case TPakOverwrite::Ask:
        break;
    }
    const std::optional<bool> answer = AskOnTerminal(Tool, "replace " + shown + " in the archive?");
    if (!answer) {
        Tool.Say("there is no terminal to ask; " + shown + " is not replaced.");
    }
    return answer.value_or(false);
}

int Add(const TPakLine& line) {
    const std::optional<std::vector<TListEntry>> entries = ListedEntries(line, false);
    if (!entries) {
        return ExitBadLine;
    }
    TArchiveCopy copy(line.Archive, line.WorkFolder, ArcNameOf(line.Archive));
    if (!copy.Ready()) {
        return Tool.Refuse(copy.Problem());
    }
    std::optional<std::vector<TArcEntry>> before = std::vector<TArcEntry>();
    if (FileExists(copy.Path()) && !(before = ReadMembers(copy.Path(), line.Archive))) {
        return Tool.Refuse(DisplayName(line.Archive) + " is left as it was.");
    }
    const TSourceChoice choice =
        ChooseSourceFiles(*entries, {line.Recurse, line.KeepFolders, line.Archive});
    std::vector<std::string> problems = choice.Problems;
    std::vector<TSourceFile> added;
    std::vector<std::string> paths;
    for (const TSourceFile& file : choice.Files) {
        const std::optional<std::string> name = MemberNameOf(file, problems);
        const auto member = std::find_if(before->begin(), before->end(), [&name](const auto& m) {
            return name && m.Name == *name;
        });
        const TArcEntry* existing = member == before->end() ? nullptr : &*member;
        if (name && Selected(line, existing, file) &&
            (existing == nullptr || MayReplace(line, *existing, file))) {
            added.push_back(file);
            paths.push_back(AbsolutePath(file.Path));
        }
    }
    if (added.empty()) {
        Tool.Say("nothing to add.");
        return Tool.Finish(problems);
    }
    const int status =
        ChangeArchive(line, copy, *before, CommandWord("a", line), paths, {{}, added});
    if (status != ExitDone) {
        Tool.Say(problems);
        return status;
    }
    if (line.Move) {
        std::vector<std::string> moved;
        for (const TSourceFile& file : added) {
            moved.push_back(file.Path);
        }
        RemoveMovedFiles(moved, choice.Folders, problems);
    }
    return Tool.Finish(problems);
}

// arc deletes every member a name matches as a pattern: names with
// wildcards are left alone.
int DeleteMembers(const TPakLine& line, const std::vector<std::string>& names,
                  std::vector<std::string> problems) {
    TArchiveCopy copy(line.Archive, line.WorkFolder, ArcNameOf(line.Archive));
    if (!copy.Ready()) {
        return Tool.Refuse(copy.Problem());
    }
    const std::optional<std::vector<TArcEntry>> before = ReadMembers(copy.Path(), line.Archive);
    if (!before) {
        return ExitNotDone;
    }
    std::vector<std::string> chosen;
    std::set<std::string> deleted;
    for (const std::string& name : names) {
        if (HasWildcards(name) || HasDosSeparator(name)) {
            problems.push_back(DisplayName(name) + ": arc takes '*' and '?' for wildcards and "
                                                   "'\\' for a folder separator, so it cannot "
                                                   "delete this member alone; it stays.");
        } else if (deleted.insert(name).second) {
            chosen.push_back(name);
        }
    }
    if (!deleted.empty()) {
        const int status = ChangeArchive(line, copy, *before, "d", chosen, {deleted, {}});
        if (status != ExitDone) {
            Tool.Say(problems);
            return status;
        }
    }
    return Tool.Finish(problems);
}

int Delete(const TPakLine& line) {
    const std::optional<std::vector<TListEntry>> entries = ListedEntries(line, false);
    if (!entries) {
        return ExitBadLine;
    }
    const std::optional<std::vector<TArcEntry>> members = ReadMembers(line.Archive, line.Archive);
    if (!members) {
        return ExitNotDone;
    }
    const std::vector<std::string> names = NamesOf(*members);
    const TMemberChoice choice = ChooseMembers(*entries, names);
    std::vector<std::string> chosen;
    for (const std::size_t index : choice.Chosen) {
        chosen.push_back(names[index]);
    }
    return DeleteMembers(line, chosen, UnmatchedProblems(choice));
}

bool IsSafeArcName(const std::string& name) {
    return IsSafeMemberPath(name) && name.find('/') == std::string::npos;
}

// The members to extract, each once; names that could lead out of the
// folder are never handed to arc, not even inside a wildcard. arc takes
// what comes before a backslash in a name for the folder to extract into,
// and would put the member named by the rest there: such a name is not
// handed to it either.
std::vector<std::string> ChooseExtraction(const std::vector<std::string>& names,
                                          const TMemberChoice& choice,
                                          std::vector<std::string>& problems) {
    const bool unsafeInArchive = !std::all_of(names.begin(), names.end(),
                                              [](const auto& name) { return IsSafeArcName(name); });
    std::vector<std::string> chosen;
    for (const std::size_t index : choice.Chosen) {
        const std::string& name = names[index];
        if (!IsSafeArcName(name) || (unsafeInArchive && HasWildcards(name))) {
            problems.push_back(DisplayName(name) + ": the name could lead out of the folder; it "
                                                   "is not extracted.");
        } else if (HasDosSeparator(name)) {
            problems.push_back(DisplayName(name) + ": arc takes '\\' for a folder separator and "
                                                   "would extract another member under this "
                                                   "name; it is not extracted.");
        } else if (std::find(chosen.begin(), chosen.end(), name) == chosen.end()) {
            chosen.push_back(name);
        }
    }
    return chosen;
}

TOverwriteRule RuleOf(TPakOverwrite overwrite) {
    switch (overwrite) {
    case TPakOverwrite::Always:
        return {};
    case TPakOverwrite::Older:
        return {false, true, false};
    case TPakOverwrite::Never:
        return {true, false, false};
    case TPakOverwrite::Ask:
        break;
    }
    return {false, false, true};
}

int Extract(const TPakLine& line) {
    const std::optional<std::vector<TListEntry>> entries = ListedEntries(line, true);
    if (!entries) {
        return ExitBadLine;
    }
    const std::optional<std::vector<TArcEntry>> members = ReadMembers(line.Archive, line.Archive);
    if (!members) {
        return ExitNotDone;
    }
    const std::vector<std::string> names = NamesOf(*members);
    const TMemberChoice choice = ChooseMembers(*entries, names);
    std::vector<std::string> problems = UnmatchedProblems(choice);
    const std::vector<std::string> chosen = ChooseExtraction(names, choice, problems);
    if (chosen.empty()) {
        return Tool.Finish(problems);
    }
    const TArcArchive archive(line.Archive);
    if (archive.Path.empty()) {
        return Tool.Refuse(NoShortName(line.Archive));
    }
    const bool show = line.Action == TPakAction::Show;
    const TScratchFolder scratch(show ? TemporaryFolder() : std::string("."));
    if (scratch.Path.empty()) {
        return Tool.Refuse(
            "cannot make a folder to extract into: " + std::string(std::strerror(errno)) + ".");
    }
    TRunOptions options;
    options.Folder = scratch.Path;
    // What arc says while it extracts must not mix with the members shown.
    options.CaptureOutput = show;
    std::vector<std::string> arguments{CommandWord("xo", line), archive.Path};
    arguments.insert(arguments.end(), chosen.begin(), chosen.end());
    const TRunResult run = RunBackend(Tool, Arc, arguments, options);
    std::fwrite(run.Output.data(), 1, run.Output.size(), stderr);
    std::vector<std::string> done;
    if (show) {
        std::vector<TExtractedMember> shown;
        for (const std::string& name : chosen) {
            shown.push_back({scratch.Path + "/" + name, name});
        }
        const std::vector<std::string> missing = ShowExtracted(shown);
        problems.insert(problems.end(), missing.begin(), missing.end());
    } else {
        std::vector<TPlacement> placements;
        for (const std::string& name : chosen) {
            placements.push_back({scratch.Path + "/" + name, name, name});
        }
        TPlacementResult placed = PlaceExtracted(Tool, placements, RuleOf(line.Overwrite));
        problems.insert(problems.end(), placed.Problems.begin(), placed.Problems.end());
        done = std::move(placed.Placed);
    }
    if (run.Status != ExitDone) {
        Tool.Say(problems);
        return run.Status;
    }
    if (line.Move && !done.empty()) {
        return DeleteMembers(line, done, problems);
    }
    return Tool.Finish(problems);
}

int Run(const TPakLine& line) {
    switch (line.Action) {
    case TPakAction::Add:
        return Add(line);
    case TPakAction::Extract:
        return Extract(line);
    case TPakAction::Show: {
        const TScreenPager pager;
        return Extract(line);
    }
    case TPakAction::List: {
        const TScreenPager pager;
        return ReadWithArc(line, "v");
    }
    case TPakAction::Test:
        return ReadWithArc(line, CommandWord("t", line));
    case TPakAction::Delete:
        return Delete(line);
    case TPakAction::Comment:
        return Tool.Refuse("ARC archives keep no comments, so " + DisplayName(line.Archive) +
                           " cannot be commented on Linux.");
    case TPakAction::SelfExtract:
        return Tool.Refuse("no PAK self-extracting program can be made on Linux; " +
                           DisplayName(line.Archive) + " is left as it is.");
    }
    return ExitBadLine;
}

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    using namespace kestra;
    std::string error;
    const std::optional<TPakLine> line = ParsePakLine(ArgumentWords(argc, argv), error);
    if (!line) {
        Tool.Say(error);
        return ExitBadLine;
    }
    Tool.Say(line->Notices);
    return Run(*line);
}
