/*
 * Opens an option dialog through the table of runners, lets a script act on it and reports how it
 * closed. The option group points into values the test group owns, so the test reads the outcome
 * from there after the run. A missing runner or a dialog that does not open is recorded as a test
 * failure.
 */
#include "dialogrun.h"

#include "dialogs/optiondialogs.h"

#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace kestra::test {

TTestGroup::TTestGroup(TDialogId dialog, std::string_view flags, std::vector<TTextOption> texts)
    : TextValues(texts.begin(), texts.end()) {
    Group.Dialog = dialog;
    for (char flag : flags) {
        // A deque does not move its elements when it grows at the end, so the pointers kept in
        // Items stay valid.
        Group.Items.emplace_back(&FlagValues.emplace_back(flag == '1'));
    }
    for (TTextOption& text : TextValues) {
        Group.Items.emplace_back(&text);
    }
}

std::string TTestGroup::Flags() const {
    std::string flags;
    for (bool flag : FlagValues) {
        flags += flag ? '1' : '0';
    }
    return flags;
}

std::vector<std::string> TTestGroup::Texts() const {
    std::vector<std::string> texts;
    for (const TTextOption& text : TextValues) {
        texts.push_back(text.Text);
    }
    return texts;
}

TDialogRun RunDialog(TUserInterface& ui, TOptionGroup& group,
                     const std::function<void(QDialog&)>& script) {
    const auto& dialogs = OptionDialogs();
    const auto runner = dialogs.find(group.Dialog);
    if (runner == dialogs.end()) {
        ADD_FAILURE() << "no dialog " << DialogName(group.Dialog);
        return {};
    }
    TDialogRun run;
    // Queued before the runner is called, because that call returns only after the dialog closes;
    // the script runs from the event loop in between.
    QTimer::singleShot(0, [&] {
        QDialog* dialog = ShownDialog();
        if (dialog == nullptr) {
            ADD_FAILURE() << DialogName(group.Dialog) << " did not open";
            return;
        }
        script(*dialog);
        run.StayedOpen = dialog->isVisible();
        if (run.StayedOpen) {
            Click(*dialog, 2);
        }
        if (dialog->isVisible()) {
            dialog->reject(); // no working Cancel: already a failure, but no hang
        }
    });
    run.Accepted = runner->second(nullptr, ui, group);
    return run;
}

} // namespace kestra::test
