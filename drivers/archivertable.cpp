/*
 * Makes the drivers up front and finds them by linear search; the table owns them, so a pointer
 * handed out is good only while the table lives.
 */
#include "drivers/archivertable.h"

#include <algorithm>

namespace kestra {

TArchiverTable::TArchiverTable(TDriverHost& host) {
    for (const TArchiverKind& kind : ArchiverKinds()) {
        // The entry refers to the row and does not copy it, so the rows must outlive the table.
        Table.push_back({kind, kind.MakeDriver(host)});
    }
}

TCompressionObject* TArchiverTable::ArchiverById(TArchiverId id) const {
    const auto found = std::ranges::find_if(
        Table, [id](const TArchiverEntry& entry) { return entry.Kind.Id == id; });
    return found != Table.end() ? found->Object.get() : nullptr;
}

TCompressionObject* TArchiverTable::ArchiverByName(std::string_view name) const {
    const TArchiverKind* kind = KindByName(name);
    return kind != nullptr ? ArchiverById(kind->Id) : nullptr;
}

TArchiverId TArchiverTable::ArchiverIdOf(const TCompressionObject* object) const {
    // Matches by address, so another driver of the same kind made outside the table gives None.
    const auto found = std::ranges::find_if(
        Table, [object](const TArchiverEntry& entry) { return entry.Object.get() == object; });
    return found != Table.end() ? found->Kind.Id : TArchiverId::None;
}

} // namespace kestra
