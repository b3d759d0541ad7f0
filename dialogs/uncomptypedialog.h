#pragma once

// Which members an extraction writes.

#include "dialogs/choicedialog.h"

namespace kestra {

class TUncompTypeDialog : public TChoiceDialog {
    Q_OBJECT
public:
    TUncompTypeDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
