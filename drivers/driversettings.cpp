/*
 * Moves option values between a driver's fields and its section of the settings file, guided by
 * the declaration alone. Both directions branch on the field's kind: flags pass through the option
 * string functions, while text is moved or copied as it stands.
 */
#include "drivers/driversettings.h"

#include "drivers/optionstring.h"

namespace kestra {

namespace {

// The characters a field can take, and the one more that the read is given
// room for, as its buffer would.
std::size_t BufferSize(const TSettingField& field) {
    if (const auto* run = std::get_if<std::span<bool>>(&field)) {
        // Three flags give 4: room for a string such as "100" and one character more.
        return run->size() + 1;
    }
    return std::get<TTextField>(field).MaxLength + 1;
}

void Fill(const TSettingField& field, std::string value) {
    if (const auto* run = std::get_if<std::span<bool>>(&field)) {
        ReadOptionString(value, *run);
    } else {
        *std::get<TTextField>(field).Text = std::move(value);
    }
}

std::string ValueOf(const TSettingField& field) {
    if (const auto* run = std::get_if<std::span<bool>>(&field)) {
        return OptionString(*run);
    }
    return *std::get<TTextField>(field).Text;
}

} // namespace

void ReadSettings(const TSettingsDeclaration& declaration, const std::string& settingsFile) {
    for (const TSetting& setting : declaration.Values) {
        // A default takes the same path as a stored value, so it must be written in the stored
        // form.
        Fill(setting.Field,
             GetPrivateProfileString(declaration.Section, setting.ReadKey, setting.Default,
                                     BufferSize(setting.Field), settingsFile));
    }
}

void SaveSettings(const TSettingsDeclaration& declaration, TProfileEdit& settings) {
    for (const TSetting& setting : declaration.Values) {
        // The marker is a null pointer, so this must be tested before the key is used as text.
        if (setting.WriteKey != WrittenByPathSetup) {
            settings.Set(declaration.Section, setting.WriteKey, ValueOf(setting.Field));
        }
    }
}

} // namespace kestra
