#pragma once

// The tree routines: a folder copied, moved or deleted with everything in
// it, hidden entries included. They work on full paths and leave the
// process's current folder alone. A symbolic link is copied, moved and
// deleted as a link and never followed into a folder; a FIFO, socket or
// device is left where it is by a copy or move, and unlinked, never opened,
// by a delete. What could not be done is collected for the
// caller, which reports it once at the end of its command. Given a progress,
// each file and link is reported as it is done, and the work stops after
// the file during which the user cancelled; a file given up is no failure.

#include <string>
#include <vector>

namespace kestra {

class TProgress;

struct TTreeFailure {
    std::string Path;
    std::string Reason; // the system's words
};

using TTreeFailures = std::vector<TTreeFailure>;

// Notes the failure error of path; 0, a file that is its own target (the
// copy routine's SameFile) and a copy the user cancelled are none.
void NoteFailure(TTreeFailures& failures, const std::string& path, int error);

// Copies the folder source to the folder target, created when missing;
// existing files in it are overwritten.
void CopyTree(const std::string& source, const std::string& target, TTreeFailures& failures,
              TProgress* progress = nullptr);

// Moves the folder source into targetParent under its own name. Within one
// file system a target that does not exist yet is made by one rename;
// otherwise entry by entry, copied and deleted across file systems.
void MoveTree(const std::string& source, const std::string& targetParent, TTreeFailures& failures,
              TProgress* progress = nullptr);

void DeleteTree(const std::string& folder, TTreeFailures& failures);

// Moves one file or link to target: a rename within a file system, a copy
// flushed to the disk and then the deletion of the source across two.
// 0 or the system's error number; the source stays on any failure.
int MoveFile(const std::string& source, const std::string& target, TProgress* progress = nullptr);

// Copies one file or link by the copy routine; 0 or the system's error
// number.
int CopyOneFile(const std::string& source, const std::string& target,
                TProgress* progress = nullptr);

// Copies source to target, flushed to the disk, and deletes the source when
// the copy is complete; 0 or the system's error number.
int CopyAndDelete(const std::string& source, const std::string& target,
                  TProgress* progress = nullptr);

} // namespace kestra
