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

namespace kestra {
namespace {

constexpr TTool Tool("uudecode");

// FILE's text, followed by the texts of the sections it announces but does
// not hold, where sibling section files hold them.
std::optional<std::string> GatherSections(const std::string& path) {
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        return std::nullopt;
    }
    const TUuSectionCount count = CountUuSections(*text);
    for (int number = 1; number <= count.Total; ++number) {
        if (std::find(count.Present.begin(), count.Present.end(), number) != count.Present.end()) {
            continue;
        }
        const std::optional<std::string> sibling = SiblingSectionFile(path, number);
        const std::optional<std::string> more = sibling ? ReadWholeFile(*sibling) : std::nullopt;
        if (more) {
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
