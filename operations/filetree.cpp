#include "operations/filetree.h"

#include "operations/copyfile.h"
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

void Fail(TTreeFailures& failures, const std::string& path, int error) {
    failures.push_back({path, ErrorText(error)});
}

// The entries of folder, or none (the failure noted) when it cannot be read.
bool List(const std::string& folder, std::vector<TFolderNode>& entries, TTreeFailures& failures) {
    if (const int error = ListNodes(folder, entries)) {
        Fail(failures, folder, error);
        return false;
    }
    return true;
}

void MakeFolder(const std::string& folder) {
    // An existing folder is used as it is; any other failure shows in the
    // entries that cannot be written into it.
    ::mkdir(folder.c_str(), 0777);
}

void RemoveFolder(const std::string& folder, TTreeFailures& failures) {
    if (::rmdir(folder.c_str()) != 0) {
        Fail(failures, folder, errno);
    }
}

void CopyEntry(const std::string& from, const std::string& to, TTreeFailures& failures) {
    const int error = CopyFile(from, to);
    if (error != 0 && error != SameFile) {
        Fail(failures, from, error);
    }
}

void MoveEntries(const std::string& source, const std::string& target, TTreeFailures& failures) {
    std::vector<TFolderNode> entries;
    if (!List(source, entries, failures)) {
        return;
    }
    MakeFolder(target);
    for (const TFolderNode& entry : entries) {
        const std::string from = JoinPath(source, entry.Name);
        if (entry.Kind == TNodeKind::Directory) {
            MoveTree(from, target, failures);
        } else if (entry.Kind != TNodeKind::System) {
            if (const int error = MoveFile(from, JoinPath(target, entry.Name))) {
                Fail(failures, from, error);
            }
        }
    }
    RemoveFolder(source, failures);
}

} // namespace

void CopyTree(const std::string& source, const std::string& target, TTreeFailures& failures) {
    if (IsFolderItself(source)) {
        return;
    }
    std::vector<TFolderNode> entries;
    if (!List(source, entries, failures)) {
        return;
    }
    MakeFolder(target);
    for (const TFolderNode& entry : entries) {
        const std::string from = JoinPath(source, entry.Name);
        const std::string to = JoinPath(target, entry.Name);
        if (entry.Kind == TNodeKind::Directory) {
            CopyTree(from, to, failures);
        } else if (entry.Kind != TNodeKind::System) {
            CopyEntry(from, to, failures);
        }
    }
}

void MoveTree(const std::string& source, const std::string& targetParent, TTreeFailures& failures) {
    if (IsFolderItself(source)) {
        return;
    }
    const std::string target = JoinPath(targetParent, BaseNameOf(source));
    if (!FileExists(target) && ::rename(source.c_str(), target.c_str()) == 0) {
        return;
    }
    MoveEntries(source, target, failures);
}

void DeleteTree(const std::string& folder, TTreeFailures& failures) {
    if (IsFolderItself(folder)) {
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
        } else if (entry.Kind != TNodeKind::System && ::unlink(path.c_str()) != 0) {
            Fail(failures, path, errno);
        }
    }
    RemoveFolder(folder, failures);
}

int MoveFile(const std::string& source, const std::string& target) {
    if (::rename(source.c_str(), target.c_str()) == 0) {
        return 0;
    }
    return errno == EXDEV ? CopyAndDelete(source, target) : errno;
}

int CopyAndDelete(const std::string& source, const std::string& target) {
    if (const int error = CopyFile(source, target, {.Flush = true})) {
        return error;
    }
    return ::unlink(source.c_str()) == 0 ? 0 : errno;
}

} // namespace kestra
