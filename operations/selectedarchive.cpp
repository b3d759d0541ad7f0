/*
 * Asks the archivers about each selected name and keeps those that get an object; a folder is
 * dropped before that question unless the caller takes folders.
 */
#include "operations/selectedarchive.h"

namespace kestra {

std::vector<TSelectedArchive> SelectedArchives(const TOperationContext& context,
                                               TFolderEntries folders) {
    std::vector<TSelectedArchive> archives;
    for (const TListLine& line : context.Source.Selection) {
        if (line.IsDirectory && folders == TFolderEntries::Skip) {
            continue;
        }
        if (TCompressionObject* object = context.Archivers.ArchiverByName(line.Name)) {
            archives.push_back({object, line.Name});
        }
    }
    return archives;
}

} // namespace kestra
