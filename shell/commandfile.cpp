#include "shell/commandfile.h"

#include "platform/commandfileformat.h"
#include "platform/files.h"
#include "platform/privatefolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestra {

namespace {

// The passwords of the operation being built, in the order of their
// references: KESTRA_PASSWORD_1 is the first.
std::vector<std::pair<std::string, std::string>> Passwords;

unsigned CreatedCommandFiles = 0;

std::string InPrivateFolder(std::string_view name) {
    const std::string& folder = PrivateFolder();
    // Without the private folder the name would fall to the root of the file
    // system; an empty name makes every use of the file fail instead.
    if (folder.empty()) {
        return {};
    }
    return folder + "/" + std::string(name);
}

} // namespace

std::string CommandFileName() {
    return InPrivateFolder("~qorcmd~.tmp");
}

std::string IncludeListName(int number) {
    return InPrivateFolder("~qorinc" + std::to_string(number) + ".tmp");
}

bool CreateCommandFile() {
    Passwords.clear();
    ++CreatedCommandFiles;
    const std::string name = CommandFileName();
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    // A file left by an earlier run may have been made with wider rights.
    const bool narrowed = ::fchmod(fd, 0600) == 0;
    return (::close(fd) == 0) && narrowed;
}

unsigned CommandFileNumber() {
    return CreatedCommandFiles;
}

bool AppendCommand(std::string_view text) {
    const std::string name = CommandFileName();
    const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, text);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) {
        errno = writeError; // the caller tells why the write failed, not what close said
    }
    return written && closed;
}

bool StartCommandFile(const TShellOptions& options) {
    if (!CreateCommandFile()) {
        return false;
    }
    if (!options.PauseBetweenCommands || options.HideShell) {
        return AppendCommand(std::string(NoPromptDirective) + "\n");
    }
    return true;
}

std::string PasswordReference(std::string password) {
    std::string name = "KESTRA_PASSWORD_" + std::to_string(Passwords.size() + 1);
    // In double quotes the shell expands the variable to exactly one word,
    // whatever blanks or quotes the password holds.
    std::string reference = "\"$" + name + "\"";
    Passwords.emplace_back(std::move(name), std::move(password));
    return reference;
}

const std::vector<std::pair<std::string, std::string>>& SessionPasswords() {
    return Passwords;
}

void DeleteShellFiles() {
    for (const std::string& name : {CommandFileName(), IncludeListName(1), IncludeListName(2)}) {
        if (!name.empty()) {
            ::unlink(name.c_str());
        }
    }
    Passwords.clear();
}

} // namespace kestra
