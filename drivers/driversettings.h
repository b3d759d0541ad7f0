#pragma once

// A driver's section of the settings file, each value declared once: the
// key it is read under, the key Save Options writes it under, its default
// and the field it fills, whose width bounds what is read. The constructor
// reads and SaveSettings writes from the same declaration, so a value cannot
// be read and then forgotten on save.

#include "drivers/userinterface.h"
#include "platform/profile.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestra {

// A text and the most characters its field holds.
struct TTextField {
    std::string* Text;
    std::size_t MaxLength;
};

inline TTextField TextField(TTextOption& option) {
    return {&option.Text, option.MaxLength};
}

// A run of flags, stored as one option string, or a text stored as it is.
using TSettingField = std::variant<std::span<bool>, TTextField>;

// The write key of a value that Save Options leaves alone: the program
// names, which Path Setup writes when the user changes them.
inline constexpr const char* WrittenByPathSetup = nullptr;

struct TSetting {
    const char* ReadKey;
    // Keys match without regard to case; some are written with another
    // case than they are read with, and each keeps the spelling that
    // existing settings files have.
    const char* WriteKey;
    const char* Default;
    TSettingField Field;
};

struct TSettingsDeclaration {
    std::string_view Section;
    std::vector<TSetting> Values; // in the order of reading and of writing
};

// The option groups that the shared dialogs edit are stored under the same
// keys, with the same defaults, by every driver that has them (Recurse
// alone differs in its default).
inline TSetting RecurseSetting(std::span<bool> recurse, const char* defaultValue) {
    return {"Recurse", "recurse", defaultValue, recurse};
}
inline TSetting VolumeSetting(TTextOption& volume) {
    return {"volume", "Volume", "", TextField(volume)};
}
inline TSetting CompTypeSetting(std::span<bool> compType) {
    return {"CompType", "CompType", "100", compType};
}
inline TSetting WorkDirSetting(TTextOption& workDir) {
    return {"workDir", "WorkDir", "", TextField(workDir)};
}
inline TSetting ExtractSetting(std::span<bool> extract) {
    return {"extract", "extract", "10010", extract};
}
inline TSetting UncompTypeSetting(std::span<bool> uncompType) {
    return {"UncompType", "UncompType", "100", uncompType};
}

// Fills each declared field from settingsFile, or with its default.
void ReadSettings(const TSettingsDeclaration& declaration, const std::string& settingsFile);

// Sets each value that Save Options writes, in the declared order.
void SaveSettings(const TSettingsDeclaration& declaration, TProfileEdit& settings);

} // namespace kestra
