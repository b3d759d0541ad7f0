// fuzz-sources: tools/zip/pkzipline.cpp tools/zip/pkunzipline.cpp tools/lha/lhaline.cpp
// fuzz-sources: tools/zoo/zooline.cpp tools/pak/pakline.cpp tools/common/tool.cpp
// fuzz-sources: tools/common/listfile.cpp tools/common/paths.cpp tools/common/wildcard.cpp
// fuzz-sources: platform/files.cpp
// fuzz-corpus: tests/data/commandlines

// The front-ends' command lines, as the shell hands them over: the input is
// the argument vector, its words ended by NUL bytes, the first the program's
// name. Besides Kestra's own lines a user may type anything at the terminal
// the session leaves open. A line is read or refused with a reason, and the
// arguments made from a line that was read never let the backend take the
// archive or a member for a switch.

#include "tools/common/tool.h"
#include "tools/lha/lhaline.h"
#include "tools/pak/pakline.h"
#include "tools/zip/pkunzipline.h"
#include "tools/zip/pkzipline.h"
#include "tools/zoo/zooline.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TWords = std::vector<std::string>;

// Everything from the archive on: none of it may begin with '-'.
void CheckOperands(const TWords& arguments, std::size_t archive) {
    if (archive >= arguments.size()) {
        std::abort();
    }
    for (std::size_t i = archive; i < arguments.size(); ++i) {
        if (arguments[i].starts_with('-')) {
            std::abort();
        }
    }
}

template <class TLine>
const TLine* Checked(const std::optional<TLine>& line, const std::string& error) {
    if (!line && error.empty()) {
        std::abort();
    }
    return line ? &*line : nullptr;
}

void ReadPkZip(const TWords& words) {
    std::string error;
    const std::optional<kestra::TPkZipLine> read = kestra::ParsePkZipLine(words, error);
    if (const kestra::TPkZipLine* line = Checked(read, error)) {
        const TWords adding = kestra::ZipAddArguments(*line);
        CheckOperands(adding, adding.size() - 1);
        const TWords deleting = kestra::ZipDeleteArguments(*line);
        CheckOperands(deleting, deleting.size() - 1);
    }
}

void ReadPkUnzip(const TWords& words) {
    std::string error;
    const std::optional<kestra::TPkUnzipLine> read = kestra::ParsePkUnzipLine(words, error);
    if (const kestra::TPkUnzipLine* line = Checked(read, error)) {
        std::vector<kestra::TListEntry> entries;
        for (const std::string& name : line->Names) {
            entries.push_back(kestra::ClassifyEntry(name));
        }
        const TWords arguments = kestra::UnzipArguments(*line, entries);
        CheckOperands(arguments, arguments.size() - entries.size() - 1);
    }
}

template <class TLine, class TParse> void Read(TParse parse, const TWords& words) {
    std::string error;
    Checked<TLine>(parse(words, error), error);
}

// The input split at its NUL bytes; a last word without one counts too.
std::vector<std::string> SplitWords(std::string_view input) {
    std::vector<std::string> words;
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\0'), input.size());
        words.emplace_back(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> argv = SplitWords({reinterpret_cast<const char*>(data), size});
    if (argv.empty()) {
        return 0;
    }
    std::vector<char*> pointers;
    for (std::string& word : argv) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    const TWords words = kestra::ArgumentWords(static_cast<int>(argv.size()), pointers.data());
    const std::string_view program = argv.front();
    if (program == "pkzip") {
        ReadPkZip(words);
    } else if (program == "pkunzip") {
        ReadPkUnzip(words);
    } else if (program == "lha_e") {
        Read<kestra::TLhaLine>(kestra::ParseLhaLine, words);
    } else if (program == "zoo") {
        Read<kestra::TZooLine>(kestra::ParseZooLine, words);
    } else if (program == "pak") {
        Read<kestra::TPakLine>(kestra::ParsePakLine, words);
    }
    return 0;
}
