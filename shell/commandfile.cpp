#include "shell/commandfile.h"

#include "platform/files.h"
#include "platform/privatefolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

namespace {

std::string InPrivateFolder(std::string_view name) {
    const std::string& folder = PrivateFolder();
    // Without the private folder the name would fall to the root of the file
    // system; an empty name makes every use of the file fail instead.
    if (folder.empty()) {
        return {};
    }
    return folder + "/" + std::string(name);
}

// The file made anew (truncated when it exists) for its owner alone; a file
// left by an earlier run may have been made with wider rights. -1 with errno
// when it cannot be.
int CreatePrivateFile(const std::string& name) {
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && ::fchmod(fd, 0600) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// 0 when text is all in fd and fd is closed, else the system's error; a
// write that stops short without an error is a full disk.
int WriteAndClose(int fd, std::string_view text) {
    errno = 0;
    const int writeError = WriteAll(fd, text) ? 0 : (errno != 0 ? errno : ENOSPC);
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    return writeError != 0 ? writeError : closeError;
}

std::string NotWritten(std::string_view what, const std::string& file, int error) {
    return std::string(what) + " \"" + DisplayName(file) +
           "\" cannot be written: " + std::strerror(error) + ".";
}

std::string WriteCommandFile(const std::string& text) {
    const std::string name = CommandFileName();
    const int fd = CreatePrivateFile(name);
    if (fd < 0) {
        return "The command file " + DisplayName(name) + " cannot be written.";
    }
    const int error = WriteAndClose(fd, text);
    return error == 0 ? std::string() : NotWritten("The command file", name, error);
}

std::string WriteListFile(const TListFile& list) {
    const int fd = CreatePrivateFile(list.Name);
    const int error = fd < 0 ? errno : WriteAndClose(fd, list.Text);
    return error == 0 ? std::string() : NotWritten("The include list", list.Name, error);
}

} // namespace

std::string CommandFileName() {
    return InPrivateFolder("~qorcmd~.tmp");
}

std::string IncludeListName(int number) {
    return InPrivateFolder("~qorinc" + std::to_string(number) + ".tmp");
}

TCommandScript StartCommandScript(const TShellOptions& options) {
    TCommandScript script;
    script.NoPrompt = !options.PauseBetweenCommands || options.HideShell;
    return script;
}

std::string WriteCommandScript(const TCommandScript& script) {
    if (std::string fault = WriteCommandFile(script.Text()); !fault.empty()) {
        return fault;
    }
    for (const TListFile& list : script.Lists) {
        if (std::string fault = WriteListFile(list); !fault.empty()) {
            return fault;
        }
    }
    return {};
}

void DeleteShellFiles() {
    for (const std::string& name : {CommandFileName(), IncludeListName(1), IncludeListName(2)}) {
        if (!name.empty()) {
            ::unlink(name.c_str());
        }
    }
}

} // namespace kestra
