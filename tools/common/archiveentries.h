#pragma once

// The entries of an archive on disk as a front-end needs them: read whole by
// its format's reader, and refused when damaged, since a front-end that
// rewrote an archive it read only in part would lose the rest.

#include "formats/archivefile.h"

#include <optional>
#include <string>

namespace kestra {

// The entries read of the archive at path by read, which returns a format's
// archive (its Entries and Result); none, with error set, when the file
// cannot be opened, is no archive of the format or is damaged.
template <class TArchive>
auto ReadArchiveEntries(const std::string& path, TArchive (*read)(const TArchiveFile&),
                        std::string& error) -> std::optional<decltype(TArchive::Entries)> {
    const auto file = TArchiveFile::Open(path);
    if (!file) {
        error = "cannot be read";
        return std::nullopt;
    }
    TArchive archive = read(*file);
    if (!archive.Result.IsComplete()) {
        error = archive.Result.Message;
        return std::nullopt;
    }
    return std::move(archive.Entries);
}

} // namespace kestra
