#pragma once

// The pane's context menus as data: the pane menu of its background, and the
// menu of a line, one per file type. Every item carries the command id that
// the main window's command table routes, as it routes the menu bar's.

#include <span>
#include <string_view>
#include <vector>

namespace kestra {

struct TPaneMenuItem {
    int CommandId = 0; // 0 for a separator
    std::string_view Text = {};
};

// The menu of a pane's background.
std::span<const TPaneMenuItem> PaneMenu();

// The menu of a line naming a file of the archiver archiverId; any id
// without a menu of its own (0 for no archiver) gives the plain files' menu.
std::vector<TPaneMenuItem> FileTypeMenu(int archiverId);

} // namespace kestra
