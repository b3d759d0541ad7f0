#pragma once

// The archiver's work directory; empty for none.

#include "dialogs/optiondialog.h"

namespace kestra {

class TWorkDirDialog : public TOptionDialog {
    Q_OBJECT
public:
    TWorkDirDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
