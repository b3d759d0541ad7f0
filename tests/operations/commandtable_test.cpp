// The rules of the command table: what can be chosen while a session runs,
// with and without a selection, and what is not built yet.

#include "operations/commandids.h"
#include "operations/commandtable.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace kestra {
namespace {

TEST(CommandTable, EveryIdOnceAndEveryIconThere) {
    std::set<int> ids;
    for (const TCommandEntry& entry : CommandTable()) {
        EXPECT_TRUE(ids.insert(entry.Id).second) << entry.Id;
    }
    for (const int id : {1, 6, 51, 52, 53, 54, 60, 61, 726, 801, 108}) {
        EXPECT_NE(FindCommand(id), nullptr) << id;
    }
    EXPECT_EQ(FindCommand(302), nullptr); // an archiver's option
}

// Every command of one operation reads the same panes again, and only a
// run cancelled before it changed anything reads none.
TEST(CommandTable, OneRefreshRuleForEveryOperation) {
    for (const TCommandEntry& entry : CommandTable()) {
        if (entry.Operation == nullptr) {
            continue;
        }
        SCOPED_TRACE(entry.Id);
        EXPECT_EQ(PanesToRead(entry.Operation, TOperationResult::Done()), entry.Refreshes);
        EXPECT_EQ(PanesToRead(entry.Operation, TOperationResult::Failed("stopped")),
                  entry.Refreshes);
        EXPECT_EQ(PanesToRead(entry.Operation, TOperationResult::Cancelled()), RefreshNone);
    }
    const struct {
        int Id;
        unsigned Refreshes;
    } cases[] = {
        {CM_COPY, RefreshTarget},      {CM_MOVE, RefreshSource | RefreshTarget},
        {CM_DUPLICATE, RefreshSource}, {CM_DROP_COMPRESS, RefreshSource | RefreshTarget},
        {CM_TEST, RefreshNone},        {CM_SCAN, RefreshNone},
        {CM_CONVERT, RefreshSource},   {CM_ARCHIVE_VIEW, RefreshNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindCommand(c.Id)->Refreshes, c.Refreshes) << c.Id;
    }
}

TEST(CommandTable, RulesDecideWhatCanBeChosenNow) {
    const TCommandState idle{false, false};
    // One line of a folder, of a type whose menu holds Test.
    const TCommandState selected{false, true, false, true, true, {CM_TEST}};
    const TCommandState running{true, true, false, true, true, {CM_TEST}};
    const struct {
        int Id;
        bool Idle;
        bool Selected;
        bool Running;
    } cases[] = {
        {CM_ARCHIVE_VIEW, true, true, false}, {CM_DROP_ARCHIVE_VIEW, true, true, false},
        {CM_REFRESH, true, true, true},       {CM_EXIT, true, true, true},
        {CM_PATH_SETUP, true, true, true},    {3, true, true, true},
        {CM_COPY, false, true, false},        {CM_MOVE, false, true, false},
        {CM_DELETE, false, true, false},      {CM_DELETE_DIRECTORY, false, true, false},
        {CM_DROP_DELETE, false, true, false}, {CM_SCAN, false, true, false},
        {CM_DROP_SCAN, false, true, false},   {CM_CONVERT, true, true, false},
        {CM_DROP_CONVERT, true, true, false}, {CM_UUENCODE, false, true, false},
        {CM_RENAME, false, true, false},      {CM_DUPLICATE, false, true, false},
        {CM_TEST, false, true, false},        {CM_SELECT_ALL, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        const TCommandEntry* entry = FindCommand(c.Id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(IsEnabled(*entry, idle), c.Idle);
        EXPECT_EQ(IsEnabled(*entry, selected), c.Selected);
        EXPECT_EQ(IsEnabled(*entry, running), c.Running);
    }
}

// From the File menu they work on the active pane's selection; a drop brings
// its own, from whichever pane it was dragged.
TEST(CommandTable, CompressAndUncompressNeedASelectionOnlyFromTheMenu) {
    for (const auto& [id, needsSelection] : {std::pair{CM_COMPRESS, true},
                                             {CM_UNCOMPRESS, true},
                                             {CM_DROP_COMPRESS, false},
                                             {CM_DROP_UNCOMPRESS, false}}) {
        SCOPED_TRACE(id);
        const TCommandEntry* entry = FindCommand(id);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->Operation, nullptr);
        EXPECT_EQ(IsEnabled(*entry, {false, false}), !needsSelection);
        EXPECT_TRUE(IsEnabled(*entry, {false, true}));
        EXPECT_FALSE(IsEnabled(*entry, {true, true}));
    }
}

// What works on a folder is grayed while the active pane shows an archive;
// what works on members too is not.
TEST(CommandTable, FolderCommandsAreGrayedInAnArchive) {
    const TCommandState inFolder{false, true, false};
    const TCommandState inArchive{false, true, true};
    for (const auto& [id, enabledInArchive] : {std::pair{CM_CREATE_DIRECTORY, false},
                                               {CM_SET_STARTUP_DIRECTORY, false},
                                               {CM_DELETE_DIRECTORY, false},
                                               {CM_MOVE, false},
                                               {CM_SCAN, false},
                                               {CM_COPY, true},
                                               {CM_DELETE, true},
                                               {CM_COMPRESS, true},
                                               {CM_UNCOMPRESS, true},
                                               {CM_REFRESH, true},
                                               {CM_SELECT_ALL, true},
                                               {CM_SELECT_WILDCARDS, true}}) {
        SCOPED_TRACE(id);
        const TCommandEntry* entry = FindCommand(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(IsEnabled(*entry, inFolder));
        EXPECT_EQ(IsEnabled(*entry, inArchive), enabledInArchive);
    }
}

// Each rule grays on its own, and together they gray when any one does.
TEST(CommandTable, RulesCombine) {
    const struct {
        unsigned Rules;
        TCommandState State;
        bool Enabled;
    } cases[] = {
        {NoSession | NeedsSelection, {false, true}, true},
        {NoSession | NeedsSelection, {false, false}, false},
        {NoSession | NeedsSelection, {true, true}, false},
        {NoSession, {true, false}, false},
        {AlwaysEnabled, {true, false}, true},
        {FolderOnly, {false, false, false}, true},
        {FolderOnly, {false, false, true}, false},
        {NeedsOneLine, {false, true, false, true}, true},
        {NeedsOneLine, {false, true, false, false}, false},
        {OfferedByType, {false, true, false, true, true, {CM_DUPLICATE, CM_TEST}}, false},
        {OfferedByType, {false, true, false, true, true, {}}, false},
        {FollowsArchiveLine, {false, true, false, true, true}, true},
        {FollowsArchiveLine, {false, true, false, true, false}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsEnabled({CM_COMMENT, nullptr, c.Rules}, c.State), c.Enabled)
            << c.Rules << " " << c.State.SessionRunning << " " << c.State.HasSelection;
    }
}

// An archive's own commands are offered where its file type's menu holds
// them; Convert and Archive View follow whether the line named an archive;
// the commands for any single file follow neither.
TEST(CommandTable, TheLinesFileTypeDecidesWhatItsArchiveOffers) {
    const TCommandState plainFile{false, true, false, true, false, {CM_DUPLICATE, CM_RENAME}};
    const TCommandState zooArchive{false, true, false, true, true, {CM_COMMENT, CM_TEST}};
    const struct {
        int Id;
        bool PlainFile;
        bool ZooArchive;
    } cases[] = {
        {CM_COMMENT, false, true},
        {CM_TEST, false, true},
        {CM_FIX, false, false},
        {CM_SELF_EXTRACTING, false, false},
        {CM_CONVERT, false, true},
        {CM_ARCHIVE_VIEW, false, true},
        {CM_DROP_ARCHIVE_VIEW, true, true},
        {CM_DROP_CONVERT, true, true},
        {CM_RENAME, true, true},
        {CM_UUENCODE, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        const TCommandEntry* entry = FindCommand(c.Id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(IsEnabled(*entry, plainFile), c.PlainFile);
        EXPECT_EQ(IsEnabled(*entry, zooArchive), c.ZooArchive);
    }
}

} // namespace
} // namespace kestra
