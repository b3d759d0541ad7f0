#pragma once

// The one message at the end of a command that says what the tree routines
// could not do.

#include "drivers/userinterface.h"
#include "platform/filetree.h"

#include <string_view>

namespace kestra {

// Shows nothing when failures is empty; otherwise their count and the first
// of them with the system's words, under caption. done is the participle of
// the command: "copied", "deleted".
void ReportTreeFailures(TUserInterface& ui, std::string_view caption, std::string_view done,
                        const TTreeFailures& failures);

} // namespace kestra
