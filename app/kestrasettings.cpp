/*
 * Maps one section of the settings file to a struct and back. Reading fills in a default for each
 * key, while the writers store single values, either directly or through a TProfileEdit. A changed
 * setting therefore reaches the file only when its own writer runs.
 */
#include "app/kestrasettings.h"

#include "platform/profile.h"

namespace kestra {

namespace {

// Paths and program names are as long as they are; the limit only guards
// against a damaged file.
constexpr std::size_t PathBuffer = 4096;

std::string Read(const std::string& key, const std::string& defaultValue, std::size_t buffer,
                 const std::string& settingsFile) {
    return GetPrivateProfileString(KestraSection, key, defaultValue, buffer, settingsFile);
}

} // namespace

TKestraSettings ReadKestraSettings(const std::string& settingsFile,
                                   const std::string& programFolder,
                                   const std::string& startFolder) {
    TKestraSettings s;
    s.ProgramDirectory = Read("QORProgramDirectory", programFolder, PathBuffer, settingsFile);
    s.ScanProgramName = Read("ScanProgramName", "scan", PathBuffer, settingsFile);
    s.EditorName = Read("EditorName", "xdg-open", PathBuffer, settingsFile);
    s.WorkDirectory = Read("WorkDirectory", DefaultWorkDirectory(), PathBuffer, settingsFile);
    s.ShellTerminal = Read("ShellTerminal", "", PathBuffer, settingsFile);
    s.Browser1Path = Read(BrowserPathKey('1'), startFolder, PathBuffer, settingsFile);
    s.Browser2Path = Read(BrowserPathKey('2'), startFolder, PathBuffer, settingsFile);
    // Only "0" turns the trash off; any other value leaves deletion recoverable.
    s.DeleteToTrash = Read("DeleteToTrash", "1", 3, settingsFile) != "0";
    ReadShellConfig(Read("ShellConfig", "00", 3, settingsFile), s.HideShell,
                    s.PauseBetweenCommands);
    return s;
}

void ReadShellConfig(const std::string& value, bool& hideShell, bool& pauseBetweenCommands) {
    // "10" hides the shell without pausing, while "0" gives no hiding but a pause, as the second
    // character is absent.
    auto flag = [&value](std::size_t i) { return i >= value.size() || value[i] != '0'; };
    hideShell = flag(0);
    pauseBetweenCommands = flag(1);
}

std::string ShellConfig(bool hideShell, bool pauseBetweenCommands) {
    return {hideShell ? '1' : '0', pauseBetweenCommands ? '1' : '0'};
}

// Changes only the edit it is given; storing it takes a later Write by the caller.
void SetShellConfig(TProfileEdit& settings, bool hideShell, bool pauseBetweenCommands) {
    settings.Set(KestraSection, "ShellConfig", ShellConfig(hideShell, pauseBetweenCommands));
}

std::string BrowserPathKey(char paneNumber) {
    // The std::string comes first so that + joins text; a bare literal plus a char would move a
    // pointer. Pass the digit '1', not the number 1.
    return std::string("Browser") + paneNumber + "Path";
}

std::string WriteStartupDirectory(const std::string& settingsFile, char paneNumber,
                                  const std::string& path) {
    TProfileEdit settings(settingsFile);
    // A refused value returns before Write, so the file is left alone.
    if (!settings.Set(KestraSection, BrowserPathKey(paneNumber), path)) {
        return "the folder's name holds a line break";
    }
    return settings.Write() ? std::string() : settings.Problem();
}

bool IsFirstRun(const std::string& settingsFile) {
    // A missing key reads as empty, which differs from the version and so counts as a first run
    // until WriteVersion succeeds.
    return Read("Version", "", 10, settingsFile) != KestraVersion;
}

bool WriteVersion(const std::string& settingsFile) {
    return WritePrivateProfileString(KestraSection, "Version", KestraVersion, settingsFile);
}

} // namespace kestra
