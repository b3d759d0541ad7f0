// What the rules see of a pane, and where a pane's lines go when dropped or
// copied, worked out without a window.

#include "browser/commandstate.h"
#include "operations/commandids.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestra {
namespace {

using enum TArchiverId;

// Looks for the id in TypeCommands, the part of the state that depends on the caret line's type;
// with an empty list no id is offered.
bool Offers(const TCommandState& state, int commandId) {
    return std::ranges::find(state.TypeCommands, commandId) != state.TypeCommands.end();
}

TEST(StateOf, ReadsTheSelectionTheArchiveAndTheCaretLinesType) {
    const struct {
        const char* Case;
        TPaneFacts Pane;
        // Goes in as StateOf's last argument. Where the caret line decides, it is the opposite of
        // the expected ArchiveLine, so a value merely carried over fails: "one zip" goes from
        // false to true, "one text file" from true to false.
        bool ArchiveLineBefore;
        // The archive flag and the offered commands are separate: "two lines" keeps ArchiveLine
        // true yet offers neither Test nor Fix, and B.ARJ, matched despite its capitals, offers
        // Test but not Fix.
        bool HasSelection, OneLine, InArchive, ArchiveLine, OffersTest, OffersFix;
    } cases[] = {
        {"nothing selected", {0, None, "a.zip"}, false, false, false, false, false, false, false},
        // The archive line follows the caret line once one line is selected.
        {"one zip", {1, None, "a.zip"}, false, true, true, false, true, true, true},
        {"one arj", {1, None, "B.ARJ"}, false, true, true, false, true, true, false},
        {"one text file", {1, None, "a.txt"}, true, true, true, false, false, false, false},
        {"no caret", {1, None, std::nullopt}, true, true, true, false, false, false, false},
        // Any other selection keeps what the archive line was.
        {"two lines", {2, None, "a.txt"}, true, true, false, false, true, false, false},
        {"inside an archive", {1, Zip, "a.zip"}, false, true, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const TCommandState state = StateOf(c.Pane, true, c.ArchiveLineBefore);
        EXPECT_TRUE(state.SessionRunning);
        EXPECT_EQ(state.HasSelection, c.HasSelection);
        EXPECT_EQ(state.OneLine, c.OneLine);
        EXPECT_EQ(state.InArchive, c.InArchive);
        EXPECT_EQ(state.ArchiveLine, c.ArchiveLine);
        EXPECT_EQ(Offers(state, CM_TEST), c.OffersTest);
        EXPECT_EQ(Offers(state, CM_FIX), c.OffersFix);
        // Every single file offers the commands of any file.
        EXPECT_EQ(Offers(state, CM_RENAME), c.OneLine && !c.InArchive);
    }
}

// The target is decisive: Arj onto Zip packs just as a folder does, and the source counts only
// when the target is None.
TEST(DropCommandFor, PacksIntoAnArchiveElseExtractsElseCopies) {
    const struct {
        TArchiverId Source, Target;
        int Command;
    } cases[] = {
        {None, None, CM_COPY},
        {None, Zip, CM_DROP_COMPRESS},
        {Arj, Zip, CM_DROP_COMPRESS},
        {Lzh, None, CM_DROP_UNCOMPRESS},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DropCommandFor(c.Source, c.Target), c.Command)
            << static_cast<int>(c.Source) << " onto " << static_cast<int>(c.Target);
    }
}

// Only CM_COPY with an archive as source is rerouted. From a folder to a Zip it stays CM_COPY,
// although DropCommandFor gives CM_DROP_COMPRESS for the same pair; Move and Delete pass through
// unchanged.
TEST(RoutedCommand, CopyOutOfAnArchiveRunsAsTheDropOnTheOtherPane) {
    EXPECT_EQ(RoutedCommand(CM_COPY, None, None), CM_COPY);
    EXPECT_EQ(RoutedCommand(CM_COPY, None, Zip), CM_COPY);
    EXPECT_EQ(RoutedCommand(CM_COPY, Zoo, None), CM_DROP_UNCOMPRESS);
    EXPECT_EQ(RoutedCommand(CM_COPY, Zoo, Pak), CM_DROP_COMPRESS);
    EXPECT_EQ(RoutedCommand(CM_MOVE, Zoo, None), CM_MOVE);
    EXPECT_EQ(RoutedCommand(CM_DELETE, Zip, Zip), CM_DELETE);
}

} // namespace
} // namespace kestra
