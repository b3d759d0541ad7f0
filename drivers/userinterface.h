#pragma once

// How the drivers and the operations reach the user. The program's windows
// implement it; tests script it. Nothing below this interface shows anything.

#include "drivers/dialogid.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestra {

enum class TIcon { None, Information, Exclamation, Question, Stop };
enum class TButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

// Button ids, as message boxes have always answered them.
enum TButtonId { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

// The button of a message box that Enter presses, counted along its row.
enum class TDefaultButton { First, Second };

// What an input dialog's text starts with selected, so that typing replaces
// it: the whole text, or a file's name without its extension (the part
// after its last dot; a name that starts with its only dot is all name).
enum class TPreselect { WholeText, NameWithoutExtension };

// A text option of fixed width, as stored in the settings file.
struct TTextOption {
    std::string Text;
    std::size_t MaxLength = 0;
};

// The options one dialog edits, in the order in which the dialog creates its
// controls: a flag per check box or radio button, a text per edit field. The
// dialog copies its controls' states into them on OK only.
using TTransferItem = std::variant<bool*, TTextOption*>;

struct TOptionGroup {
    TDialogId Dialog;
    std::vector<TTransferItem> Items;
};

class TUserInterface {
public:
    virtual ~TUserInterface() = default;

    // Shows text under caption, as written (no markup); the id of the
    // button pressed.
    virtual int MessageBox(std::string_view text, std::string_view caption, TIcon icon,
                           TButtons buttons,
                           TDefaultButton defaultButton = TDefaultButton::First) = 0;
    virtual void Beep() = 0;

    // A one-line input dialog; none when cancelled. maxLength limits the
    // text. The text comes back as bytes: what the user left of initialText
    // keeps its bytes, even those that are no UTF-8.
    virtual std::optional<std::string>
    InputDialog(std::string_view caption, std::string_view prompt, std::string_view initialText,
                std::size_t maxLength, bool isSecret,
                TPreselect preselect = TPreselect::WholeText) = 0;

    // Runs group's option dialog on group; true when it ended with OK.
    virtual bool OptionDialog(TOptionGroup& group) = 0;

    // The wait cursor while an operation runs, the arrow again afterwards.
    virtual void SetWaitCursor(bool waiting) = 0;

    // The help page of context in the help file; context 0 is its index.
    virtual void ShowHelp(std::string_view helpFile, int context) = 0;

    // Long work: begun with its totals, reported as it goes, ended once.
    // A report answers true when the user has asked to cancel; the work
    // then stops at the next point where nothing is left half done. The
    // work may ask questions meanwhile: nothing of the progress ever stands
    // in front of one, and the time spent answering is no work.
    virtual void BeginProgress(std::string_view caption, std::uint64_t totalItems,
                               std::uint64_t totalBytes) = 0;
    virtual bool ReportProgress(std::uint64_t itemsDone, std::uint64_t bytesDone,
                                std::string_view currentName) = 0;
    virtual void EndProgress() = 0;
};

// The menu bar as the drivers see it: items found by command id.
class TMenuBar {
public:
    virtual ~TMenuBar() = default;
    virtual void CheckMenuItem(int commandId, bool checked) = 0;
    virtual void EnableMenuItem(int commandId, bool enabled) = 0;
};

} // namespace kestra
