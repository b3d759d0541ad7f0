#pragma once

// ARJ's compression method.

#include "dialogs/choicedialog.h"

namespace kestra {

class TArjCompressionDialog : public TChoiceDialog {
    Q_OBJECT
public:
    TArjCompressionDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
