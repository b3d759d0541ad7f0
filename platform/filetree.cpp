#include "platform/filetree.h"

#include "platform/copyfile.h"
#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

namespace {

// An entry as the walks reach it: its own name in the folder open as
// Folder, and the full path it is reported by. The entry a tree routine is
// given is reached through its parent folder opened by path (the links above
// it are the user's own way to it); AT_FDCWD and a path stand for a single
// file given by path.
struct TPlace {
    int Folder;
    std::string Name;
    std::string Path;

    TPlace Entry(int folder, const std::string& name) const {
        return {folder, name, JoinPath(Path, name)};
    }
};

TPlace PathPlace(const std::string& path) {
    return {AT_FDCWD, path, path};
}

// The names "." and ".." stand for the folder and its parent, never for an
// entry of their own; every other name, hidden or not, is walked.
bool IsFolderItself(const std::string& path) {
    const std::string name = BaseNameOf(path);
    return name == "." || name == "..";
}

bool IsCancelled(const TTreeProgress* progress) {
    return progress != nullptr && progress->Cancelled();
}

std::optional<struct stat> StatusAt(const TPlace& place) {
    struct stat st {};
    if (::fstatat(place.Folder, place.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    return st;
}

// The parent folder of a path given to a tree routine, and the place of the
// path in it; the failure noted when the parent cannot be opened.
struct TTop {
    TFd Parent;
    TPlace Place;

    TTop(const std::string& path, TTreeFailures& failures)
        : Parent(::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          Place{Parent.Get(), BaseNameOf(path), path} {
        if (Parent.Get() < 0) {
            NoteFailure(failures, path, errno);
        }
    }
    bool Opened() const { return Parent.Get() >= 0; }
};

// A folder of the walk, open and read: never reached through a link.
struct TOpenFolder {
    TFd Fd;
    struct stat Status {};
    std::vector<TFolderNode> Entries;
};

// Opens and lists the folder at place; none, the failure noted, when it
// cannot be opened or read to its end.
std::optional<TOpenFolder> OpenFolder(const TPlace& place, TTreeFailures& failures) {
    TOpenFolder folder{TFd(OpenFolderAt(place.Folder, place.Name)), {}, {}};
    int error = folder.Fd.Get() < 0 || ::fstat(folder.Fd.Get(), &folder.Status) != 0 ? errno : 0;
    if (error == 0) {
        error = ListNodesAt(folder.Fd.Get(), folder.Entries);
    }
    NoteFailure(failures, place.Path, error);
    return error == 0 ? std::optional(std::move(folder)) : std::nullopt;
}

// The folder a copy or move fills at target. A folder made here stays
// private (0700) while it is filled, so that it is never wider open than
// its source; Made tells that it is to get the source's mode afterwards.
struct TTargetFolder {
    TFd Fd;
    bool Made = false;
};

// Makes target, or uses the real folder that stands there; never a link,
// which would lead the copy elsewhere. One that cannot be made or used is
// noted under source with the reason; its entries are not tried, as each
// would fail for want of the folder and hide that reason. With sync the
// new folder's name is put on the disk at once: a move deletes sources
// that are safe only once the folder that holds their copies is.
std::optional<TTargetFolder> MakeFolder(const TPlace& source, const TPlace& target,
                                        TTreeFailures& failures, bool sync) {
    TTargetFolder folder;
    folder.Made = ::mkdirat(target.Folder, target.Name.c_str(), 0700) == 0;
    if (folder.Made || errno == EEXIST) {
        if (folder.Made && sync) {
            ::fsync(target.Folder);
        }
        folder.Fd = TFd(OpenFolderAt(target.Folder, target.Name));
    }
    if (folder.Fd.Get() < 0) {
        NoteFailure(failures, source.Path, errno);
        return std::nullopt;
    }
    return folder;
}

// Gives a folder made by a copy or move the source's permissions, now that
// its entries are in: a read-only source folder could not have been filled.
void KeepMode(const TTargetFolder& folder, const TOpenFolder& source, const TPlace& target,
              TTreeFailures& failures) {
    if (folder.Made) {
        NoteFailure(failures, target.Path,
                    ::fchmod(folder.Fd.Get(), source.Status.st_mode & 07777) == 0 ? 0 : errno);
    }
}

// Hands each entry of the folder source on with its place in the folder
// target: folders to onFolder, files and links to onFile; system entries
// stay where they are. The source is read before the target is made, so a
// source that cannot be read leaves nothing behind. False when source cannot
// be read, target cannot be made or the walk was cancelled.
template <typename TOnFolder, typename TOnFile>
bool Walk(const TPlace& source, const TPlace& target, TTreeFailures& failures,
          const TTreeProgress* progress, bool sync, TOnFolder onFolder, TOnFile onFile) {
    const std::optional<TOpenFolder> from = OpenFolder(source, failures);
    std::optional<TTargetFolder> to;
    if (from) {
        to = MakeFolder(source, target, failures, sync);
    }
    if (!to) {
        return false;
    }
    bool whole = true;
    for (const TFolderNode& entry : from->Entries) {
        if (IsCancelled(progress)) {
            whole = false;
            break;
        }
        const TPlace entrySource = source.Entry(from->Fd.Get(), entry.Name);
        const TPlace entryTarget = target.Entry(to->Fd.Get(), entry.Name);
        if (entry.Kind == TNodeKind::Directory) {
            onFolder(entrySource, entryTarget);
        } else if (entry.Kind != TNodeKind::System) {
            onFile(entrySource, entryTarget);
        }
    }
    KeepMode(*to, *from, target, failures);
    return whole;
}

// The copy routine's options that report each chunk of path to progress.
TCopyOptions ReportingOptions(const std::string& path, TTreeProgress* progress, bool flush,
                              TOverwrite overwrite) {
    TCopyOptions options;
    options.Flush = flush;
    options.KeepExisting = overwrite == TOverwrite::No;
    if (progress != nullptr) {
        options.Chunk = [&path, progress](std::uint64_t copied) {
            return progress->InFile(copied, path);
        };
    }
    return options;
}

// Runs work on the file or link at place and reports it done, even when it
// failed: it is behind the user all the same. A copy given up is not done.
template <typename TWork> int Counted(const TPlace& place, TTreeProgress* progress, TWork work) {
    if (progress == nullptr) {
        return work();
    }
    const std::optional<struct stat> st = StatusAt(place);
    const TTotals item{1, st && S_ISREG(st->st_mode) ? static_cast<std::uint64_t>(st->st_size) : 0};
    const int error = work();
    if (error != ECANCELED) {
        progress->Done(item, place.Path);
    }
    return error;
}

void SyncFolderOf(const TPlace& place) {
    if (place.Folder == AT_FDCWD) {
        SyncFolder(ParentOf(place.Name));
    } else {
        ::fsync(place.Folder);
    }
}

// The source goes only once its copy is on the disk under its name.
int CopyFlushedAndDelete(const TPlace& source, const TPlace& target, TTreeProgress* progress,
                         TOverwrite overwrite) {
    if (const int error = CopyFileAt(source.Folder, source.Name, target.Folder, target.Name,
                                     ReportingOptions(source.Path, progress, true, overwrite))) {
        return error;
    }
    SyncFolderOf(target);
    return ::unlinkat(source.Folder, source.Name.c_str(), 0) == 0 ? 0 : errno;
}

int CopyEntry(const TPlace& source, const TPlace& target, TOverwrite overwrite,
              TTreeProgress* progress) {
    return Counted(source, progress, [&] {
        return CopyFileAt(source.Folder, source.Name, target.Folder, target.Name,
                          ReportingOptions(source.Path, progress, false, overwrite));
    });
}

// A link moved over the file it leads to would leave a link to itself: it
// is the same file, and stays.
int MoveEntry(const TPlace& source, const TPlace& target, TTreeProgress* progress) {
    return Counted(source, progress, [&] {
        if (IsSameFileAt(source.Folder, source.Name, target.Folder, target.Name)) {
            return SameFile;
        }
        const int error = RenameNoReplaceAt(source.Folder, source.Name, target.Folder, target.Name);
        return error == EXDEV ? CopyFlushedAndDelete(source, target, progress, TOverwrite::No)
                              : error;
    });
}

void CopyFolder(const TPlace& source, const TPlace& target, TTreeFailures& failures,
                TTreeProgress* progress) {
    Walk(
        source, target, failures, progress, false,
        [&](const TPlace& from, const TPlace& to) { CopyFolder(from, to, failures, progress); },
        [&](const TPlace& from, const TPlace& to) {
            NoteFailure(failures, from.Path, CopyEntry(from, to, TOverwrite::Agreed, progress));
        });
}

void MoveFolder(const TPlace& source, const TPlace& target, TTreeFailures& failures,
                TTreeProgress* progress);

void MoveEntries(const TPlace& source, const TPlace& target, TTreeFailures& failures,
                 TTreeProgress* progress) {
    const std::size_t failedBefore = failures.size();
    const bool walked = Walk(
        source, target, failures, progress, true,
        [&](const TPlace& from, const TPlace& to) { MoveFolder(from, to, failures, progress); },
        [&](const TPlace& from, const TPlace& to) {
            NoteFailure(failures, from.Path, MoveEntry(from, to, progress));
        });
    // A folder that keeps an entry that could not be moved stays; the
    // entry's failure already tells why.
    if (walked && !IsCancelled(progress) && failures.size() == failedBefore) {
        NoteFailure(failures, source.Path,
                    ::unlinkat(source.Folder, source.Name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno);
    }
}

void MoveFolder(const TPlace& source, const TPlace& target, TTreeFailures& failures,
                TTreeProgress* progress) {
    if (RenameNoReplaceAt(source.Folder, source.Name, target.Folder, target.Name) == 0) {
        if (progress != nullptr) {
            progress->Done(MeasureTree(target.Path), source.Path);
        }
        return;
    }
    MoveEntries(source, target, failures, progress);
}

void DeleteFolder(const TPlace& folder, TTreeFailures& failures) {
    const std::optional<TOpenFolder> open = OpenFolder(folder, failures);
    if (!open) {
        return;
    }
    for (const TFolderNode& entry : open->Entries) {
        const TPlace place = folder.Entry(open->Fd.Get(), entry.Name);
        if (entry.Kind == TNodeKind::Directory) {
            DeleteFolder(place, failures);
        } else {
            NoteFailure(failures, place.Path,
                        ::unlinkat(place.Folder, place.Name.c_str(), 0) == 0 ? 0 : errno);
        }
    }
    NoteFailure(failures, folder.Path,
                ::unlinkat(folder.Folder, folder.Name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno);
}

// A link that points to a folder is still a link, even when it is the
// folder a tree routine was given: it is copied, moved or deleted itself.
bool IsLink(const TPlace& place) {
    const std::optional<struct stat> st = StatusAt(place);
    return st && S_ISLNK(st->st_mode);
}

} // namespace

TTotals MeasureTree(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return {};
    }
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
        return {1, S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0};
    }
    TTotals totals;
    std::vector<TFolderNode> entries;
    if (S_ISDIR(st.st_mode) && ListNodes(path, entries) == 0) {
        for (const TFolderNode& entry : entries) {
            totals += MeasureTree(JoinPath(path, entry.Name));
        }
    }
    return totals;
}

void NoteFailure(TTreeFailures& failures, const std::string& path, int error) {
    if (error != 0 && error != SameFile && error != ECANCELED) {
        failures.push_back({path, ErrorText(error)});
    }
}

void CopyTree(const std::string& source, const std::string& target, TTreeFailures& failures,
              TTreeProgress* progress) {
    if (IsFolderItself(source)) {
        return;
    }
    const TTop from(source, failures);
    const TTop to(target, failures);
    if (!from.Opened() || !to.Opened()) {
        return;
    }
    if (IsLink(from.Place)) {
        NoteFailure(failures, source,
                    CopyEntry(from.Place, to.Place, TOverwrite::Agreed, progress));
        return;
    }
    CopyFolder(from.Place, to.Place, failures, progress);
}

void MoveTree(const std::string& source, const std::string& targetParent, TTreeFailures& failures,
              TTreeProgress* progress) {
    if (IsFolderItself(source)) {
        return;
    }
    const TTop from(source, failures);
    const TTop to(JoinPath(targetParent, BaseNameOf(source)), failures);
    if (!from.Opened() || !to.Opened()) {
        return;
    }
    if (IsLink(from.Place)) {
        NoteFailure(failures, source, MoveEntry(from.Place, to.Place, progress));
        return;
    }
    MoveFolder(from.Place, to.Place, failures, progress);
}

void DeleteTree(const std::string& folder, TTreeFailures& failures) {
    if (IsFolderItself(folder)) {
        return;
    }
    const TTop top(folder, failures);
    if (!top.Opened()) {
        return;
    }
    if (IsLink(top.Place)) {
        NoteFailure(failures, folder,
                    ::unlinkat(top.Parent.Get(), top.Place.Name.c_str(), 0) == 0 ? 0 : errno);
        return;
    }
    DeleteFolder(top.Place, failures);
}

int MoveFile(const std::string& source, const std::string& target, TTreeProgress* progress) {
    return MoveEntry(PathPlace(source), PathPlace(target), progress);
}

int CopyOneFile(const std::string& source, const std::string& target, TOverwrite overwrite,
                TTreeProgress* progress) {
    return CopyEntry(PathPlace(source), PathPlace(target), overwrite, progress);
}

int CopyAndDelete(const std::string& source, const std::string& target, TTreeProgress* progress) {
    const TPlace from = PathPlace(source);
    return Counted(from, progress, [&] {
        return CopyFlushedAndDelete(from, PathPlace(target), progress, TOverwrite::Agreed);
    });
}

} // namespace kestra
