// zip2exe: turns an archive into a Linux self-extracting program beside it,
// as ZIP2EXE did for DOS: unzip's self-extractor stub followed by the
// archive, its offsets corrected with zip -A, made executable.

#include "platform/files.h"
#include "tools/common/backend.h"
#include "tools/common/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {
namespace {

constexpr TTool Tool("zip2exe");
constexpr const char* NoExtensionSuffix = ".sfx";

// "A.ZIP" gives "A" beside it; a name without an extension gets ".sfx", so
// that the program never takes the archive's own name.
std::string SelfExtractorPath(const std::string& archive) {
    // Only the last part of the path is searched, so a dot in a folder name does not count.
    const std::string base = BaseNameOf(archive);
    const std::size_t dot = base.rfind('.');
    // Only the last extension goes: "A.B.ZIP" gives "A.B". A leading dot starts no extension, so
    // ".data" becomes ".data.sfx".
    const std::string name =
        dot == std::string::npos || dot == 0 ? base + NoExtensionSuffix : base.substr(0, dot);
    return BesideFile(archive, name);
}

bool CopyFileInto(int fd, const std::string& path) {
    const int source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return false;
    }
    char buffer[65536];
    bool copied = true;
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        // A read interrupted by a signal has moved nothing and is simply tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // Zero is the end of the file and means success; a negative count is a read error.
            copied = got == 0;
            break;
        }
        if (!WriteAll(fd, {buffer, static_cast<std::size_t>(got)})) {
            copied = false;
            break;
        }
    }
    ::close(source);
    return copied;
}

// Only an earlier self-extracting program is replaced: on Linux a name
// without an extension is as likely to be anything else.
bool MayReplace(const std::string& path, std::string_view stub) {
    struct stat info {};
    // lstat looks at a link itself, so a symbolic link fails the regular file test below and is
    // left alone. A name that does not exist is free to use.
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISREG(info.st_mode)) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    std::string start(stub.size(), '\0');
    // A file shorter than the stub gives a smaller count and does not match. Neither does a
    // program made from a different stub, which is therefore kept.
    const bool same = ::read(fd, start.data(), start.size()) == static_cast<ssize_t>(stub.size()) &&
                      start == stub;
    ::close(fd);
    return same;
}

mode_t Executable() {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0755.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

// The caller builds the text before unlink runs, so unlink cannot change the errno worded in it.
int Fail(const std::string& temp, const std::string& text) {
    ::unlink(temp.c_str());
    Tool.Say(text);
    return ExitNotDone;
}

int MakeSelfExtractor(const std::string& archive, std::string_view stub) {
    const std::string target = SelfExtractorPath(archive);
    if (!MayReplace(target, stub)) {
        Tool.Say(DisplayName(target) +
                 " exists and is no self-extracting program; it is left as it is. Rename or "
                 "remove it first.");
        return ExitNotDone;
    }
    // The temporary file lies in the target's folder so that the rename at the end stays on one
    // file system and replaces the target in one step.
    std::string temp = BesideFile(target, "." + BaseNameOf(target) + ".XXXXXX");
    // mkostemp writes the chosen name over the X's in temp, which is what the later steps use.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Tool.Say("cannot write beside " + DisplayName(archive) + ": " + std::strerror(errno));
        return ExitNotDone;
    }
    // The stub must come first, since the system starts the program from the beginning of the
    // file.
    const bool written = WriteAll(fd, stub) && CopyFileInto(fd, archive);
    // close stands first so that it runs even after a failed copy; its own result counts because a
    // write error may show only there.
    if (::close(fd) != 0 || !written) {
        return Fail(temp, "cannot copy " + DisplayName(archive) + ": " + std::strerror(errno));
    }
    // The archive's offsets were counted from its own start and are now off by the stub's length.
    const TRunResult run = RunBackend(Tool, Zip, {"-A", PathArgument(temp)});
    if (run.Status != ExitDone) {
        ::unlink(temp.c_str());
        return run.Status;
    }
    // mkostemp creates the file for its owner only, without execute permission. Setting the mode
    // before the rename means the target appears ready to run.
    if (::chmod(temp.c_str(), Executable()) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
        return Fail(temp, "cannot make " + DisplayName(target) + ": " + std::strerror(errno));
    }
    std::printf("%s is a self-extracting program: run it to extract the archive into the "
                "current folder.\n",
                DisplayName(target).c_str());
    return ExitDone;
}

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    using namespace kestra;
    const std::vector<std::string> words = ArgumentWords(argc, argv);
    if (words.size() != 1 || (words[0].size() > 1 && words[0].front() == '-')) {
        Tool.Say("give exactly one archive, and no switches.");
        return ExitBadLine;
    }
    const std::optional<std::string> stubPath = LocateBackend(Tool, UnzipSfx);
    if (!stubPath) {
        return ExitNotStarted;
    }
    // The stub is held whole, as it serves both to recognise an earlier program and to begin the
    // new one.
    const std::optional<std::string> stub = ReadWholeFile(*stubPath);
    if (!stub) {
        Tool.Say("cannot read " + DisplayName(*stubPath) + ".");
        return ExitNotDone;
    }
    return MakeSelfExtractor(words[0], *stub);
}
