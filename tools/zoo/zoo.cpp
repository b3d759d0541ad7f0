// zoo: ZOO's lines. unar and lsar read (extract, show, list, test); Kestra's
// own ZOO writer adds, deletes, comments and packs.

#include "formats/dostime.h"
#include "platform/files.h"
#include "tools/common/backend.h"
#include "tools/common/members.h"
#include "tools/common/outputfile.h"
#include "tools/common/pager.h"
#include "tools/common/paths.h"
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
constexpr mode_t NewArchiveMode = 0666;

struct TOpenArchive {
    std::string Bytes;
    TZooArchive Archive;
};

std::optional<TOpenArchive> OpenArchive(const std::string& path) {
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        Tool.Say("cannot read " + DisplayName(path) + ".");
        return std::nullopt;
    }
    TZooArchive archive = ReadZooArchive(*bytes);
    if (!archive.Result.IsComplete()) {
        Tool.Say(DisplayName(path) + ": " + archive.Result.Message + ".");
        return std::nullopt;
    }
    return TOpenArchive{std::move(*bytes), std::move(archive)};
}

void Report(const std::string& name, const char* what) {
    std::printf("%s -- %s\n", DisplayName(name).c_str(), what);
}

mode_t PermissionsOf(const std::string& path, mode_t otherwise) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : otherwise;
}

// The whole archive written in one go, or nothing changed.
bool Store(const std::string& path, TZooWriter& writer) {
    const std::optional<std::string> bytes = writer.Finish();
    if (!bytes) {
        Tool.Say("the archive would grow beyond the 2 GiB that ZOO can address; " +
                 DisplayName(path) + " is left as it was.");
        return false;
    }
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
    if (!entries) {
        Tool.Say("I: the names must come on standard input, redirected from a list.");
    }
    return entries;
}

// The entries of the archive that are not deleted, in chain order.
std::vector<const TZooEntry*> LiveEntries(const TZooArchive& archive) {
    std::vector<const TZooEntry*> live;
    for (const TZooEntry& entry : archive.Entries) {
        if (!entry.IsDeleted) {
            live.push_back(&entry);
        }
    }
    return live;
}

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
    const bool newer =
        member != nullptr && DosOrder(file.ModificationTime) > DosOrder(member->ModificationTime);
    if (line.OnlyExisting && line.OnlyNew) {
        return member == nullptr || newer;
    }
    if (line.OnlyExisting) {
        return newer;
    }
    return !line.OnlyNew || member == nullptr;
}

struct TAddition {
    const TSourceFile* File;
    std::string Content;
    bool Replaces = false;
};

std::vector<TAddition> ChooseAdditions(const TZooLine& line, const TSourceChoice& choice,
                                       const TZooArchive& old, std::vector<std::string>& problems) {
    std::vector<TAddition> additions;
    for (const TSourceFile& file : choice.Files) {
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
    if (FileExists(line.Archive) && !(old = OpenArchive(line.Archive))) {
        return ExitNotDone;
    }
    const TZooArchive none;
    const TZooArchive& archive = old ? old->Archive : none;
    const TSourceChoice choice =
        ChooseSourceFiles(*entries, {false, line.KeepFolders, line.Archive});
    std::vector<std::string> problems = choice.Problems;
    const std::vector<TAddition> additions = ChooseAdditions(line, choice, archive, problems);
    if (additions.empty()) {
        Tool.Say("nothing to add.");
        return Tool.Finish(problems);
    }
    std::set<std::string> replaced;
    for (const TAddition& addition : additions) {
        replaced.insert(addition.File->StoredName);
    }
    TZooWriter writer(old ? &old->Archive : nullptr, old ? old->Bytes : std::string_view());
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
    std::vector<bool> deleted(old->Archive.Entries.size(), false);
    for (const std::size_t index : chosen.Indexes) {
        deleted[index] = true;
    }
    TZooWriter writer(&old->Archive, old->Bytes);
    for (const TZooEntry* entry : LiveEntries(old->Archive)) {
        if (!deleted[static_cast<std::size_t>(entry - old->Archive.Entries.data())]) {
            writer.Keep(*entry);
        }
    }
    if ((!chosen.Indexes.empty() || line.Action == TZooAction::Pack) &&
        !Store(line.Archive, writer)) {
        return ExitNotDone;
    }
    for (const std::size_t index : chosen.Indexes) {
        Report(old->Archive.Entries[index].Name, "deleted");
    }
    return Tool.Finish(chosen.Problems);
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : lead >> 5 == 0x6  ? 2
                                   : lead >> 4 == 0xE  ? 3
                                   : lead >> 3 == 0x1E ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// unar guesses the names' encoding from little text and may guess wrong;
// names that are all UTF-8 are said to be.
std::vector<std::string> EncodingArguments(const TZooArchive& archive) {
    for (const TZooEntry& entry : archive.Entries) {
        if (!IsUtf8(entry.Name)) {
            return {};
        }
    }
    return {"-e", "UTF-8"};
}

// Without S only members newer than the files on disk are extracted.
bool DiskFileIsNewer(const TZooEntry& entry) {
    struct stat info {};
    if (::stat(entry.Name.c_str(), &info) != 0 ||
        DosOrder(info.st_mtime) < DosOrder(entry.ModificationTime)) {
        return false;
    }
    Tool.Say(DisplayName(entry.Name) + " on disk is as new as the member or newer; it is kept.");
    return true;
}

int Show(const TZooLine& line, const TOpenArchive& open, const TChosenMembers& chosen) {
    int status = ExitDone;
    for (const std::size_t index : chosen.Indexes) {
        ShowMemberHeader(open.Archive.Entries[index].Name);
        std::vector<std::string> arguments{"-q", "-o", "-"};
        for (const std::string& word : EncodingArguments(open.Archive)) {
            arguments.push_back(word);
        }
        arguments.insert(arguments.end(),
                         {"-i", PathArgument(line.Archive), std::to_string(index)});
        const TRunResult run = RunBackend(Tool, Unar, arguments);
        if (status == ExitDone) {
            status = run.Status;
        }
    }
    return status;
}

int Extract(const TZooLine& line) {
    const std::optional<TOpenArchive> open = OpenArchive(line.Archive);
    if (!open) {
        return ExitNotDone;
    }
    std::vector<TListEntry> entries = EntriesOnLine(line);
    if (entries.empty()) {
        entries.push_back({TEntryKind::Everything, {}});
    }
    const TChosenMembers chosen = ChooseLiveMembers(entries, open->Archive);
    Tool.Say(chosen.Problems);
    const int missing = chosen.Problems.empty() ? ExitDone : ExitNotDone;
    if (line.Action == TZooAction::Show) {
        const int status = Show(line, *open, chosen);
        return status != ExitDone ? status : missing;
    }
    std::vector<std::string> arguments{"-D", "-o", "."};
    if (line.Overwrite) {
        arguments.push_back("-f");
    }
    for (const std::string& word : EncodingArguments(open->Archive)) {
        arguments.push_back(word);
    }
    arguments.insert(arguments.end(), {"-i", PathArgument(line.Archive)});
    const std::size_t fixedCount = arguments.size();
    for (const std::size_t index : chosen.Indexes) {
        if (line.Supersede || !DiskFileIsNewer(open->Archive.Entries[index])) {
            arguments.push_back(std::to_string(index));
        }
    }
    if (arguments.size() == fixedCount) {
        return missing;
    }
    const int status = RunBackend(Tool, Unar, arguments).Status;
    return status != ExitDone ? status : missing;
}

// lsar lists the members' comments but not the archive's.
int List(const TZooLine& line) {
    const int status = RunBackend(Tool, Lsar, {"-l", PathArgument(line.Archive)}).Status;
    if (status != ExitDone) {
        return status;
    }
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
    std::fflush(stdout);
    std::string typed;
    if (!std::getline(std::cin, typed) || typed.empty()) {
        return std::nullopt;
    }
    if (typed.find_first_not_of(' ') == std::string::npos) {
        return std::string();
    }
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
            asking = static_cast<bool>(std::cin);
        }
        writer.Keep(entry, comment);
    }
    return Store(line.Archive, writer) ? ExitDone : ExitNotDone;
}

int Run(const TZooLine& line) {
    switch (line.Action) {
    case TZooAction::Add:
        return Add(line);
    case TZooAction::Extract:
        return Extract(line);
    case TZooAction::Show: {
        const TScreenPager pager;
        return Extract(line);
    }
    case TZooAction::List:
        return List(line);
    case TZooAction::Test:
        return RunBackend(Tool, Lsar, {"-t", PathArgument(line.Archive)}).Status;
    case TZooAction::Comment:
        return Comment(line);
    case TZooAction::Delete:
    case TZooAction::Pack:
        return Delete(line);
    }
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
    Tool.Say(line->Notices);
    return Run(*line);
}
