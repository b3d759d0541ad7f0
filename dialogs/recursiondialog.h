#pragma once

// Whether compressing takes in subdirectories and keeps the path names.

#include "dialogs/optiondialog.h"

namespace kestra {

class TRecursionDialog : public TOptionDialog {
    Q_OBJECT
public:
    TRecursionDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
