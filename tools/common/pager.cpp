/*
 * Sends standard output and standard error through a pager child while a TScreenPager lives. The
 * constructor starts the child on a pipe, then points both descriptors at the pipe's write end;
 * the destructor points them back and waits for the child. A negative Pager means that paging was
 * not set up, and the destructor then does nothing.
 */
#include "tools/common/pager.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestra {

namespace {

// The program folder has a "more" of its own, which pages through this
// very class: the system's is looked for past it.
std::optional<std::string> PagerProgram() {
    if (std::optional<std::string> less = FindProgram("less")) {
        return less;
    }
    return FindProgram("more", ExecutableDirectory());
}

// Starts program reading the pipe's end input; -1 when it cannot start.
pid_t StartPager(const std::string& program, int input, int other) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made on standard input does not inherit the pipe's close-on-exec flag, so it stays
    // open in the pager.
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, input);
    // A pager holding the write end itself would never see the end of its input.
    posix_spawn_file_actions_addclose(&actions, other);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

} // namespace

TScreenPager::TScreenPager() {
    if (::isatty(STDOUT_FILENO) == 0) {
        return;
    }
    const std::optional<std::string> program = PagerProgram();
    int ends[2];
    if (!program || ::pipe2(ends, O_CLOEXEC) != 0) {
        return;
    }
    Pager = StartPager(*program, ends[0], ends[1]);
    ::close(ends[0]);
    if (Pager < 0) {
        ::close(ends[1]);
        return;
    }
    // Text still buffered was written before paging began and has to leave by the old descriptors.
    std::fflush(stdout);
    std::fflush(stderr);
    SavedOutput = ::dup(STDOUT_FILENO);
    SavedErrors = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDOUT_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
}

TScreenPager::~TScreenPager() {
    if (Pager < 0) {
        return;
    }
    // Buffered text has to reach the pipe before the descriptors are switched back.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(SavedOutput, STDOUT_FILENO);
    ::dup2(SavedErrors, STDERR_FILENO);
    ::close(SavedOutput);
    ::close(SavedErrors);
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again.
    while (::waitpid(Pager, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace kestra
