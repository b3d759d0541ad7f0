#pragma once

// What every operation works on and what it gives back. An operation sees
// the two panes as they stood when it started and names every folder it
// works in, its sessions' folders among them.

#include "drivers/archivertable.h"
#include "drivers/userinterface.h"
#include "shell/commandfile.h"
#include "shell/selection.h"
#include "shell/session.h"

#include <optional>
#include <string>

namespace kestra {

// Where a pane is: the folder it shows, and the archive open in it. In
// archive mode Path is still the folder that holds the archive.
struct TPaneLocation {
    std::string Path;                          // the folder shown; no trailing '/' except the root
    TArchiverId ArchiveId = TArchiverId::None; // the open archive's kind; None in folder mode
    std::string ArchivePath = {};              // the open archive, empty in folder mode
};

// A pane, taken once when an operation starts; later changes of the pane do
// not reach the operation.
struct TPaneState : TPaneLocation {
    TSelection Selection; // the selected lines, top to bottom
    // The line at the caret: the one a double-click or a single-item command
    // means, selected or not.
    std::optional<TListLine> Caret;
};

// The shell session that runs the command file. Only one runs at a time:
// its runner reads the command file and the include lists under their fixed
// names until it ends.
class TSessionRunner {
public:
    virtual ~TSessionRunner() = default;
    virtual bool IsRunning() const = 0;
    // Runs the session in options.Folder and returns when it has ended, or
    // why it did not run.
    virtual TSessionResult Run(const TSessionOptions& options) = 0;
};

struct TArchiveChoices;

struct TOperationContext {
    TPaneState Source;
    TPaneState Target;
    TArchiverTable& Archivers;
    TUserInterface& Ui;
    TShellOptions Shell;
    TSessionOptions Session;
    std::string EditorName;
    TSessionRunner& Runner;
    TArchiveChoices& Choices;
    std::string WorkDirectory; // where the scratch folders of archive-to-archive work are made
    std::string ScanProgramName;
    // Delete in a folder pane moves what it deletes to the desktop's trash.
    bool DeleteToTrash = true;
    // The target is the source pane itself (a drop on the source pane's own
    // icon): what the operation changes is refreshed once, and members are
    // never moved into the archive they come from.
    bool TargetIsSource = false;
};

enum class TOutcome { Done, Cancelled, Failed };

// The panes whose listings a command may change, read again after it.
enum TRefresh : unsigned { RefreshNone = 0, RefreshSource = 1u << 0, RefreshTarget = 1u << 1 };

// The operation has already told the user what went wrong; Message says it
// again for the caller.
struct TOperationResult {
    TOutcome Code = TOutcome::Done;
    std::string Message;
    // The name of the line the source pane's caret goes to when it is read
    // again, such as a folder just made; empty for the line it was on.
    std::string Caret = {};

    static TOperationResult Done() { return {}; }
    static TOperationResult Cancelled() { return {TOutcome::Cancelled, {}}; }
    static TOperationResult Failed(std::string message) {
        return {TOutcome::Failed, std::move(message)};
    }
};

using TOperation = TOperationResult (*)(const TOperationContext& context);

} // namespace kestra
