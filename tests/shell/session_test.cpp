#include "shell/session.h"

#include "platform/privatefolder.h"
#include "platform/sessionchannel.h"
#include "shell/commandfile.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/process.h"
#include "support/tempfolder.h"
#include "support/xdisplay.h"

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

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
// file must quote) and a work folder that the sessions run in.
class SessionTest : public testing::Test {
protected:
    void SetUp() override {
        Base = Temporary.Path;
        Program = Base + "/program folder";
        Work = Base + "/work";
        std::filesystem::create_directories(Work);
        MakeProgramFolder(Program);
    }
    void TearDown() override { DeleteShellFiles(); }

    std::string InWork(const std::string& name) const { return Work + "/" + name; }

    TSessionOptions Options(const std::string& programDirectory) const {
        TSessionOptions options;
        options.ProgramDirectory = programDirectory;
        options.Folder = Work;
        return options;
    }

    // options for the session of script, which is now written.
    static TSessionOptions ForScript(const TCommandScript& script, TSessionOptions options) {
        EXPECT_EQ(WriteCommandScript(script), "");
        options.Passwords = script.Passwords;
        return options;
    }

    // The reference to password in a line of script, whose session is to
    // carry it.
    static std::string PasswordFor(TCommandScript& script, std::string password) {
        std::string reference = script.PasswordReference({});
        TCommandPart part;
        part.Passwords.emplace_back(script.PasswordVariable({}), std::move(password));
        script.Add(std::move(part));
        return reference;
    }

    void ExpectShellFilesGone() const {
        EXPECT_FALSE(Exists(CommandFileName()));
        EXPECT_FALSE(Exists(IncludeListName(1)));
        EXPECT_FALSE(Exists(IncludeListName(2)));
        EXPECT_FALSE(IsShellRunning());
    }

    test::TTempFolder Temporary;
    std::string Base;
    std::string Program;
    std::string Work;
};

// --- Without a window -----------------------------------------------------

class WindowlessSessionTest : public SessionTest {
protected:
    test::TScopedEnvironment NoDisplay{"DISPLAY", std::nullopt};
    test::TScopedEnvironment NoWayland{"WAYLAND_DISPLAY", std::nullopt};
};

TEST_F(WindowlessSessionTest, RunsTheCommandFileInTheNamedFolderWithToolsOnPath) {
    const std::string probe = Program + "/tools/kestra-probe";
    ASSERT_TRUE(test::WriteFile(probe, "#!/bin/sh\necho probed > probed\n"));
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);
    TCommandScript script = StartCommandScript({});
    script.Lines.push_back("echo made > made\n");
    script.Lines.push_back("kestra-probe\n");
    script.Lines.push_back("cp \"$KESTRA_COMMAND_FILE\" copy\n");
    const std::string written = script.Text();
    ASSERT_TRUE(test::WriteFile(IncludeListName(1), "a.txt\n"));
    ASSERT_TRUE(test::WriteFile(IncludeListName(2), "b.txt\n"));

    EXPECT_TRUE(RunShell(ForScript(script, Options(Program))).Ran());

    EXPECT_EQ(ReadFile(InWork("made")), "made\n");
    EXPECT_EQ(ReadFile(InWork("probed")), "probed\n");
    EXPECT_EQ(ReadFile(InWork("copy")), written);
    ExpectShellFilesGone();
}

// Kestra's own folder is no folder of the user's: a session that names none
// runs nothing there, and says so.
TEST_F(WindowlessSessionTest, ASessionWithoutAFolderFailsAndRunsNothing) {
    const test::TScopedCurrentDirectory inWork(Work);
    TCommandScript script = StartCommandScript({});
    script.Lines.push_back("echo made > made\n");
    TSessionOptions options = ForScript(script, Options(Program));
    options.Folder.clear();

    const TSessionResult result = RunShell(options);

    EXPECT_EQ(result.Code, TSessionResult::TCode::Failed);
    EXPECT_EQ(result.Message, "The Kestra Shell was given no folder to run its commands in.");
    EXPECT_FALSE(Exists(InWork("made")));
    ExpectShellFilesGone();
}

TEST_F(WindowlessSessionTest, APasswordReachesTheCommandButNotTheCommandFile) {
    const std::string password = "p a$$ \"w'rd";
    TCommandScript script = StartCommandScript({});
    script.Lines.push_back("printf %s " + PasswordFor(script, password) + " > out\n");
    script.Lines.push_back("cp \"$KESTRA_COMMAND_FILE\" copy\n");

    EXPECT_TRUE(RunShell(ForScript(script, Options(Program))).Ran());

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
    TCommandScript script = StartCommandScript({});
    script.Lines.push_back("echo made > made\n");

    EXPECT_TRUE(RunShell(ForScript(script, Options(other))).Ran());

    EXPECT_TRUE(Exists(InWork("made")));
    ExpectShellFilesGone();
}

TEST_F(WindowlessSessionTest, ARunnerThatCannotStartEndsTheWaitAndTheFiles) {
    const std::string empty = Base + "/empty";
    std::filesystem::create_directories(empty);
    TCommandScript script = StartCommandScript({});
    script.Lines.push_back("echo made > made\n");

    EXPECT_EQ(RunShell(ForScript(script, Options(empty))).Code, TSessionResult::TCode::Failed);

    EXPECT_FALSE(Exists(InWork("made")));
    ExpectShellFilesGone();
}

TEST_F(WindowlessSessionTest, WithoutATerminalProgramTheRunnerRunsAlone) {
    // A display that nothing serves: a terminal started there would fail and
    // the command would never run.
    test::TScopedEnvironment display("DISPLAY", ":31999");
    test::TScopedEnvironment path("PATH", Base + "/empty path");
    TCommandScript script = StartCommandScript({});
    script.Lines.push_back("echo made > made\n");

    EXPECT_TRUE(RunShell(ForScript(script, Options(Program))).Ran());

    EXPECT_TRUE(Exists(InWork("made")));
    ExpectShellFilesGone();
}

// A terminal that cannot run the session is named to the user with the way
// to choose another; nothing runs, and nothing is left behind.
TEST_F(WindowlessSessionTest, ATerminalThatCannotRunTheSessionIsReported) {
    const std::string exits = Base + "/exits";
    ASSERT_TRUE(test::WriteFile(exits, "#!/bin/sh\nexit 0\n"));
    std::filesystem::permissions(exits, std::filesystem::perms::owner_all);
    struct TCase {
        std::string Terminal;
        std::string Named;
    };
    // xterm on a display that nothing serves fails at once; the script ends
    // successfully as a terminal that handed its window on would, but nobody
    // ever starts the runner.
    for (const TCase& c : {TCase{"/missing/terminal", "/missing/terminal"},
                           TCase{"xterm -fa Mono", "/usr/bin/xterm"}, TCase{exits, exits}}) {
        test::TScopedEnvironment display("DISPLAY", ":31999");
        TCommandScript script = StartCommandScript({});
        script.Lines.push_back("echo made > made\n");
        TSessionOptions options = Options(Program);
        options.ShellTerminal = c.Terminal;

        const TSessionResult result = RunShell(ForScript(script, options));

        EXPECT_EQ(result.Code, TSessionResult::TCode::Failed) << c.Terminal;
        EXPECT_NE(result.Message.find(c.Named), std::string::npos) << result.Message;
        EXPECT_NE(result.Message.find("ShellTerminal="), std::string::npos) << result.Message;
        EXPECT_FALSE(Exists(InWork("made")));
        ExpectShellFilesGone();
        EXPECT_TRUE(std::filesystem::is_empty(PrivateFolder()));
    }
}

TEST_F(WindowlessSessionTest, ASecondSessionIsRefusedWhileOneRuns) {
    TCommandScript script = StartCommandScript({});
    script.Lines.push_back("echo ran >> count\n");
    // The session lasts until the second one has been tried (10 s at most).
    const std::string tried = InWork("tried");
    script.Lines.push_back("for i in $(seq 200); do [ -e '" + tried +
                           "' ] && break; sleep 0.05; done\n");
    std::optional<TSessionResult::TCode> second;
    bool runningMeanwhile = false;
    bool filesKept = false;
    QTimer::singleShot(0, [&] {
        second = RunShell(Options(Program)).Code;
        runningMeanwhile = IsShellRunning();
        filesKept = Exists(CommandFileName());
        std::ofstream{tried};
    });

    EXPECT_TRUE(RunShell(ForScript(script, Options(Program))).Ran());

    EXPECT_EQ(second, TSessionResult::TCode::Busy);
    EXPECT_TRUE(runningMeanwhile);
    EXPECT_TRUE(filesKept);
    EXPECT_EQ(ReadFile(InWork("count")), "ran\n");
    ExpectShellFilesGone();
}

// --- Through a terminal that hands its window on ------------------------------

// A stand-in for a terminal that hands the window to an instance already
// running: it notes its arguments and environment, starts the runner after
// `-e` in the background, from another folder and with an empty
// environment (but for the sanitizers' settings of a sanitized build, which
// say where its reports go), and ends at once, successfully.
class HandingOnSessionTest : public WindowlessSessionTest {
protected:
    void SetUp() override {
        WindowlessSessionTest::SetUp();
        Terminal = Base + "/handing-on-terminal";
        const std::string script = "#!/bin/sh\n"
                                   "printf '%s\\n' \"$@\" > '" +
                                   Base +
                                   "/args'\n"
                                   "env > '" +
                                   Base +
                                   "/environment'\n"
                                   "sleep \"${KESTRA_TEST_DELAY:-0}\"\n"
                                   "while [ \"$1\" != -e ]; do shift; done; shift\n"
                                   "cd / && env -i ${ASAN_OPTIONS:+\"ASAN_OPTIONS=$ASAN_OPTIONS\"} "
                                   "${UBSAN_OPTIONS:+\"UBSAN_OPTIONS=$UBSAN_OPTIONS\"} "
                                   "${LSAN_OPTIONS:+\"LSAN_OPTIONS=$LSAN_OPTIONS\"} "
                                   "\"$@\" </dev/null >/dev/null 2>&1 &\n"
                                   "exit 0\n";
        ASSERT_TRUE(test::WriteFile(Terminal, script));
        std::filesystem::permissions(Terminal, std::filesystem::perms::owner_all);
    }

    TSessionOptions TerminalOptions() const {
        TSessionOptions options = Options(Program);
        options.ShellTerminal = Terminal;
        return options;
    }

    // The socket the terminal was asked to start the runner at.
    std::string SocketPath() const {
        const std::string args = ReadFile(Base + "/args").value_or("");
        const std::string option = std::string(SessionOption) + "\n";
        const std::size_t at = args.find(option);
        if (at == std::string::npos) {
            return {};
        }
        const std::size_t start = at + option.size();
        return args.substr(start, args.find('\n', start) - start);
    }

    std::string Terminal;
    test::TScopedEnvironment Display{"DISPLAY", ":31999"};
};

TEST_F(HandingOnSessionTest, TheWaitLastsUntilTheRunnerHasEndedWithWhatItWasHanded) {
    const std::string password = "s3cret \"pa55\"";
    TCommandScript script = StartCommandScript({.PauseBetweenCommands = false});
    script.Lines.push_back("sleep 1\n");
    script.Lines.push_back("pwd > here\n");
    script.Lines.push_back("printf %s " + PasswordFor(script, password) + " > out\n");
    script.Lines.push_back("command -v kestra-probe > probe\n");
    ASSERT_TRUE(test::WriteFile(Program + "/tools/kestra-probe", "#!/bin/sh\n"));
    std::filesystem::permissions(Program + "/tools/kestra-probe",
                                 std::filesystem::perms::owner_all);

    EXPECT_TRUE(RunShell(ForScript(script, TerminalOptions())).Ran());

    EXPECT_EQ(ReadFile(InWork("here")), Work + "\n");
    EXPECT_EQ(ReadFile(InWork("out")), password);
    EXPECT_EQ(ReadFile(InWork("probe")), Program + "/tools/kestra-probe\n");
    // Neither the terminal's command line nor its environment carried it.
    EXPECT_EQ(ReadFile(Base + "/args").value_or("").find("s3cret"), std::string::npos);
    EXPECT_EQ(ReadFile(Base + "/environment").value_or("").find("s3cret"), std::string::npos);
    ExpectShellFilesGone();
}

TEST_F(HandingOnSessionTest, OnlyTheRunnerIsHandedTheSession) {
    test::TScopedEnvironment delay("KESTRA_TEST_DELAY", "1");
    const std::string password = "s3cret";
    TCommandScript script = StartCommandScript({.PauseBetweenCommands = false});
    script.Lines.push_back("printf %s " + PasswordFor(script, password) + " > out\n");
    // Before the runner comes, a peer that greets wrongly and one that says
    // nothing connect; neither holds the session up or is handed anything.
    std::vector<int> peers;
    QTimer connector;
    connector.setInterval(20);
    QObject::connect(&connector, &QTimer::timeout, [&] {
        const std::string path = SocketPath();
        if (path.empty()) {
            return;
        }
        connector.stop();
        for (const std::string_view greeting : {"kestra-runner 2\n", ""}) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            path.copy(address.sun_path, sizeof address.sun_path - 1);
            connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            send(fd, greeting.data(), greeting.size(), MSG_NOSIGNAL);
            peers.push_back(fd);
        }
    });
    connector.start();

    EXPECT_TRUE(RunShell(ForScript(script, TerminalOptions())).Ran());

    EXPECT_EQ(ReadFile(InWork("out")), password);
    ASSERT_EQ(peers.size(), 2U);
    for (const int fd : peers) {
        char byte = 0;
        EXPECT_LE(recv(fd, &byte, 1, MSG_DONTWAIT), 0);
        close(fd);
    }
    ExpectShellFilesGone();
}

TEST_F(WindowlessSessionTest, AKilledRunnerEndsTheWaitThoughWhatItStartedGoesOn) {
    TCommandScript script = StartCommandScript({.PauseBetweenCommands = false});
    script.Lines.push_back("echo before > before\n");
    // The shell's parent is the runner; the shell itself lives on.
    script.Lines.push_back("kill -KILL $PPID; sleep 3; echo late > late\n");
    script.Lines.push_back("echo after > after\n");

    EXPECT_TRUE(RunShell(ForScript(script, Options(Program))).Ran());

    EXPECT_TRUE(Exists(InWork("before")));
    EXPECT_FALSE(Exists(InWork("late"))) << "the wait outlasted the runner";
    EXPECT_FALSE(Exists(InWork("after")));
    ExpectShellFilesGone();
}

// --- In a terminal window on a real X server --------------------------------

constexpr const char* TitlePattern = "^Kestra Shell$";

// Keeps the window up until the test has looked at it, for 30 s at most.
constexpr const char* HoldUntilReleased =
    "i=0; while [ ! -e release ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n";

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
        Watchdog.emplace(Display, TimeLimit);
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

    std::chrono::seconds TimeLimit = 60s;
    test::TXDisplay Display;
    std::optional<TWatchdog> Watchdog;
};

TEST_F(TerminalSessionTest, PausesForAKeyAndReturnsOnlyWhenTheRunnerHasEnded) {
    TCommandScript script = StartCommandScript({.HideShell = false, .PauseBetweenCommands = true});
    script.Lines.push_back("echo one > first\n");
    script.Lines.push_back("echo two > second\n");
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();

    std::string window, state;
    bool visible = false;
    bool secondBeforeKey = true;
    std::atomic<bool> lastKeyTyped = false;
    std::atomic<bool> returned = false;
    std::thread user([&] {
        window = AwaitWindow();
        if (window.empty() || !test::WaitUntil([&] { return Exists(InWork("first")); }, 20s)) {
            return;
        }
        // The window manager sets the state a moment after the window shows.
        test::WaitUntil([&] { return !(state = Display.WindowState(window)).empty(); }, 10s);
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
        lastKeyTyped = true;
        test::WaitUntil(
            [&] {
                Display.PressKey(window, "space");
                return test::WaitUntil([&] { return returned.load(); }, 1s);
            },
            20s);
    });

    TSessionOptions options = Options(Program);
    options.ShellTerminal = "xterm";
    const bool ran = RunShell(ForScript(script, options)).Ran();
    const bool returnedAfterLastKey = lastKeyTyped;
    returned = true;
    const bool windowGone =
        test::WaitUntil([&] { return Display.WindowsNamed(TitlePattern).empty(); }, 10s);
    user.join();
    ticker.stop();

    EXPECT_FALSE(Watchdog->HasFired());
    EXPECT_TRUE(ran);
    ASSERT_FALSE(window.empty()) << "no window titled Kestra Shell";
    EXPECT_EQ(state, "Normal");
    EXPECT_TRUE(visible);
    EXPECT_FALSE(secondBeforeKey) << "the runner did not wait at its pause";
    EXPECT_TRUE(Exists(InWork("second")));
    EXPECT_TRUE(returnedAfterLastKey);
    EXPECT_TRUE(windowGone);
    EXPECT_GT(ticks, 0) << "the event loop did not run during the wait";
    ExpectShellFilesGone();
}

TEST_F(TerminalSessionTest, AHiddenShellStartsMinimised) {
    TCommandScript script = StartCommandScript({.HideShell = true});
    script.Lines.push_back(HoldUntilReleased);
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
    options.ShellTerminal = "xterm";
    options.HideShell = true;
    const bool ran = RunShell(ForScript(script, options)).Ran();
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
    TCommandScript script = StartCommandScript({.PauseBetweenCommands = false});
    const std::string line = "printf %s " + PasswordFor(script, password) + " > out";
    script.Lines.push_back(line + "\n");

    TSessionOptions options = Options(Program);
    options.ShellTerminal = terminal;
    EXPECT_TRUE(RunShell(ForScript(script, options)).Ran());

    EXPECT_FALSE(Watchdog->HasFired());
    EXPECT_EQ(ReadFile(InWork("out")), password);
    // The session ends with the runner; xterm writes the rest of its log as
    // it closes.
    std::string screen;
    test::WaitUntil(
        [&] { return (screen = ReadFile(log).value_or("")).find(line) != std::string::npos; }, 10s);
    EXPECT_NE(screen.find(line), std::string::npos) << screen;
    EXPECT_EQ(screen.find("s3cret"), std::string::npos);
    ExpectShellFilesGone();
}

// --- The desktops' own terminals ------------------------------------------------

// A D-Bus session bus of the test's own, as a desktop session has: most
// desktop terminals find their server there, or register as one.
class TSessionBus {
public:
    explicit TSessionBus(const std::string& folder)
        : Socket(folder + "/bus"), Address("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + Socket),
          Daemon(test::StartProgram(
              {"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + Socket})) {}
    ~TSessionBus() { test::StopProgram(Daemon); }
    TSessionBus(const TSessionBus&) = delete;
    TSessionBus& operator=(const TSessionBus&) = delete;

    bool Ready() const {
        return Daemon > 0 && test::WaitUntil([&] { return Exists(Socket); }, 10s);
    }

private:
    std::string Socket;
    test::TScopedEnvironment Address;
    pid_t Daemon;
};

struct TDesktopTerminal {
    std::string Program;
    bool CanMinimise;
    // A ShellTerminal of the user's without the flags that keep the
    // terminal from handing its window on; empty: the program alone.
    std::string Setting{};
    // Handed on, the command is lost and the window comes up without the
    // runner: Terminator passes its command line to the instance already
    // open over D-Bus, which drops the command.
    bool LosesTheCommandWhenHandedOn = false;
};

void PrintTo(const TDesktopTerminal& terminal, std::ostream* out) {
    *out << terminal.Program;
}

using TDesktopCase = std::tuple<TDesktopTerminal, bool>; // and a window of it already open

class DesktopTerminalTest : public TerminalSessionTest,
                            public testing::WithParamInterface<TDesktopCase> {
protected:
    // Some terminals take a D-Bus timeout (25 s) to open their first window
    // here, where no desktop answers what they ask of it.
    DesktopTerminalTest() { TimeLimit = 90s; }

    void SetUp() override {
        TerminalSessionTest::SetUp();
        std::filesystem::create_directories(Base + "/home");
        Bus.emplace(Base);
        ASSERT_TRUE(Bus->Ready()) << "dbus-daemon did not start";
    }
    void TearDown() override {
        test::StopProgram(OpenWindow);
        Bus.reset();
        TerminalSessionTest::TearDown();
    }

    // A window of the terminal as the user opens one, with a shell in it:
    // the terminal's server, if it has one, is running from then on.
    bool OpenAWindow(const std::string& program) {
        const std::size_t before = Display.WindowsNamed(".").size();
        OpenWindow = test::StartProgram({program});
        return test::WaitUntil([&] { return Display.WindowsNamed(".").size() > before; }, 30s);
    }

    // The state of the session's window. Some toolkits give more than one
    // window the title; only the one the window manager took has a state.
    std::string SessionWindowState() const {
        for (const std::string& window : Display.WindowsNamed(TitlePattern)) {
            if (std::string state = Display.WindowState(window); !state.empty()) {
                return state;
            }
        }
        return {};
    }

    // Whether any process shows text on its command line.
    static bool OnACommandLine(const std::string& text) {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            if (ReadFile(entry.path().string() + "/cmdline").value_or("").find(text) !=
                std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The terminals keep their settings in a home of the test's own; GNOME
    // Terminal runs only in a UTF-8 locale.
    test::TScopedEnvironment Home{"HOME", Temporary.Path + "/home"};
    test::TScopedEnvironment ConfigHome{"XDG_CONFIG_HOME", std::nullopt};
    test::TScopedEnvironment DataHome{"XDG_DATA_HOME", std::nullopt};
    test::TScopedEnvironment Locale{"LANG", "C.UTF-8"};
    test::TScopedEnvironment AllLocale{"LC_ALL", std::nullopt};
    test::TScopedEnvironment NoAccessibility{"NO_AT_BRIDGE", "1"};
    std::optional<TSessionBus> Bus;
    pid_t OpenWindow = -1;
};

// Each terminal runs the session twice: alone, and with a window of its own
// already open, with Hide Shell on. Called as Kestra calls it, it opens a
// window of its own either way; called as the user's setting without that,
// it hands the new window to the instance already open and ends at once,
// and the environment it was started with is lost.
TEST_P(DesktopTerminalTest, RunsTheSessionTitledAndTheWaitLastsUntilTheRunnerEnds) {
    const auto& [terminal, alreadyOpen] = GetParam();
    if (alreadyOpen) {
        ASSERT_TRUE(OpenAWindow(terminal.Program)) << "no window of " << terminal.Program;
    }
    const bool hide = alreadyOpen;
    const std::string password = "s3cret pa55";
    TCommandScript script = StartCommandScript({.HideShell = hide, .PauseBetweenCommands = false});
    script.Lines.push_back("printf %s " + PasswordFor(script, password) + " > out\n");
    script.Lines.push_back(HoldUntilReleased);
    std::atomic<bool> returned = false;
    std::string window, state;
    bool ranMeanwhile = false, returnedMeanwhile = true, passwordShown = true;
    std::thread user([&] {
        test::WaitUntil(
            [&] {
                const auto windows = Display.WindowsNamed(TitlePattern);
                window = windows.empty() ? std::string() : windows.front();
                return returned || !window.empty();
            },
            30s);
        if (!window.empty()) {
            test::WaitUntil([&] { return !(state = SessionWindowState()).empty(); }, 10s);
            ranMeanwhile = test::WaitUntil([&] { return Exists(InWork("out")); }, 20s);
            passwordShown =
                OnACommandLine("s3cret") ||
                ReadFile(CommandFileName()).value_or("s3cret").find("s3cret") != std::string::npos;
            returnedMeanwhile = returned;
        }
        test::WriteFile(InWork("release"), "");
    });

    TSessionOptions options = Options(Program);
    options.ShellTerminal = terminal.Setting.empty() ? terminal.Program : terminal.Setting;
    options.HideShell = hide;
    const TSessionResult result = RunShell(ForScript(script, options));
    returned = true;
    user.join();

    EXPECT_FALSE(Watchdog->HasFired());
    if (alreadyOpen && terminal.LosesTheCommandWhenHandedOn) {
        // Kestra says so, naming the terminal, and leaves nothing behind.
        EXPECT_EQ(result.Code, TSessionResult::TCode::Failed);
        EXPECT_NE(result.Message.find(terminal.Program), std::string::npos) << result.Message;
        EXPECT_NE(result.Message.find("ShellTerminal="), std::string::npos) << result.Message;
        EXPECT_FALSE(Exists(InWork("out")));
        ExpectShellFilesGone();
        return;
    }
    EXPECT_TRUE(result.Ran()) << result.Message;
    ASSERT_FALSE(window.empty()) << "no window titled Kestra Shell";
    EXPECT_EQ(state, hide && terminal.CanMinimise ? "Iconic" : "Normal");
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_FALSE(returnedMeanwhile) << "the wait ended before the runner";
    EXPECT_FALSE(passwordShown) << "the password is on a command line or in the command file";
    EXPECT_EQ(ReadFile(InWork("out")), password);
    ExpectShellFilesGone();
}

std::string DesktopCaseName(const testing::TestParamInfo<TDesktopCase>& info) {
    const TDesktopTerminal& terminal = std::get<0>(info.param);
    std::string name = terminal.Program + (terminal.Setting.empty() ? "" : "_handing_on") +
                       (std::get<1>(info.param) ? "_open" : "");
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, DesktopTerminalTest,
    testing::Combine(
        testing::Values(TDesktopTerminal{"xterm", true}, TDesktopTerminal{"gnome-terminal", false},
                        TDesktopTerminal{"xfce4-terminal", true},
                        TDesktopTerminal{"konsole", false},
                        TDesktopTerminal{"mate-terminal", false},
                        TDesktopTerminal{"lxterminal", false},
                        TDesktopTerminal{"terminator", false},
                        TDesktopTerminal{"xfce4-terminal", true, "xfce4-terminal --title %t -x %c"},
                        TDesktopTerminal{"konsole", false, "konsole -p tabtitle=%t -e %c"},
                        TDesktopTerminal{"mate-terminal", false, "mate-terminal --title %t -x %c"},
                        TDesktopTerminal{"lxterminal", false, "lxterminal --title=%t -e %c"},
                        TDesktopTerminal{"terminator", false, "terminator -T %t -x %c", true}),
        testing::Bool()),
    DesktopCaseName);

} // namespace
} // namespace kestra
