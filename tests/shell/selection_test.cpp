/*
 * Checks that GetSelection copies the marked lines of a list in their order, leaves out the line
 * that leads out of the list, and that FreeSelection empties the result. An in-memory
 * TSelectableList stands in for a pane, so each test sets lines and marks directly.
 */
#include "shell/selection.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

// A file list as the panes hold one: lines and their selection marks.
class TListFixture : public TSelectableList {
public:
    // Adds to both vectors together, since Line and IsSelected use the same index; their at()
    // throws on an index outside the list instead of reading past its end.
    void Add(TListLine line, bool selected) {
        Lines.push_back(std::move(line));
        Selected.push_back(selected);
    }
    int Count() const override { return static_cast<int>(Lines.size()); }
    TListLine Line(int index) const override { return Lines.at(index); }
    bool IsSelected(int index) const override { return Selected.at(index); }

    std::vector<TListLine> Lines;
    std::vector<bool> Selected;
};

TEST(SelectionTest, TakesSelectedLinesTopToBottomAsExactCopies) {
    TListFixture list;
    const std::string longName(300, 'n'); // longer than any DOS buffer
    list.Add({"\\sub dir", "sub dir", 0, true}, true);
    list.Add({"skipped.txt     12", "skipped.txt", 12, false}, false);
    list.Add({"a b.txt     7", "a b.txt", 7, false}, true);
    // The size is above 4,294,967,295, so passing through 32 bits would cut it to 705,032,704.
    list.Add({longName, longName, 5'000'000'000ULL, false}, true);

    const TSelection selection = GetSelection(list);

    // An assertion that ends the test here, because the lines below index up to 2.
    ASSERT_EQ(selection.size(), 3u);
    EXPECT_EQ(selection[0].Name, "sub dir");
    EXPECT_TRUE(selection[0].IsDirectory);
    EXPECT_EQ(selection[1].Name, "a b.txt");
    EXPECT_EQ(selection[1].Text, "a b.txt     7");
    EXPECT_EQ(selection[1].Size, 7u);
    EXPECT_EQ(selection[2].Name, longName);
    EXPECT_EQ(selection[2].Size, 5'000'000'000ULL);
}

TEST(SelectionTest, DoesNotFollowLaterChangesOfTheList) {
    TListFixture list;
    list.Add({"a.txt", "a.txt", 1, false}, true);
    const TSelection selection = GetSelection(list);

    // Changes the name and the mark after the copy was taken; a selection that pointed back into
    // the list would show "renamed.txt".
    list.Lines[0].Name = "renamed.txt";
    list.Selected[0] = false;

    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].Name, "a.txt");
}

// A selection handed to an operation never holds the parent line or an
// archive's close line, whatever the list marks.
TEST(SelectionTest, NeverHoldsTheLineThatLeavesTheList) {
    for (const char* text : {"\\..           <DIR> 01/02/24", "\\.. (CLOSE ZIP FILE)"}) {
        SCOPED_TRACE(text);
        TListFixture list;
        // Marked on purpose, so the mark alone would let it in; a.txt after it shows that only
        // this line is dropped.
        list.Add({text, "..", 0, true}, true);
        list.Add({"a.txt", "a.txt", 1, false}, true);
        const TSelection selection = GetSelection(list);
        ASSERT_EQ(selection.size(), 1u);
        EXPECT_EQ(selection[0].Name, "a.txt");
    }
}

TEST(SelectionTest, NothingSelectedGivesAnEmptySelection) {
    TListFixture list;
    list.Add({"a.txt", "a.txt", 1, false}, false);
    EXPECT_TRUE(GetSelection(list).empty());
    EXPECT_TRUE(GetSelection(TListFixture{}).empty());
}

TEST(SelectionTest, FreeSelectionEmptiesIt) {
    TListFixture list;
    list.Add({"a.txt", "a.txt", 1, false}, true);
    TSelection selection = GetSelection(list);
    FreeSelection(selection);
    EXPECT_TRUE(selection.empty());
}

} // namespace
} // namespace kestra
