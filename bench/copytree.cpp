// Wall time of the copy routine and the tree routines against the system's
// own tools on the same file system, each the median of several runs taken
// in turn, in a temporary folder under the system's temporary folder:
// - a 1 GiB file: CopyFile against cp; Kestra's throughput at least 0.95 of
//   cp's;
// - 10,000 files of 1 KiB in 100 folders: CopyTree against cp -a and
//   DeleteTree against rm -rf, each at most 1.3 times the reference's time;
//   MoveTree to another folder of the same file system at most 10 ms.

#include "bench/timing.h"
#include "platform/copyfile.h"
#include "platform/files.h"
#include "platform/filetree.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestra;
using namespace kestra::bench;

constexpr int Runs = 5;
constexpr int Folders = 100;
constexpr int FilesPerFolder = 100;
constexpr std::size_t SmallFile = 1024;
constexpr std::size_t LargeFile = std::size_t{1} << 30;

double Timed(const std::function<void()>& work) {
    const auto start = TClock::now();
    work();
    return MillisecondsSince(start);
}

// A tool run with its arguments as they are, no shell between.
bool RunTool(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void Fail(const char* what) {
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(2);
}

void Tool(const std::vector<std::string>& arguments) {
    if (!RunTool(arguments)) {
        Fail(arguments[0].c_str());
    }
}

bool WriteFileOfSize(const std::string& path, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(std::min<std::size_t>(size, 1 << 20), 'k');
    bool written = fd >= 0;
    for (std::size_t done = 0; written && done < size; done += block.size()) {
        written = WriteAll(fd, block);
    }
    return ::close(fd) == 0 && written;
}

void MakeTree(const std::string& root) {
    ::mkdir(root.c_str(), 0755);
    for (int folder = 0; folder < Folders; ++folder) {
        const std::string path = root + "/folder" + std::to_string(folder);
        ::mkdir(path.c_str(), 0755);
        for (int file = 0; file < FilesPerFolder; ++file) {
            if (!WriteFileOfSize(path + "/file" + std::to_string(file), SmallFile)) {
                Fail("making the tree");
            }
        }
    }
}

void Check(TTreeFailures& failures, const char* what) {
    if (!failures.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", what, failures[0].Path.c_str(),
                     failures[0].Reason.c_str());
        std::exit(2);
    }
}

// Prints both medians and whether the ratio kestra/reference meets limit.
bool Report(const char* what, double kestra, double reference, const char* referenceName,
            double limit) {
    const double ratio = kestra / reference;
    std::printf("%s, median of %d runs\n", what, Runs);
    std::printf("  Kestra         %9.1f ms\n", kestra);
    std::printf("  %-14s %9.1f ms\n", referenceName, reference);
    std::printf("  time ratio     %9.2f (target <= %.2f): %s\n", ratio, limit,
                ratio <= limit ? "met" : "MISSED");
    return ratio <= limit;
}

bool LargeFileCopy(const std::string& work) {
    const std::string source = work + "/large";
    if (!WriteFileOfSize(source, LargeFile)) {
        Fail("making the large file");
    }
    std::vector<double> kestra, cp;
    for (int run = 0; run < Runs; ++run) {
        kestra.push_back(Timed([&] {
            if (CopyFile(source, work + "/large.kestra") != 0) {
                Fail("CopyFile");
            }
        }));
        cp.push_back(Timed([&] { Tool({"cp", source, work + "/large.cp"}); }));
        ::unlink((work + "/large.kestra").c_str());
        ::unlink((work + "/large.cp").c_str());
    }
    ::unlink(source.c_str());
    // Throughput at least 0.95 of cp's is time at most 1/0.95 of cp's.
    return Report("1 GiB file copy", Median(kestra), Median(cp), "cp", 1 / 0.95);
}

bool TreeWork(const std::string& work) {
    const std::string tree = work + "/tree";
    MakeTree(tree);
    std::vector<double> copy, cpa, remove, rmrf, move;
    for (int run = 0; run < Runs; ++run) {
        TTreeFailures failures;
        copy.push_back(Timed([&] { CopyTree(tree, work + "/kestra", failures); }));
        Check(failures, "CopyTree");
        cpa.push_back(Timed([&] { Tool({"cp", "-a", tree, work + "/cp"}); }));
        ::mkdir((work + "/elsewhere").c_str(), 0755);
        move.push_back(Timed([&] { MoveTree(work + "/kestra", work + "/elsewhere", failures); }));
        Check(failures, "MoveTree");
        remove.push_back(Timed([&] { DeleteTree(work + "/elsewhere", failures); }));
        Check(failures, "DeleteTree");
        rmrf.push_back(Timed([&] { Tool({"rm", "-rf", work + "/cp"}); }));
    }
    const bool copied =
        Report("Tree copy, 10,000 files in 100 folders", Median(copy), Median(cpa), "cp -a", 1.3);
    const bool deleted = Report("Tree delete, 10,000 files in 100 folders", Median(remove),
                                Median(rmrf), "rm -rf", 1.3);
    std::printf("Tree move within one file system, median of %d runs\n", Runs);
    std::printf("  Kestra         %9.3f ms (target <= 10 ms): %s\n", Median(move),
                Median(move) <= 10 ? "met" : "MISSED");
    TTreeFailures failures;
    DeleteTree(tree, failures);
    return copied && deleted && Median(move) <= 10;
}

} // namespace

int main() {
    std::string work = "/tmp/kestra-bench-XXXXXX";
    if (const char* folder = std::getenv("TMPDIR")) {
        work = std::string(folder) + "/kestra-bench-XXXXXX";
    }
    if (::mkdtemp(work.data()) == nullptr) {
        Fail("making a temporary folder");
    }
    const bool large = LargeFileCopy(work);
    const bool tree = TreeWork(work);
    ::rmdir(work.c_str());
    return large && tree ? 0 : 1;
}
