#pragma once

// Where extracted members go: files, the screen or a printer port.

#include "dialogs/optiondialog.h"

namespace kestra {

class TExtractDialog : public TOptionDialog {
    Q_OBJECT
public:
    TExtractDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
