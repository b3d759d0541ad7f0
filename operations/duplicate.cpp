#include "operations/duplicate.h"

#include "operations/caretitem.h"
#include "operations/progress.h"
#include "operations/treereport.h"
#include "operations/waitcursor.h"
#include "platform/copyfile.h"
#include "platform/files.h"
#include "platform/filetree.h"
#include "platform/pathidentity.h"
#include "shell/shellpaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>

namespace kestra {

namespace {

constexpr std::string_view Caption = "Duplicate";

// The name typed for the duplicate; none when the dialog was cancelled or
// left empty, which would name the pane's own folder.
std::optional<std::string> AskName(const TOperationContext& context, std::string_view title,
                                   std::string_view prompt, const std::string& name,
                                   TPreselect preselect) {
    auto typed = context.Ui.InputDialog(title, prompt, name, TypedNameLength, false, preselect);
    return typed && !typed->empty() ? typed : std::nullopt;
}

TOperationResult Refuse(const TOperationContext& context, const std::string& text) {
    context.Ui.MessageBox(text, Caption, TIcon::Exclamation, TButtons::Ok);
    return TOperationResult::Failed(text);
}

bool MayOverwrite(const TOperationContext& context, const std::string& typed) {
    return context.Ui.MessageBox(DisplayName(typed) + " exist.  OK to overwrite?", Caption,
                                 TIcon::Question, TButtons::OkCancel) == IDOK;
}

TOperationResult Stop(const TOperationContext& context, const std::string& text) {
    context.Ui.MessageBox(text, Caption, TIcon::Stop, TButtons::Ok);
    return TOperationResult::Failed(text);
}

// The system's reason goes with the name: a full disk, a read-only folder
// and a file gone since it was listed each want something else done.
std::string NotDuplicated(const std::string& typed, int error) {
    return "Could not duplicate.  " + DisplayName(typed) + ": " + ErrorText(error);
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
    const auto typed = AskName(context, "Duplicate File", "Enter name of duplicate file:", name,
                               TPreselect::NameWithoutExtension);
    if (!typed) {
        return TOperationResult::Cancelled();
    }
    const std::string source = JoinPath(folder, name);
    const std::string target = TypedPath(folder, *typed);
    if (IsSameEntry(source, target)) {
        return Refuse(context, "Can not duplicate " + DisplayName(*typed) + " onto itself");
    }
    const bool exists = FileExists(target);
    if (exists && !MayOverwrite(context, *typed)) {
        return TOperationResult::Cancelled();
    }
    if (!Fits(source, folder)) {
        return Stop(context, "Canot duplicate: " + DisplayName(*typed) +
                                 ".  Not enouth available disk space");
    }
    TCopyOptions options;
    options.KeepExisting = !exists;
    const int error = CopyFile(source, target, options);
    if (error != 0 && error != SameFile) {
        return Stop(context, NotDuplicated(*typed, error));
    }
    return TOperationResult::Done();
}

// Copies the folder source to target under a progress; false when the user
// cancelled.
bool CopyWithProgress(const TOperationContext& context, const std::string& source,
                      const std::string& target, TTreeFailures& failures) {
    const TWaitCursor wait(context.Ui);
    TProgress progress(context.Ui, Caption, MeasureTree(source));
    CopyTree(source, target, failures, &progress);
    return !progress.Cancelled();
}

// Puts the folder copy in the place of the file target in one step; the
// file takes copy's name. 0 or the system's error number.
int TakePlace(const std::string& copy, const std::string& target) {
    if (::renameat2(AT_FDCWD, copy.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        return 0;
    }
    // EINVAL: the file system cannot exchange; ENOSYS: the kernel. The file
    // steps aside first: for a moment neither is under the name, and
    // neither is lost.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    const std::string aside = copy + "~";
    if (::rename(target.c_str(), aside.c_str()) != 0) {
        return errno;
    }
    if (::rename(copy.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::rename(aside.c_str(), target.c_str());
        return error;
    }
    return 0;
}

// The file at target gives way to the folder only once the copy is whole:
// the copy is made in a temporary folder beside it, takes the file's place,
// and the temporary folder goes with the file, or with a copy that failed
// or was cancelled, in which case the file stays.
void CopyOverFile(const TOperationContext& context, const std::string& source,
                  const std::string& target, TTreeFailures& failures) {
    std::string beside = ParentOf(target) + "/.kestra-copy-XXXXXX";
    if (::mkdtemp(beside.data()) == nullptr) {
        NoteFailure(failures, target, errno);
        return;
    }
    const std::string copy = JoinPath(beside, BaseNameOf(target));
    const std::size_t failedBefore = failures.size();
    if (CopyWithProgress(context, source, copy, failures) && failures.size() == failedBefore) {
        NoteFailure(failures, target, TakePlace(copy, target));
    }
    DeleteTree(beside, failures);
}

TOperationResult DuplicateFolder(const TOperationContext& context, const std::string& name) {
    const std::string& folder = context.Source.Path;
    const auto typed = AskName(context, "Duplicate Directory",
                               "Enter name of duplicate directory:", name, TPreselect::WholeText);
    if (!typed) {
        return TOperationResult::Cancelled();
    }
    const std::string source = JoinPath(folder, name);
    const std::string target = TypedPath(folder, *typed);
    if (LiesWithin(target, source)) {
        return Refuse(context, "Can not duplicate a directory into itself");
    }
    const auto existing = GetFileInfo(target);
    const bool overFile = existing && !existing->IsDirectory;
    if (overFile && !MayOverwrite(context, *typed)) {
        return TOperationResult::Cancelled();
    }
    TTreeFailures failures;
    if (overFile) {
        CopyOverFile(context, source, target, failures);
    } else {
        CopyWithProgress(context, source, target, failures);
    }
    ReportTreeFailures(context.Ui, Caption, "copied", failures);
    return TOperationResult::Done();
}

} // namespace

TOperationResult Duplicate(const TOperationContext& context) {
    const TListLine* item = CaretItemOrBeep(context);
    if (item == nullptr) {
        return TOperationResult::Cancelled();
    }
    return item->IsDirectory ? DuplicateFolder(context, item->Name)
                             : DuplicateFile(context, item->Name);
}

} // namespace kestra
