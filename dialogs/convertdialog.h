#pragma once

// Convert Archive Files: the kind an archive is converted to.

#include "dialogs/choicedialog.h"

namespace kestra {

class TConvertDialog : public TChoiceDialog {
    Q_OBJECT
public:
    // group: five flags, one per kind in the order ARJ, LZH, PAK, ZIP, ZOO.
    TConvertDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
