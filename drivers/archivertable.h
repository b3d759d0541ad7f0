#pragma once

// The six compression objects, one per archiver, in their fixed order. The
// archiver id is also the Archiver menu's command id and a pane's ArchiveId
// in archive mode.

#include "drivers/compressionobject.h"

#include <array>
#include <memory>
#include <string_view>

namespace kestra {

// The extension of the one entry that is no archive kind. A name's extension
// ends at its last dot and so never holds a dot: this matches no name.
inline constexpr std::string_view NoFileExtension = "...";

struct TArchiverEntry {
    int Id;
    std::string_view Extension;
    std::unique_ptr<TCompressionObject> Object;
};

class TArchiverTable {
public:
    // Constructs the six objects in id order; each reads its own settings.
    explicit TArchiverTable(TDriverHost& host);

    std::array<TArchiverEntry, 6>& Entries() { return Table; }

    TCompressionObject* ArchiverById(int id) const;

    // The object whose extension is, without regard to case, the text after
    // the last '.' of name's last path component; none when that component
    // has no dot. A folder's dots never count, and "photo.zoom.jpg" is no
    // ZOO archive.
    TCompressionObject* ArchiverByName(std::string_view name) const;

    // The id of object in the table, 0 when it is not there.
    int ArchiverIdOf(const TCompressionObject* object) const;

private:
    std::array<TArchiverEntry, 6> Table;
};

} // namespace kestra
