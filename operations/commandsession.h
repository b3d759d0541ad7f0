#pragma once

// The order of work of every operation that runs the shell: the command
// file is started, the operation's lines and lists are written, and only
// then does the session start, in the folder the operation names. Nothing
// of it happens while another session runs, since that session's runner
// still reads the files under their fixed names.

#include "operations/operation.h"

#include <functional>
#include <string>
#include <string_view>

namespace kestra {

// Appends the operation's lines and writes its lists; reports its own
// failures.
using TCommandWriter = std::function<TOperationResult()>;

// Beeps and fails at once while a session runs; otherwise starts the command
// file, lets write fill it and runs the session in folder, under the wait
// cursor. A command file or
// list that cannot be written, or a session that cannot start, is reported
// under caption, and no session runs.
TOperationResult RunCommandSession(const TOperationContext& context, std::string_view caption,
                                   const std::string& folder, const TCommandWriter& write);

// Beeps when nothing is selected in the source pane; true then, and the
// operation stops.
bool NothingSelected(const TOperationContext& context);

// Shows message under caption and returns it as a failure.
TOperationResult ReportFailure(const TOperationContext& context, std::string_view caption,
                               std::string message);

// Done, or the slot's failure reported under caption. A slot that had
// nothing to write is no failure: the operation's other lines still run.
TOperationResult SlotOutcome(const TOperationContext& context, std::string_view caption,
                             const TSlotResult& slot);

// Appends line, one the operation writes itself, to the command file; a
// failure is reported under caption.
TOperationResult AppendOperationLine(const TOperationContext& context, std::string_view caption,
                                     const std::string& line);

// Writes the include list listFile of selection (none: every file) with
// object, then the line that reads it; either failure is reported under
// caption.
TOperationResult ListAndLine(const TOperationContext& context, std::string_view caption,
                             TCompressionObject& object, const std::string& listFile,
                             const TSelection* selection, const std::function<TSlotResult()>& line);

} // namespace kestra
