#include "operations/filetree.h"

#include "operations/copyfile.h"
#include "operations/progress.h"
#include "platform/files.h"
#include "shell/shellpaths.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

namespace {

// The names "." and ".." stand for the folder and its parent, never for an
// entry of their own; every other name, hidden or not, is walked.
bool IsFolderItself(const std::string& path) {
    const std::string name = BaseNameOf(path);
    return name == "." || name == "..";
}

// A link that points to a folder is still a link, even when it is the
// folder a tree routine was given: it is copied, moved or deleted itself.
bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The entries of folder, or none (the failure noted) when it cannot be read.
bool List(const std::string& folder, std::vector<TFolderNode>& entries, TTreeFailures& failures) {
    const int error = ListNodes(folder, entries);
    NoteFailure(failures, folder, error);
    return error == 0;
}

// An existing folder is used as it is. One that cannot be made is noted
// under source with the system's reason; its entries are not tried, as
// each would fail for want of the folder and hide that reason.
bool MakeFolder(const std::string& source, const std::string& folder, TTreeFailures& failures) {
    if (::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) {
        return true;
    }
    NoteFailure(failures, source, errno);
    return false;
}

void RemoveFolder(const std::string& folder, TTreeFailures& failures) {
    NoteFailure(failures, folder, ::rmdir(folder.c_str()) == 0 ? 0 : errno);
}

bool IsCancelled(const TProgress* progress) {
    return progress != nullptr && progress->Cancelled();
}

// Makes target and hands each entry of source on with the path it takes in
// target, folders to onFolder, files and links to onFile; system entries
// stay where they are. False when source cannot be read, target cannot be
// made or the walk was cancelled.
template <typename TOnFolder, typename TOnFile>
bool Walk(const std::string& source, const std::string& target, TTreeFailures& failures,
          const TProgress* progress, TOnFolder onFolder, TOnFile onFile) {
    std::vector<TFolderNode> entries;
    if (!List(source, entries, failures) || !MakeFolder(source, target, failures)) {
        return false;
    }
    for (const TFolderNode& entry : entries) {
        if (IsCancelled(progress)) {
            return false;
        }
        const std::string from = JoinPath(source, entry.Name);
        const std::string to = JoinPath(target, entry.Name);
        if (entry.Kind == TNodeKind::Directory) {
            onFolder(from, to);
        } else if (entry.Kind != TNodeKind::System) {
            onFile(from, to);
        }
    }
    return true;
}

void MoveEntries(const std::string& source, const std::string& target, TTreeFailures& failures,
                 TProgress* progress) {
    const std::size_t failedBefore = failures.size();
    const bool walked = Walk(
        source, target, failures, progress,
        [&](const std::string& from, const std::string&) {
            MoveTree(from, target, failures, progress);
        },
        [&](const std::string& from, const std::string& to) {
            NoteFailure(failures, from, MoveFile(from, to, progress));
        });
    // A folder that keeps an entry that could not be moved stays; the
    // entry's failure already tells why.
    if (walked && !IsCancelled(progress) && failures.size() == failedBefore) {
        RemoveFolder(source, failures);
    }
}

// The copy routine's options that report each chunk of path to progress.
TCopyOptions ReportingOptions(const std::string& path, TProgress* progress, bool flush) {
    TCopyOptions options;
    options.Flush = flush;
    if (progress != nullptr) {
        options.Chunk = [&path, progress](std::uint64_t copied) {
            return progress->InFile(copied, path);
        };
    }
    return options;
}

// Runs work on the file or link path and reports it done, even when it
// failed: it is behind the user all the same. A copy given up is not done.
template <typename TWork> int Counted(const std::string& path, TProgress* progress, TWork work) {
    if (progress == nullptr) {
        return work();
    }
    const TTotals item = MeasureTree(path);
    const int error = work();
    if (error != ECANCELED) {
        progress->Done(item, path);
    }
    return error;
}

int CopyFlushedAndDelete(const std::string& source, const std::string& target,
                         TProgress* progress) {
    if (const int error = CopyFile(source, target, ReportingOptions(source, progress, true))) {
        return error;
    }
    return ::unlink(source.c_str()) == 0 ? 0 : errno;
}

} // namespace

void NoteFailure(TTreeFailures& failures, const std::string& path, int error) {
    if (error != 0 && error != SameFile && error != ECANCELED) {
        failures.push_back({path, ErrorText(error)});
    }
}

void CopyTree(const std::string& source, const std::string& target, TTreeFailures& failures,
              TProgress* progress) {
    if (IsFolderItself(source)) {
        return;
    }
    if (IsLink(source)) {
        NoteFailure(failures, source, CopyOneFile(source, target, progress));
        return;
    }
    Walk(
        source, target, failures, progress,
        [&](const std::string& from, const std::string& to) {
            CopyTree(from, to, failures, progress);
        },
        [&](const std::string& from, const std::string& to) {
            NoteFailure(failures, from, CopyOneFile(from, to, progress));
        });
}

void MoveTree(const std::string& source, const std::string& targetParent, TTreeFailures& failures,
              TProgress* progress) {
    if (IsFolderItself(source)) {
        return;
    }
    const std::string target = JoinPath(targetParent, BaseNameOf(source));
    if (IsLink(source)) {
        NoteFailure(failures, source, MoveFile(source, target, progress));
        return;
    }
    if (!FileExists(target)) {
        // Measured before the rename, which leaves nothing at source.
        const TTotals whole = progress != nullptr ? MeasureTree(source) : TTotals{};
        if (::rename(source.c_str(), target.c_str()) == 0) {
            if (progress != nullptr) {
                progress->Done(whole, source);
            }
            return;
        }
    }
    MoveEntries(source, target, failures, progress);
}

void DeleteTree(const std::string& folder, TTreeFailures& failures) {
    if (IsFolderItself(folder)) {
        return;
    }
    if (IsLink(folder)) {
        NoteFailure(failures, folder, ::unlink(folder.c_str()) == 0 ? 0 : errno);
        return;
    }
    std::vector<TFolderNode> entries;
    if (!List(folder, entries, failures)) {
        return;
    }
    for (const TFolderNode& entry : entries) {
        const std::string path = JoinPath(folder, entry.Name);
        if (entry.Kind == TNodeKind::Directory) {
            DeleteTree(path, failures);
        } else {
            NoteFailure(failures, path, ::unlink(path.c_str()) == 0 ? 0 : errno);
        }
    }
    RemoveFolder(folder, failures);
}

int MoveFile(const std::string& source, const std::string& target, TProgress* progress) {
    return Counted(source, progress, [&] {
        if (::rename(source.c_str(), target.c_str()) == 0) {
            return 0;
        }
        return errno == EXDEV ? CopyFlushedAndDelete(source, target, progress) : errno;
    });
}

int CopyOneFile(const std::string& source, const std::string& target, TProgress* progress) {
    return Counted(source, progress, [&] {
        return CopyFile(source, target, ReportingOptions(source, progress, false));
    });
}

int CopyAndDelete(const std::string& source, const std::string& target, TProgress* progress) {
    return Counted(source, progress,
                   [&] { return CopyFlushedAndDelete(source, target, progress); });
}

} // namespace kestra
