#include "dialogs/newarchivedialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace kestra {

namespace {
constexpr int ExtensionLength = 3;
} // namespace

TComboBoxData NewArchiveExtensions() {
    return {{"ZIP", "LZH", "ZOO", "PAK", "ARJ"}, {"ZIP", ExtensionLength}};
}

TNewArchiveDialog::TNewArchiveDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group,
                                     const TComboBoxData& extension)
    : TOptionDialog(parent, ui, group, QStringLiteral("New Compression File"),
                    /*helpContext=*/0) {
    QLineEdit* name = AddEdit(1001, NewArchiveNameLength);

    auto* kind = new QComboBox(this);
    SetControlId(kind, 2001);
    kind->setEditable(true);
    // The list stays the five kinds; a typed extension is only this run's.
    kind->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& text : extension.Strings) {
        kind->addItem(QString::fromStdString(text));
    }
    kind->setCurrentIndex(kind->findText(QString::fromStdString(extension.Selection.Text)));
    kind->lineEdit()->setMaxLength(ExtensionLength);
    AddTransfer(kind->lineEdit());

    auto* frame = new QGroupBox(QStringLiteral("Enter New File Name"), this);
    auto* fields = new QFormLayout(frame);
    fields->addRow(NewLabel(QStringLiteral("Name:")), name);
    fields->addRow(NewLabel(QStringLiteral("Ext:")), kind);
    Layout->addWidget(frame);
    AddButtons(Layout);
}

bool RunNewArchiveDialog(QWidget* parent, TUserInterface& ui, TTextOption& name,
                         TComboBoxData& extension) {
    TOptionGroup group{TDialogId::NewArchive, {&name, &extension.Selection}};
    return TNewArchiveDialog(parent, ui, group, extension).Execute();
}

} // namespace kestra
