#pragma once

// Path Setup Configuration: where Kestra, the archivers, the virus scanner,
// the editor and the scratch folders are. OK takes the fields over one by one
// and stays open at the first one that fails its check.

#include "dialogs/pathsetup.h"
#include "dialogs/transferdialog.h"

#include <map>

class QLineEdit;

namespace kestra {

class TPathSetupDialog : public TTransferDialog {
    Q_OBJECT
public:
    TPathSetupDialog(QWidget* parent, TUserInterface& ui, TPathSetupTarget& target);

protected:
    bool CanClose() override;

private:
    TPathSetupTarget& Target;
    std::map<int, QLineEdit*> Edits; // by control id
};

} // namespace kestra
