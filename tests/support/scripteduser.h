#pragma once

// The user, scripted: input and option dialogs are answered from queues,
// and what the program shows (message boxes, beeps, help pages, check
// marks, dialogs) is recorded for the tests to look at.

#include "drivers/userinterface.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kestra::test {

struct TShownMessage {
    std::string Text;
    std::string Caption;
    TIcon Icon;
    TButtons Buttons;
    TDefaultButton DefaultButton = TDefaultButton::First;

    bool operator==(const TShownMessage&) const = default;
};

// One call of the progress, as the operation made it.
struct TProgressReport {
    std::uint64_t Items;
    std::uint64_t Bytes;
    std::string Name;

    bool operator==(const TProgressReport&) const = default;
};

struct TInputRequest {
    std::string Caption;
    std::string Prompt;
    std::size_t MaxLength;
    bool IsSecret;
    std::string InitialText; // what the field held when the dialog opened
    TPreselect Preselect;
};

// What the user leaves in an option dialog's controls, item by item.
using TDialogValue = std::variant<bool, std::string>;

struct TDialogAnswer {
    bool Ok = false;
    std::vector<TDialogValue> Values; // one per item of the group
};

class TScriptedUser : public TUserInterface, public TMenuBar {
public:
    // Answers of the coming input dialogs, in order; none stands for Cancel,
    // and so does an empty queue.
    std::deque<std::optional<std::string>> InputAnswers;
    // Answers of the coming option dialogs, in order, as a dialog gives
    // them: OK copies the values into the group's items, Cancel touches
    // nothing. With no answer left the dialog is cancelled.
    std::deque<TDialogAnswer> DialogAnswers;
    // Buttons pressed in the coming message boxes, in order; with none left
    // every message box is answered OK.
    std::deque<int> MessageAnswers;

    std::vector<TShownMessage> Messages;
    int Beeps = 0;
    std::vector<TInputRequest> InputRequests;
    std::vector<TOptionGroup> Dialogs; // as each was shown
    std::vector<std::pair<std::string, int>> HelpPages;
    std::vector<std::pair<int, bool>> CheckMarks;
    // The totals each progress began with, the reports made and the ends.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ProgressTotals;
    std::vector<TProgressReport> ProgressReports;
    int ProgressEnds = 0;
    // The report (counted from 1) at which the user presses Cancel; 0 never.
    std::size_t CancelAtReport = 0;

    int MessageBox(std::string_view text, std::string_view caption, TIcon icon, TButtons buttons,
                   TDefaultButton defaultButton = TDefaultButton::First) override;
    void Beep() override { ++Beeps; }
    std::optional<std::string> InputDialog(std::string_view caption, std::string_view prompt,
                                           std::string_view, std::size_t maxLength, bool isSecret,
                                           TPreselect preselect = TPreselect::WholeText) override;
    bool OptionDialog(TOptionGroup& group) override;
    void SetWaitCursor(bool) override {}
    void ShowHelp(std::string_view helpFile, int context) override {
        HelpPages.emplace_back(helpFile, context);
    }

    void BeginProgress(std::string_view, std::uint64_t totalItems,
                       std::uint64_t totalBytes) override {
        ProgressTotals.emplace_back(totalItems, totalBytes);
    }
    bool ReportProgress(std::uint64_t itemsDone, std::uint64_t bytesDone,
                        std::string_view currentName) override {
        ProgressReports.push_back({itemsDone, bytesDone, std::string(currentName)});
        return ProgressReports.size() == CancelAtReport;
    }
    void EndProgress() override { ++ProgressEnds; }

    void CheckMenuItem(int commandId, bool checked) override {
        CheckMarks.emplace_back(commandId, checked);
    }
    void EnableMenuItem(int, bool) override {}
};

} // namespace kestra::test
