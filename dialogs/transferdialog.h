#pragma once

// The base of every option dialog: it edits the option group it is given, a
// flag per check box or radio button and a text per edit field, in the
// group's order, and copies the controls' states into the group only when it
// ends with OK and its own check passes. Cancel changes nothing.

#include "drivers/userinterface.h"

#include <QDialog>

#include <variant>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QLineEdit;

namespace kestra {

class TTransferDialog : public QDialog {
    Q_OBJECT
public:
    // helpContext 0: the dialog has no Help button.
    TTransferDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group,
                    const QString& caption, int helpContext);

    // Fills the controls from the group and runs the dialog; true on OK.
    // False at once when the group does not have the dialog's shape.
    bool Execute();

protected:
    // Each control that edits an item of the group, in the group's order.
    void AddTransfer(QAbstractButton* button);
    void AddTransfer(QLineEdit* edit);

    // The OK (object name "1"), Cancel ("2") and, with a help context, Help
    // ("998") buttons, in a row at the bottom of layout.
    void AddButtons(QBoxLayout* layout);

    // The dialog's own check when OK is pressed: false keeps it open.
    virtual bool CanClose() { return true; }

    TUserInterface& Ui;

private:
    void accept() override;
    bool Matches() const;
    void TransferIn();
    void TransferOut();

    TOptionGroup& Group;
    int HelpContext;
    std::vector<std::variant<QAbstractButton*, QLineEdit*>> Controls;
};

// A control's id, as tests and the help find it.
void SetControlId(QWidget* widget, int id);

} // namespace kestra
