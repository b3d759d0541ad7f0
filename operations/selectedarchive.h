#pragma once

// The selected entries of a folder pane that name an archive, each with the
// compression object of its kind, for the operations that hand whole
// archives to their archivers.

#include "operations/operation.h"

#include <string>
#include <vector>

namespace kestra {

struct TSelectedArchive {
    TCompressionObject* Object;
    std::string Name; // the entry's name in the source pane's folder
};

// Folders are passed over unless withFolders: Convert hands a folder named
// like an archive to its archiver, which then says what is wrong with it.
enum class TFolderEntries { Skip, Take };

// The selected entries whose name has an archive kind's extension, in
// selection order; every other entry is passed over.
std::vector<TSelectedArchive> SelectedArchives(const TOperationContext& context,
                                               TFolderEntries folders = TFolderEntries::Skip);

} // namespace kestra
