// Wall time of kestra --list on a ZIP archive of 100,000 members against
// unzip -Z1 on the same file, each the median of several runs taken in turn.
// The target: kestra takes at most 0.3 of unzip's time. The archive is made
// with Python's zipfile in a temporary folder and removed afterwards.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int Members = 100000;
constexpr int Runs = 7;
constexpr double TargetRatio = 0.3;

constexpr const char* MakeArchive = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    for i in range(int(sys.argv[2])):
        name = f"folder{i // 1000:03d}/member{i:06d}.txt"
        archive.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 12, 0, 0)), f"{i}\n")
)";

// Runs arguments with standard output into output; the wall time taken, or
// none when the program could not run or did not exit with 0.
std::optional<double> TimedRun(std::vector<std::string> arguments, const std::string& output) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long LinesIn(const std::string& path) {
    std::ifstream in(path);
    return std::count(std::istreambuf_iterator<char>(in), {}, '\n');
}

int Measure(const std::string& folder) {
    const std::string archive = folder + "/members.zip", listing = folder + "/listing";
    if (!TimedRun({"python3", "-c", MakeArchive, archive, std::to_string(Members)}, "/dev/null")) {
        std::fputs("cannot make the archive with python3\n", stderr);
        return 2;
    }
    const std::vector<std::string> kestra{KESTRA_BENCH_PROGRAM, "--list", archive};
    const std::vector<std::string> unzip{"unzip", "-Z1", archive};
    if (!TimedRun(kestra, listing) || LinesIn(listing) != Members) {
        std::fputs("kestra --list did not list every member\n", stderr);
        return 2;
    }
    std::vector<double> kestraTimes, unzipTimes;
    for (int run = 0; run < Runs; ++run) {
        const auto kestraTime = TimedRun(kestra, "/dev/null");
        const auto unzipTime = TimedRun(unzip, "/dev/null");
        if (!kestraTime || !unzipTime) {
            std::fputs("a run failed\n", stderr);
            return 2;
        }
        kestraTimes.push_back(*kestraTime);
        unzipTimes.push_back(*unzipTime);
    }
    const double kestraMedian = Median(kestraTimes), unzipMedian = Median(unzipTimes);
    const double ratio = kestraMedian / unzipMedian;
    std::printf("%d members, median of %d runs, %s build\n", Members, Runs,
                *KESTRA_BENCH_BUILD_TYPE ? KESTRA_BENCH_BUILD_TYPE : "unoptimized");
    std::printf("kestra --list  %8.1f ms\n", kestraMedian);
    std::printf("unzip -Z1      %8.1f ms\n", unzipMedian);
    std::printf("ratio          %8.2f (target <= %.2f): %s\n", ratio, TargetRatio,
                ratio <= TargetRatio ? "met" : "MISSED");
    return ratio <= TargetRatio ? 0 : 1;
}

} // namespace

int main() {
    std::string pattern = std::filesystem::temp_directory_path() / "kestra-ziplist-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const int result = Measure(pattern);
    std::filesystem::remove_all(pattern);
    return result;
}
