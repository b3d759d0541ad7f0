#pragma once

// The pane's context menus as data: the pane menu of its background, and the
// menu of a line, one per file type. Every item carries the command id that
// the main window's command table routes, as it routes the menu bar's.

#include <span>
#include <string_view>
#include <vector>

namespace kestra {

enum class TArchiverId : int;

struct TPaneMenuItem {
    int CommandId = 0; // 0 for a separator
    std::string_view Text = {};
};

// The menu of a pane's background.
std::span<const TPaneMenuItem> PaneMenu();

// The menu of a line naming a file of the kind archiverId: the plain files'
// menu, then the kind's special commands (None for a plain file).
std::vector<TPaneMenuItem> FileTypeMenu(TArchiverId archiverId);

} // namespace kestra
