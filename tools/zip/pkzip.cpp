// pkzip: PKZIP's lines done by Info-ZIP's zip (adding, deleting, comments)
// and unzip (the verbose listing).

#include "platform/files.h"
#include "tools/common/backend.h"
#include "tools/common/pager.h"
#include "tools/common/paths.h"
#include "tools/common/wildcard.h"
#include "tools/zip/pkzipline.h"
#include "tools/zip/ziplisting.h"

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>

namespace kestra {
namespace {

constexpr TTool Tool("pkzip");

// zip reports a pattern that matched no member only as a warning and ends
// with 0 when another one matched.
constexpr std::string_view NotMatched = "name not matched";

// A backend's own failure status is passed on unchanged; partly only turns a success into
// ExitNotDone.
int Outcome(const TRunResult& run, bool partly) {
    if (run.Status != ExitDone) {
        return run.Status;
    }
    return partly ? ExitNotDone : ExitDone;
}

void Show(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The flush brings out a prompt that has no line feed, and keeps this text ahead of what a
    // backend started later prints.
    std::fflush(stdout);
}

std::optional<timespec> ModificationTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // An archive that does not exist yet has no date to keep, so Add then restores nothing.
        return std::nullopt;
    }
    return info.st_mtim;
}

// zip has no switch that keeps an archive's date: it is put back afterwards.
void RestoreModificationTime(const std::string& path, timespec time) {
    // The first element is the access time, which UTIME_OMIT leaves alone; the second is the
    // modification time.
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        Tool.Say("the date of " + DisplayName(path) + " could not be kept.");
    }
}

int Add(const TPkZipLine& line) {
    const std::optional<std::vector<TListEntry>> entries =
        GatherEntries(Tool, line.ListFiles, line.Names);
    if (!entries) {
        return ExitBadLine;
    }
    TZipInput input = ZipInputNames(*entries, line.Recurse);
    TRunOptions options;
    // Names that cannot be passed join the problems ZipInputNames found, so both steps must come
    // before the problems are shown and before Outcome looks at them.
    options.Input = NamesOnInput(input.Names, input.Problems);
    Tool.Say(input.Problems);
    // The date has to be read before zip runs, since zip rewrites the archive.
    const std::optional<timespec> kept =
        line.Date == TPkZipArchiveDate::Keep ? ModificationTime(line.Archive) : std::nullopt;
    const TRunResult run = RunBackend(Tool, Zip, ZipAddArguments(line), options);
    if (run.Status == ExitDone && kept) {
        RestoreModificationTime(line.Archive, *kept);
    }
    return Outcome(run, !input.Problems.empty());
}

int Delete(const TPkZipLine& line) {
    const std::optional<std::vector<TListEntry>> entries =
        GatherEntries(Tool, line.ListFiles, line.Names);
    if (!entries) {
        return ExitBadLine;
    }
    std::vector<std::string> patterns;
    for (const TListEntry& entry : *entries) {
        patterns.push_back(InfoZipPattern(entry));
    }
    std::vector<std::string> problems;
    TRunOptions options;
    options.Input = NamesOnInput(patterns, problems);
    // The error text is searched below for zip's warning, so it must be kept.
    options.KeepErrors = true;
    Tool.Say(problems);
    const TRunResult run = RunBackend(Tool, Zip, ZipDeleteArguments(line), options);
    const bool unmatched = run.Errors.find(NotMatched) != std::string::npos;
    // With two patterns of which one matches, zip ends with 0; the warning still makes the result
    // ExitNotDone.
    return Outcome(run, !problems.empty() || unmatched);
}

std::optional<TZipNote> ReadZipNote(const std::string& archive) {
    TRunOptions options;
    options.CaptureOutput = true;
    const TRunResult run = RunBackend(Tool, ZipNote, {PathArgument(archive)}, options);
    if (run.Status != ExitDone) {
        // Callers get the same empty result for a failed zipnote and for output that cannot be
        // parsed; only the second is reported here.
        return std::nullopt;
    }
    std::optional<TZipNote> note = ParseZipNote(run.Output);
    if (!note) {
        Tool.Say("the comments of " + DisplayName(archive) + " could not be read.");
    }
    return note;
}

int List(const TPkZipLine& line) {
    TRunOptions options;
    options.CaptureOutput = true;
    const TRunResult run = RunBackend(Tool, Unzip, {"-vq", PathArgument(line.Archive)}, options);
    // On failure the captured output is shown unsorted, as it may be all the user gets to see, and
    // unzip's status is returned.
    if (run.Status != ExitDone) {
        Show(run.Output);
        return run.Status;
    }
    // Unreadable comments do not stop the listing: it is then shown without them and still counts
    // as done.
    const std::optional<TZipNote> note =
        line.ListComments ? ReadZipNote(line.Archive) : std::nullopt;
    std::string listing = "Archive:  " + DisplayName(line.Archive) + "\n";
    if (note && !note->ArchiveComment.empty()) {
        listing += note->ArchiveComment;
        listing += note->ArchiveComment.ends_with('\n') ? "" : "\n";
    }
    listing += SortListing(run.Output, line.Order, note ? &*note : nullptr);
    Show(listing);
    return ExitDone;
}

// zip comments only the files it adds; the comments of members already in
// the archive are edited through zipnote.
int CommentMembers(const std::string& archive) {
    std::optional<TZipNote> note = ReadZipNote(archive);
    if (!note) {
        return ExitNotDone;
    }
    Show("Comments of the members: Enter keeps a comment, blanks alone remove it.\n");
    for (TZipNoteEntry& member : note->Members) {
        // The name line starts with zipnote's "@ " marker; it is cut for the prompt only, and the
        // line itself stays as it was for writing back.
        std::string prompt = "Comment for " + DisplayName(member.NameLine.substr(2));
        if (!member.Comment.empty()) {
            std::string_view present = member.Comment;
            // Without its last line feed a one-line comment stays inside the brackets of the
            // prompt.
            present.remove_suffix(present.ends_with('\n') ? 1 : 0);
            prompt += " [" + DisplayName(present) + "]";
        }
        Show(prompt + ": ");
        std::string typed;
        // The end of input stops the questions, but the comments typed so far are still written
        // back below.
        if (!std::getline(std::cin, typed)) {
            break;
        }
        if (typed.empty()) {
            continue;
        }
        if (typed.find_first_not_of(' ') == std::string::npos) {
            member.Comment.clear();
            continue;
        }
        // zipnote reads a line that begins with '@' as a name.
        if (typed.starts_with('@')) {
            Tool.Say("a comment cannot begin with '@'; a blank is put before it.");
            typed.insert(0, " ");
        }
        // The typed line replaces the whole old comment, even one of several lines, and ends in a
        // line feed like a comment that was read.
        member.Comment = typed + "\n";
    }
    TRunOptions options;
    // The complete note goes back, with unchanged members included, not just the edited ones.
    options.Input = ComposeZipNote(*note);
    return RunBackend(Tool, ZipNote, {"-w", PathArgument(archive)}, options).Status;
}

// Members come first, and a failure there returns before the archive comment is asked for. With
// neither flag set nothing runs and the result is ExitDone.
int Comment(const TPkZipLine& line) {
    if (line.CommentFiles) {
        const int status = CommentMembers(line.Archive);
        if (status != ExitDone) {
            return status;
        }
    }
    if (line.CommentArchive) {
        return RunBackend(Tool, Zip, {"-z", PathArgument(line.Archive)}).Status;
    }
    return ExitDone;
}

int Run(const TPkZipLine& line) {
    switch (line.Action) {
    case TPkZipAction::Add:
        return Add(line);
    case TPkZipAction::Delete:
        return Delete(line);
    case TPkZipAction::List: {
        // The pager lives until List has returned, so the whole listing is written while it
        // exists.
        const TScreenPager pager;
        return List(line);
    }
    case TPkZipAction::Comment:
        return Comment(line);
    }
    return ExitBadLine;
}

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    using namespace kestra;
    std::string error;
    const std::optional<TPkZipLine> line = ParsePkZipLine(ArgumentWords(argc, argv), error);
    if (!line) {
        Tool.Say(error);
        return ExitBadLine;
    }
    // Notices come out before the work starts, so the user reads what is done differently ahead of
    // any backend output.
    Tool.Say(line->Notices);
    return Run(*line);
}
