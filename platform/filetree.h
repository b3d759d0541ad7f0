#pragma once

// The tree routines: a folder copied, moved or deleted with everything in
// it, hidden entries included. They work on full paths and leave the
// process's current folder alone. A symbolic link is copied, moved and
// deleted as a link and never followed into a folder, on the source side
// and on the target side: the routines walk by the descriptors of the
// folders they hold open, so a folder swapped for a link while they walk
// leads them nowhere. A FIFO, socket or device is left where it is by a
// copy or move, and unlinked, never opened, by a delete. A folder made by a
// copy or move is private while it is filled and gets the source's
// permissions afterwards. What could not be done is collected for the
// caller, which reports it once at the end of its command. Given a progress,
// each file and link is reported as it is done, and the work stops after
// the file during which the user cancelled; a file given up is no failure.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// Items are the files and links of a tree; folders only hold them.
struct TTotals {
    std::uint64_t Items = 0;
    std::uint64_t Bytes = 0;

    TTotals& operator+=(const TTotals& other) {
        Items += other.Items;
        Bytes += other.Bytes;
        return *this;
    }
};

// The files and links at path, in all its folders, and their bytes; a link
// is not followed, system entries are not counted.
TTotals MeasureTree(const std::string& path);

// Where the routines tell what they have done, and learn that the user
// has cancelled; the operations show it.
class TTreeProgress {
public:
    virtual ~TTreeProgress() = default;
    // bytes of the file name are copied so far; false once the user has
    // cancelled, and the file is then to be given up.
    virtual bool InFile(std::uint64_t bytes, std::string_view name) = 0;
    // done (one file, or a folder moved whole) has ended at name.
    virtual void Done(const TTotals& done, std::string_view name) = 0;
    virtual bool Cancelled() const = 0;
};

struct TTreeFailure {
    std::string Path;
    std::string Reason; // the system's words
};

using TTreeFailures = std::vector<TTreeFailure>;

// Notes the failure error of path; 0, a file that is its own target (the
// copy routine's SameFile) and a copy the user cancelled are none.
void NoteFailure(TTreeFailures& failures, const std::string& path, int error);

// Whether an existing target may be replaced: only when the user agreed to
// overwrite it. Otherwise a target that appears while a file is copied is
// kept and the file fails with EEXIST.
enum class TOverwrite { No, Agreed };

// Copies the folder source to the folder target, created when missing;
// existing files in it are overwritten. What stands at target, or at the
// name of a folder inside it, is used only when it is a real folder.
void CopyTree(const std::string& source, const std::string& target, TTreeFailures& failures,
              TTreeProgress* progress = nullptr);

// Moves the folder source into targetParent under its own name. Within one
// file system a target that does not exist yet is made by one rename;
// otherwise entry by entry, copied and deleted across file systems. A name
// that exists in the target is never replaced: the entry stays in the
// source, which then stays too, and the failure names it. Across file
// systems each file is deleted only once its copy and every folder made
// for it are on the disk.
void MoveTree(const std::string& source, const std::string& targetParent, TTreeFailures& failures,
              TTreeProgress* progress = nullptr);

void DeleteTree(const std::string& folder, TTreeFailures& failures);

// Moves one file or link to target, which does not exist: a rename within
// a file system, a copy flushed to the disk and then the deletion of the
// source across two. 0, SameFile or the system's error number (EEXIST when
// the target has appeared meanwhile); the source stays on any failure.
int MoveFile(const std::string& source, const std::string& target,
             TTreeProgress* progress = nullptr);

// Copies one file or link by the copy routine; 0, SameFile or the system's
// error number.
int CopyOneFile(const std::string& source, const std::string& target, TOverwrite overwrite,
                TTreeProgress* progress = nullptr);

// Copies source over the existing target the user agreed to overwrite,
// flushed to the disk, and deletes the source when the copy and its name are
// on the disk; 0, SameFile or the system's error number.
int CopyAndDelete(const std::string& source, const std::string& target,
                  TTreeProgress* progress = nullptr);

} // namespace kestra
