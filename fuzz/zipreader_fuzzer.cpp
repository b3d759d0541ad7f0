// fuzz-sources: formats/zipreader.cpp formats/archivefile.cpp platform/files.cpp
// fuzz-sources: formats/archivemember.cpp
// fuzz-corpus: tests/data/zip tests/data/hostile

#include "formats/zipreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file =
        kestra::TArchiveFile::InMemory({reinterpret_cast<const std::byte*>(data), size});
    kestra::TArchiveMembers members;
    // Whatever ReadZipDirectory returns is ignored, so an input fails only by crashing, hanging or
    // tripping a sanitizer while its directory is read from memory.
    kestra::ReadZipDirectory(*file, members);
    return 0;
}
