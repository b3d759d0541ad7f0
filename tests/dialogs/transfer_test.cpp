// Worked examples of the option groups through their dialogs: OK
// stores the edited controls in the group's order, Cancel stores nothing.

#include "dialogrun.h"
#include "dialogtable.h"
#include "support/scripteduser.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <optional>

namespace kestra::test {
namespace {

// A click on a button, or the text typed into an edit field.
struct TAction {
    // With no Text the action is a click on Id. An empty string still counts as typing and clears
    // the field, as the Volume row does with {3096, ""}.
    int Id;
    std::optional<QString> Text = std::nullopt;
};

// One row drives both tests: the OK test reads every member, the Cancel test leaves out
// ShownChecked and the two AfterOk members, because there the starting values must survive.
struct TTransferCase {
    TDialogId Dialog;
    // One character per flag in the group's order, which need not be the order of the ids.
    std::string Flags;
    std::vector<std::string> Texts;
    std::vector<int> ShownChecked; // every other button shows unchecked
    std::vector<TAction> Actions;
    std::string FlagsAfterOk;
    std::vector<std::string> TextsAfterOk;
};

// gtest finds this overload through the argument's namespace and uses it to describe a failing
// row.
void PrintTo(const TTransferCase& c, std::ostream* out) {
    *out << DialogName(c.Dialog) << " " << c.Flags;
}

// The fields start from the dialog table and only Text is replaced, so whatever else the table
// sets for a field stays as the dialog expects it.
std::vector<TTextOption> Fields(const TTransferCase& c) {
    std::vector<TTextOption> fields = DialogRow(c.Dialog).TextFields(false);
    // Stops at the shorter of the two lists: a row with fewer texts leaves the remaining fields as
    // the table gives them.
    for (std::size_t i = 0; i < fields.size() && i < c.Texts.size(); ++i) {
        fields[i].Text = c.Texts[i];
    }
    return fields;
}

void Act(QDialog& dialog, const std::vector<TAction>& actions) {
    for (const TAction& action : actions) {
        if (action.Text) {
            Type(dialog, action.Id, *action.Text);
        } else {
            // Clicking a check button that is already on turns it off. In the UueOptions row 106
            // is shown checked, is clicked, and the last flag goes from 1 to 0.
            Click(dialog, action.Id);
        }
    }
}

class Transfer : public testing::TestWithParam<TTransferCase> {};

TEST_P(Transfer, OkStoresTheEditedControls) {
    const TTransferCase& c = GetParam();
    TScriptedUser user;
    TTestGroup group(c.Dialog, c.Flags, Fields(c));
    const TDialogRun run = RunDialog(user, group.Group, [&](QDialog& dialog) {
        // Runs before the actions, which change the buttons. It visits all flag controls of the
        // dialog, so a button that is wrongly on is caught as well as one that is wrongly off.
        for (const TControlRow* control : DialogRow(c.Dialog).FlagControls()) {
            const bool shown = std::find(c.ShownChecked.begin(), c.ShownChecked.end(),
                                         control->Id) != c.ShownChecked.end();
            EXPECT_EQ(IsChecked(dialog, control->Id), shown) << control->Id;
        }
        Act(dialog, c.Actions);
        // Button 1 is OK and button 2, in the next test, is Cancel.
        Click(dialog, 1);
    });
    EXPECT_TRUE(run.Accepted);
    EXPECT_FALSE(run.StayedOpen);
    EXPECT_EQ(group.Flags(), c.FlagsAfterOk);
    EXPECT_EQ(group.Texts(), c.TextsAfterOk);
}

TEST_P(Transfer, CancelAfterTheSameEditsStoresNothing) {
    const TTransferCase& c = GetParam();
    TScriptedUser user;
    TTestGroup group(c.Dialog, c.Flags, Fields(c));
    // Taken from the group and not from c.Texts, which may name fewer fields than the group has.
    const std::vector<std::string> texts = group.Texts();
    const TDialogRun run = RunDialog(user, group.Group, [&](QDialog& dialog) {
        Act(dialog, c.Actions);
        Click(dialog, 2);
    });
    EXPECT_FALSE(run.Accepted);
    EXPECT_EQ(group.Flags(), c.Flags);
    EXPECT_EQ(group.Texts(), texts);
}

const std::string WorkDir80(80, 'w');

// Radio buttons move within their own set while check buttons toggle alone. In the first Extract
// row "10010" has 3040 and 3043 on; clicking 3042 moves the choice among the first three flags and
// 3044 the one among the last two, which gives "00101". In the ZipView row 4000 and 4001 switch on
// by themselves, while 4010 takes over from 4013, so "00000100" becomes "11100000".
INSTANTIATE_TEST_SUITE_P(
    Examples, Transfer,
    testing::Values(
        // The second word is Freshen, whose id is 3002; Update is the third.
        TTransferCase{TDialogId::CompType, "010", {}, {3002}, {{3001}}, "001", {}},
        TTransferCase{TDialogId::CompType, "000", {}, {}, {}, "000", {}},
        TTransferCase{TDialogId::Recursion, "11", {}, {3091, 3092}, {{3091}}, "01", {}},
        TTransferCase{TDialogId::Volume, "", {"A"}, {}, {{3096, ""}}, "", {""}},
        TTransferCase{
            TDialogId::WorkDir, "", {""}, {}, {{1004, QString(80, 'w')}}, "", {WorkDir80}},
        TTransferCase{TDialogId::Extract, "10010", {}, {3040, 3043}, {{3042}, {3044}}, "00101", {}},
        // The port keeps its setting while the destination changes.
        TTransferCase{TDialogId::Extract, "10010", {}, {3040, 3043}, {{3098}}, "01010", {}},
        TTransferCase{TDialogId::UncompType, "100", {}, {3000}, {{3004}}, "001", {}},
        TTransferCase{TDialogId::ZipCompression, "100", {}, {3010}, {{3012}}, "001", {}},
        TTransferCase{
            TDialogId::ZipDate, "010", {""}, {3031}, {{3030}, {1003, "123199"}}, "100", {"123199"}},
        TTransferCase{
            TDialogId::ZipView, "00000100", {}, {4013}, {{4000}, {4001}, {4010}}, "11100000", {}},
        TTransferCase{TDialogId::ArjCompression, "01000", {}, {3011}, {{3014}}, "00001", {}},
        TTransferCase{
            TDialogId::ArjDate, "0", {""}, {}, {{3032}, {1003, "920131"}}, "1", {"920131"}},
        TTransferCase{TDialogId::ArjDate, "1", {"920131"}, {3032}, {{3032}, {1003, ""}}, "0", {""}},
        TTransferCase{TDialogId::PakOverwrite, "0010", {}, {319}, {{317}}, "1000", {}},
        // The defaults; the first word is XXEncode, whose id is 102.
        TTransferCase{TDialogId::UueOptions,
                      "01001",
                      {"950", "0"},
                      {101, 106},
                      {{102}, {105}, {106}, {108, "1000"}, {109, ""}},
                      "10010",
                      {"1000", ""}}));

} // namespace
} // namespace kestra::test
