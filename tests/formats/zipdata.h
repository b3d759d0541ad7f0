/*
 * Loads test archives whole as bytes, writes changed copies to disk and lends a test a temporary
 * directory that lives as long as the object owning it.
 */
#pragma once

// The ZIP archives of tests/data/zip and a scratch folder for one test.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestra::test {

inline std::string ZipData(const std::string& name) {
    return std::string(KESTRA_ZIP_DATA) + "/" + name;
}

// A file that cannot be opened gives an empty vector.
inline std::vector<std::byte> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    const auto* first = reinterpret_cast<const std::byte*>(chars.data());
    return {first, first + chars.size()};
}

// The stream is a temporary, so the file is closed before the function returns.
inline void WriteBytes(const std::string& path, const std::vector<std::byte>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class TScratchFolder {
public:
    TScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestra-zip-XXXXXX");
        // mkdtemp fills in the X's in place, hence the writable buffer; if it fails, Folder is
        // empty and the destructor removes nothing.
        Folder = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TScratchFolder() {
        if (!Folder.empty()) {
            std::filesystem::remove_all(Folder);
        }
    }
    // A copy's destructor would delete the folder under the other object.
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::string& Path() const { return Folder; }
    std::string File(const std::string& name) const { return Folder + "/" + name; }

private:
    std::string Folder;
};

} // namespace kestra::test
