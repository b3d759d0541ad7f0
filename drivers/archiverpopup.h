#pragma once

// The archivers' options popups as data. Every command id of the popups and
// its item (kind and text) is written here once; each driver lists the items
// of its popup, top to bottom, handles exactly those ids, and the menu bar
// is built from its list.

#include <string_view>

namespace kestra {

// An id keeps its meaning in every driver that has it, except where two
// drivers name the same id differently (303, 305, 406).
enum TArchiveCommand : int {
    CM_COMPRESSION_ALGORITHM = 302,
    CM_DATE_FILTER = 303,
    CM_DATE_OF_LATEST_FILE = 303,
    CM_COMP_PASSWORD = 304,
    CM_RECURSION = 305,
    CM_RECURSE_SUBDIRECTORIES = 305,
    CM_VOLUME_LABEL = 306,
    CM_COMPRESSION_TYPE = 308,
    CM_WORK_DIRECTORY = 309,
    CM_COMMENT_ARCHIVE_FILE = 312,
    CM_COMMENT_ADDED_FILES = 313,
    CM_MOVE_FILES = 314,
    CM_STORE_FILES_ONLY = 315,
    CM_COMP_OVERWRITE = 317,
    CM_EXTRACT_TO = 401,
    CM_UNCOMP_PASSWORD = 402,
    CM_UNCOMPRESS_TYPE = 403,
    CM_CREATE_SUBDIRECTORIES = 404,
    CM_EXTRACT_VOLUME_LABEL = 405,
    CM_OVERWRITE_EXISTING = 406,
    CM_UNCOMP_OVERWRITE = 406,
    CM_EXTRACT_NEWER_ONLY = 408,
    CM_UNCOMP_MOVE_FILES = 409,
    CM_VIEW = 500,
    CM_VIEW_COMMENTS = 502,
    CM_ENCODING_OPTIONS = 601,
};

struct TPopupItem {
    // A dialog runs a modal dialog on an option group; a toggle inverts a
    // flag and shows it as a check mark.
    enum TKind { Dialog, Toggle, Separator };
    TKind Kind;
    int CommandId = 0;
    std::string_view Text = {};
};

// The items, by the option they edit. Where one id has two items, the
// second name says whose it is.
namespace popup {
using enum TPopupItem::TKind;
inline constexpr TPopupItem CompressionAlgorithm{Dialog, CM_COMPRESSION_ALGORITHM,
                                                 "C&ompression Algorithm..."};
inline constexpr TPopupItem DateFilter{Dialog, CM_DATE_FILTER, "&Date Filter.."};
inline constexpr TPopupItem DateOfLatestFile{Toggle, CM_DATE_OF_LATEST_FILE,
                                             "&Date Of Latest File"};
inline constexpr TPopupItem CompPassword{Toggle, CM_COMP_PASSWORD, "&Password"};
inline constexpr TPopupItem Recursion{Dialog, CM_RECURSION, "&Recursion..."};
inline constexpr TPopupItem RecurseSubdirectories{Toggle, CM_RECURSE_SUBDIRECTORIES,
                                                  "&Recurse Subdirectories"};
inline constexpr TPopupItem VolumeLabel{Dialog, CM_VOLUME_LABEL, "Save &Volume Label..."};
inline constexpr TPopupItem CompressionType{Dialog, CM_COMPRESSION_TYPE, "&Compression Type..."};
inline constexpr TPopupItem WorkDirectory{Dialog, CM_WORK_DIRECTORY, "&Work Directory..."};
inline constexpr TPopupItem CommentArchiveFile{Toggle, CM_COMMENT_ARCHIVE_FILE,
                                               "Comment &Archive File"};
inline constexpr TPopupItem CommentAddedFiles{Toggle, CM_COMMENT_ADDED_FILES,
                                              "C&omment Added Files"};
inline constexpr TPopupItem MoveFiles{Toggle, CM_MOVE_FILES, "&Move"};
inline constexpr TPopupItem StoreFilesOnly{Toggle, CM_STORE_FILES_ONLY, "&Store Files Only"};
inline constexpr TPopupItem CompOverwrite{Dialog, CM_COMP_OVERWRITE, "&Overwrite..."};
inline constexpr TPopupItem ExtractTo{Dialog, CM_EXTRACT_TO, "&Extract To..."};
inline constexpr TPopupItem UncompPassword{Toggle, CM_UNCOMP_PASSWORD, "&Password"};
inline constexpr TPopupItem UncompressType{Dialog, CM_UNCOMPRESS_TYPE, "&Uncompress Type..."};
inline constexpr TPopupItem CreateSubdirectories{Toggle, CM_CREATE_SUBDIRECTORIES,
                                                 "&Create Subdirectories"};
inline constexpr TPopupItem ExtractVolumeLabel{Toggle, CM_EXTRACT_VOLUME_LABEL,
                                               "&Extract Volume Label"};
inline constexpr TPopupItem OverwriteExisting{Toggle, CM_OVERWRITE_EXISTING,
                                              "&Overwrite Existing Files"};
inline constexpr TPopupItem UncompOverwrite{Dialog, CM_UNCOMP_OVERWRITE, "&Overwrite..."};
inline constexpr TPopupItem ExtractNewerOnly{Toggle, CM_EXTRACT_NEWER_ONLY,
                                             "Extract Only &Newer Files"};
inline constexpr TPopupItem UncompMoveFiles{Toggle, CM_UNCOMP_MOVE_FILES, "&Move"};
inline constexpr TPopupItem View{Dialog, CM_VIEW, "&View"};
inline constexpr TPopupItem ViewComments{Toggle, CM_VIEW_COMMENTS, "View &Comments"};
inline constexpr TPopupItem EncodingOptions{Dialog, CM_ENCODING_OPTIONS, "&Encoding Options"};
inline constexpr TPopupItem Line{Separator};
} // namespace popup

} // namespace kestra
