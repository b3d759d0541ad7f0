#pragma once

// An object's options saved as Save Options saves them: set in one edit of
// the settings file, which is then written once.

#include "drivers/compressionobject.h"
#include "platform/profile.h"

#include <string>

namespace kestra::test {

inline bool SaveSettingsTo(TCompressionObject& object, const std::string& settingsFile) {
    TProfileEdit settings(settingsFile);
    object.SaveSettings(settings);
    return settings.Write();
}

} // namespace kestra::test
