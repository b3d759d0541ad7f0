#include "operations/delete.h"

#include "operations/commandsession.h"
#include "operations/treereport.h"
#include "operations/waitcursor.h"
#include "platform/files.h"
#include "platform/filetree.h"
#include "shell/shellpaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace kestra {

namespace {

constexpr std::string_view Caption = "Delete";

bool Agrees(const TOperationContext& context, const std::string& question) {
    return context.Ui.MessageBox(question, Caption, TIcon::None, TButtons::OkCancel) == IDOK;
}

// Deletes the file, link or folder path with all it holds, for good.
void DeleteForGood(const std::string& path, bool isFolder, TTreeFailures& failures) {
    if (isFolder) {
        DeleteTree(path, failures);
    } else {
        NoteFailure(failures, path, ::unlink(path.c_str()) == 0 ? 0 : errno);
    }
}

// Qt (6.4) that cannot make the home trash puts the entry into "files" and
// "info" of the process's current folder and calls that done; so the home
// trash is made first, and without it nothing goes to any trash.
bool HomeTrashReady() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString trash = data + QStringLiteral("/Trash");
    return !data.isEmpty() && QDir().mkpath(trash + QStringLiteral("/files")) &&
           QDir().mkpath(trash + QStringLiteral("/info"));
}

// Qt (6.4) notes a trashed entry in a file of the entry's name with
// ".trashinfo", under the name with "-0001" and on when the name is taken;
// and it tries the next name for as long as the note cannot be made, for
// whatever reason: a name too long for those endings would never let it
// stop. Qt names files by text, so a name that is no UTF-8 would come back
// as another name, which might be another file's.
bool TrashCanTake(const std::string& path) {
    constexpr std::size_t longestEndings = std::string_view("-0001.trashinfo").size();
    return BaseNameOf(path).size() + longestEndings <= NAME_MAX &&
           QFile::encodeName(QFile::decodeName(path.c_str())).toStdString() == path;
}

// The trash takes an entry by renaming it, so a link goes as a link. On
// another file system without a trash folder it takes nothing, and the user
// decides whether the entry goes for good.
void Remove(const TOperationContext& context, const std::string& path, bool isFolder,
            TTreeFailures& failures) {
    if (context.DeleteToTrash) {
        if (TrashCanTake(path) && HomeTrashReady() &&
            QFile::moveToTrash(QFile::decodeName(path.c_str()))) {
            return;
        }
        const std::string question =
            DisplayName(path) + " cannot be moved to the trash.\n\nDelete it for good?";
        // What goes for good cannot be fetched back: Enter keeps it.
        if (context.Ui.MessageBox(question, Caption, TIcon::Question, TButtons::YesNo,
                                  TDefaultButton::Second) != IDYES) {
            return;
        }
    }
    DeleteForGood(path, isFolder, failures);
}

// The parent line stands for the folder that holds the pane's folder: it is
// asked about like any folder, and never deleted.
bool IsParentLine(const TListLine& line) {
    return line.Name == "." || line.Name == "..";
}

TOperationResult DeleteEntries(const TOperationContext& context) {
    const TPaneState& source = context.Source;
    const std::size_t count = source.Selection.size();
    if (!Agrees(context, "OK to delete " + std::to_string(count) + " file" +
                             (count > 1 ? "s" : " ") + " from " + DisplayName(source.Path))) {
        return TOperationResult::Cancelled();
    }
    const TWaitCursor wait(context.Ui);
    TTreeFailures failures;
    for (const TListLine& line : source.Selection) {
        const std::string path = JoinPath(source.Path, line.Name);
        if (line.IsDirectory &&
            (!Agrees(context, "OK to delete directory - " + DisplayName(path)) ||
             IsParentLine(line))) {
            continue;
        }
        Remove(context, path, line.IsDirectory, failures);
    }
    ReportTreeFailures(context.Ui, Caption, "deleted", failures);
    return TOperationResult::Done();
}

TOperationResult DeleteMembers(const TOperationContext& context) {
    const TPaneState& source = context.Source;
    TCompressionObject* object = context.Archivers.ArchiverById(source.ArchiveId);
    if (object == nullptr) {
        constexpr std::string_view invalid = "Invalid Compression Object";
        context.Ui.MessageBox(invalid, "Fatal Error", TIcon::Stop, TButtons::Ok);
        return TOperationResult::Failed(std::string(invalid));
    }
    return RunCommandSession(context, Caption, source.Path, [&](TCommandScript& script) {
        return AddPart(context, Caption, script,
                       object->DeleteCommand(script, source.ArchivePath,
                                             {IncludeListName(1), &source.Selection}));
    });
}

} // namespace

TOperationResult Delete(const TOperationContext& context) {
    if (RefuseEmptySelection(context)) {
        return TOperationResult::Cancelled();
    }
    return context.Source.ArchiveId != TArchiverId::None ? DeleteMembers(context)
                                                         : DeleteEntries(context);
}

} // namespace kestra
