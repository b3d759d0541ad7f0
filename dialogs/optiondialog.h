#pragma once

// The common ground of the archivers' option dialogs: each control that edits
// the option group is made through one of the Add functions, and the order in
// which a dialog makes them is the order of the group's items.

#include "dialogs/transferdialog.h"

#include <initializer_list>
#include <span>

class QCheckBox;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace kestra {

// A control that edits one flag: its id and its text.
struct TControlText {
    int Id;
    const char* Text;
};

class TOptionDialog : public TTransferDialog {
    Q_OBJECT
public:
    TOptionDialog(QWidget* parent, TUserInterface& ui, TOptionGroup& group, const QString& caption,
                  int helpContext);

protected:
    // A framed run of radio buttons, one flag each, of which one click moves
    // the choice; a run whose flags are all off shows none checked.
    QGroupBox* AddRadioRun(const QString& title, std::span<const TControlText> choices);
    QCheckBox* AddCheckBox(const TControlText& control);
    // An edit field that takes at most maxLength characters, however wide the
    // group's text is.
    QLineEdit* AddEdit(int id, int maxLength);

    // The controls, top to bottom; the dialog ends it with AddButtons(Layout).
    QVBoxLayout* Layout;
};

// A frame with a title around widgets, top to bottom.
QGroupBox* NewFrame(const QString& title, std::initializer_list<QWidget*> widgets);

// A label that shows its text as written: "<mmddyy>" is no markup.
QLabel* NewLabel(const QString& text);

} // namespace kestra
