// fuzz-sources: tools/common/listfile.cpp tools/common/tool.cpp platform/files.cpp
// fuzz-corpus: tests/data/listfiles

// The front-ends read include lists the session writes, and any file a
// user names with "@". Every entry read must name something, and writing
// the entries back one a line must read back as the same entries.

#include "tools/common/listfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string LineOf(const kestra::TListEntry& entry) {
    switch (entry.Kind) {
    case kestra::TEntryKind::Everything:
        return "*";
    case kestra::TEntryKind::FolderContents:
        return entry.Name + "/*";
    case kestra::TEntryKind::Name:
        break;
    }
    return entry.Name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<kestra::TListEntry> entries = kestra::ReadListText(text);
    std::string written;
    for (const kestra::TListEntry& entry : entries) {
        if ((entry.Kind == kestra::TEntryKind::Everything) != entry.Name.empty() ||
            entry.Name.find('\n') != std::string::npos) {
            std::abort();
        }
        written += LineOf(entry) + "\n";
    }
    if (kestra::ReadListText(written) != entries) {
        std::abort();
    }
    return 0;
}
