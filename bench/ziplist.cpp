// Wall time of kestra --list on a ZIP archive of 100,000 members against
// unzip -Z1 on the same file, each the median of several runs taken in turn.
// The target: kestra takes at most 0.3 of unzip's time. The archive is made
// with Python's zipfile in a temporary folder and removed afterwards.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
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

struct TTimes {
    double Wall = 0; // ms
    double Cpu = 0;  // ms of user and system time: less swayed by a busy machine
};

double Milliseconds(const timeval& time) {
    return time.tv_sec * 1e3 + time.tv_usec / 1e3;
}

// Runs arguments with standard output into output; the times taken, or none
// when the program could not run or did not exit with 0.
std::optional<TTimes> TimedRun(std::vector<std::string> arguments, const std::string& output) {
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
    rusage usage{};
    if (spawned != 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return TTimes{
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime)};
}

TTimes Median(std::vector<TTimes> times) {
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end(),
                     [](const TTimes& a, const TTimes& b) { return a.Wall < b.Wall; });
    const double wall = middle->Wall;
    std::nth_element(times.begin(), middle, times.end(),
                     [](const TTimes& a, const TTimes& b) { return a.Cpu < b.Cpu; });
    return {wall, middle->Cpu};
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
    std::vector<TTimes> kestraTimes, unzipTimes;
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
    const TTimes kestraMedian = Median(kestraTimes), unzipMedian = Median(unzipTimes);
    const double ratio = kestraMedian.Wall / unzipMedian.Wall;
    std::printf("%d members, median of %d runs, %s build\n", Members, Runs,
                *KESTRA_BENCH_BUILD_TYPE ? KESTRA_BENCH_BUILD_TYPE : "unoptimized");
    std::printf("               %8s  %8s\n", "wall", "cpu");
    std::printf("kestra --list  %8.1f  %8.1f ms\n", kestraMedian.Wall, kestraMedian.Cpu);
    std::printf("unzip -Z1      %8.1f  %8.1f ms\n", unzipMedian.Wall, unzipMedian.Cpu);
    std::printf("ratio          %8.2f  %8.2f (target <= %.2f of the wall time): %s\n", ratio,
                kestraMedian.Cpu / unzipMedian.Cpu, TargetRatio,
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
