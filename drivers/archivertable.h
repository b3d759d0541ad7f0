#pragma once

// The drivers of a run, one for each kind of archive, made from the kinds'
// rows in their order; each reads its own settings.

#include "drivers/archiverkinds.h"
#include "drivers/compressionobject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kestra {

struct TArchiverEntry {
    const TArchiverKind& Kind;
    std::unique_ptr<TCompressionObject> Object;
};

class TArchiverTable {
public:
    explicit TArchiverTable(TDriverHost& host);

    std::span<TArchiverEntry> Entries() { return Table; }

    // None for TArchiverId::None, a folder.
    TCompressionObject* ArchiverById(TArchiverId id) const;

    // The driver of the kind that name's extension names (see KindByName).
    TCompressionObject* ArchiverByName(std::string_view name) const;

    // The id of object in the table, None when it is not there.
    TArchiverId ArchiverIdOf(const TCompressionObject* object) const;

private:
    std::vector<TArchiverEntry> Table;
};

} // namespace kestra
