#include "app/menutables.h"

#include "operations/commandids.h"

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
    {K::Command, CM_CONVERT, "Con&vert", Grayed},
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

// The archivers' options: what compresses first, then what extracts, then
// what views, each group in command id order.
constexpr TMenuItem PkZipItems[] = {
    {K::Command, 302, "C&ompression Algorithm..."},
    {K::Command, 303, "&Date Filter.."},
    {K::Toggle, 304, "&Password"},
    {K::Command, 305, "&Recursion..."},
    {K::Command, 306, "Save &Volume Label..."},
    {K::Command, 308, "&Compression Type..."},
    {K::Command, 309, "&Work Directory..."},
    {K::Toggle, 312, "Comment &Archive File"},
    {K::Toggle, 313, "C&omment Added Files"},
    {K::Toggle, 314, "&Move"},
    {K::Separator},
    {K::Command, 401, "&Extract To..."},
    {K::Toggle, 402, "&Password"},
    {K::Command, 403, "&Uncompress Type..."},
    {K::Toggle, 404, "&Create Subdirectories"},
    {K::Toggle, 405, "&Extract Volume Label"},
    {K::Toggle, 406, "&Overwrite Existing Files"},
    {K::Separator},
    {K::Command, 500, "&View"},
};

constexpr TMenuItem LhArcItems[] = {
    {K::Toggle, 303, "&Date Of Latest File"},
    {K::Command, 305, "&Recursion..."},
    {K::Command, 308, "&Compression Type..."},
    {K::Command, 309, "&Work Directory..."},
    {K::Toggle, 314, "&Move"},
    {K::Toggle, 315, "&Store Files Only"},
    {K::Separator},
    {K::Command, 401, "&Extract To..."},
    {K::Toggle, 404, "&Create Subdirectories"},
    {K::Toggle, 406, "&Overwrite Existing Files"},
    {K::Toggle, 408, "Extract Only &Newer Files"},
};

constexpr TMenuItem ZooItems[] = {
    {K::Command, 308, "&Compression Type..."},
    {K::Toggle, 314, "&Move"},
    {K::Toggle, 315, "&Store Files Only"},
    {K::Separator},
    {K::Command, 401, "&Extract To..."},
    {K::Toggle, 404, "&Create Subdirectories"},
    {K::Toggle, 406, "&Overwrite Existing Files"},
    {K::Toggle, 408, "Extract Only &Newer Files"},
    {K::Separator},
    {K::Toggle, 502, "View &Comments"},
};

constexpr TMenuItem PakItems[] = {
    {K::Toggle, 303, "&Date Of Latest File"},
    {K::Toggle, 304, "&Password"},
    {K::Toggle, 305, "&Recurse Subdirectories"},
    {K::Command, 308, "&Compression Type..."},
    {K::Command, 309, "&Work Directory..."},
    {K::Toggle, 312, "Comment &Archive File"},
    {K::Toggle, 313, "C&omment Added Files"},
    {K::Toggle, 314, "&Move"},
    {K::Command, 317, "&Overwrite..."},
    {K::Separator},
    {K::Command, 401, "&Extract To..."},
    {K::Toggle, 402, "&Password"},
    {K::Toggle, 404, "&Create Subdirectories"},
    {K::Command, 406, "&Overwrite..."},
    {K::Toggle, 409, "&Move"},
    {K::Separator},
    {K::Toggle, 502, "View &Comments"},
};

constexpr TMenuItem ArjItems[] = {
    {K::Command, 302, "C&ompression Algorithm..."},
    {K::Command, 303, "&Date Filter.."},
    {K::Toggle, 304, "&Password"},
    {K::Command, 305, "&Recursion..."},
    {K::Command, 306, "Save &Volume Label..."},
    {K::Command, 308, "&Compression Type..."},
    {K::Command, 309, "&Work Directory..."},
    {K::Toggle, 314, "&Move"},
    {K::Separator},
    {K::Command, 401, "&Extract To..."},
    {K::Toggle, 402, "&Password"},
    {K::Command, 403, "&Uncompress Type..."},
    {K::Toggle, 404, "&Create Subdirectories"},
    {K::Toggle, 405, "&Extract Volume Label"},
    {K::Toggle, 406, "&Overwrite Existing Files"},
};

constexpr TMenuItem UueItems[] = {
    {K::Command, 601, "&Encoding Options"},
};

constexpr TMenuPopup ArchiverPopups[] = {
    {"PKZip &Options", PkZipItems}, {"LHArc &Options", LhArcItems},
    {"ZOO &Options", ZooItems},     {"PAK &Options", PakItems},
    {"ARJ &Options", ArjItems},     {"UUE &Options", UueItems},
};

} // namespace

std::span<const TMenuPopup> MainMenuPopups() { return MainPopups; }

const TMenuPopup& HelpMenuPopup() { return HelpPopup; }

std::span<const TMenuPopup> ArchiverMenus() { return ArchiverPopups; }

} // namespace kestra
