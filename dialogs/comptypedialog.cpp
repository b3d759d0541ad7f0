#include "dialogs/comptypedialog.h"

namespace kestra {

namespace {
// Shown and transferred in this order: the ids of Freshen and Update are
// swapped against it.
constexpr TControlText Choices[] = {
    {3000, "Add Files"}, {3002, "Freshen Files"}, {3001, "Update Files"}};
} // namespace

TCompTypeDialog::TCompTypeDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TChoiceDialog(parent, ui, group, "Compression Type", /*helpContext=*/1280, "Compression Type",
                    Choices) {}

} // namespace kestra
