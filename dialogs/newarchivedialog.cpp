/*
 * Asks for a new archive's name and extension. The constructor registers the name field first and
 * the extension field second, which must match items 0 and 1 of the group. The frame and form
 * built afterwards only arrange the two fields and have no effect on that pairing.
 */
#include "dialogs/newarchivedialog.h"

#include "drivers/archiverkinds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace kestra {

namespace {

QStringList Extensions() {
    QStringList names;
    for (const TArchiverId kind : NewArchiveKinds()) {
        const std::string_view name = KindOf(kind).Name;
        names.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    return names;
}

// The item must exist and be a text option: at() throws for an index out of range, std::get for an
// item of another type.
const TTextOption& TextOf(const TOptionGroup& group, std::size_t item) {
    return *std::get<TTextOption*>(group.Items.at(item));
}

int WidthOf(const TOptionGroup& group, std::size_t item) {
    return static_cast<int>(TextOf(group, item).MaxLength);
}

} // namespace

TNewArchiveDialog::TNewArchiveDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group)
    : TOptionDialog(parent, ui, group, QStringLiteral("New Compression File"),
                    /*helpContext=*/0) {
    QLineEdit* name = AddEdit(1001, WidthOf(group, 0));

    auto* kind = new QComboBox(this);
    SetControlId(kind, 2001);
    kind->setEditable(true);
    // The list stays the kinds Kestra makes; a typed extension is only this
    // run's.
    kind->setInsertPolicy(QComboBox::NoInsert);
    kind->addItems(Extensions());
    // The match is exact and case-sensitive: "ZIP" finds its entry, but "zip" gives -1, which
    // leaves no entry selected.
    kind->setCurrentIndex(kind->findText(QString::fromStdString(TextOf(group, 1).Text)));
    kind->lineEdit()->setMaxLength(WidthOf(group, 1));
    // The box's line edit is registered, so a typed extension is transferred just like a chosen
    // one.
    AddTransfer(kind->lineEdit());

    auto* frame = new QGroupBox(QStringLiteral("Enter New File Name"), this);
    auto* fields = new QFormLayout(frame);
    fields->addRow(NewLabel(QStringLiteral("Name:")), name);
    fields->addRow(NewLabel(QStringLiteral("Ext:")), kind);
    Layout->addWidget(frame);
    AddButtons(Layout);
}

} // namespace kestra
