/*
 * Builds the two context menus as lists of command ids and texts. The background menu is a view of
 * a constant table, while a line's menu is put together anew on each call: the single-file items,
 * then a separator and the kind's special commands if its mask has any bits set.
 */
#include "browser/panemenus.h"

#include "drivers/archiverkinds.h"
#include "operations/commandids.h"

#include <array>

namespace kestra {

namespace {

constexpr std::array PaneItems{
    TPaneMenuItem{CM_CREATE_DIRECTORY, "&Create Directory"},
    TPaneMenuItem{CM_SET_STARTUP_DIRECTORY, "Set Startup &Directory"},
    TPaneMenuItem{CM_MOVE, "&Move Selected Files"},
    TPaneMenuItem{CM_REFRESH, "&Refresh"},
    TPaneMenuItem{CM_SELECT_WILDCARDS, "&Select Wildcards"},
    TPaneMenuItem{CM_SELECT_ALL, "Select &All"},
};

// The commands for any single file, first in every file type's menu.
constexpr std::array SingleFileItems{
    TPaneMenuItem{CM_DUPLICATE, "Duplicate"},
    TPaneMenuItem{CM_RENAME, "Rename"},
    TPaneMenuItem{},
    TPaneMenuItem{CM_UUENCODE, "UUEncode"},
    TPaneMenuItem{CM_UUDECODE, "UUDecode"},
};

// The kind's special commands, in the order of every line menu.
void AppendSpecials(const TArchiverKind& kind, std::vector<TPaneMenuItem>& items) {
    const auto has = [&kind](TSpecialCommands command) { return (kind.Specials & command) != 0; };
    if (has(SpecialComment)) {
        items.push_back({CM_COMMENT, "Comment"});
    }
    if (has(SpecialSelfExtract)) {
        // The text comes from the kind, and the item holds only a view of it, so the kind's text
        // must outlive the menu.
        items.push_back({CM_SELF_EXTRACTING, kind.SelfExtractText});
    }
    if (has(SpecialFix)) {
        items.push_back({CM_FIX, "Fix"});
    }
    if (has(SpecialTest)) {
        items.push_back({CM_TEST, "Test"});
    }
}

} // namespace

std::span<const TPaneMenuItem> PaneMenu() {
    // The span refers to a constant with static storage, so callers may keep it.
    return PaneItems;
}

std::vector<TPaneMenuItem> FileTypeMenu(TArchiverId archiverId) {
    std::vector<TPaneMenuItem> items(SingleFileItems.begin(), SingleFileItems.end());
    // None is tested first, so KindOf is not asked about a plain file. A kind without specials
    // gets no separator at the end of its menu.
    if (archiverId != TArchiverId::None && KindOf(archiverId).Specials != NoSpecials) {
        // A default item has command id 0, which makes it the separator.
        items.emplace_back();
        AppendSpecials(KindOf(archiverId), items);
    }
    return items;
}

} // namespace kestra
