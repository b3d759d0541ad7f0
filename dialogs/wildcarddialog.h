#pragma once

// The five patterns by which Select Wildcards adds lines to a selection.

#include "dialogs/optiondialog.h"

namespace kestra {

class TWildCardDialog : public TOptionDialog {
    Q_OBJECT
public:
    TWildCardDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
