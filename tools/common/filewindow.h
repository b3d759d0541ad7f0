#pragma once

// Reading a file at chosen positions, for walking an archive's headers
// without reading its members' data.

#include <cstdint>
#include <optional>
#include <string>

namespace kestra {

class TFileWindow {
public:
    explicit TFileWindow(const std::string& path);
    ~TFileWindow();
    TFileWindow(const TFileWindow&) = delete;
    TFileWindow& operator=(const TFileWindow&) = delete;

    bool IsOpen() const { return Fd >= 0; }
    std::uint64_t Size() const { return FileSize; }

    // The length bytes at position; none unless all of them are there.
    std::optional<std::string> Read(std::uint64_t position, std::size_t length) const;

private:
    int Fd = -1;
    std::uint64_t FileSize = 0;
};

} // namespace kestra
