#pragma once

// The drive whose volume label goes into the archive; empty for none.

#include "dialogs/optiondialog.h"

namespace kestra {

class TVolumeDialog : public TOptionDialog {
    Q_OBJECT
public:
    TVolumeDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
