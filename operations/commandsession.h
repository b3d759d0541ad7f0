#pragma once

// The order of work of every operation that runs the shell: the operation
// assembles its command script, the script is written, and only then does
// the session start, in the folder the operation names. Nothing of it
// happens while another session runs, since that session's runner still
// reads the files under their fixed names.

#include "operations/operation.h"

#include <functional>
#include <string>
#include <string_view>

namespace kestra {

// Adds the operation's lines and lists to the script; reports its own
// failures.
using TScriptWriter = std::function<TOperationResult(TCommandScript& script)>;

// Beeps and fails at once while a session runs; otherwise lets write fill
// a script started for the shell options, writes it and runs the session in
// folder with the script's passwords, under the wait cursor. A command file
// or list that cannot be written, or a session that cannot start, is
// reported under caption, and no session runs.
TOperationResult RunCommandSession(const TOperationContext& context, std::string_view caption,
                                   const std::string& folder, const TScriptWriter& write);

// When nothing is selected in the source pane, beeps and returns true: the
// operation stops. False, without a sound, otherwise.
bool RefuseEmptySelection(const TOperationContext& context);

// Shows message under caption and returns it as a failure.
TOperationResult ReportFailure(const TOperationContext& context, std::string_view caption,
                               std::string message);

// Adds part, a driver's, to script: Done, or the part's failure reported
// under caption. A part with nothing in it is no failure: the operation's
// other lines still run.
TOperationResult AddPart(const TOperationContext& context, std::string_view caption,
                         TCommandScript& script, TCommandPart part);

// AddPart of the part partOf gives for each of items, in order, up to the
// first failure.
template <typename TItems, typename TPartOf>
TOperationResult AddPartOfEach(const TOperationContext& context, std::string_view caption,
                               TCommandScript& script, const TItems& items, const TPartOf& partOf) {
    for (const auto& item : items) {
        if (TOperationResult added = AddPart(context, caption, script, partOf(item));
            added.Code != TOutcome::Done) {
            return added;
        }
    }
    return TOperationResult::Done();
}

} // namespace kestra
