/*
 * Serves byte ranges from a regular file on disk or from a span in memory, behind one interface.
 * Both sources check a range against their size with the same helper before touching data, so a
 * range partly outside fails whole and is not shortened. The size of a disk file is taken once, at
 * opening; growth after that stays out of reach.
 */
#include "formats/archivefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestra {

namespace {

// Subtracting after the first test cannot wrap, as offset + length could. With size 100, offset 90
// allows a length up to 10, and offset 100 only 0.
bool RangeInside(std::uint64_t offset, std::size_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

class TDiskFile : public TArchiveFile {
public:
    // Takes ownership of fd; copying is deleted so that it is not closed twice.
    TDiskFile(int fd, std::uint64_t size) : Fd(fd), FileSize(size) {}
    ~TDiskFile() override { ::close(Fd); }
    TDiskFile(const TDiskFile&) = delete;
    TDiskFile& operator=(const TDiskFile&) = delete;

    std::uint64_t Size() const override { return FileSize; }

    bool ReadAt(std::uint64_t offset, std::span<std::byte> buffer) const override {
        if (!RangeInside(offset, buffer.size(), FileSize)) {
            return false;
        }
        std::size_t done = 0;
        // pread may return fewer bytes than asked, so each round goes on from done. A failure
        // midway leaves buffer partly overwritten.
        while (done < buffer.size()) {
            const ssize_t n = ::pread(Fd, buffer.data() + done, buffer.size() - done,
                                      static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false; // the file shrank under us, or a read error
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int Fd;
    std::uint64_t FileSize;
};

class TMemoryFile : public TArchiveFile {
public:
    explicit TMemoryFile(std::span<const std::byte> bytes) : Bytes(bytes) {}

    std::uint64_t Size() const override { return Bytes.size(); }

    bool ReadAt(std::uint64_t offset, std::span<std::byte> buffer) const override {
        if (!RangeInside(offset, buffer.size(), Bytes.size())) {
            return false;
        }
        // An empty span may hold a null pointer, which memcpy must not get even for length 0.
        if (!buffer.empty()) {
            std::memcpy(buffer.data(), Bytes.data() + offset, buffer.size());
        }
        return true;
    }

private:
    std::span<const std::byte> Bytes;
};

} // namespace

std::unique_ptr<TArchiveFile> TArchiveFile::Open(const std::string& path) {
    // O_NONBLOCK: opening a FIFO named like an archive must not hang.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TDiskFile>(fd, static_cast<std::uint64_t>(info.st_size));
}

std::unique_ptr<TArchiveFile> TArchiveFile::InMemory(std::span<const std::byte> bytes) {
    return std::make_unique<TMemoryFile>(bytes);
}

} // namespace kestra
