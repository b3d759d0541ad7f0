/*
 * Supplies the rows from which the menus are built. The File, Directory and Help rows are fixed
 * tables, while the archiver list and the options popups are derived from ArchiverKinds() on first
 * use. A popup holds only a span and a text view, so every row array here has static storage and
 * stays unchanged once built; a caller may keep a popup without owning its rows.
 */
#include "app/menutables.h"

#include "drivers/archiverkinds.h"
#include "operations/commandids.h"

#include <algorithm>
#include <vector>

namespace kestra {

namespace {

using K = TMenuItem::TKind;
constexpr bool Grayed = true;

// Nesting is flat: the rows between PopupStart and PopupEnd belong to the submenu, so the two must
// stay paired. A row without the fourth value, such as Convert, is not marked grayed.
constexpr TMenuItem FileItems[] = {
    {K::Command, CM_COPY, "Cop&y", Grayed},
    {K::Command, CM_MOVE, "&Move", Grayed},
    {K::Command, CM_DELETE, "&Delete", Grayed},
    {K::Command, CM_RENAME, "&Rename", Grayed},
    {K::Command, CM_DUPLICATE, "D&uplicate", Grayed},
    {K::Separator},
    {K::Command, CM_COMPRESS, "&Compress", Grayed},
    {K::Command, CM_UNCOMPRESS, "&Uncompress", Grayed},
    {K::Command, CM_SCAN, "Sc&an", Grayed},
    {K::Command, CM_CONVERT, "Con&vert"},
    {K::Command, CM_ARCHIVE_VIEW, "Archive Vie&w"},
    {K::PopupStart, 0, "Sp&ecial"},
    {K::Command, CM_COMMENT, "&Comment", Grayed},
    {K::Command, CM_SELF_EXTRACTING, "&Self Extracting", Grayed},
    {K::Command, CM_FIX, "&Fix", Grayed},
    {K::Command, CM_TEST, "&Test", Grayed},
    {K::PopupEnd},
    {K::Separator},
    {K::Command, CM_UUENCODE, "UU&Encode", Grayed},
    {K::Command, CM_UUDECODE, "UUDec&ode", Grayed},
    {K::Separator},
    {K::Command, CM_PATH_SETUP, "&Path Setup..."},
    {K::Command, CM_SAVE_OPTIONS, "&Save Options"},
    {K::Command, CM_SHELL_CONFIGURATION, "Shell Co&nfiguration..."},
    {K::Separator},
    {K::Command, CM_EXIT, "E&xit"},
};

constexpr TMenuItem DirectoryItems[] = {
    {K::Command, CM_CREATE_DIRECTORY, "&Create...", Grayed},
    {K::Command, CM_DELETE_DIRECTORY, "&Delete", Grayed},
    {K::Command, CM_SET_STARTUP_DIRECTORY, "Set S&tartup Directory", Grayed},
    {K::Command, CM_REFRESH, "&Refresh"},
    {K::Command, CM_SELECT_WILDCARDS, "Select &WIldcards...", Grayed},
    {K::Command, CM_SELECT_ALL, "Select &All", Grayed},
};

constexpr TMenuItem HelpItems[] = {
    {K::Command, CM_HELP_INDEX, "&Index"},
    {K::Command, CM_HELP_USING, "&Using help"},
    {K::Separator},
    {K::Command, CM_ABOUT, "&About..."},
};

// One item for each kind, in the kinds' order.
std::vector<TMenuItem> ArchiverItems() {
    std::vector<TMenuItem> items;
    for (const TArchiverKind& kind : ArchiverKinds()) {
        // The row stores its text as a view, so the kind's text must outlive it.
        items.push_back({K::Toggle, ArchiverCommandId(kind.Id), kind.MenuText});
    }
    return items;
}

constexpr TMenuPopup HelpPopup = {"&Help", HelpItems};

// An archiver's options popup as its driver publishes it: a dialog is a
// plain command, a toggle shows its check mark.
TMenuItem MenuItem(const TPopupItem& item) {
    switch (item.Kind) {
    case TPopupItem::Dialog:
        return {K::Command, item.CommandId, item.Text};
    case TPopupItem::Toggle:
        return {K::Toggle, item.CommandId, item.Text};
    case TPopupItem::Separator:
        break;
    }
    // Separators leave the switch and end here, with id 0 and no text.
    return {K::Separator, 0, {}};
}

// The items of every kind's popup, kept for the spans the popups hand out.
const std::vector<std::vector<TMenuItem>>& PopupItems() {
    static const std::vector<std::vector<TMenuItem>> items = [] {
        std::vector<std::vector<TMenuItem>> all;
        for (const TArchiverKind& kind : ArchiverKinds()) {
            // This reference holds only until the next emplace_back, which may move the vectors;
            // spans are taken only once the whole list is finished.
            std::vector<TMenuItem>& popup = all.emplace_back();
            std::ranges::transform(kind.PopupItems, std::back_inserter(popup), MenuItem);
        }
        return all;
    }();
    return items;
}

} // namespace

std::span<const TMenuPopup> MainMenuPopups() {
    // Static, and declared before the popups, because the third one keeps a span over it.
    static const std::vector<TMenuItem> archiverItems = ArchiverItems();
    static const TMenuPopup popups[] = {
        {"&File", FileItems},
        {"&Directory", DirectoryItems},
        {"&Archiver", archiverItems},
    };
    return popups;
}

const TMenuPopup& HelpMenuPopup() {
    return HelpPopup;
}

std::vector<TMenuPopup> ArchiverMenus() {
    std::vector<TMenuPopup> popups;
    const auto kinds = ArchiverKinds();
    // One index serves both lists, since PopupItems() was filled by walking the same kinds:
    // kinds[2] gets PopupItems()[2]. The returned vector is new on each call, but its spans share
    // the same stored rows.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        popups.push_back({kinds[i].PopupText, PopupItems()[i]});
    }
    return popups;
}

} // namespace kestra
