// fuzz-sources: formats/arjreader.cpp formats/archivefile.cpp platform/files.cpp
// fuzz-sources: formats/archivemember.cpp formats/directoryreader.cpp formats/dostime.cpp
// fuzz-corpus: tests/data/arj tests/data/hostile

#include "formats/arjreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file =
        kestra::TArchiveFile::InMemory({reinterpret_cast<const std::byte*>(data), size});
    kestra::TArchiveMembers members;
    kestra::ReadArjDirectory(*file, members);
    return 0;
}
