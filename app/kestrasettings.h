#pragma once

// The program's own section of the settings file, [Kestra].

#include "platform/profile.h"

#include <string>

namespace kestra {

inline constexpr const char* KestraSection = "Kestra";
inline constexpr const char* KestraVersion = "2.0";

struct TKestraSettings {
    std::string ProgramDirectory;
    std::string ScanProgramName;
    std::string EditorName;
    std::string WorkDirectory;
    std::string
        ShellTerminal; // the terminal as a command line (%t title, %c command); empty: the default
    std::string Browser1Path;
    std::string Browser2Path;
    bool HideShell = false;
    bool PauseBetweenCommands = false;
    bool DeleteToTrash = true; // Delete in a folder pane moves to the desktop's trash
};

// Reads [Kestra] of settingsFile. Missing keys take their defaults: the
// folder of the kestra program for the program directory, Kestra's cache
// folder for the work directory and startFolder for both pane paths.
TKestraSettings ReadKestraSettings(const std::string& settingsFile,
                                   const std::string& programFolder,
                                   const std::string& startFolder);

// Two characters, hide then pause: only '0' means off, and a character past
// the end of a shorter value reads as on.
void ReadShellConfig(const std::string& value, bool& hideShell, bool& pauseBetweenCommands);
std::string ShellConfig(bool hideShell, bool pauseBetweenCommands);

void SetShellConfig(TProfileEdit& settings, bool hideShell, bool pauseBetweenCommands);

// "Browser1Path" for the left pane, "Browser2Path" for the right: the folder
// pane paneNumber shows at the start.
std::string BrowserPathKey(char paneNumber);
// Empty when written; else why the file could not be written.
std::string WriteStartupDirectory(const std::string& settingsFile, char paneNumber,
                                  const std::string& path);

// "Version": a first run is any run that does not find "2.0" there.
bool IsFirstRun(const std::string& settingsFile);
bool WriteVersion(const std::string& settingsFile);

} // namespace kestra
