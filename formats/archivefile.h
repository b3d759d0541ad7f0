#pragma once

// What a directory reader reads from: an archive file, or bytes in memory
// (for tests and fuzzing). Readers ask for ranges by offset and never trust
// an offset or length they read: every read is checked against Size().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kestra {

class TArchiveFile {
public:
    virtual ~TArchiveFile() = default;

    virtual std::uint64_t Size() const = 0;

    // Fills buffer with the bytes at offset; false when the range is not
    // wholly inside the file or the read fails.
    virtual bool ReadAt(std::uint64_t offset, std::span<std::byte> buffer) const = 0;

    // The archive at path, opened for reading; none when it cannot be opened.
    static std::unique_ptr<TArchiveFile> Open(const std::string& path);

    // Bytes the caller keeps alive for the reader's lifetime.
    static std::unique_ptr<TArchiveFile> InMemory(std::span<const std::byte> bytes);
};

} // namespace kestra
