/*
 * Passes one profile edit through every archiver and then the shell configuration, so a single
 * write carries all their changes.
 */
#include "app/saveoptions.h"

#include "app/kestrasettings.h"
#include "platform/profile.h"

namespace kestra {

std::string SaveOptions(const std::string& settingsFile, TArchiverTable& archivers, bool hideShell,
                        bool pauseBetweenCommands) {
    TProfileEdit settings(settingsFile);
    for (auto& entry : archivers.Entries()) {
        entry.Object->SaveSettings(settings);
    }
    SetShellConfig(settings, hideShell, pauseBetweenCommands);
    // Must stay last: changes set after Write would miss the file. Problem is read only once Write
    // has failed.
    return settings.Write() ? std::string() : settings.Problem();
}

} // namespace kestra
