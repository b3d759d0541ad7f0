#pragma once

// The copy routine: one file, link or not, from source to target, with its
// data, modification time and permission bits. Copy, Move, Duplicate and the
// tree routines all copy through it.

#include <cstdint>
#include <functional>
#include <string>

namespace kestra {

// The target is the source itself (the same device and inode, reached by
// another name or a hard link, or the file a source link leads to): nothing
// is done, and it is no failure.
inline constexpr int SameFile = -1;

struct TCopyOptions {
    // Flush the target's data to the disk before it takes its name: a move
    // deletes the source right afterwards, and a crash in between must not
    // lose both.
    bool Flush = false;
    // No overwrite was agreed for the target's name: a target that appears
    // while the copy is made is kept, and the copy fails with EEXIST.
    bool KeepExisting = false;
    // Told the bytes copied so far after each chunk of a file's data; when
    // it answers false the copy is given up (ECANCELED) and the temporary
    // file removed.
    std::function<bool(std::uint64_t copied)> Chunk;
};

// Copies source to target; 0, SameFile, or the system's error number. The
// copy is written to a temporary file in the target's folder that takes the
// target's name only when it is complete, so a failure at any step leaves an
// existing target as it was and no partial file behind. A symbolic link is
// copied as a link; a FIFO, socket or device is never opened. A read-only
// target is not overwritten.
int CopyFile(const std::string& source, const std::string& target,
             const TCopyOptions& options = {});

// The same for the entry sourceName of the folder open as sourceFolder,
// copied to targetName in targetFolder (AT_FDCWD for paths): the tree
// routines copy relative to the folders they hold open.
int CopyFileAt(int sourceFolder, const std::string& sourceName, int targetFolder,
               const std::string& targetName, const TCopyOptions& options = {});

// Whether the target entry is the source itself, or the file the source
// link leads to; a target that does not exist is not.
bool IsSameFileAt(int sourceFolder, const std::string& sourceName, int targetFolder,
                  const std::string& targetName);

// Copies the data of from, size bytes by its status, to to from their read
// and write positions; 0 or the system's error number. A copy shorter than
// size (a file that shrank, or one that gives less than it claims) is no
// copy: EIO.
int CopyFileData(int from, int to, std::uint64_t size, const TCopyOptions& options = {});

} // namespace kestra
