// The "&PKZip Options" popup: which command opens which dialog on which
// fields, and which inverts which toggle.

#include "../savedsettings.h"
#include "shell/commandfile.h"

#include "pkziptest.h"

#include <functional>
#include <span>

namespace kestra {
namespace {

using test::PkZipTest;
using test::ReadFile;
using test::TDialogAnswer;
using test::TDialogValue;

// The loop takes each flag by reference, so &flag is the address of the object's own element. A
// loop variable by value would hand out the address of a copy that is gone after the round.
std::vector<TTransferItem> FlagItems(std::span<bool> flags) {
    std::vector<TTransferItem> items;
    for (bool& flag : flags) {
        items.emplace_back(&flag);
    }
    return items;
}

// Items is a function because the cases are built before any driver object exists. The test body
// calls it with its own object and gets the items that belong to that object's fields.
struct TDialogCase {
    // GoogleTest appends this to the test's name, so it must be unique among the cases and hold
    // only letters and digits.
    const char* Label;
    int CommandId;
    TDialogId Dialog;
    // The fields the dialog edits, in its transfer order.
    std::function<std::vector<TTransferItem>(TPkZipObject&)> Items;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TDialogCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TDialogCase& c, std::ostream* out) {
    *out << c.Label;
}

class DialogCommandTest : public PkZipTest, public ::testing::WithParamInterface<TDialogCase> {};

TEST_P(DialogCommandTest, OpensItsDialogOnItsFields) {
    TPkZipObject object(Host);

    object.OptionsDialog(GetParam().CommandId);

    // Has to stop the test on failure, since the next lines read element 0.
    ASSERT_EQ(User.Dialogs.size(), 1u);
    EXPECT_EQ(User.Dialogs[0].Dialog, GetParam().Dialog);
    EXPECT_EQ(User.Dialogs[0].Items, GetParam().Items(object));
    EXPECT_TRUE(User.CheckMarks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogCommandTest,
    ::testing::Values(
        TDialogCase{"compressionAlgorithm", 302, TDialogId::ZipCompression,
                    [](TPkZipObject& o) { return FlagItems(o.CompAlg); }},
        TDialogCase{"dateFilter", 303, TDialogId::ZipDate,
                    [](TPkZipObject& o) {
                        // The three date flags come first and the filter text is the fourth item,
                        // the same order in which the scripted answer for 303 gives its values
                        // further down.
                        auto items = FlagItems(o.Date);
                        items.emplace_back(&o.DateFilter);
                        return items;
                    }},
        TDialogCase{"recursion", 305, TDialogId::Recursion,
                    [](TPkZipObject& o) { return FlagItems(o.Recurse); }},
        TDialogCase{"volumeLabel", 306, TDialogId::Volume,
                    [](TPkZipObject& o) { return std::vector<TTransferItem>{&o.Volume}; }},
        TDialogCase{"compressionType", 308, TDialogId::CompType,
                    [](TPkZipObject& o) { return FlagItems(o.CompType); }},
        TDialogCase{"workDirectory", 309, TDialogId::WorkDir,
                    [](TPkZipObject& o) { return std::vector<TTransferItem>{&o.WorkDir}; }},
        TDialogCase{"extractTo", 401, TDialogId::Extract,
                    [](TPkZipObject& o) { return FlagItems(o.extract); }},
        TDialogCase{"uncompressType", 403, TDialogId::UncompType,
                    [](TPkZipObject& o) { return FlagItems(o.UncompType); }},
        TDialogCase{"view", 500, TDialogId::ZipView,
                    [](TPkZipObject& o) { return FlagItems(o.View); }}),
    [](const auto& info) { return std::string(info.param.Label); });

// GoogleTest builds a new fixture for each test, so Object starts from its defaults every time but
// keeps its state across the calls within one test.
class OptionsDialogTest : public PkZipTest {
protected:
    using TCall = std::function<TCommandPart(TPkZipObject&, const TCommandScript&)>;

    // The command file's text of a script of call's part alone.
    std::string LineAfter(const TCall& call) {
        TCommandScript script;
        // The call runs before Add, so it sees a script that is still empty. The text is therefore
        // one line that no earlier part has influenced.
        script.Add(call(Object, script));
        return script.Text();
    }

    TPkZipObject Object{Host};
};

// What the user sets in a dialog is what the next line is built from.
TEST_F(OptionsDialogTest, OkChangesTheFollowingLines) {
    const std::string list = IncludeListName(1);
    const TCall compress = [&](TPkZipObject& o, const TCommandScript& s) {
        return o.CompressCommand(s, "/d/A.ZIP", {list}, false);
    };
    const TCall uncompress = [](TPkZipObject& o, const TCommandScript& s) {
        return o.UncompressCommand(s, "/d/A.ZIP", std::nullopt);
    };

    // The answers stand in the order of the ids in the loop below, the first for 308 and the last
    // for 500, so neither list can be reordered alone. Each answer's values follow its dialog's
    // transfer order.
    User.DialogAnswers = {
        {true, {false, false, true}},                                   // Update Files
        {true, {true, false, false, std::string("010192")}},            // Same Date, a filter
        {true, {false, true}},                                          // paths, no recursion
        {true, {std::string("A")}},                                     // volume label
        {true, {std::string("/w d")}},                                  // work directory
        {true, {false, false, true, false, true}},                      // Printer on LPT2
        {true, {false, true, false}},                                   // Only Newer Files
        {true, {true, false, false, false, false, false, false, true}}, // comments, by size
    };
    for (const int id : {308, 303, 305, 306, 309, 401, 403, 500}) {
        Object.OptionsDialog(id);
    }

    // Each switch traces back to an answer: the third flag of 308 gives -u, the text of 303 gives
    // -t010192, the label of 306 gives -$A and the folder of 309 gives -b/w d. The last two are
    // quoted because of the dollar sign and the space.
    EXPECT_EQ(LineAfter(compress),
              "pkzip -u -k -t010192 -P '-$A' '-b/w d'  /d/A.ZIP @" + list + "\n");
    EXPECT_EQ(LineAfter(uncompress), "pkunzip -p2 -n -d  /d/A.ZIP\n");
    EXPECT_EQ(LineAfter([](TPkZipObject& o, const TCommandScript& s) {
                  return o.ListCommand(s, "A.ZIP");
              }),
              "pkzip -vcs A.ZIP\n");

    User.DialogAnswers = {{true, {false, true, false}}}; // Implode Only
    Object.OptionsDialog(302);
    // Twelve characters are just enough to show that -ei goes in front of -u, which still holds
    // from the earlier answer to 308.
    EXPECT_EQ(LineAfter(compress).substr(0, 12), "pkzip -ei -u");
}

TEST_F(OptionsDialogTest, CancelLeavesEveryFieldAsItWas) {
    test::SaveSettingsTo(Object, Folder.File("before.ini"));
    for (const int id : {302, 303, 305, 306, 308, 309, 401, 403, 500}) {
        User.DialogAnswers.push_back({false, {}});
        Object.OptionsDialog(id);
    }
    test::SaveSettingsTo(Object, Folder.File("after.ini"));

    // Shows that all nine ids did open a dialog; otherwise the equal files below would prove
    // nothing about Cancel.
    EXPECT_EQ(User.Dialogs.size(), 9u);
    EXPECT_EQ(ReadFile(Folder.File("after.ini")), ReadFile(Folder.File("before.ini")));
}

// Flag returns a reference into the object, so one entry can read the value both before and after
// the command. The lambdas in the table need their explicit bool& return type, as a deduced one
// would be a plain bool and not convert to this pointer.
struct TToggleCase {
    int CommandId;
    bool& (*Flag)(TPkZipObject&);
};

// The check marks are set for all eight toggles, always in this order.
constexpr int CheckOrder[] = {312, 313, 314, 404, 405, 406, 304, 402};

TEST_F(OptionsDialogTest, ToggleInvertsItsFlagAndMarksEveryToggle) {
    const TToggleCase toggles[] = {
        {312, [](TPkZipObject& o) -> bool& { return o.CommentArchiveFile; }},
        {313, [](TPkZipObject& o) -> bool& { return o.CommentAddedFiles; }},
        {314, [](TPkZipObject& o) -> bool& { return o.MoveFiles; }},
        {404, [](TPkZipObject& o) -> bool& { return o.CreateSubdirectories; }},
        {405, [](TPkZipObject& o) -> bool& { return o.ExtractVolumeLabel; }},
        {406, [](TPkZipObject& o) -> bool& { return o.OverwriteExisting; }},
        {304, [](TPkZipObject& o) -> bool& { return o.CompPassword; }},
        {402, [](TPkZipObject& o) -> bool& { return o.UncompPassword; }}};

    for (const TToggleCase& toggle : toggles) {
        const bool before = toggle.Flag(Object);
        // Drops the marks of the previous round, so that the count of eight below belongs to this
        // command alone.
        User.CheckMarks.clear();

        Object.OptionsDialog(toggle.CommandId);

        EXPECT_EQ(toggle.Flag(Object), !before) << toggle.CommandId;
        ASSERT_EQ(User.CheckMarks.size(), 8u) << toggle.CommandId;
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(User.CheckMarks[i].first, CheckOrder[i]);
            // The result is dereferenced unchecked, so every id in CheckOrder must also have an
            // entry in toggles.
            const TToggleCase& marked =
                *std::find_if(std::begin(toggles), std::end(toggles),
                              [&](const TToggleCase& t) { return t.CommandId == CheckOrder[i]; });
            // Compares all eight marks with the live flags, not just the inverted one. After 312,
            // for example, 312 is marked true and 404 still shows its default, true.
            EXPECT_EQ(User.CheckMarks[i].second, marked.Flag(Object)) << CheckOrder[i];
        }
    }
    // Every toggle went once from its default to the other state.
    Object.UpdateMenuChecks();
    // The last round left its eight marks in the list and UpdateMenuChecks appends eight more, so
    // only the tail is taken.
    const std::vector<std::pair<int, bool>> tail(User.CheckMarks.end() - 8, User.CheckMarks.end());
    // 404 is the one flag that starts out on, so it alone ends up false after a single toggle.
    const std::vector<std::pair<int, bool>> expected = {{312, true},  {313, true}, {314, true},
                                                        {404, false}, {405, true}, {406, true},
                                                        {304, true},  {402, true}};
    EXPECT_EQ(tail, expected);
    EXPECT_TRUE(User.Dialogs.empty());
}

TEST_F(OptionsDialogTest, ToggleTwiceIsAsBefore) {
    Object.OptionsDialog(404);
    Object.OptionsDialog(404);

    EXPECT_TRUE(Object.CreateSubdirectories);
    ASSERT_EQ(User.CheckMarks.size(), 16u);
    // Each command records eight marks, so the second round starts at index 8, and 404 is fourth
    // in CheckOrder: 8 + 3 = 11. Index 3 would hold the first round's mark, false.
    EXPECT_EQ(User.CheckMarks[11], std::make_pair(404, true));
}

// Ids of other archivers' popups, and those that reach no driver.
TEST_F(OptionsDialogTest, OtherCommandsDoNothing) {
    test::SaveSettingsTo(Object, Folder.File("before.ini"));
    // Several of these lie right beside handled ids, such as 301 before 302, 307 between 306 and
    // 308, and 315 after 314, so a check by range instead of by exact id would show up here.
    for (const int id : {0, 1, 301, 307, 310, 311, 315, 317, 408, 409, 501, 502, 601, 721}) {
        Object.OptionsDialog(id);
    }
    test::SaveSettingsTo(Object, Folder.File("after.ini"));

    EXPECT_TRUE(User.Dialogs.empty());
    EXPECT_TRUE(User.CheckMarks.empty());
    EXPECT_TRUE(User.InputRequests.empty());
    EXPECT_TRUE(User.Messages.empty());
    EXPECT_EQ(ReadFile(Folder.File("after.ini")), ReadFile(Folder.File("before.ini")));
}

} // namespace
} // namespace kestra
