#pragma once

// Settings files in the classic private-profile form: "[Section]" lines,
// then "key=value" lines. Sections and keys are matched without regard to
// case; values are returned as stored.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestra {

// The value of key in section, or defaultValue when the file, the section or
// the key is missing. The result is cut to bufferSize - 1 characters, as a
// caller's fixed buffer of bufferSize bytes would hold it.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& fileName);

// Sets key in section to value, creating the file (and its folder), the
// section and the key as needed and keeping every other line byte for byte.
// The new file replaces the old one atomically: a failed write leaves the old
// file whole. Returns false when the file could not be written.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName);

// $XDG_CONFIG_HOME/kestra/kestra.ini, or ~/.config/kestra/kestra.ini.
std::string DefaultSettingsFile();

// Kestra's cache folder, $XDG_CACHE_HOME/kestra or ~/.cache/kestra, where
// the scratch folders go unless the settings name another work folder.
std::string DefaultWorkDirectory();

} // namespace kestra
