// Every dialog against its row of the table: what it shows, which control
// edits which item of the group, the radio runs, the edit limits and Help.

#include "dialogrun.h"
#include "dialogtable.h"
#include "support/scripteduser.h"

#include "dialogs/optiondialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace kestra::test {
namespace {

// Each TEST_P below runs once for each table row, which it gets from GetParam().
class DialogLayout : public testing::TestWithParam<TDialogRow> {};

// Gathers frame titles and label texts into one list, so a row need not say which widget shows a
// title. The format check matters for texts such as "Compress Files On Or After <mmddyy>": read as
// rich text, the part in angle brackets could be taken for a tag and vanish.
std::vector<std::string> TitlesIn(QDialog& dialog) {
    std::vector<std::string> titles;
    for (auto* frame : dialog.findChildren<QGroupBox*>()) {
        titles.push_back(frame->title().toStdString());
    }
    for (auto* label : dialog.findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        titles.push_back(label->text().toStdString());
    }
    return titles;
}

TEST_P(DialogLayout, ShowsItsCaptionControlsAndTitles) {
    const TDialogRow& row = GetParam();
    TScriptedUser user;
    TTestGroup group(row.Id, row.Flags(), row.TextFields(false));
    RunDialog(user, group.Group, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), row.Caption);
        for (const TControlRow& control : row.Controls) {
            QWidget* widget = dialog.findChild<QWidget*>(QString::number(control.Id));
            // A failed ASSERT here leaves only the script, not the test. RunDialog then finds the
            // dialog still open and cancels it, so the run ends normally.
            ASSERT_NE(widget, nullptr) << control.Id;
            switch (control.Kind) {
            case TKind::Radio:
                ASSERT_NE(qobject_cast<QRadioButton*>(widget), nullptr) << control.Id;
                break;
            case TKind::Check:
                ASSERT_NE(qobject_cast<QCheckBox*>(widget), nullptr) << control.Id;
                break;
            case TKind::Edit:
                ASSERT_NE(qobject_cast<QLineEdit*>(widget), nullptr) << control.Id;
                break;
            }
            if (control.Kind != TKind::Edit) {
                EXPECT_EQ(qobject_cast<QAbstractButton*>(widget)->text().toStdString(),
                          control.Text);
            }
        }
        // No control beyond those that edit the group.
        const auto flags =
            dialog.findChildren<QRadioButton*>().size() + dialog.findChildren<QCheckBox*>().size();
        // The loop above found each listed control, so equal counts mean that the dialog has no
        // extra ones.
        EXPECT_EQ(flags, row.FlagControls().size());
        EXPECT_EQ(dialog.findChildren<QLineEdit*>().size(), row.Edits().size());

        const auto titles = TitlesIn(dialog);
        // Only the presence of each title is checked; further labels in the dialog do not fail the
        // test.
        for (const std::string& title : row.Titles) {
            EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
        }
        // The ids of OK, Cancel and Help.
        for (int id : {1, 2, 998}) {
            EXPECT_NE(dialog.findChild<QAbstractButton*>(QString::number(id)), nullptr) << id;
        }
    });
}

// Each flag in turn, alone: shown in its control and only there, and put
// back in its place by OK; the text fields the same way.
TEST_P(DialogLayout, EachItemTransfersThroughItsControl) {
    const TDialogRow& row = GetParam();
    const auto flagControls = row.FlagControls();
    // Starts at -1 to cover the group with no flag set, where no button may appear checked.
    for (int on = -1; on < static_cast<int>(flagControls.size()); ++on) {
        SCOPED_TRACE(on);
        TScriptedUser user;
        TTestGroup shown(row.Id, row.Flags(on), row.TextFields(true));
        RunDialog(user, shown.Group, [&](QDialog& dialog) {
            for (std::size_t i = 0; i < flagControls.size(); ++i) {
                EXPECT_EQ(IsChecked(dialog, flagControls[i]->Id), static_cast<int>(i) == on)
                    << flagControls[i]->Id;
            }
            for (const TControlRow* edit : row.Edits()) {
                EXPECT_EQ(TextOf(dialog, edit->Id).toStdString(), edit->Sample);
            }
        });

        // The second half goes the other way: it starts from a blank group and enters the same
        // state by hand. For CompType with on at 1, the click on 3002 must turn "000" into "010".
        TTestGroup edited(row.Id, row.Flags(), row.TextFields(false));
        const TDialogRun run = RunDialog(user, edited.Group, [&](QDialog& dialog) {
            if (on >= 0) {
                Click(dialog, flagControls[on]->Id);
            }
            for (const TControlRow* edit : row.Edits()) {
                Type(dialog, edit->Id, QString::fromStdString(edit->Sample));
            }
            Click(dialog, 1);
        });
        EXPECT_TRUE(run.Accepted);
        EXPECT_EQ(edited.Flags(), row.Flags(on));
        std::vector<std::string> samples;
        for (const TTextOption& field : row.TextFields(true)) {
            samples.push_back(field.Text);
        }
        EXPECT_EQ(edited.Texts(), samples);
        // A message would mean that the dialog objected to a sample, so the samples in the table
        // must be values it accepts.
        EXPECT_TRUE(user.Messages.empty());
    }
}

// A click moves the choice within its run and leaves the other runs alone.
TEST_P(DialogLayout, RadioRunsHoldOneChoiceEach) {
    const TDialogRow& row = GetParam();
    TScriptedUser user;
    TTestGroup group(row.Id, row.Flags(), row.TextFields(true));
    // Tracks the flags OK should write. For Extract, the first run ends on 3042 and gives "00100";
    // the second ends on 3044 and gives "00101". A row without runs skips the loops and must come
    // back with no flag set.
    std::string expected = row.Flags();
    const auto flagControls = row.FlagControls();
    // Runs name controls by id while the flag string goes by position, so this turns one into the
    // other.
    const auto indexOf = [&](int id) {
        return std::find_if(flagControls.begin(), flagControls.end(),
                            [id](const TControlRow* c) { return c->Id == id; }) -
               flagControls.begin();
    };
    const TDialogRun run = RunDialog(user, group.Group, [&](QDialog& dialog) {
        for (const auto& runIds : row.Runs) {
            for (int id : runIds) {
                Click(dialog, id);
                for (const auto& other : row.Runs) {
                    for (int otherId : other) {
                        // Runs are told apart by address. A button of another run should be
                        // checked only if it was the last one clicked there: while 3043 is clicked
                        // in Extract, 3042 stays checked.
                        const bool stays = &other != &runIds && expected[indexOf(otherId)] == '1';
                        EXPECT_EQ(IsChecked(dialog, otherId), otherId == id || stays)
                            << "after " << id << ": " << otherId;
                    }
                }
            }
            // Updated only after the whole run, since each click within it replaces the choice
            // before.
            expected[indexOf(runIds.back())] = '1';
        }
        Click(dialog, 1);
    });
    EXPECT_TRUE(run.Accepted);
    EXPECT_EQ(group.Flags(), expected);
}

// However wide the group's text, an edit takes no more than its limit.
TEST_P(DialogLayout, EditsRefuseCharactersBeyondTheirLimit) {
    const TDialogRow& row = GetParam();
    TScriptedUser user;
    std::vector<TTextOption> wide = row.TextFields(false);
    for (TTextOption& field : wide) {
        // Makes the group's width larger than the edit's limit, so that only the dialog's own
        // limit can stop the typing. For Volume the field allows 11 characters, "77" is typed and
        // "7" must remain.
        field.MaxLength += 10;
    }
    TTestGroup group(row.Id, row.Flags(), wide);
    RunDialog(user, group.Group, [&](QDialog& dialog) {
        for (const TControlRow* edit : row.Edits()) {
            Type(dialog, edit->Id, QString(edit->MaxLength + 1, QLatin1Char('7')));
            EXPECT_EQ(TextOf(dialog, edit->Id), QString(edit->MaxLength, QLatin1Char('7')));
        }
    });
}

TEST_P(DialogLayout, HelpOpensItsPageAndKeepsTheDialogOpen) {
    const TDialogRow& row = GetParam();
    TScriptedUser user;
    TTestGroup group(row.Id, row.Flags(), row.TextFields(true));
    bool stayedOpen = false;
    const TDialogRun run = RunDialog(user, group.Group, [&](QDialog& dialog) {
        Click(dialog, 998);
        // Read right after the click, before RunDialog closes the dialog with Cancel; that Cancel
        // is why Accepted must be false below.
        stayedOpen = dialog.isVisible();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(run.Accepted);
    const std::vector<std::pair<std::string, int>> page = {{"kestra.hlp", row.HelpContext}};
    // Comparing the whole list also catches a page opened twice.
    EXPECT_EQ(user.HelpPages, page);
}

INSTANTIATE_TEST_SUITE_P(AllDialogs, DialogLayout, testing::ValuesIn(DialogTable()),
                         [](const testing::TestParamInfo<TDialogRow>& info) {
                             // googletest needs these names to be unique and made of letters,
                             // digits and underscores, so DialogName must give such a name for
                             // each row.
                             return std::string(DialogName(info.param.Id));
                         });

// The drivers' dialogs, and those the operations and the panes ask.
TEST(OptionDialogTable, HoldsEveryDialogAndNoOther) {
    std::vector<TDialogId> ids;
    for (const auto& [id, runner] : OptionDialogs()) {
        ids.push_back(id);
    }
    // These three have no row in the table, so they are listed by hand. A new dialog needs either
    // a row or a place here.
    std::vector<TDialogId> expected{TDialogId::NewArchive, TDialogId::Convert, TDialogId::WildCard};
    for (const TDialogRow& row : DialogTable()) {
        expected.push_back(row.Id);
    }
    // Only the expected ids are sorted, so the comparison also relies on OptionDialogs() being
    // iterated in ascending id order. A duplicate row would fail it too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
}

} // namespace
} // namespace kestra::test
