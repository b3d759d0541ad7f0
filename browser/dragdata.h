#pragma once

// What a drag of a pane's lines carries: the pane it comes from, which only
// this process's own windows read, and the files as local URLs, which other
// applications take. An archive's members become files only when a
// receiver asks for them: a drop on Kestra's own windows reads just the
// pane, and extracting for it would be a second session for one drag.

#include "operations/operation.h"

#include <QMimeData>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestra {

// Extracts the dragged members; the folder that holds them, none when they
// could not be extracted.
using TMemberExtraction = std::function<std::optional<std::string>()>;

// A drag of an archive pane's lines offers files only with extract, which
// runs at the first question for them and never again.
std::unique_ptr<QMimeData> MakeDragData(char paneNumber, const TPaneState& pane,
                                        TMemberExtraction extract = {});

// The number of the pane a drag of this process started from; none for a
// drag from anywhere else, another Kestra included.
std::optional<char> DraggedPane(const QMimeData& data);

// Files dropped from another application: for each folder that holds some,
// that folder as a pane with them selected, in the order of the drop.
// Remote is set when some were no local files; those are left out, as are
// names that no longer exist and paths that end in "." or "..".
struct TDroppedFiles {
    std::vector<TPaneState> Folders;
    bool Remote = false;
};
TDroppedFiles DroppedFiles(const QMimeData& data);

} // namespace kestra
