// The dialogs that check their fields before OK: the date filters of PKZIP
// and ARJ, and the section sizes of UUENCODE.

#include "dialogrun.h"
#include "dialogtable.h"
#include "support/scripteduser.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace kestra::test {
namespace {

// Filter is typed as it stands, and Accepted says whether OK then closes the dialog.
struct TDateCase {
    TDialogId Dialog;
    std::string Filter;
    bool Accepted;
};

// The quotes keep an empty filter, or one with a blank in it, visible in the test output.
void PrintTo(const TDateCase& c, std::ostream* out) {
    *out << DialogName(c.Dialog) << " \"" << c.Filter << "\"";
}

class DateFilter : public testing::TestWithParam<TDateCase> {};

// One body serves both date dialogs. It takes ids and flags from the dialog table, and the rows of
// the two instantiations below differ in the order of month, day and year.
TEST_P(DateFilter, OkTakesOnlyADate) {
    const TDateCase& c = GetParam();
    const TDialogRow& row = DialogRow(c.Dialog);
    TScriptedUser user;
    TTestGroup group(c.Dialog, row.Flags(), row.TextFields(false));
    const TDialogRun run = RunDialog(user, group.Group, [&](QDialog& dialog) {
        // Clicks the last flag control, so that the flags have something to change. The accepted
        // branch expects that same position, size() - 1, to be the one that is on.
        Click(dialog, row.FlagControls().back()->Id);
        Type(dialog, 1003, QString::fromStdString(c.Filter));
        Click(dialog, 1);
    });
    EXPECT_EQ(run.Accepted, c.Accepted);
    // A refused OK must leave the dialog open, so exactly one of Accepted and StayedOpen is true.
    EXPECT_EQ(run.StayedOpen, !c.Accepted);
    if (c.Accepted) {
        EXPECT_EQ(group.Texts(), std::vector<std::string>{c.Filter});
        EXPECT_EQ(group.Flags(), row.Flags(row.FlagControls().size() - 1));
        EXPECT_TRUE(user.Messages.empty());
        EXPECT_EQ(user.Beeps, 0);
    } else {
        // Nothing is stored, not even the flags.
        EXPECT_EQ(group.Texts(), std::vector<std::string>{""});
        // The button was clicked before OK, so unchanged flags prove that the check comes before
        // any storing.
        EXPECT_EQ(group.Flags(), row.Flags());
        const std::vector<TShownMessage> refusal = {
            {"Invalid Date Filter", "Date Error", TIcon::Exclamation, TButtons::Ok}};
        // Comparing whole lists also fixes the count: one message for one refused OK.
        EXPECT_EQ(user.Messages, refusal);
        EXPECT_EQ(user.Beeps, 1);
    }
}

// Read as mmddyy. "133199" fails on month 13 and "123299" on day 32, while "010100" has a good
// month and day and fails on year 00. An empty filter passes, but anything else needs six digits:
// five characters, a blank, a sign or a letter are refused.
INSTANTIATE_TEST_SUITE_P(MonthDayYear, DateFilter,
                         testing::Values(TDateCase{TDialogId::ZipDate, "123199", true},
                                         TDateCase{TDialogId::ZipDate, "", true},
                                         // No lower bounds on month and day.
                                         TDateCase{TDialogId::ZipDate, "000099", true},
                                         TDateCase{TDialogId::ZipDate, "133199", false},
                                         TDateCase{TDialogId::ZipDate, "123299", false},
                                         TDateCase{TDialogId::ZipDate, "010100", false},
                                         TDateCase{TDialogId::ZipDate, "000000", false},
                                         TDateCase{TDialogId::ZipDate, "12319", false},
                                         TDateCase{TDialogId::ZipDate, "1231 9", false},
                                         TDateCase{TDialogId::ZipDate, "-10199", false},
                                         TDateCase{TDialogId::ZipDate, "1a3199", false}));

// Read as yymmdd, with the same limits on each part. "921331" fails on month 13, "921232" on day
// 32 and "001231" on year 00, while "990000" passes with month and day zero. "123199" would be
// year 12, month 31, day 99.
INSTANTIATE_TEST_SUITE_P(YearMonthDay, DateFilter,
                         testing::Values(TDateCase{TDialogId::ArjDate, "921231", true},
                                         TDateCase{TDialogId::ArjDate, "", true},
                                         TDateCase{TDialogId::ArjDate, "990000", true},
                                         TDateCase{TDialogId::ArjDate, "921331", false},
                                         TDateCase{TDialogId::ArjDate, "921232", false},
                                         TDateCase{TDialogId::ArjDate, "001231", false},
                                         TDateCase{TDialogId::ArjDate, "92123", false},
                                         // A valid mmddyy date is no yymmdd date.
                                         TDateCase{TDialogId::ArjDate, "123199", false},
                                         TDateCase{TDialogId::ArjDate, "92 231", false}));

// Both attempts happen in one run of the dialog, so the second OK works on the controls the
// refusal left behind.
TEST(DateFilterDialog, StaysUsableAfterARefusal) {
    TScriptedUser user;
    TTestGroup group(TDialogId::ZipDate, "010", DialogRow(TDialogId::ZipDate).TextFields(false));
    // Declared outside the callback because the answer is known only while the dialog is open but
    // is checked after the run.
    bool firstOkRefused = false;
    const TDialogRun run = RunDialog(user, group.Group, [&](QDialog& dialog) {
        // No button is clicked first: the filter is checked even when the flags are still those
        // the group started with.
        Type(dialog, 1003, "133199");
        Click(dialog, 1);
        firstOkRefused = dialog.isVisible();
        Type(dialog, 1003, "123199");
        Click(dialog, 1);
    });
    EXPECT_TRUE(firstOkRefused);
    EXPECT_TRUE(run.Accepted);
    EXPECT_EQ(group.Texts(), std::vector<std::string>{"123199"});
    // The one message belongs to the first OK; the second must add none.
    EXPECT_EQ(user.Messages.size(), 1u);
}

// Both sizes are the text as typed, since the rows include entries that are no numbers.
struct TUueCase {
    std::string SectionSize;
    std::string HeaderSize;
    std::string Message; // empty: accepted
};

void PrintTo(const TUueCase& c, std::ostream* out) {
    *out << "\"" << c.SectionSize << "\" \"" << c.HeaderSize << "\"";
}

class UueSizes : public testing::TestWithParam<TUueCase> {};

// Starts from known flags and sizes and changes both kinds of control before OK, so that a refusal
// which stored only part of the edits would show.
TEST_P(UueSizes, OkTakesOnlyNumbers) {
    const TUueCase& c = GetParam();
    TScriptedUser user;
    TTestGroup group(TDialogId::UueOptions, "01001", {{"950", 6}, {"0", 6}});
    const TDialogRun run = RunDialog(user, group.Group, [&](QDialog& dialog) {
        // Moves the choice from the second flag to the first: "01001" becomes "10001" if OK is
        // accepted and must stay "01001" if not.
        Click(dialog, 102);
        Type(dialog, 108, QString::fromStdString(c.SectionSize));
        Type(dialog, 109, QString::fromStdString(c.HeaderSize));
        Click(dialog, 1);
    });
    const bool accepted = c.Message.empty();
    EXPECT_EQ(run.Accepted, accepted);
    EXPECT_EQ(run.StayedOpen, !accepted);
    // Unlike the date dialogs, this one refuses without a beep, so the count is zero in both
    // branches.
    EXPECT_EQ(user.Beeps, 0);
    if (accepted) {
        EXPECT_TRUE(user.Messages.empty());
        EXPECT_EQ(group.Flags(), "10001");
        // The sizes are stored as typed: an empty header size stays empty and does not turn into
        // "0".
        EXPECT_EQ(group.Texts(), (std::vector<std::string>{c.SectionSize, c.HeaderSize}));
    } else {
        const std::vector<TShownMessage> refusal = {
            {c.Message, "UUEncoding Options Error", TIcon::Exclamation, TButtons::Ok}};
        EXPECT_EQ(user.Messages, refusal);
        EXPECT_EQ(group.Flags(), "01001");
        EXPECT_EQ(group.Texts(), (std::vector<std::string>{"950", "0"}));
    }
}

// The section size is mandatory but the header size may be empty, as the first row shows. Only
// digits count as a number: "95O" ends in a letter, "-950" has a sign, "9 50" has a blank inside,
// and a single blank is not taken for an empty field. The section size is checked first, so the
// row with two bad entries gets the message about the first one. The messages are matched
// character for character.
INSTANTIATE_TEST_SUITE_P(
    Sizes, UueSizes,
    testing::Values(TUueCase{"1000", "", ""}, TUueCase{"950", "0", ""}, TUueCase{"0", "999999", ""},
                    TUueCase{"", "0", "Lines Per Section Is a Mandatory entry"},
                    // Only the first fault is told.
                    TUueCase{"", "1X", "Lines Per Section Is a Mandatory entry"},
                    TUueCase{"95O", "0", "Lines Per Section must be a number"},
                    TUueCase{"-950", "0", "Lines Per Section must be a number"},
                    TUueCase{"9 50", "0", "Lines Per Section must be a number"},
                    TUueCase{"950", "1X", "FIrst Section Padding must be a number"},
                    TUueCase{"950", " ", "FIrst Section Padding must be a number"}));

} // namespace
} // namespace kestra::test
