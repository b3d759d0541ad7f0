#pragma once

// A reader's view of its archive: header reads are served from one block
// read ahead, so that a walk over thousands of small members reads the file
// a few times instead of once per header.

#include "formats/archivefile.h"
#include "formats/bytes.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kestra {

class THeaderWindow {
public:
    explicit THeaderWindow(const TArchiveFile& file) : File(file), FileSize(file.Size()) {}

    std::uint64_t Size() const { return FileSize; }

    // The length bytes at offset, valid until the next call; none when they
    // are not wholly inside the file. The range is checked against the
    // file's size before anything is allocated for it.
    std::optional<TBytes> Bytes(std::uint64_t offset, std::uint64_t length) {
        if (offset > FileSize || length > FileSize - offset) {
            return std::nullopt;
        }
        if (offset < BlockStart || offset + length > BlockStart + Block.size()) {
            if (!Fill(offset, length)) {
                return std::nullopt;
            }
        }
        return TBytes(Block).subspan(offset - BlockStart, length);
    }

private:
    static constexpr std::uint64_t ReadAhead = 64 * 1024;

    bool Fill(std::uint64_t offset, std::uint64_t length) {
        const std::uint64_t wanted = std::min(std::max(length, ReadAhead), FileSize - offset);
        Block.resize(wanted);
        BlockStart = offset;
        if (!File.ReadAt(offset, Block)) {
            Block.clear();
            return false;
        }
        return true;
    }

    const TArchiveFile& File;
    std::uint64_t FileSize;
    std::uint64_t BlockStart = 0;
    std::vector<std::byte> Block;
};

} // namespace kestra
