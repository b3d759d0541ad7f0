// Start-up to a shown main window, kestra's against a minimal Qt Widgets
// program's, on the offscreen platform in the same run. Each start is a new
// process of this binary, so both pay the same loading of Qt; the figure is
// the median wall time from spawn to the end of the first event loop pass
// after show().

#include "app/kestraapp.h"
#include "bench/timing.h"
#include "platform/profile.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using kestra::bench::Median;

constexpr int Rounds = 15;

int ShowKestra(int argc, char** argv) {
    kestra::TKestraApp app(argc, argv);
    app.InitMainWindow({});
    QTimer::singleShot(0, &app, &QApplication::quit);
    return kestra::TKestraApp::exec();
}

int ShowMinimal(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(640, 420);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return QApplication::exec();
}

double TimeOneStart(const char* mode) {
    char self[] = "/proc/self/exe";
    std::string modeArg = mode;
    char* args[] = {self, modeArg.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, args, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not start cleanly\n", mode);
        std::exit(1);
    }
    return elapsed.count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "kestra") == 0) {
        return ShowKestra(argc, argv);
    }
    if (argc > 1 && std::strcmp(argv[1], "minimal") == 0) {
        return ShowMinimal(argc, argv);
    }

    // A settings file past its first run, so that no editor is started.
    char home[] = "/tmp/kestra-bench-XXXXXX";
    if (mkdtemp(home) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("HOME", home, 1);
    unsetenv("XDG_CONFIG_HOME");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    kestra::WritePrivateProfileString("Kestra", "Version", "2.0", kestra::DefaultSettingsFile());

    std::vector<double> kestraTimes, minimalTimes;
    for (int i = 0; i < Rounds; ++i) {
        kestraTimes.push_back(TimeOneStart("kestra"));
        minimalTimes.push_back(TimeOneStart("minimal"));
    }
    const double kestraMs = Median(kestraTimes);
    const double minimalMs = Median(minimalTimes);
    std::printf("start-up to a shown window (median of %d, offscreen): kestra %.1f ms, "
                "minimal Qt Widgets program %.1f ms, ratio %.2f (target <= 2.00)\n",
                Rounds, kestraMs, minimalMs, kestraMs / minimalMs);
    std::filesystem::remove_all(home);
    return 0;
}
