/*
 * Builds one labelled edit field for each entry of PathFields and fills it from the target's
 * present values. OK runs CanClose, which hands the texts to TakeOverPathFields and stays open on
 * a refusal. The base class's transfer has nothing to do here, since no control is registered with
 * it.
 */
#include "dialogs/pathsetupdialog.h"

#include "dialogs/optiondialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestra {

namespace {

constexpr int PathSetupHelpContext = 512;
constexpr int FieldWidthInCharacters = 40;

// Path Setup transfers nothing: its OK takes the fields over itself.
TOptionGroup& NoTransfer() {
    // The empty item list matches the empty list of registered controls, so Execute's shape check
    // passes with 0 against 0.
    static TOptionGroup none{TDialogId::PathSetup, {}};
    return none;
}

} // namespace

TPathSetupDialog::TPathSetupDialog(QWidget* parent, TUserInterface& ui, TPathSetupTarget& target)
    : TTransferDialog(parent, ui, NoTransfer(), QStringLiteral("Path Setup Configuration"),
                      PathSetupHelpContext),
      Target(target) {
    auto* fields = new QFormLayout;
    const TPathTexts texts = ReadPathFields(Target);
    for (const TPathField& field : PathFields()) {
        // at() throws for an id that ReadPathFields does not return, so a field added to
        // PathFields needs a rule with the same id.
        auto* edit = new QLineEdit(QString::fromStdString(texts.at(field.Id)), this);
        SetControlId(edit, field.Id);
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * FieldWidthInCharacters);
        QLabel* label = NewLabel(QString::fromUtf8(field.Label));
        label->setBuddy(edit);
        fields->addRow(label, edit);
        Edits[field.Id] = edit;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    AddButtons(layout);
}

bool TPathSetupDialog::CanClose() {
    TPathTexts texts;
    for (const auto& [id, edit] : Edits) {
        texts[id] = edit->text().toStdString();
    }
    // Fields accepted before a refusal stay taken over, even if the user then cancels; the next OK
    // goes through every field again.
    const std::optional<TPathRefusal> refusal = TakeOverPathFields(texts, Target);
    if (!refusal) {
        return true;
    }
    Ui.MessageBox(refusal->Text, refusal->Caption, TIcon::None, TButtons::Ok);
    QLineEdit* failed = Edits.at(refusal->FieldId);
    failed->setFocus();
    failed->selectAll();
    return false;
}

} // namespace kestra
