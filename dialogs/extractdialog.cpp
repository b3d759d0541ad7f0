#include "dialogs/extractdialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestra {

namespace {
constexpr TControlText Destinations[] = {{3040, "Files"}, {3098, "Screen"}, {3042, "Printer"}};
constexpr TControlText Ports[] = {{3043, "LPT1"}, {3044, "LPT2"}};
} // namespace

// The port is a run of its own, so it keeps its setting while the
// destination is Files or Screen.
TExtractDialog::TExtractDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TOptionDialog(parent, ui, group, "Extract To...", /*helpContext=*/2304) {
    auto* runs = new QHBoxLayout;
    runs->addWidget(AddRadioRun("Extract To", Destinations));
    runs->addWidget(AddRadioRun("Printer Port", Ports), 0, Qt::AlignTop);
    Layout->addLayout(runs);
    AddButtons(Layout);
}

} // namespace kestra
