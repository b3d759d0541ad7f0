/*
 * Declares a choice dialog that adds nothing to its base but a constructor.
 */
#pragma once

// PKZIP's compression algorithm.

#include "dialogs/choicedialog.h"

namespace kestra {

class TZipCompressionDialog : public TChoiceDialog {
    Q_OBJECT
public:
    TZipCompressionDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);
};

} // namespace kestra
