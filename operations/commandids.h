#pragma once

// Command ids of the menus and of the drop icons. The Archiver menu's items
// take their ids from the kinds of archive (ArchiverCommandId), below 51.

namespace kestra {

enum TCommandId : int {
    CM_DROP_DELETE = 51, // the centre icons, top to bottom
    CM_DROP_ARCHIVE_VIEW = 52,
    CM_DROP_SCAN = 53,
    CM_DROP_CONVERT = 54,
    CM_DROP_COMPRESS = 60, // the icons in each pane
    CM_DROP_UNCOMPRESS = 61,
    CM_CREATE_DIRECTORY = 103,
    CM_SHELL_CONFIGURATION = 107,
    CM_EXIT = 108,
    CM_DELETE = 109,
    CM_COPY = 110,
    CM_DELETE_DIRECTORY = 111,
    CM_PATH_SETUP = 201,
    CM_SAVE_OPTIONS = 202,
    CM_COMPRESS = 721,
    CM_UNCOMPRESS = 722,
    CM_SCAN = 723,
    CM_CONVERT = 725,
    CM_ARCHIVE_VIEW = 726,
    CM_REFRESH = 801,
    CM_SELECT_ALL = 802,
    CM_SET_STARTUP_DIRECTORY = 803,
    CM_SELECT_WILDCARDS = 805,
    CM_HELP_INDEX = 901,
    CM_HELP_USING = 905,
    CM_ABOUT = 999,
    CM_RENAME = 1281,
    CM_UUENCODE = 1285,
    CM_UUDECODE = 1286,
    CM_MOVE = 1287,
    CM_SELF_EXTRACTING = 1298,
    CM_TEST = 1299,
    CM_FIX = 1300,
    CM_COMMENT = 1301,
    CM_DUPLICATE = 1302,
};

} // namespace kestra
