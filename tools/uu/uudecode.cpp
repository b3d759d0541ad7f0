// uudecode: the decoder of the DOS UUDECODE line Kestra writes,
//   uudecode FILE
// UU or XX, with or without a character table; the sections are joined in
// order, from FILE and, when it is one section file of several, from its
// siblings (see uufiles.h). The file is written into the current folder,
// and only when every check passed.

#include "platform/files.h"
#include "tools/common/outputfile.h"
#include "tools/common/tool.h"
#include "tools/uu/uucodec.h"
#include "tools/uu/uufiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace kestra {
namespace {

constexpr TTool Tool("uudecode");

// The sibling section files beside path that hold sections count announces
// and the text does not, in the order of their numbers. The folder is listed
// rather than every announced number looked for: a section line may
// announce billions of sections.
std::vector<std::string> MissingSectionFiles(const std::string& path,
                                             const TUuSectionCount& count) {
    std::vector<TFileInfo> entries;
    if (count.Total == 0 || !ReadFolder(ParentOf(path), entries)) {
        return {};
    }
    std::map<int, std::string> missing;
    for (const TFileInfo& entry : entries) {
        const std::optional<int> number = SiblingSectionNumber(path, entry.Name);
        if (number && *number <= count.Total &&
            std::find(count.Present.begin(), count.Present.end(), *number) == count.Present.end()) {
            missing.emplace(*number, *SiblingSectionFile(path, *number));
        }
    }
    std::vector<std::string> files;
    for (auto& [number, file] : missing) {
        files.push_back(std::move(file));
    }
    return files;
}

// FILE's text, followed by the texts of the sections it announces but does
// not hold, where sibling section files hold them.
std::optional<std::string> GatherSections(const std::string& path) {
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        return std::nullopt;
    }
    for (const std::string& sibling : MissingSectionFiles(path, CountUuSections(*text))) {
        if (const std::optional<std::string> more = ReadWholeFile(sibling)) {
            *text += "\n";
            *text += *more;
        }
    }
    return text;
}

int Decode(const std::string& path) {
    const std::optional<std::string> text = GatherSections(path);
    if (!text) {
        Tool.Say("cannot read " + DisplayName(path) + ".");
        return ExitNotDone;
    }
    const TUuDecodeResult result = UuDecode(*text);
    for (const TUuProblem& problem : result.Problems) {
        Tool.Say(problem.Text);
    }
    if (!result.File) {
        Tool.Say("nothing was written.");
        return ExitNotDone;
    }
    const std::optional<std::string> name = DecodedFileName(result.File->Name);
    if (!name) {
        Tool.Say("the begin line names no usable file (" + DisplayName(result.File->Name) + ").");
        return ExitNotDone;
    }
    if (!WriteOutputFile(*name, result.File->Data, result.File->Mode)) {
        Tool.Say(errno == ELOOP
                     ? DisplayName(*name) + " is a symbolic link; it is not written through."
                     : "cannot write " + DisplayName(*name) + ": " + std::strerror(errno));
        return ExitNotDone;
    }
    std::printf("%s (%zu bytes)\n", DisplayName(*name).c_str(), result.File->Data.size());
    return ExitDone;
}

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    using namespace kestra;
    const std::vector<std::string> words = ArgumentWords(argc, argv);
    if (words.size() != 1 || (words[0].size() > 1 && words[0].front() == '-')) {
        Tool.Say("give exactly one file to decode, and no switches.");
        return ExitBadLine;
    }
    return Decode(words[0]);
}
