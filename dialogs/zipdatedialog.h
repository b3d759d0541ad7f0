#pragma once

// PKZIP's archive date and its date filter, written mmddyy.

#include "dialogs/datefilterdialog.h"

namespace kestra {

class TZipDateDialog : public TDateFilterDialog {
    Q_OBJECT
public:
    TZipDateDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
