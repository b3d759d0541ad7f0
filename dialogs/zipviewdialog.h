#pragma once

// How PKZIP lists an archive: comments, reverse order and the sort key.

#include "dialogs/optiondialog.h"

namespace kestra {

class TZipViewDialog : public TOptionDialog {
    Q_OBJECT
public:
    TZipViewDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
