/*
 * Checks five archiver drivers against a hand-written table of their option commands. A case
 * builds its driver on the bench's host, passes command ids to OptionsDialog and compares what the
 * bench's user recorded: dialogs with the fields they edit, or check marks in order. Toggles are
 * also saved to a settings file, where their characters in "CheckItems" are read back. The records
 * live in the bench, so a test clears them before a step whose effect must be seen alone.
 */
#include "../savedsettings.h"
#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/uueobject.h"
#include "drivers/zooobject.h"
#include "platform/profile.h"

#include "archivertest.h"

#include <algorithm>
#include <set>

namespace kestra {
namespace {

using TMake = std::function<std::unique_ptr<TCompressionObject>(TDriverHost&)>;
using TItems = std::vector<TTransferItem>;

// Matches TMake, so a table entry can name the driver type alone. Each call builds a new object
// with its own flags.
template <class TObject> std::unique_ptr<TCompressionObject> Make(TDriverHost& host) {
    return std::make_unique<TObject>(host);
}

// Builds one item from the address of each flag, in array order. The array is taken by reference
// because the items must refer to the driver's own fields; pointers into a copy would dangle after
// the return.
template <std::size_t N> TItems Run(std::array<bool, N>& flags) {
    TItems items;
    for (bool& flag : flags) {
        items.emplace_back(&flag);
    }
    return items;
}

// Every command id of the archiver options popups.
const std::set<int> MenuCommands = {302, 303, 304, 305, 306, 307, 308, 309, 310,
                                    311, 312, 313, 314, 315, 317, 401, 402, 403,
                                    404, 405, 406, 408, 409, 500, 502, 601};

// --- Dialogs ------------------------------------------------------------------

// A command that runs a dialog, with the dialog's name and the fields it
// edits in its transfer order.
struct TDialogCommand {
    int CommandId;
    TDialogId Dialog;
    // Called with the same object that ran the command, since the items hold addresses inside that
    // object.
    std::function<TItems(TCompressionObject&)> Items;
};

// A driver's dialogs and toggles. The toggles are in the order of their
// check marks, each with its flag's default and its place in "CheckItems"
// (-1: not stored).
struct TToggleCommand {
    int CommandId;
    // The state in a newly built driver whose settings file holds nothing for it.
    bool Default;
    int CheckItem;
};

// One driver with its expected behaviour. Toggles must stay in check mark order because Marks
// walks them as they stand; the place in "CheckItems" is a separate number and may follow another
// order.
struct TOptionsCase {
    const char* Label;
    TMake Make;
    // The settings section from which the toggle test reads "CheckItems" back.
    std::string Section;
    std::vector<TDialogCommand> Dialogs;
    std::vector<TToggleCommand> Toggles;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TOptionsCase. Failure messages then show the label instead of raw bytes.
void PrintTo(const TOptionsCase& c, std::ostream* out) {
    *out << c.Label;
}

// Lets a table entry work on the concrete driver while the table stores one common function type.
// The downcast is unchecked, so TObject must be the type that the same case's Make builds.
template <class TObject>
std::function<TItems(TCompressionObject&)> ItemsOf(std::function<TItems(TObject&)> items) {
    // The function is captured by copy, because the returned wrapper outlives this call's
    // parameter.
    return [items](TCompressionObject& object) { return items(static_cast<TObject&>(object)); };
}

// In Arj, 405 is the third check mark but is stored at index 3, while 406 is the fourth and is
// stored at index 2. When a driver gains a toggle, both its row position and its index need
// setting.
const std::vector<TOptionsCase>& Cases() {
    static const std::vector<TOptionsCase> cases = {
        {"Arj",
         Make<TArjObject>,
         "ARJ",
         {{302, TDialogId::ArjCompression,
           ItemsOf<TArjObject>([](TArjObject& o) { return Run(o.CompAlg); })},
          {303, TDialogId::ArjDate, ItemsOf<TArjObject>([](TArjObject& o) {
               // A flag and a text field share this dialog, so the list is written out by hand,
               // flag first.
               return TItems{&o.Date, &o.DateFilter};
           })},
          {305, TDialogId::Recursion,
           ItemsOf<TArjObject>([](TArjObject& o) { return Run(o.Recurse); })},
          {306, TDialogId::Volume,
           ItemsOf<TArjObject>([](TArjObject& o) { return TItems{&o.Volume}; })},
          {308, TDialogId::CompType,
           ItemsOf<TArjObject>([](TArjObject& o) { return Run(o.CompType); })},
          {309, TDialogId::WorkDir,
           ItemsOf<TArjObject>([](TArjObject& o) { return TItems{&o.WorkDir}; })},
          {401, TDialogId::Extract,
           ItemsOf<TArjObject>([](TArjObject& o) { return Run(o.extract); })},
          {403, TDialogId::UncompType,
           ItemsOf<TArjObject>([](TArjObject& o) { return Run(o.UncompType); })}},
         {{314, false, 0},
          {404, true, 1},
          {405, false, 3},
          {406, false, 2},
          {304, false, 4},
          {402, false, 5}}},
        {"LhArc",
         Make<TLhArcObject>,
         "LHARC",
         {{305, TDialogId::Recursion,
           ItemsOf<TLhArcObject>([](TLhArcObject& o) { return Run(o.Recurse); })},
          {308, TDialogId::CompType,
           ItemsOf<TLhArcObject>([](TLhArcObject& o) { return Run(o.CompType); })},
          {309, TDialogId::WorkDir,
           ItemsOf<TLhArcObject>([](TLhArcObject& o) { return TItems{&o.WorkDir}; })},
          {401, TDialogId::Extract,
           ItemsOf<TLhArcObject>([](TLhArcObject& o) { return Run(o.extract); })}},
         {{314, false, 0},
          {404, true, 3},
          {406, false, 4},
          {303, false, 1},
          {315, false, 2},
          {408, false, 5}}},
        {"Zoo",
         Make<TZooObject>,
         "ZOO",
         {{308, TDialogId::CompType,
           ItemsOf<TZooObject>([](TZooObject& o) { return Run(o.CompType); })},
          {401, TDialogId::Extract,
           ItemsOf<TZooObject>([](TZooObject& o) { return Run(o.extract); })}},
         {{314, false, 0},
          {404, true, 2},
          {406, false, 3},
          {315, false, 1},
          {408, false, 4},
          {502, false, 5}}},
        {"Pak",
         Make<TPakObject>,
         "PAK",
         {{308, TDialogId::CompType,
           ItemsOf<TPakObject>([](TPakObject& o) { return Run(o.CompType); })},
          {309, TDialogId::WorkDir,
           ItemsOf<TPakObject>([](TPakObject& o) { return TItems{&o.WorkDir}; })},
          {317, TDialogId::PakOverwrite,
           ItemsOf<TPakObject>([](TPakObject& o) { return Run(o.CompOverwrite); })},
          {401, TDialogId::Extract,
           ItemsOf<TPakObject>([](TPakObject& o) { return Run(o.extract); })},
          {406, TDialogId::PakOverwrite,
           ItemsOf<TPakObject>([](TPakObject& o) { return Run(o.UncompOverwrite); })}},
         {{314, false, 3},
          {409, false, 5},
          {303, false, 0},
          {313, false, 2},
          {305, false, -1},
          {404, false, 4},
          {312, false, 1},
          {502, false, 6},
          {304, false, 7},
          {402, false, 8}}},
        {"Uue",
         Make<TUueObject>,
         "UUE",
         {{601, TDialogId::UueOptions, ItemsOf<TUueObject>([](TUueObject& o) {
               // One dialog edits four fields here. The three encoding flags, two checksum flags
               // and two texts make seven items, and their order is part of what the test
               // compares.
               TItems items = Run(o.EncodingType);
               for (const TTransferItem& item : Run(o.Checksumming)) {
                   items.push_back(item);
               }
               items.emplace_back(&o.SectionSize);
               items.emplace_back(&o.HeaderSize);
               return items;
           })}},
         {}},
    };
    return cases;
}

class OptionsTest : public ::testing::TestWithParam<TOptionsCase> {
protected:
    // The check marks of all toggles, in order, with the one of flipped (if
    // any) inverted.
    std::vector<std::pair<int, bool>> Marks(int flipped) const {
        std::vector<std::pair<int, bool>> marks;
        for (const TToggleCommand& toggle : GetParam().Toggles) {
            // The inequality works as an exclusive or. For Arj's 404, which defaults to true,
            // Marks(404) gives true != true, so false; each other toggle keeps its default.
            marks.emplace_back(toggle.CommandId, toggle.Default != (toggle.CommandId == flipped));
        }
        return marks;
    }

    // Builds the "CheckItems" text of an untouched driver from the table. Arj gives "010000", as
    // only 404 defaults to true and its index is 1.
    std::string DefaultCheckItems() const {
        std::string items;
        for (const TToggleCommand& toggle : GetParam().Toggles) {
            // An index of -1 marks a toggle that is not stored, such as Pak's 305, and must not
            // reach the cast to an unsigned type.
            if (toggle.CheckItem >= 0) {
                const auto at = static_cast<std::size_t>(toggle.CheckItem);
                // Indexes may come in any order, so the text only grows and gaps are filled with
                // '0'. Pak starts with index 3, giving "0000"; the later index 0 must not shorten
                // it.
                items.resize(std::max(items.size(), at + 1), '0');
                items[at] = toggle.Default ? '1' : '0';
            }
        }
        return items;
    }

    // GoogleTest builds a new fixture for each test, so records and settings do not pass from one
    // test to the next.
    test::TBench<TCompressionObject> Bench;
};

TEST_P(OptionsTest, EachDialogCommandRunsItsDialogOnItsGroup) {
    const auto object = GetParam().Make(Bench.Host);
    for (const TDialogCommand& command : GetParam().Dialogs) {
        SCOPED_TRACE(command.CommandId);
        Bench.User.Dialogs.clear();
        object->OptionsDialog(command.CommandId);
        // Must be an assertion that stops the test, as the next lines index the first record.
        ASSERT_EQ(Bench.User.Dialogs.size(), 1u);
        EXPECT_EQ(Bench.User.Dialogs[0].Dialog, command.Dialog);
        // Comparing with items built from the same object shows that the dialog was given this
        // driver's fields, in transfer order.
        EXPECT_EQ(Bench.User.Dialogs[0].Items, command.Items(*object));
    }
    // The marks are not cleared in the loop, so this one check covers all the dialog commands.
    EXPECT_TRUE(Bench.User.CheckMarks.empty());
}

// A toggle inverts its flag and sets every check mark in the driver's order;
// twice leaves it as it was. Its character in "CheckItems" follows.
TEST_P(OptionsTest, EachToggleInvertsItsFlagAndSetsTheCheckMarks) {
    for (const TToggleCommand& toggle : GetParam().Toggles) {
        SCOPED_TRACE(toggle.CommandId);
        // A new driver for each toggle keeps the other flags at their defaults, which Marks and
        // DefaultCheckItems assume.
        const auto object = GetParam().Make(Bench.Host);
        Bench.User.CheckMarks.clear();

        object->OptionsDialog(toggle.CommandId);
        EXPECT_EQ(Bench.User.CheckMarks, Marks(toggle.CommandId));
        EXPECT_TRUE(Bench.User.Dialogs.empty());

        // Naming the file after the command id keeps the saves of different toggles apart.
        const std::string saved = Bench.Folder.File(std::to_string(toggle.CommandId) + ".ini");
        test::SaveSettingsTo(*object, saved);
        std::string expected = DefaultCheckItems();
        // For a toggle that is not stored, the expected text stays at the defaults, which checks
        // that flipping it leaves "CheckItems" alone.
        if (toggle.CheckItem >= 0) {
            char& item = expected[static_cast<std::size_t>(toggle.CheckItem)];
            item = item == '1' ? '0' : '1';
        }
        // The limit of 16 leaves room for the longest value in the table, Pak's nine characters.
        EXPECT_EQ(GetPrivateProfileString(GetParam().Section, "CheckItems", "", 16, saved),
                  expected);

        Bench.User.CheckMarks.clear();
        object->OptionsDialog(toggle.CommandId);
        // No toggle has the id 0, so Marks(0) inverts nothing and gives the defaults.
        EXPECT_EQ(Bench.User.CheckMarks, Marks(0));
    }
}

TEST_P(OptionsTest, UpdateMenuChecksSetsTheMarksInOrder) {
    GetParam().Make(Bench.Host)->UpdateMenuChecks();
    // Uue has no toggles, so for it this expects no marks.
    EXPECT_EQ(Bench.User.CheckMarks, Marks(0));
}

// Sends the ids that belong to other drivers' menus. Zoo, for example, has no 305 or 309, so both
// must leave no trace there.
TEST_P(OptionsTest, OtherCommandsAreIgnored) {
    std::set<int> handled;
    for (const TDialogCommand& command : GetParam().Dialogs) {
        handled.insert(command.CommandId);
    }
    for (const TToggleCommand& toggle : GetParam().Toggles) {
        handled.insert(toggle.CommandId);
    }
    const auto object = GetParam().Make(Bench.Host);
    for (int commandId : MenuCommands) {
        if (!handled.contains(commandId)) {
            object->OptionsDialog(commandId);
        }
    }
    // Zero is in neither the case's tables nor MenuCommands, so it is sent separately.
    object->OptionsDialog(0);
    EXPECT_TRUE(Bench.User.Dialogs.empty());
    EXPECT_TRUE(Bench.User.CheckMarks.empty());
}

// The label becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Drivers, OptionsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Label); });

} // namespace
} // namespace kestra
