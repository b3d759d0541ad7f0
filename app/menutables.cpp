#include "app/menutables.h"

#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/pkzipobject.h"
#include "drivers/uueobject.h"
#include "drivers/zooobject.h"
#include "operations/commandids.h"

#include <array>

namespace kestra {

namespace {

using K = TMenuItem::TKind;
constexpr bool Grayed = true;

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

constexpr TMenuItem ArchiverItems[] = {
    {K::Toggle, 1, "&PKZip"}, {K::Toggle, 2, "&LHArc"}, {K::Toggle, 3, "&ZOO"},
    {K::Toggle, 4, "PA&K"},   {K::Toggle, 5, "&ARJ"},   {K::Toggle, 6, "&UUE"},
};

constexpr TMenuItem HelpItems[] = {
    {K::Command, CM_HELP_INDEX, "&Index"},
    {K::Command, CM_HELP_USING, "&Using help"},
    {K::Separator},
    {K::Command, CM_ABOUT, "&About..."},
};

constexpr TMenuPopup MainPopups[] = {
    {"&File", FileItems},
    {"&Directory", DirectoryItems},
    {"&Archiver", ArchiverItems},
};

constexpr TMenuPopup HelpPopup = {"&Help", HelpItems};

// An archiver's options popup as its driver publishes it: a dialog is a
// plain command, a toggle shows its check mark.
constexpr TMenuItem MenuItem(const TPopupItem& item) {
    switch (item.Kind) {
    case TPopupItem::Dialog:
        return {K::Command, item.CommandId, item.Text};
    case TPopupItem::Toggle:
        return {K::Toggle, item.CommandId, item.Text};
    case TPopupItem::Separator:
        break;
    }
    return {K::Separator, 0, {}};
}

template <std::size_t N>
constexpr std::array<TMenuItem, N> MenuItems(const std::array<TPopupItem, N>& items) {
    std::array<TMenuItem, N> menuItems{};
    for (std::size_t i = 0; i < N; ++i) {
        menuItems[i] = MenuItem(items[i]);
    }
    return menuItems;
}

template <class TObject> struct TArchiverMenu {
    static constexpr auto Items = MenuItems(TObject::PopupItems);
    static constexpr TMenuPopup Popup{TObject::PopupText, Items};
};

// In archiver id order.
constexpr TMenuPopup ArchiverPopups[] = {
    TArchiverMenu<TPkZipObject>::Popup, TArchiverMenu<TLhArcObject>::Popup,
    TArchiverMenu<TZooObject>::Popup,   TArchiverMenu<TPakObject>::Popup,
    TArchiverMenu<TArjObject>::Popup,   TArchiverMenu<TUueObject>::Popup,
};

} // namespace

std::span<const TMenuPopup> MainMenuPopups() {
    return MainPopups;
}

const TMenuPopup& HelpMenuPopup() {
    return HelpPopup;
}

std::span<const TMenuPopup> ArchiverMenus() {
    return ArchiverPopups;
}

} // namespace kestra
