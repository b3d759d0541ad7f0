#pragma once

// The lines of a pane's file list, in the classic columns: name, size or
// <DIR>, and the date as month/day/year with a two-digit year. Each line also
// carries the exact name it stands for; its text shows the name with control
// characters replaced.

#include "drivers/compressionobject.h"
#include "platform/files.h"
#include "shell/selection.h"

#include <ctime>
#include <optional>

namespace kestra {

// "\name          <DIR> mm/dd/yy"
TListLine DirectoryLine(const TFileInfo& entry);

// "name            size mm/dd/yy"
TListLine FileLine(const TFileInfo& entry);

// The name of the parent line and of an archive's close line: both leave
// what the pane shows.
inline constexpr const char* ParentName = "..";

// The line that leaves the folder, dated with the parent's time when known.
TListLine ParentLine(std::optional<std::time_t> modified);

// The first line of an open archive; entering it closes the archive.
TListLine CloseArchiveLine();

TListLine MemberLine(const TArchiveMember& member);

} // namespace kestra
