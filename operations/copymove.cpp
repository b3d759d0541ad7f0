#include "operations/copymove.h"

#include "operations/progress.h"
#include "operations/treereport.h"
#include "operations/waitcursor.h"
#include "platform/files.h"
#include "platform/filetree.h"
#include "platform/pathidentity.h"
#include "shell/shellpaths.h"

#include <optional>
#include <string>

namespace kestra {

namespace {

// The words that tell the two commands apart in their messages.
struct TWords {
    std::string_view Caption;
    std::string_view ErrorCaption;
    std::string_view Verb;
    std::string_view Done;
};

constexpr TWords CopyWords{"Copy", "Copy Error", "copy", "copied"};
constexpr TWords MoveWords{"Move", "Move Error", "move", "moved"};
constexpr std::string_view NoSpace = "Not enouth available disk space";

enum class TStep { Next, Stop };

// One run of Copy or Move over the selection.
struct TRun {
    const TOperationContext& Context;
    const TWords& Words;
    TTreeFailures Failures;
    TProgress* Progress = nullptr;

    int Show(std::string_view text, std::string_view caption, TIcon icon, TButtons buttons) {
        return Context.Ui.MessageBox(text, caption, icon, buttons);
    }
    void Fail(const std::string& path, int error) { NoteFailure(Failures, path, error); }
};

bool Confirmed(TRun& run) {
    const TOperationContext& context = run.Context;
    const std::size_t count = context.Source.Selection.size();
    const std::string text = "OK to " + std::string(run.Words.Verb) + " " + std::to_string(count) +
                             " file" + (count > 1 ? "s" : " ") + " to " +
                             DisplayName(context.Target.Path);
    return run.Show(text, run.Words.Caption, TIcon::None, TButtons::OkCancel) == IDOK;
}

// Whether the line's file may go to target, and whether it may replace what
// is there: none when the user would not have the existing target
// overwritten. A target that appears after this look is never replaced.
std::optional<TOverwrite> MayOverwrite(TRun& run, const TListLine& line,
                                       const std::string& target) {
    if (!FileExists(target)) {
        return TOverwrite::No;
    }
    const std::string text = DisplayName(line.Name) + " exist.  OK to overwrite?";
    if (run.Show(text, run.Words.Caption, TIcon::Question, TButtons::OkCancel) != IDOK) {
        return std::nullopt;
    }
    return TOverwrite::Agreed;
}

// The whole new file must fit beside what is there: the space of a target
// it replaces is not counted. A file gone since it was listed counts as
// empty; the copy routine then reports it.
bool Fits(TRun& run, const std::string& source, const std::string& target) {
    const auto info = GetFileInfo(source);
    const auto free = FreeSpace(ParentOf(target));
    if (!free || *free >= (info ? info->Size : 0)) {
        return true;
    }
    const std::string text = "Canot " + std::string(run.Words.Verb) +
                             " to: " + DisplayName(target) + ".  " + std::string(NoSpace);
    run.Show(text, run.Words.Caption, TIcon::Stop, TButtons::Ok);
    return false;
}

// A folder is never copied or moved into itself or below itself.
bool MayTakeFolder(TRun& run, const std::string& folder) {
    if (!LiesWithin(run.Context.Target.Path, folder)) {
        return true;
    }
    const std::string text =
        "Can not " + std::string(run.Words.Verb) + " a directory to one of it's children";
    run.Show(text, run.Words.Caption, TIcon::Exclamation, TButtons::Ok);
    return false;
}

TStep CopyOne(TRun& run, const TListLine& line) {
    const std::string source = JoinPath(run.Context.Source.Path, line.Name);
    const std::string target = JoinPath(run.Context.Target.Path, line.Name);
    if (line.IsDirectory) {
        if (MayTakeFolder(run, source)) {
            CopyTree(source, target, run.Failures, run.Progress);
        }
        return TStep::Next;
    }
    const std::optional<TOverwrite> overwrite = MayOverwrite(run, line, target);
    if (!overwrite) {
        return TStep::Next;
    }
    if (!Fits(run, source, target)) {
        return TStep::Stop;
    }
    run.Fail(source, CopyOneFile(source, target, *overwrite, run.Progress));
    return TStep::Next;
}

// A file moves by rename within one file system, where it needs no space;
// over an existing target it is copied first, so that a target that cannot
// be replaced keeps the source in place.
TStep MoveOne(TRun& run, const TListLine& line, bool sameFileSystem) {
    const std::string source = JoinPath(run.Context.Source.Path, line.Name);
    const std::string target = JoinPath(run.Context.Target.Path, line.Name);
    if (line.IsDirectory) {
        if (MayTakeFolder(run, source)) {
            MoveTree(source, run.Context.Target.Path, run.Failures, run.Progress);
        }
        return TStep::Next;
    }
    const std::optional<TOverwrite> overwrite = MayOverwrite(run, line, target);
    if (!overwrite) {
        return TStep::Next;
    }
    const bool replaces = *overwrite == TOverwrite::Agreed;
    if ((replaces || !sameFileSystem) && !Fits(run, source, target)) {
        return TStep::Stop;
    }
    run.Fail(source, replaces ? CopyAndDelete(source, target, run.Progress)
                              : MoveFile(source, target, run.Progress));
    return TStep::Next;
}

TTotals SelectionTotals(const TPaneState& pane) {
    TTotals totals;
    for (const TListLine& line : pane.Selection) {
        totals += MeasureTree(JoinPath(pane.Path, line.Name));
    }
    return totals;
}

// Works through the selection under a progress, which has ended when the
// failures are reported; Stop when a file did not fit.
template <typename TOne> TStep RunLines(TRun& run, TOne one) {
    const TPaneState& source = run.Context.Source;
    TProgress progress(run.Context.Ui, run.Words.Caption, SelectionTotals(source));
    run.Progress = &progress;
    TStep step = TStep::Next;
    for (auto line = source.Selection.begin();
         line != source.Selection.end() && step == TStep::Next && !progress.Cancelled(); ++line) {
        step = one(run, *line);
    }
    run.Progress = nullptr; // the progress ends here
    return step;
}

// A cancelled run ends like a completed one: what was done is reported and
// the panes show it.
template <typename TOne>
TOperationResult RunSelection(const TOperationContext& context, const TWords& words, TOne one) {
    if (context.Source.ArchiveId != TArchiverId::None ||
        context.Target.ArchiveId != TArchiverId::None) {
        context.Ui.Beep();
        return TOperationResult::Cancelled();
    }
    TRun run{context, words, {}};
    if (IsSameEntry(context.Source.Path, context.Target.Path)) {
        run.Show("Source and Destination directories are identical", words.ErrorCaption,
                 TIcon::Exclamation, TButtons::Ok);
        return TOperationResult::Cancelled();
    }
    if (!Confirmed(run)) {
        return TOperationResult::Cancelled();
    }
    TWaitCursor wait(context.Ui);
    const TStep step = RunLines(run, one);
    ReportTreeFailures(context.Ui, words.Caption, words.Done, run.Failures);
    if (step == TStep::Stop) {
        return TOperationResult::Failed(std::string(NoSpace));
    }
    return TOperationResult::Done();
}

} // namespace

TOperationResult CopySelection(const TOperationContext& context) {
    return RunSelection(context, CopyWords, CopyOne);
}

TOperationResult MoveSelection(const TOperationContext& context) {
    const bool sameFileSystem = IsSameFileSystem(context.Source.Path, context.Target.Path);
    return RunSelection(context, MoveWords, [sameFileSystem](TRun& run, const TListLine& line) {
        return MoveOne(run, line, sameFileSystem);
    });
}

} // namespace kestra
