#pragma once

// The encoding options of UUENCODE: the encoding, the checksums and the size
// of the sections. OK is refused until the sizes are numbers.

#include "dialogs/optiondialog.h"

namespace kestra {

class TUueOptionsDialog : public TOptionDialog {
    Q_OBJECT
public:
    TUueOptionsDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group);

private:
    bool CanClose() override;
    bool Refuse(const char* message, QLineEdit* field);

    QLineEdit* SectionSize;
    QLineEdit* HeaderSize;
};

} // namespace kestra
