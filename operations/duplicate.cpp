#include "operations/duplicate.h"

#include "operations/caretitem.h"
#include "operations/copyfile.h"
#include "operations/filetree.h"
#include "operations/pathidentity.h"
#include "operations/progress.h"
#include "operations/treereport.h"
#include "operations/waitcursor.h"
#include "platform/files.h"
#include "shell/shellpaths.h"

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace kestra {

namespace {

constexpr std::string_view Caption = "Duplicate";

TOperationResult Refreshed(TOperationResult result) {
    result.Refresh = RefreshSource;
    return result;
}

// The name typed for the duplicate; none when the dialog was cancelled or
// left empty, which would name the pane's own folder.
std::optional<std::string> AskName(const TOperationContext& context, std::string_view title,
                                   std::string_view prompt, const std::string& name) {
    auto typed = context.Ui.InputDialog(
        title, prompt, name, TypedNameLength, false,
        CaretItem(context)->IsDirectory ? TPreselect::WholeText : TPreselect::NameWithoutExtension);
    return typed && !typed->empty() ? typed : std::nullopt;
}

TOperationResult Refuse(const TOperationContext& context, const std::string& text) {
    context.Ui.MessageBox(text, Caption, TIcon::Exclamation, TButtons::Ok);
    return Refreshed(TOperationResult::Failed(text));
}

bool MayOverwrite(const TOperationContext& context, const std::string& typed) {
    return context.Ui.MessageBox(typed + " exist.  OK to overwrite?", Caption, TIcon::Question,
                                 TButtons::OkCancel) == IDOK;
}

TOperationResult Stop(const TOperationContext& context, const std::string& text) {
    context.Ui.MessageBox(text, Caption, TIcon::Stop, TButtons::Ok);
    return TOperationResult::Failed(text);
}

// The system's reason goes with the name: a full disk, a read-only folder
// and a file gone since it was listed each want something else done.
std::string NotDuplicated(const std::string& typed, int error) {
    return "Could not duplicate.  " + typed + ": " + ErrorText(error);
}

// The space is that of the pane's own file system, whatever file system the
// typed name names: a duplicate made elsewhere is checked by the copy
// routine, which leaves no partial file when the space runs out.
bool Fits(const std::string& source, const std::string& folder) {
    const auto info = GetFileInfo(source);
    const auto free = FreeSpace(folder);
    return !free || *free >= (info ? info->Size : 0);
}

TOperationResult DuplicateFile(const TOperationContext& context, const std::string& name) {
    const std::string& folder = context.Source.Path;
    const auto typed = AskName(context, "Duplicate File", "Enter name of duplicate file:", name);
    if (!typed) {
        return Refreshed(TOperationResult::Cancelled());
    }
    const std::string source = JoinPath(folder, name);
    const std::string target = TypedPath(folder, *typed);
    if (IsSameEntry(source, target)) {
        return Refuse(context, "Can not duplicate " + *typed + " onto itself");
    }
    if (FileExists(target) && !MayOverwrite(context, *typed)) {
        return TOperationResult::Cancelled();
    }
    if (!Fits(source, folder)) {
        return Stop(context, "Canot duplicate: " + *typed + ".  Not enouth available disk space");
    }
    const int error = CopyFile(source, target);
    if (error != 0 && error != SameFile) {
        return Refreshed(Stop(context, NotDuplicated(*typed, error)));
    }
    return Refreshed(TOperationResult::Done());
}

TOperationResult DuplicateFolder(const TOperationContext& context, const std::string& name) {
    const std::string& folder = context.Source.Path;
    const auto typed =
        AskName(context, "Duplicate Directory", "Enter name of duplicate directory:", name);
    if (!typed) {
        return Refreshed(TOperationResult::Cancelled());
    }
    const std::string source = JoinPath(folder, name);
    const std::string target = JoinPath(folder, *typed);
    if (LiesWithin(target, source)) {
        return Refuse(context, "Can not duplicate a directory into itself");
    }
    const auto existing = GetFileInfo(target);
    if (existing && !existing->IsDirectory) {
        if (!MayOverwrite(context, *typed)) {
            return TOperationResult::Cancelled();
        }
        // The file gives way to the folder; left, it would fail the copy.
        if (::unlink(target.c_str()) != 0) {
            return Refreshed(Stop(context, NotDuplicated(*typed, errno)));
        }
    }
    TTreeFailures failures;
    {
        const TWaitCursor wait(context.Ui);
        TProgress progress(context.Ui, Caption, MeasureTree(source));
        CopyTree(source, target, failures, &progress);
    }
    ReportTreeFailures(context.Ui, Caption, "copied", failures);
    return Refreshed(TOperationResult::Done());
}

} // namespace

TOperationResult Duplicate(const TOperationContext& context) {
    const TListLine* item = CaretItem(context);
    if (item == nullptr) {
        return TOperationResult::Cancelled();
    }
    return item->IsDirectory ? DuplicateFolder(context, item->Name)
                             : DuplicateFile(context, item->Name);
}

} // namespace kestra
