#pragma once

// When PAK writes over an existing file; the same dialog serves adding and extracting.

#include "dialogs/choicedialog.h"

namespace kestra {

class TPakOverwriteDialog : public TChoiceDialog {
    Q_OBJECT
public:
    TPakOverwriteDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
