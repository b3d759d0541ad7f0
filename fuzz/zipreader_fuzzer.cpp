// fuzz-sources: formats/zipreader.cpp formats/archivefile.cpp platform/files.cpp
// fuzz-corpus: tests/data/zip tests/data/hostile

#include "formats/zipreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file =
        kestra::TArchiveFile::InMemory({reinterpret_cast<const std::byte*>(data), size});
    std::vector<kestra::TArchiveMember> members;
    kestra::ReadZipDirectory(*file, members);
    return 0;
}
