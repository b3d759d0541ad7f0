// Wall time of kestra --list on a ZIP archive of 100,000 members (or the
// count given as the argument) against unzip -Z1 on the same file, each the
// median of several runs taken in turn. The target: kestra takes at most 0.3
// of unzip's time. Beside it, the peak memory of kestra --list per member
// beyond the bytes of the member's name, against a one-member archive; the
// target: at most 120 bytes. The archives are made with Python's zipfile in
// a temporary folder and removed afterwards.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr long DefaultMembers = 100000;
constexpr int Runs = 7;
constexpr double TargetRatio = 0.3;
constexpr double TargetBytesPerMember = 120;

constexpr const char* MakeArchiveScript = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    for i in range(int(sys.argv[2])):
        name = f"folder{i // 1000:03d}/member{i:06d}.txt"
        archive.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 12, 0, 0)), f"{i}\n")
)";

struct TTimes {
    double Wall = 0; // ms
    double Cpu = 0;  // ms of user and system time: less swayed by a busy machine
    long PeakKb = 0; // the largest resident set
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
        Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime), usage.ru_maxrss};
}

TTimes Median(std::vector<TTimes> times) {
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end(),
                     [](const TTimes& a, const TTimes& b) { return a.Wall < b.Wall; });
    const double wall = middle->Wall;
    std::nth_element(times.begin(), middle, times.end(),
                     [](const TTimes& a, const TTimes& b) { return a.Cpu < b.Cpu; });
    return {wall, middle->Cpu, middle->PeakKb};
}

long LinesIn(const std::string& path) {
    std::ifstream in(path);
    return std::count(std::istreambuf_iterator<char>(in), {}, '\n');
}

bool MakeArchive(const std::string& archive, long members) {
    return TimedRun({"python3", "-c", MakeArchiveScript, archive, std::to_string(members)},
                    "/dev/null")
        .has_value();
}

std::size_t Digits(long number, std::size_t atLeast) {
    return std::max(std::to_string(number).size(), atLeast);
}

// The bytes of every member's name, as the script above makes them.
double NameBytes(long members) {
    double bytes = 0;
    for (long i = 0; i < members; ++i) {
        bytes += std::string_view("folder/member.txt").size() + Digits(i / 1000, 3) + Digits(i, 6);
    }
    return bytes;
}

// Peak resident memory of kestra --list per member beyond its name: the
// run's peak less that of a one-member archive. Prints it beside the target.
bool MeasureMemory(const std::string& folder, long members,
                   const std::vector<std::string>& kestra) {
    const std::string small = folder + "/one.zip";
    std::vector<std::string> baseline = kestra;
    baseline.back() = small;
    const auto many = TimedRun(kestra, "/dev/null");
    const auto one = MakeArchive(small, 1) ? TimedRun(baseline, "/dev/null") : std::nullopt;
    if (!many || !one) {
        std::fputs("cannot measure the memory of kestra --list\n", stderr);
        return false;
    }
    const double perMember =
        ((many->PeakKb - one->PeakKb) * 1024.0 - NameBytes(members)) / static_cast<double>(members);
    const bool met = perMember <= TargetBytesPerMember;
    std::printf("peak memory    %8.1f bytes per member beyond its name (target <= %.0f): %s\n",
                perMember, TargetBytesPerMember, met ? "met" : "MISSED");
    return met;
}

int Measure(const std::string& folder, long members) {
    const std::string archive = folder + "/members.zip", listing = folder + "/listing";
    if (!MakeArchive(archive, members)) {
        std::fputs("cannot make the archive with python3\n", stderr);
        return 2;
    }
    const std::vector<std::string> kestra{KESTRA_BENCH_PROGRAM, "--list", archive};
    const std::vector<std::string> unzip{"unzip", "-Z1", archive};
    if (!TimedRun(kestra, listing) || LinesIn(listing) != members) {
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
    std::printf("%ld members, median of %d runs, %s build\n", members, Runs,
                *KESTRA_BENCH_BUILD_TYPE ? KESTRA_BENCH_BUILD_TYPE : "unoptimized");
    std::printf("               %8s  %8s\n", "wall", "cpu");
    std::printf("kestra --list  %8.1f  %8.1f ms\n", kestraMedian.Wall, kestraMedian.Cpu);
    std::printf("unzip -Z1      %8.1f  %8.1f ms\n", unzipMedian.Wall, unzipMedian.Cpu);
    std::printf("ratio          %8.2f  %8.2f (target <= %.2f of the wall time): %s\n", ratio,
                kestraMedian.Cpu / unzipMedian.Cpu, TargetRatio,
                ratio <= TargetRatio ? "met" : "MISSED");
    const bool memoryMet = MeasureMemory(folder, members, kestra);
    return ratio <= TargetRatio && memoryMet ? 0 : 1;
}

} // namespace

// The argument, when given, is the number of members.
int main(int argc, char** argv) {
    const long members = argc > 1 ? std::strtol(argv[1], nullptr, 10) : DefaultMembers;
    if (members <= 0) {
        std::fputs("usage: ziplist_bench [members]\n", stderr);
        return 2;
    }
    std::string pattern = std::filesystem::temp_directory_path() / "kestra-ziplist-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const int result = Measure(pattern, members);
    std::filesystem::remove_all(pattern);
    return result;
}
