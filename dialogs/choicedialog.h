#pragma once

// A dialog that edits one run of choices: a framed run of radio buttons.

#include "dialogs/optiondialog.h"

namespace kestra {

class TChoiceDialog : public TOptionDialog {
    Q_OBJECT
public:
    TChoiceDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group, const QString& caption,
                  int helpContext, const QString& runTitle, std::span<const TControlText> choices);
};

} // namespace kestra
