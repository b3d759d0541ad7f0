#pragma once

// The menus as data: one row per item. Menus are built from these tables and
// every action carries its command id, by which it is routed, checked and
// enabled.

#include <span>
#include <string_view>
#include <vector>

namespace kestra {

struct TMenuItem {
    enum TKind { Command, Toggle, Separator, PopupStart, PopupEnd };
    TKind Kind;
    int Id = 0;
    std::string_view Text;
    bool Grayed = false;
};

struct TMenuPopup {
    std::string_view Text;
    std::span<const TMenuItem> Items;
};

// The menu bar's popups from the left: "&File", "&Directory", "&Archiver".
std::span<const TMenuPopup> MainMenuPopups();

// "&Help", the last menu of the bar, after the options popup.
const TMenuPopup& HelpMenuPopup();

// The options popup of each kind of archive, in the kinds' order, under the
// text it shows in the menu bar.
std::vector<TMenuPopup> ArchiverMenus();

} // namespace kestra
