#pragma once

// How files go into an archive: added, freshened or updated.

#include "dialogs/choicedialog.h"

namespace kestra {

class TCompTypeDialog : public TChoiceDialog {
    Q_OBJECT
public:
    TCompTypeDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
