// How much processor time Kestra spends while it waits for a session: the
// wait is an event loop that sleeps, so 5 s of an archiver working should
// cost Kestra next to nothing. Run by hand:
//     session_wait_cpu [program folder holding vantor]

#include "shell/commandfile.h"
#include "shell/session.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::string programDirectory = argc > 1 ? argv[1] : KESTRA_BENCH_PROGRAM_DIR;
    // Windowless: the figure is Kestra's own, not a terminal's.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");

    kestra::TCommandScript script = kestra::StartCommandScript({.PauseBetweenCommands = false});
    script.Lines.push_back("sleep 5\n");
    if (!kestra::WriteCommandScript(script).empty()) {
        std::fprintf(stderr, "session wait: cannot write the command file\n");
        return 1;
    }
    const double cpuBefore = CpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    const kestra::TSessionResult session = kestra::RunShell(
        {.ProgramDirectory = programDirectory, .ShellTerminal = {}, .Folder = programDirectory});
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
    const double cpu = CpuSeconds() - cpuBefore;

    if (!session.Ran()) {
        std::fprintf(stderr, "session wait: %s\n", session.Message.c_str());
        return 1;
    }
    std::printf("session wait: %.2f s wall, %.3f s CPU (target <= 0.05 s)\n", wall.count(), cpu);
    return 0;
}
