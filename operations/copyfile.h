#pragma once

// The copy routine: one file, link or not, from source to target, with its
// data, modification time and permission bits. Copy, Move, Duplicate and the
// tree routines all copy through it.

#include <cstdint>
#include <functional>
#include <string>

namespace kestra {

// The target is the source itself (the same device and inode, reached by
// another name or a hard link): nothing is done, and it is no failure.
inline constexpr int SameFile = -1;

struct TCopyOptions {
    // Flush the target's data to the disk before it takes its name: a move
    // deletes the source right afterwards, and a crash in between must not
    // lose both.
    bool Flush = false;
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

} // namespace kestra
