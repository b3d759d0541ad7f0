/*
 * Maps each dialog id to a function that runs that dialog. All the entries are instances of one
 * template, so another dialog needs an id, a constructor with the same three parameters and a line
 * in the table. A caller looks up the id and calls the runner with the parent, the user interface
 * and the group to edit.
 */
#include "dialogs/optiondialogs.h"

#include "dialogs/arjcompressiondialog.h"
#include "dialogs/arjdatedialog.h"
#include "dialogs/comptypedialog.h"
#include "dialogs/convertdialog.h"
#include "dialogs/extractdialog.h"
#include "dialogs/newarchivedialog.h"
#include "dialogs/pakoverwritedialog.h"
#include "dialogs/recursiondialog.h"
#include "dialogs/uncomptypedialog.h"
#include "dialogs/uueoptionsdialog.h"
#include "dialogs/volumedialog.h"
#include "dialogs/wildcarddialog.h"
#include "dialogs/workdirdialog.h"
#include "dialogs/zipcompressiondialog.h"
#include "dialogs/zipdatedialog.h"
#include "dialogs/zipviewdialog.h"

namespace kestra {

namespace {

// Works for any class that can be made from these three arguments and has Execute. The dialog
// lives on the stack and is destroyed with its controls before the result reaches the caller, so
// nothing may keep a pointer to it.
template <class Dialog> bool Run(QWidget* parent, TUserInterface& ui, TOptionGroup& group) {
    Dialog dialog(parent, ui, group);
    return dialog.Execute();
}

} // namespace

const std::map<TDialogId, TOptionDialogRunner>& OptionDialogs() {
    // Filled on the first call and shared by all later ones, so the returned reference stays valid
    // until the program exits.
    static const std::map<TDialogId, TOptionDialogRunner> dialogs = {
        {TDialogId::CompType, Run<TCompTypeDialog>},
        {TDialogId::Recursion, Run<TRecursionDialog>},
        {TDialogId::Volume, Run<TVolumeDialog>},
        {TDialogId::WorkDir, Run<TWorkDirDialog>},
        {TDialogId::Extract, Run<TExtractDialog>},
        {TDialogId::UncompType, Run<TUncompTypeDialog>},
        {TDialogId::ZipCompression, Run<TZipCompressionDialog>},
        {TDialogId::ZipDate, Run<TZipDateDialog>},
        {TDialogId::ZipView, Run<TZipViewDialog>},
        {TDialogId::ArjCompression, Run<TArjCompressionDialog>},
        {TDialogId::ArjDate, Run<TArjDateDialog>},
        {TDialogId::PakOverwrite, Run<TPakOverwriteDialog>},
        {TDialogId::UueOptions, Run<TUueOptionsDialog>},
        {TDialogId::NewArchive, Run<TNewArchiveDialog>},
        {TDialogId::Convert, Run<TConvertDialog>},
        {TDialogId::WildCard, Run<TWildCardDialog>},
    };
    return dialogs;
}

} // namespace kestra
