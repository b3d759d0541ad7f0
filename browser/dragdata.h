#pragma once

// What a drag of a pane's lines carries: the pane it comes from, which only
// this process's own windows read, and for a folder pane the files as
// local URLs, which other applications take.

#include "operations/operation.h"

#include <QMimeData>

#include <memory>
#include <optional>

namespace kestra {

std::unique_ptr<QMimeData> MakeDragData(char paneNumber, const TPaneState& pane);

// The number of the pane a drag of this process started from; none for a
// drag from anywhere else, another Kestra included.
std::optional<char> DraggedPane(const QMimeData& data);

} // namespace kestra
