#pragma once

// What a drag of a pane's lines carries: the pane it comes from, which only
// this process's own windows read, and for a folder pane the files as
// local URLs, which other applications take.

#include "operations/operation.h"

#include <QMimeData>

#include <memory>
#include <optional>
#include <vector>

namespace kestra {

std::unique_ptr<QMimeData> MakeDragData(char paneNumber, const TPaneState& pane);

// The number of the pane a drag of this process started from; none for a
// drag from anywhere else, another Kestra included.
std::optional<char> DraggedPane(const QMimeData& data);

// Files dropped from another application: for each folder that holds some,
// that folder as a pane with them selected, in the order of the drop.
// Remote is set when some were no local files; those are left out, as are
// names that no longer exist.
struct TDroppedFiles {
    std::vector<TPaneState> Folders;
    bool Remote = false;
};
TDroppedFiles DroppedFiles(const QMimeData& data);

} // namespace kestra
