#pragma once

// Compress and Uncompress between a source and a target pane, each pane
// showing a folder or an open archive. The archivers' drivers write the
// lines and lists; one shell session does the work, in the folder the lines
// are written for: the source folder when files are packed, a scratch folder
// when members move from one archive into another, the target folder when
// anything is extracted. Both panes are read again afterwards, so that they
// show what the archivers really made.

#include "operations/operation.h"

namespace kestra {

// The selection into the target pane's open archive (after a question), or
// into a new archive named in New Archive in the target pane's folder.
// Members of an archive are moved through a fresh scratch folder under the
// work folder.
TOperationResult Compress(const TOperationContext& context);

// After a question, the selected archive files extracted whole, or the
// selected members of the open archive, into the target pane's folder.
// Nothing happens when the target pane shows an archive.
TOperationResult Uncompress(const TOperationContext& context);

// The selected members of the source pane's open archive extracted into the
// target folder without a question, as a drag out of the pane needs them.
TOperationResult ExtractMembers(const TOperationContext& context);

} // namespace kestra
