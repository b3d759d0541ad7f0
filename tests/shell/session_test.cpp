#include "shell/session.h"

#include "shell/commandfile.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/process.h"
#include "support/tempfolder.h"
#include "support/xdisplay.h"

#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace kestra {
namespace {

using namespace std::chrono_literals;
using test::Exists;
using test::ReadFile;

// A program folder as Kestra ships it: the built runner and the shipped
// session file, whose Exec=vantor names the runner beside it, plus a tools
// folder.
void MakeProgramFolder(const std::string& folder) {
    std::filesystem::create_directories(folder + "/tools");
    std::filesystem::create_symlink(KESTRA_TEST_VANTOR, folder + "/vantor");
    std::filesystem::copy_file(KESTRA_TEST_SESSION_FILE, folder + "/" + SessionFileName);
}

// A temporary program folder (its name holds a blank, which the session
// file must quote) and a work folder that is current during the test.
class SessionTest : public testing::Test {
protected:
    void SetUp() override {
        Base = Temporary.Path;
        Program = Base + "/program folder";
        Work = Base + "/work";
        std::filesystem::create_directories(Work);
        MakeProgramFolder(Program);
        Current.emplace(Work);
    }
    void TearDown() override {
        Current.reset();
        DeleteShellFiles();
    }

    std::string InWork(const std::string& name) const { return Work + "/" + name; }

    TSessionOptions Options(const std::string& programDirectory) const {
        TSessionOptions options;
        options.ProgramDirectory = programDirectory;
        return options;
    }

    void ExpectShellFilesGone() const {
        EXPECT_FALSE(Exists(CommandFileName()));
        EXPECT_FALSE(Exists(IncludeListName(1)));
        EXPECT_FALSE(Exists(IncludeListName(2)));
        EXPECT_TRUE(SessionPasswords().empty());
        EXPECT_FALSE(IsShellRunning());
    }

    test::TTempFolder Temporary;
    std::string Base;
    std::string Program;
    std::string Work;
    std::optional<test::TScopedCurrentDirectory> Current;
};

// --- Without a window -----------------------------------------------------

class WindowlessSessionTest : public SessionTest {
protected:
    test::TScopedEnvironment NoDisplay{"DISPLAY", std::nullopt};
    test::TScopedEnvironment NoWayland{"WAYLAND_DISPLAY", std::nullopt};
};

TEST_F(WindowlessSessionTest, RunsTheCommandFileInTheCurrentFolderWithToolsOnPath) {
    const std::string probe = Program + "/tools/kestra-probe";
    ASSERT_TRUE(test::WriteFile(probe, "#!/bin/sh\necho probed > probed\n"));
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);
    ASSERT_TRUE(StartCommandFile({}));
    ASSERT_TRUE(AppendCommand("echo made > made\n"));
    ASSERT_TRUE(AppendCommand("kestra-probe\n"));
    ASSERT_TRUE(AppendCommand("cp \"$KESTRA_COMMAND_FILE\" copy\n"));
    const std::string written = ReadFile(CommandFileName()).value_or("");
    ASSERT_TRUE(test::WriteFile(IncludeListName(1), "a.txt\n"));
    ASSERT_TRUE(test::WriteFile(IncludeListName(2), "b.txt\n"));

    EXPECT_TRUE(RunShell(Options(Program)));

    EXPECT_EQ(ReadFile(InWork("made")), "made\n");
    EXPECT_EQ(ReadFile(InWork("probed")), "probed\n");
    EXPECT_EQ(ReadFile(InWork("copy")), written);
    ExpectShellFilesGone();
}

TEST_F(WindowlessSessionTest, APasswordReachesTheCommandButNotTheCommandFile) {
    const std::string password = "p a$$ \"w'rd";
    ASSERT_TRUE(StartCommandFile({}));
    ASSERT_TRUE(AppendCommand("printf %s " + PasswordReference(password) + " > out\n"));
    ASSERT_TRUE(AppendCommand("cp \"$KESTRA_COMMAND_FILE\" copy\n"));

    EXPECT_TRUE(RunShell(Options(Program)));

    EXPECT_EQ(ReadFile(InWork("out")), password);
    const std::string copy = ReadFile(InWork("copy")).value_or("");
    EXPECT_NE(copy.find("\"$KESTRA_PASSWORD_1\""), std::string::npos);
    EXPECT_EQ(copy.find("w'rd"), std::string::npos);
    ExpectShellFilesGone();
}

TEST_F(WindowlessSessionTest, TheSessionFileNamesTheRunner) {
    // A program folder whose session file names the runner of another.
    const std::string other = Base + "/other";
    std::filesystem::create_directories(other);
    ASSERT_TRUE(test::WriteFile(other + "/vantor.desktop",
                                "[Desktop Entry]\nExec=\"" + Program + "/vantor\"\n"));
    ASSERT_TRUE(StartCommandFile({}));
    ASSERT_TRUE(AppendCommand("echo made > made\n"));

    EXPECT_TRUE(RunShell(Options(other)));

    EXPECT_TRUE(Exists(InWork("made")));
    ExpectShellFilesGone();
}

TEST_F(WindowlessSessionTest, ARunnerThatCannotStartEndsTheWaitAndTheFiles) {
    const std::string empty = Base + "/empty";
    std::filesystem::create_directories(empty);
    ASSERT_TRUE(StartCommandFile({}));
    ASSERT_TRUE(AppendCommand("echo made > made\n"));

    EXPECT_FALSE(RunShell(Options(empty)));

    EXPECT_FALSE(Exists(InWork("made")));
    ExpectShellFilesGone();
}

TEST_F(WindowlessSessionTest, WithoutATerminalProgramTheRunnerRunsAlone) {
    // A display that nothing serves: a terminal started there would fail and
    // the command would never run.
    test::TScopedEnvironment display("DISPLAY", ":31999");
    test::TScopedEnvironment path("PATH", Base + "/empty path");
    ASSERT_TRUE(StartCommandFile({}));
    ASSERT_TRUE(AppendCommand("echo made > made\n"));

    TSessionOptions options = Options(Program);
    options.ShellTerminal = "/missing/terminal";
    EXPECT_TRUE(RunShell(options));

    EXPECT_TRUE(Exists(InWork("made")));
    ExpectShellFilesGone();
}

TEST_F(WindowlessSessionTest, ASecondSessionIsRefusedWhileOneRuns) {
    ASSERT_TRUE(StartCommandFile({}));
    ASSERT_TRUE(AppendCommand("echo ran >> count\n"));
    ASSERT_TRUE(AppendCommand("sleep 0.5\n"));
    std::optional<bool> second;
    bool runningMeanwhile = false;
    bool filesKept = false;
    QTimer::singleShot(0, [&] {
        second = RunShell(Options(Program));
        runningMeanwhile = IsShellRunning();
        filesKept = Exists(CommandFileName());
    });

    EXPECT_TRUE(RunShell(Options(Program)));

    EXPECT_EQ(second, false);
    EXPECT_TRUE(runningMeanwhile);
    EXPECT_TRUE(filesKept);
    EXPECT_EQ(ReadFile(InWork("count")), "ran\n");
    ExpectShellFilesGone();
}

// --- In a terminal window on a real X server --------------------------------

constexpr const char* TitlePattern = "^Kestra Shell$";

// Kills the X server, and with it every window and the session, when a test
// has not finished in time: RunShell then returns and the test fails.
class TWatchdog {
public:
    TWatchdog(const test::TXDisplay& display, std::chrono::seconds limit)
        : Thread([this, &display, limit] {
              std::unique_lock lock(Mutex);
              if (!Ended.wait_for(lock, limit, [this] { return Done; })) {
                  Fired = true;
                  display.KillServer();
              }
          }) {}
    ~TWatchdog() {
        {
            std::lock_guard lock(Mutex);
            Done = true;
        }
        Ended.notify_all();
        Thread.join();
    }
    bool HasFired() const { return Fired; }

private:
    std::mutex Mutex;
    std::condition_variable Ended;
    bool Done = false;
    std::atomic<bool> Fired = false;
    std::thread Thread;
};

class TerminalSessionTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        std::string error;
        ASSERT_TRUE(Display.Start(error)) << error;
        Watchdog.emplace(Display, 60s);
    }
    void TearDown() override {
        Watchdog.reset();
        SessionTest::TearDown();
    }

    // The session's window, waited for.
    std::string AwaitWindow() const {
        std::vector<std::string> windows;
        test::WaitUntil([&] { return !(windows = Display.WindowsNamed(TitlePattern)).empty(); },
                        20s);
        return windows.empty() ? std::string() : windows.front();
    }

    test::TXDisplay Display;
    std::optional<TWatchdog> Watchdog;
};

TEST_F(TerminalSessionTest, PausesForAKeyAndReturnsOnlyWhenTheWindowIsGone) {
    ASSERT_TRUE(StartCommandFile({.HideShell = false, .PauseBetweenCommands = true}));
    ASSERT_TRUE(AppendCommand("echo one > first\n"));
    ASSERT_TRUE(AppendCommand("echo two > second\n"));
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();

    std::string window, state;
    bool visible = false;
    bool secondBeforeKey = true;
    std::thread user([&] {
        window = AwaitWindow();
        if (window.empty() || !test::WaitUntil([&] { return Exists(InWork("first")); }, 20s)) {
            return;
        }
        state = Display.WindowState(window);
        visible = !Display.WindowsNamed(TitlePattern, true).empty();
        std::this_thread::sleep_for(500ms); // the runner waits at its pause
        secondBeforeKey = Exists(InWork("second"));
        // Keys until each pause is answered; a key typed early waits in the
        // terminal for the runner to read it.
        test::WaitUntil(
            [&] {
                Display.PressKey(window, "space");
                return test::WaitUntil([&] { return Exists(InWork("second")); }, 1s);
            },
            20s);
        test::WaitUntil(
            [&] {
                Display.PressKey(window, "space");
                return test::WaitUntil([&] { return Display.WindowsNamed(TitlePattern).empty(); },
                                       1s);
            },
            20s);
    });

    const bool ran = RunShell(Options(Program));
    const bool windowLeft = !Display.WindowsNamed(TitlePattern).empty();
    user.join();
    ticker.stop();

    EXPECT_FALSE(Watchdog->HasFired());
    EXPECT_TRUE(ran);
    ASSERT_FALSE(window.empty()) << "no window titled Kestra Shell";
    EXPECT_EQ(state, "Normal");
    EXPECT_TRUE(visible);
    EXPECT_FALSE(secondBeforeKey) << "the runner did not wait at its pause";
    EXPECT_TRUE(Exists(InWork("second")));
    EXPECT_FALSE(windowLeft);
    EXPECT_GT(ticks, 0) << "the event loop did not run during the wait";
    ExpectShellFilesGone();
}

TEST_F(TerminalSessionTest, AHiddenShellStartsMinimised) {
    ASSERT_TRUE(StartCommandFile({.HideShell = true}));
    // Keeps the window up until the test has looked at it, for 30 s at most.
    ASSERT_TRUE(AppendCommand(
        "i=0; while [ ! -e release ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n"));
    std::string window, state;
    bool visible = true;
    std::thread user([&] {
        window = AwaitWindow();
        if (!window.empty()) {
            test::WaitUntil([&] { return !(state = Display.WindowState(window)).empty(); }, 10s);
            visible = !Display.WindowsNamed(TitlePattern, true).empty();
        }
        test::WriteFile(InWork("release"), "");
    });

    TSessionOptions options = Options(Program);
    options.HideShell = true;
    const bool ran = RunShell(options);
    user.join();

    EXPECT_FALSE(Watchdog->HasFired());
    EXPECT_TRUE(ran);
    ASSERT_FALSE(window.empty()) << "no window titled Kestra Shell";
    EXPECT_EQ(state, "Iconic");
    EXPECT_FALSE(visible);
    ExpectShellFilesGone();
}

TEST_F(TerminalSessionTest, TheScreenShowsThePasswordReferenceNeverThePassword) {
    // xterm itself, told to log everything it shows.
    const std::string log = Base + "/screen.log";
    const std::string terminal = Base + "/logging-xterm";
    ASSERT_TRUE(test::WriteFile(terminal, "#!/bin/sh\nexec xterm -l -lf '" + log + "' \"$@\"\n"));
    std::filesystem::permissions(terminal, std::filesystem::perms::owner_all);
    const std::string password = "s3cret pa55";
    ASSERT_TRUE(StartCommandFile({.PauseBetweenCommands = false}));
    const std::string line = "printf %s " + PasswordReference(password) + " > out";
    ASSERT_TRUE(AppendCommand(line + "\n"));

    TSessionOptions options = Options(Program);
    options.ShellTerminal = terminal;
    EXPECT_TRUE(RunShell(options));

    EXPECT_FALSE(Watchdog->HasFired());
    EXPECT_EQ(ReadFile(InWork("out")), password);
    const std::string screen = ReadFile(log).value_or("");
    EXPECT_NE(screen.find(line), std::string::npos) << screen;
    EXPECT_EQ(screen.find("s3cret"), std::string::npos);
    ExpectShellFilesGone();
}

} // namespace
} // namespace kestra
