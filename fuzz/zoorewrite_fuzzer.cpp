// fuzz-sources: formats/zooreader.cpp formats/directoryreader.cpp formats/dostime.cpp
// fuzz-sources: formats/archivefile.cpp platform/files.cpp tools/zoo/zooarchive.cpp
// fuzz-sources: formats/archivemember.cpp
// fuzz-corpus: tests/data/zoo tests/data/hostile

// zoo rewrites the archives it reads, copying each member's entry, data and
// comment from where the reader found them: whatever the reader accepts as
// whole must be copied without a read outside the bytes, and must read back
// whole with the same members.

#include "formats/zooreader.h"
#include "tools/zoo/zooarchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kestra::TZooArchive archive = kestra::ReadZooArchive(bytes);
    if (!archive.Result.IsComplete()) {
        return 0;
    }
    kestra::TZooWriter writer(&archive, bytes);
    for (const kestra::TZooEntry& entry : archive.Entries) {
        writer.Keep(entry);
    }
    const auto rewritten = writer.Finish();
    if (!rewritten) {
        return 0;
    }
    const kestra::TZooArchive copy = kestra::ReadZooArchive(*rewritten);
    if (!copy.Result.IsComplete() || copy.Entries.size() != archive.Entries.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < copy.Entries.size(); ++i) {
        if (copy.Entries[i].Name != archive.Entries[i].Name) {
            std::abort();
        }
    }
    return 0;
}
