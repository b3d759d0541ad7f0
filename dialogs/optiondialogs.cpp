#include "dialogs/optiondialogs.h"

#include "dialogs/arjcompressiondialog.h"
#include "dialogs/arjdatedialog.h"
#include "dialogs/comptypedialog.h"
#include "dialogs/extractdialog.h"
#include "dialogs/pakoverwritedialog.h"
#include "dialogs/recursiondialog.h"
#include "dialogs/uncomptypedialog.h"
#include "dialogs/uueoptionsdialog.h"
#include "dialogs/volumedialog.h"
#include "dialogs/workdirdialog.h"
#include "dialogs/zipcompressiondialog.h"
#include "dialogs/zipdatedialog.h"
#include "dialogs/zipviewdialog.h"

namespace kestra {

namespace {

template <class Dialog> bool Run(QWidget* parent, TUserInterface& ui, TOptionGroup& group) {
    Dialog dialog(parent, ui, group);
    return dialog.Execute();
}

} // namespace

const std::map<std::string, TOptionDialogRunner, std::less<>>& OptionDialogs() {
    static const std::map<std::string, TOptionDialogRunner, std::less<>> dialogs = {
        {"GEN_COMP_TYPE_DLG", Run<TCompTypeDialog>},
        {"GEN_COMP_RECURSION_DLG", Run<TRecursionDialog>},
        {"GEN_COMP_VOLUME_DLG", Run<TVolumeDialog>},
        {"GEN_WORKING_DLG", Run<TWorkDirDialog>},
        {"GEN_EXTRACT_DLG", Run<TExtractDialog>},
        {"GEN_UNCOMP_TYPE_DLG", Run<TUncompTypeDialog>},
        {"ZIP_COMPRESSION_DLG", Run<TZipCompressionDialog>},
        {"ZIP_DATE_DLG", Run<TZipDateDialog>},
        {"ZIP_VIEW_DLG", Run<TZipViewDialog>},
        {"ARJ_COMPRESSION_DLG", Run<TArjCompressionDialog>},
        {"ARJ_DATE_DLG", Run<TArjDateDialog>},
        {"PAK_COMP_OVERWRITE_DLG", Run<TPakOverwriteDialog>},
        {"UUE_OPTIONS_DLG", Run<TUueOptionsDialog>},
    };
    return dialogs;
}

} // namespace kestra
