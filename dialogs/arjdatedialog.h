#pragma once

// ARJ's "date of the latest file" flag and its date filter, written yymmdd.

#include "dialogs/datefilterdialog.h"

namespace kestra {

class TArjDateDialog : public TDateFilterDialog {
    Q_OBJECT
public:
    TArjDateDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
