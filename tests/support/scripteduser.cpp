/*
 * Stands in for the user: each call first records what the program showed, then takes the next
 * answer from the front of its queue. Tests fill the queues beforehand and read the records
 * afterwards. An empty queue does not fail the test but gives a default: IDOK for a message box,
 * cancel for the other dialogs.
 */
#include "scripteduser.h"

#include <gtest/gtest.h>

namespace kestra::test {

namespace {

// Writes one answer through the pointer the item holds, so the program's own variable changes. A
// bool fits only a bool item and a string only a text option; any other pairing fails the test and
// changes nothing.
void Transfer(const TDialogValue& value, const TTransferItem& item) {
    if (bool* const* flag = std::get_if<bool*>(&item);
        flag && std::holds_alternative<bool>(value)) {
        **flag = std::get<bool>(value);
    } else if (TTextOption* const* text = std::get_if<TTextOption*>(&item);
               text && std::holds_alternative<std::string>(value)) {
        (*text)->Text = std::get<std::string>(value);
    } else {
        ADD_FAILURE() << "a dialog value of the wrong kind for its item";
    }
}

} // namespace

int TScriptedUser::MessageBox(std::string_view text, std::string_view caption, TIcon icon,
                              TButtons buttons, TDefaultButton defaultButton) {
    Messages.push_back({std::string(text), std::string(caption), icon, buttons, defaultButton});
    if (MessageAnswers.empty()) {
        return IDOK;
    }
    const int answer = MessageAnswers.front();
    MessageAnswers.pop_front();
    return answer;
}

std::optional<std::string> TScriptedUser::InputDialog(std::string_view caption,
                                                      std::string_view prompt,
                                                      std::string_view initialText,
                                                      std::size_t maxLength, bool isSecret,
                                                      TPreselect preselect) {
    InputRequests.push_back({std::string(caption), std::string(prompt), maxLength, isSecret,
                             std::string(initialText), preselect});
    // A queued nullopt is a cancel too, but uses up its place in the queue; an empty string is an
    // answer.
    if (InputAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = std::move(InputAnswers.front());
    InputAnswers.pop_front();
    return answer;
}

bool TScriptedUser::OptionDialog(TOptionGroup& group) {
    // Recorded before the queue is looked at, so that cancelled dialogs are in the record too.
    Dialogs.push_back(group);
    if (DialogAnswers.empty()) {
        return false;
    }
    const TDialogAnswer answer = std::move(DialogAnswers.front());
    DialogAnswers.pop_front();
    if (!answer.Ok) {
        return false;
    }
    // A wrong count fails the test without stopping it, so the loop below is bounded by both
    // sizes: three values for two items set two.
    EXPECT_EQ(answer.Values.size(), group.Items.size()) << DialogName(group.Dialog);
    for (std::size_t i = 0; i < answer.Values.size() && i < group.Items.size(); ++i) {
        Transfer(answer.Values[i], group.Items[i]);
    }
    return true;
}

} // namespace kestra::test
