#pragma once

// Settings files in the classic private-profile form: "[Section]" lines,
// then "key=value" lines. Sections and keys are matched without regard to
// case; values are returned as stored.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

// The value of key in section, or defaultValue when the file, the section or
// the key is missing. The result is cut to bufferSize - 1 characters, as a
// caller's fixed buffer of bufferSize bytes would hold it.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& fileName);

// 0 when the file can be read or is not there yet; else the system's reason
// why it cannot be read.
int ProfileReadError(const std::string& fileName);

// Changes to several keys of one settings file that reach the file together:
// the file is read once, each key is set in memory, and Write replaces the
// file in one atomic step. A program killed at any moment leaves the old
// file or the new one, never a mix of the two. A symbolic link is followed
// and stays a link; a file that cannot be read or is read-only is never
// replaced.
class TProfileEdit {
public:
    explicit TProfileEdit(std::string fileName);

    // Sets key in section to value, adding the section and the key as needed
    // and keeping every other line byte for byte. False, and nothing set,
    // when the names or the value would read back as something else.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // Writes the file with every key set, making it (and its folder) when it
    // is missing; nothing is written when no key was set. False when the
    // file could not be written: Problem then says why, and the file is as
    // it was.
    bool Write();
    const std::string& Problem() const { return Why; }

private:
    std::string FileName;
    int ReadError = 0;                  // set while Content is read
    std::optional<std::string> Content; // none when the file is there but cannot be read
    bool Changed = false;
    std::string Why;
};

// One key written as a TProfileEdit of its own writes it.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName);

// $XDG_CONFIG_HOME/kestra/kestra.ini, or ~/.config/kestra/kestra.ini.
std::string DefaultSettingsFile();

// Kestra's cache folder, $XDG_CACHE_HOME/kestra or ~/.cache/kestra, where
// the scratch folders go unless the settings name another work folder.
std::string DefaultWorkDirectory();

} // namespace kestra
