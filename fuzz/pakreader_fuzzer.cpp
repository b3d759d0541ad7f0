// fuzz-sources: formats/pakreader.cpp formats/directoryreader.cpp formats/dostime.cpp
// fuzz-sources: formats/archivemember.cpp formats/archivefile.cpp platform/files.cpp
// fuzz-corpus: tests/data/pak tests/data/hostile

#include "formats/pakreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file =
        kestra::TArchiveFile::InMemory({reinterpret_cast<const std::byte*>(data), size});
    kestra::TArchiveMembers members;
    kestra::ReadPakDirectory(*file, members);
    return 0;
}
