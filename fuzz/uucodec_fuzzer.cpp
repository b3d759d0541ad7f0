// fuzz-sources: tools/uu/uucodec.cpp
// fuzz-corpus: tests/data/uu tests/data/hostile

// uudecode reads whatever text it is handed, and a news or mail message may
// say anything in its section lines. A text that decodes must also survive
// being written again when its name can be: encoded anew, split into
// sections that come in reverse order, it must decode to the same name,
// mode and bytes.

#include "tools/uu/uucodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void CheckRoundTrip(const kestra::TUuDecodedFile& file) {
    const std::size_t choice = file.Data.size();
    kestra::TUuEncodeOptions options;
    options.Alphabet = static_cast<kestra::TUuAlphabet>(choice % 3);
    options.LineChecksums = choice % 2 == 1;
    options.SectionLines = 1 + choice % 2;
    std::string text;
    for (const std::string& section : kestra::UuEncode(file.Data, file.Name, file.Mode, options)) {
        text.insert(0, section);
    }
    const kestra::TUuDecodeResult again = kestra::UuDecode(text);
    if (!again.File || again.File->Name != file.Name || again.File->Data != file.Data ||
        again.File->Mode != (file.Mode & 0777)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kestra::TUuSectionCount count = kestra::CountUuSections(text);
    if (count.Total < 0 || (count.Total == 0) != count.Present.empty()) {
        std::abort();
    }
    const kestra::TUuDecodeResult result = kestra::UuDecode(text);
    if (result.File.has_value() == !result.Problems.empty()) {
        std::abort();
    }
    if (result.File && kestra::IsEncodableName(result.File->Name)) {
        CheckRoundTrip(*result.File);
    }
    return 0;
}
