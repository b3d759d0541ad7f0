/*
 * Writes and reads whole test files, and runs real programs in a child process whose output comes
 * back through a pipe. The child sets up its input, output, time limit and folder before it
 * becomes the program; the parent reads to the end and then collects the status.
 */
#include "toolstest.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestra::test {

namespace {

// The alarm outlasts exec, and its signal ends a program that does not handle it.
constexpr unsigned RunTimeLimitSeconds = 30;

} // namespace

void WriteTestFile(const std::string& path, const std::string& content, std::time_t modified) {
    // The unnamed stream closes at the end of this statement; a later write would undo the time
    // set below.
    std::ofstream(path, std::ios::binary) << content;
    if (modified != 0) {
        const timespec times[2] = {{modified, 0}, {modified, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
}

std::string ReadTestFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& folder) {
    int output[2];
    if (::pipe(output) != 0) {
        // The default result has status -1, which no program that ran can give.
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Without a controlling terminal a program that wants to ask (unzip
        // for a password) gives up instead of waiting for an answer.
        ::setsid();
        // A program that hangs is ended, so that the test fails instead.
        ::alarm(RunTimeLimitSeconds);
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        ::close(output[0]);
        // As in a shell, 126 and 127 mark a command that could not start.
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        std::vector<char*> words;
        for (const std::string& word : argv) {
            words.push_back(const_cast<char*>(word.c_str()));
        }
        words.push_back(nullptr);
        ::execvp(words[0], words.data());
        ::_exit(127);
    }
    ::close(output[1]);
    TProgramRun run;
    char buffer[4096];
    ssize_t got;
    // The end comes only when every writing end is closed, hence the parent's close above. Reading
    // before waitpid keeps a child from blocking on a full pipe.
    while ((got = ::read(output[0], buffer, sizeof buffer)) != 0) {
        if (got > 0) {
            run.Output.append(buffer, static_cast<std::size_t>(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by a signal shows as in a shell: signal 9 gives 137.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace kestra::test
