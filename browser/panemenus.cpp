#include "browser/panemenus.h"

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

constexpr TPaneMenuItem Comment{CM_COMMENT, "Comment"};
constexpr TPaneMenuItem SelfExtracting{CM_SELF_EXTRACTING, "Make Self Extracting"};
constexpr TPaneMenuItem Fix{CM_FIX, "Fix"};
constexpr TPaneMenuItem Test{CM_TEST, "Test"};

constexpr std::array ZipItems{Comment, SelfExtracting, Fix, Test};
constexpr std::array LharcItems{SelfExtracting, Test};
constexpr std::array ZooItems{Comment, Test};
constexpr std::array PakItems{
    Comment, TPaneMenuItem{CM_SELF_EXTRACTING, "Convert To Self Extracting"}, Test};
constexpr std::array ArjItems{Comment, SelfExtracting, Test};

// The special commands an archiver's files offer, by archiver id: none for
// plain files (0), then ZIP, LHARC, ZOO, PAK, ARJ.
constexpr std::array<std::span<const TPaneMenuItem>, 6> SpecialItems{
    std::span<const TPaneMenuItem>{}, ZipItems, LharcItems, ZooItems, PakItems, ArjItems};

} // namespace

std::span<const TPaneMenuItem> PaneMenu() {
    return PaneItems;
}

std::vector<TPaneMenuItem> FileTypeMenu(int archiverId) {
    std::vector<TPaneMenuItem> items(SingleFileItems.begin(), SingleFileItems.end());
    if (archiverId > 0 && archiverId < static_cast<int>(SpecialItems.size())) {
        items.emplace_back();
        items.insert(items.end(), SpecialItems[static_cast<std::size_t>(archiverId)].begin(),
                     SpecialItems[static_cast<std::size_t>(archiverId)].end());
    }
    return items;
}

} // namespace kestra
