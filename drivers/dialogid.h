/*
 * Turns a dialog value into a fixed resource name through a single switch, keeping no table and no
 * state. A driver puts the value into the option group it returns, next to the items that the
 * dialog edits, and whoever needs the name asks for it here.
 */
#pragma once

// The dialogs that edit an option group, one value per dialog, and the
// resource names by which the help pages and the tests know them.

#include <string_view>

namespace kestra {

enum class TDialogId {
    CompType,
    Recursion,
    Volume,
    WorkDir,
    Extract,
    UncompType,
    ZipCompression,
    ZipDate,
    ZipView,
    ArjCompression,
    ArjDate,
    PakOverwrite,
    UueOptions,
    PathSetup,
    ShellConfig,
    NewArchive,
    Convert,
    WildCard,
};

// The returned view points at a string literal, so it stays valid for the whole run. The switch
// has no default label, which lets a compiler warn when an enumerator is added without its case.
constexpr std::string_view DialogName(TDialogId dialog) {
    switch (dialog) {
    case TDialogId::CompType:
        return "GEN_COMP_TYPE_DLG";
    case TDialogId::Recursion:
        return "GEN_COMP_RECURSION_DLG";
    case TDialogId::Volume:
        return "GEN_COMP_VOLUME_DLG";
    case TDialogId::WorkDir:
        return "GEN_WORKING_DLG";
    case TDialogId::Extract:
        return "GEN_EXTRACT_DLG";
    case TDialogId::UncompType:
        return "GEN_UNCOMP_TYPE_DLG";
    case TDialogId::ZipCompression:
        return "ZIP_COMPRESSION_DLG";
    case TDialogId::ZipDate:
        return "ZIP_DATE_DLG";
    case TDialogId::ZipView:
        return "ZIP_VIEW_DLG";
    case TDialogId::ArjCompression:
        return "ARJ_COMPRESSION_DLG";
    case TDialogId::ArjDate:
        return "ARJ_DATE_DLG";
    case TDialogId::PakOverwrite:
        return "PAK_COMP_OVERWRITE_DLG";
    case TDialogId::UueOptions:
        return "UUE_OPTIONS_DLG";
    case TDialogId::PathSetup:
        return "PATH_SETUP_DLG";
    case TDialogId::ShellConfig:
        return "SHELL_CONFIG_DLG";
    case TDialogId::NewArchive:
        return "NEW_ARCHIVE_DLG";
    case TDialogId::Convert:
        return "CONVERT_DLG";
    case TDialogId::WildCard:
        return "WILD_CARD_DLG";
    }
    // Reached only by a value that is no enumerator, such as one made by a cast; the view is then
    // empty.
    return {};
}

} // namespace kestra
