// pkzipfix: repairs an archive into PKFIXED.ZIP beside it, as PKZIPFIX did,
// with zip -F, and when that fails with zip -FF.

#include "platform/files.h"
#include "tools/common/backend.h"
#include "tools/common/paths.h"

#include <sys/stat.h>

namespace kestra {
namespace {

constexpr TTool Tool("pkzipfix");
constexpr const char* FixedName = "PKFIXED.ZIP";

// zip -FF first asks whether the archive is a single-disk one; after "no"
// or the end of its input it asks for the other disks again and again, so
// the answer is "yes", and any later question about disks is answered with
// "quit".
constexpr const char* SalvageAnswers = "y\nq\n";

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    using namespace kestra;
    const std::vector<std::string> words = ArgumentWords(argc, argv);
    if (words.size() != 1 || (words[0].size() > 1 && words[0].front() == '-')) {
        Tool.Say("give exactly one archive to fix, and no switches.");
        return ExitBadLine;
    }
    const std::string archive = PathArgument(words[0]);
    const std::string fixed = PathArgument(BesideFile(words[0], FixedName));
    const TRunResult plain = RunBackend(Tool, Zip, {"-F", archive, "--out", fixed});
    if (!plain.Started || plain.Status == ExitDone) {
        return plain.Status;
    }
    Tool.Say("zip -F could not repair " + DisplayName(words[0]) + "; salvaging with zip -FF.");
    TRunOptions options;
    options.Input = SalvageAnswers;
    const TRunResult salvage = RunBackend(Tool, Zip, {"-FF", archive, "--out", fixed}, options);
    // zip -FF leaves its output readable by its owner only.
    struct stat info {};
    if (salvage.Status == ExitDone && ::stat(archive.c_str(), &info) == 0) {
        ::chmod(fixed.c_str(), info.st_mode & 0777);
    }
    return salvage.Status;
}
