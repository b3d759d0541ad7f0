#pragma once

// Save Options: what the user chose in the archivers' option dialogs and
// the shell configuration, kept in the settings file for the next start.

#include "drivers/archivertable.h"

#include <string>

namespace kestra {

// Sets the options of every archiver and the shell configuration and writes
// the settings file once with all of them: a program stopped at any moment
// leaves the file as it was or with every option saved. Empty when written;
// else why the file could not be written, for a message.
std::string SaveOptions(const std::string& settingsFile, TArchiverTable& archivers, bool hideShell,
                        bool pauseBetweenCommands);

} // namespace kestra
